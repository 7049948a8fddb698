#pragma once
// The settings file: an INI file beside the executable, GBK text. Each window
// opens it for one pass over its section and releases it at once.

#include <cstdint>
#include <memory>
#include <string>

#include "base/status.h"

namespace zorvane {

// The executable's path with its extension replaced by ".INI". When the
// program is installed (a system program folder, see below) or where its
// user cannot write, the file lives in the user's config folder instead
// ($XDG_CONFIG_HOME or ~/.config, under "zorvane"), so the settings are kept
// all the same and nothing is written among the system's programs.
std::string SettingsPathFor(const std::string& executablePath);
// True for the folders programs are installed to (/usr/bin, /usr/local/bin,
// ... and the bin folder of this build's install prefix).
bool IsProgramFolder(const std::string& folder);
// The rule above with its inputs given, for tests.
std::string SettingsPathFor(const std::string& executablePath, bool (*writable)(const std::string&),
                            const std::string& configHome);

// A settings file holds a few hundred bytes; anything far larger is not one
// and is refused before it is read.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = 4u << 20;

// Whether path can be read as a settings file: it exists, is a regular file
// (not a folder, device or pipe) of at most kMaxSettingsFileBytes and can be
// read. The message names the path and the reason.
Status CheckSettingsFile(const std::string& path);

class SettingsStore {
public:
    // Reads path; a missing, unreadable or malformed file reads as empty, so
    // every value takes its default. So does a file refused for its size or
    // kind, which Save then leaves alone.
    explicit SettingsStore(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Section and key names are UTF-8 here and GBK in the file; string values
    // are GBK bytes both ways.
    long GetInt(const char* section, const char* key, long def) const;
    // The same for an int field: a value that does not fit an int would wrap
    // around, so it reads as def.
    int GetInt32(const char* section, const char* key, int def) const;
    bool GetBool(const char* section, const char* key, bool def) const;
    std::string GetString(const char* section, const char* key, const std::string& def) const;
    void SetInt(const char* section, const char* key, long value);
    void SetBool(const char* section, const char* key, bool value);
    void SetString(const char* section, const char* key, const std::string& value);

    // Writes the whole file back (atomically); keys of other sections stay.
    // Fails, naming the file, when it was refused as too large when read:
    // replacing it would drop whatever else it holds.
    Status Save() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zorvane
