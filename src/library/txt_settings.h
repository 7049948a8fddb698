#pragma once
// Section "TXT" of the settings file: the library dialog's place and its
// switches. Read once when the dialog is built, written each time it stops
// being the active window.

#include <string>

#include "base/status.h"

namespace zorvane {

struct TxtSettings {
    int top = 193;
    int left = 244;
    bool filter = false;     // optbox: drop repeated characters
    bool index = false;      // indexbox: write the library index file
    bool binary = false;     // progbox: binary library instead of text
    bool keepOrder = true;   // RadioButton2; false checks sortradio
    bool codeSlots = false;  // slotbox: a table's binary library has a record at every code

    bool operator==(const TxtSettings&) const = default;
};

// Reads the section; a missing, unreadable or malformed file, section or key
// gives the default of that value.
TxtSettings LoadTxtSettings(const std::string& iniPath);

// Writes the section in its fixed key order; other sections stay as they are.
// Fails, naming the file, when it cannot be written.
Status SaveTxtSettings(const std::string& iniPath, const TxtSettings& settings);

}  // namespace zorvane
