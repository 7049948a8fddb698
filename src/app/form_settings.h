#pragma once
// Section "Form" of the settings file: the main window's place and the few
// switches it keeps between runs. Read once when the window is built, written
// when it closes.

#include <string>

#include "base/status.h"

namespace zorvane {

struct FormSettings {
    int top = 110;
    int left = 193;
    bool maximized = false;
    bool characterMode = true;  // false: graphics mode
    bool locked = false;        // locked output size
    bool scaled = true;         // width follows height

    bool operator==(const FormSettings&) const = default;
};

// Reads the section; a missing, unreadable or malformed file, section or key
// gives the default of that value.
FormSettings LoadFormSettings(const std::string& iniPath);

// Writes the section in its fixed key order; other sections stay as they are.
// Fails, naming the file, when it cannot be written.
Status SaveFormSettings(const std::string& iniPath, const FormSettings& settings);

}  // namespace zorvane
