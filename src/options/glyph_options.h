#pragma once
// GlyphDataOptions: everything that shapes glyph data. Texts are GBK.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "encode/scan.h"

namespace zorvane {

// The output presets in the order of the options dialog's format box; the
// item numbers are stored in the settings file ("输出格式"), so they never move.
enum class Preset { A51 = 0, C51 = 1, As31 = 2, C99 = 3, Sdas8051 = 4 };
inline constexpr int kPresetCount = 5;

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
    // Around each index line; empty for A51格式, C51格式 and custom output.
    std::string indexprefix;
    std::string indexpostfix;

    bool operator==(const Affixes&) const = default;
};

// How a character text or file name standing in a comment is kept from
// ending or breaking it.
enum class CommentGuard {
    None,   // custom affixes: written as they are
    Line,   // a comment to the end of the line: line breaks are written as \r, \n
    Block,  // a /* */ comment: line breaks as above, "*/" as "*\/", "/*" as "/\*"
};

// What a preset writes besides its affixes. Custom affixes have none of it.
struct PresetFrame {
    CommentGuard guard = CommentGuard::Line;
    std::string headerprefix;  // before the header line, where /* */ is no comment
    std::string prologue;      // lines before the paragraph prefix line, CR LF after each
    bool frameLibrary = false; // a text library gets the prologue and paragraph lines too
    // The line written before the paragraph suffix when no glyph has a value:
    // C has no empty array. It stands after all data, so no offset moves.
    std::string emptyFill;

    bool operator==(const PresetFrame&) const = default;
};

struct GlyphDataOptions {
    int mirrordot = 0;    // 0 阴码, 1 阳码
    int orderdot = 1;     // 0 逆向 (low bit first), 1 顺向 (high bit first)
    int changeorder = 0;  // 0 逐列式, 1 逐行式, 2 列行式, 3 行列式
    int hexdecdot = 0;    // 0 hexadecimal, 1 decimal
    Affixes affixes;      // first start: the A51 hexadecimal preset
    PresetFrame frame;    // first start: the A51 preset's
    int digicount = 16;   // values per data line
    int indexcount = 16;  // index entries per index line
    bool simpformat = true;   // no header line
    bool shortformat = false; // no empty line after a glyph
    bool indexfile = true;    // write the index file when saving

    ScanOptions scan() const { return {changeorder, orderdot, mirrordot}; }
};

// The name in the declarations and labels when none is given.
inline constexpr const char* kDefaultDataName = "font";

// The affixes of a preset in a number base (0 hex, 1 decimal); name is the
// array or label of as31, C99 and sdas8051 (a C identifier).
Affixes PresetAffixes(Preset preset, int hexdecdot, std::string_view name = kDefaultDataName);
// What the preset writes besides the affixes.
PresetFrame PresetFrameOf(Preset preset, std::string_view name = kDefaultDataName);
// Affixes and frame of the preset, in the record's number base.
void ApplyPreset(GlyphDataOptions& options, Preset preset, std::string_view name);
// Custom affixes: no frame at all.
inline PresetFrame CustomFrame() { return {CommentGuard::None, {}, {}, false, {}}; }
// The number base's share of a preset: the data prefix and suffix ("H," or
// "," after A51 values, "0" before as31's hexadecimal ones, "0x" before C
// and sdas8051 ones). No other affix changes.
void ApplyNumberBase(Affixes& affixes, Preset preset, int hexdecdot);
// as31, C99 and sdas8051 write the name; A51格式 and C51格式 do not.
bool PresetUsesName(Preset preset);

// "a51", "c51", "as31", "c99", "sdas8051"; and back (nullopt for others).
const char* PresetKey(Preset preset);
std::optional<Preset> PresetFromKey(std::string_view key);
// The preset box's item text (UTF-8): "A51格式", "C51格式", "as31格式", ...
const char* PresetCaption(Preset preset);

// Longest data name: C99 keeps 63 characters of a name significant, and
// every toolchain of the presets takes that many (SDCC's assembler cuts
// symbols near 250).
inline constexpr std::size_t kMaxDataNameLength = 63;

// A name C and SDCC take as an identifier: letters, digits and '_', not
// starting with a digit, not a keyword of C or of SDCC's 8051 dialect, at
// most kMaxDataNameLength characters.
bool IsCIdentifier(std::string_view name);
// The data file's base name (without folder and extension) made an
// identifier: every run of other characters becomes one '_', '_' at the ends
// goes; a leading digit or a keyword gets "font_" in front; cut to
// kMaxDataNameLength. kDefaultDataName
// when nothing is left (no file, or a name without letters or digits).
std::string IdentifierFromFileName(std::string_view path);
// name when it is given, else the data file's as above.
std::string DataName(std::string_view name, std::string_view dataFile);

// Keeps a text from ending or breaking the comment it stands in.
std::string GuardCommentText(std::string_view text, CommentGuard guard);

// Counts below 1 would divide by zero in the layout; they mean 16.
int SaneCount(int count);

}  // namespace zorvane
