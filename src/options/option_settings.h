#pragma once
// Section "Option" of the settings file: what the options dialog reads when
// it is created and writes when it stops being the active window.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"
#include "options/glyph_options.h"

namespace zorvane {

struct OptionSettings {
    int top = 155;
    int left = 190;
    int mirrordot = 0;
    int changeorder = 0;
    int orderdot = 1;
    int hexdecdot = 0;
    long digicount = 16;
    long indexcount = 16;
    bool indexfile = true;
    bool simpformat = true;
    bool shortformat = false;
    std::uint32_t litcolor = 0xEFE09C;   // 0x00BBGGRR
    std::uint32_t darkcolor = 0x285049;
    int lcdpixIndex = 5;                 // item of "3".."14"; 5 is 8 pixels
    bool userdefine = false;
    Affixes affixes;                     // read when userdefine, else the preset's
    int formatIndex = 0;                 // a Preset: 0 A51格式, 1 C51格式, 2 as31格式, ...
    std::string name;                    // "数组名": the presets' array name; empty: the default

    // The record the encoder gets from a dialog in this state, for a data
    // file of that name (empty when it is not known yet). A preset that names
    // its data (C99, sdas8051) with 自定义格式 off takes name, or when that is
    // empty or no C identifier, the data file's base name, else "font".
    GlyphDataOptions ToGlyphDataOptions(std::string_view dataFile = {}) const;
};

// Reads the section; anything missing or unreadable takes its default. With
// userdefine off the affixes are the preset of formatIndex in the number base
// (a name that is no C identifier reads as empty). The two index-line affixes
// ("索引前缀", "索引后缀") are read with the other custom ones, empty by default.
// Values the dialog cannot show are replaced: a radio item or format outside
// its items and a "像素大小" outside 0..11 take the default, a count outside
// 1..9999 is 16, colours keep their low 24 bits, a position that does not
// fit an int and an affix longer than kMaxAffixBytes take their default.
OptionSettings LoadOptionSettings(const std::string& iniPath);

// Writes the section in its fixed key order: the eleven affixes when
// userdefine is on, else "输出格式" (the affix keys then keep what was
// there); then "数组名".
Status SaveOptionSettings(const std::string& iniPath, const OptionSettings& settings);

// Values or index entries per line. Anything outside 1..9999 means 16: the
// layout divides by both counts.
inline constexpr int kDefaultCount = 16;
inline constexpr int kMaxCount = 9999;
int SaneStoredCount(long count);
// The text of a count box: decimal digits, blanks around allowed, 1..9999;
// any other text (empty, "0", "-3", "12a", "1e3") gives 16.
int CountFromText(std::string_view text);

// lcdpixbox lists the dot sizes 3..14; the settings file stores the item.
inline constexpr int kLcdpixItems = 12;
inline constexpr int kDefaultLcdpixIndex = 5;
inline int LcdpixFromIndex(int index) { return 3 + index; }

// What picking a format in the dialog loads before the number base adjusts
// it: the A51 data suffix is "H " (H and a blank) at this step; the other
// presets load their hexadecimal affixes.
Affixes FormatPresetAffixes(Preset preset, std::string_view name = kDefaultDataName);

// The preset of a stored format item (0 for one outside the items).
Preset PresetOfItem(int formatIndex);

// What "生成字模" and each library batch copy from the dialog into the
// program's record: the four option indexes, the affixes other than postfix
// and the preset's frame. postfix, the counts and the switches are taken at
// other moments.
void TakeGenerateFields(GlyphDataOptions& record, const GlyphDataOptions& dialog);

}  // namespace zorvane
