#pragma once
// Section "Option" of the settings file: what the options dialog reads when
// it is created and writes when it stops being the active window.

#include <cstdint>
#include <string>

#include "app/status.h"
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
    int formatIndex = 0;                 // 0 A51格式, 1 C51格式

    // The record the encoder gets from a dialog in this state.
    GlyphDataOptions ToGlyphDataOptions() const;
};

// Reads the section; anything missing or unreadable takes its default. With
// userdefine off the affixes are the preset of formatIndex in the number base.
OptionSettings LoadOptionSettings(const std::string& iniPath);

// Writes the section in its fixed key order: the nine affixes when userdefine
// is on, else "输出格式" (the affix keys then keep what was there).
Status SaveOptionSettings(const std::string& iniPath, const OptionSettings& settings);

}  // namespace zorvane
