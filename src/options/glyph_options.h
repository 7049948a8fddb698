#pragma once
// GlyphDataOptions: everything that shapes glyph data. Texts are GBK.

#include <cstddef>
#include <string>

#include "encode/scan.h"

namespace zorvane {

enum class Preset { A51 = 0, C51 = 1 };

// Longest affix text, in GBK bytes. Each value of glyph data repeats its
// affixes, so an affix of a megabyte would make gigabytes of text; the
// options dialog, the settings file and the command line all stop here.
inline constexpr std::size_t kMaxAffixBytes = 255;

struct Affixes {
    std::string paraprefix;
    std::string parapostfix;
    std::string statprefix = "\"";
    std::string statpostfix = "\",";
    std::string numprefix;
    std::string numpostfix = "H,";
    std::string lineprefix = "DB ";
    std::string linepostfix = ";";
    std::string postfix;

    bool operator==(const Affixes&) const = default;
};

struct GlyphDataOptions {
    int mirrordot = 0;    // 0 阴码, 1 阳码
    int orderdot = 1;     // 0 逆向 (low bit first), 1 顺向 (high bit first)
    int changeorder = 0;  // 0 逐列式, 1 逐行式, 2 列行式, 3 行列式
    int hexdecdot = 0;    // 0 hexadecimal, 1 decimal
    Affixes affixes;      // first start: the A51 hexadecimal preset
    int digicount = 16;   // values per data line
    int indexcount = 16;  // index entries per index line
    bool simpformat = true;   // no header line
    bool shortformat = false; // no empty line after a glyph
    bool indexfile = true;    // write the index file when saving

    ScanOptions scan() const { return {changeorder, orderdot, mirrordot}; }
};

// The nine affixes of a preset in a number base (0 hex, 1 decimal).
Affixes PresetAffixes(Preset preset, int hexdecdot);
// The number base's share of a preset: the A51 data suffix ("H," or ",") or
// the C51 data prefix ("0x" or empty). No other affix changes.
void ApplyNumberBase(Affixes& affixes, Preset preset, int hexdecdot);

// Counts below 1 would divide by zero in the layout; they mean 16.
int SaneCount(int count);

}  // namespace zorvane
