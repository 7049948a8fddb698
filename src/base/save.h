#pragma once
// Saving: file-name rules and the one function that touches the disk. Every
// file goes to a temporary file in the target's folder and is renamed into
// place, so a failure never leaves a partial file or touches the old one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace zorvane {

// The extension of a name is the part of its last path component from the
// last "." on. Replaces it with ext (which includes the dot), or appends ext.
std::string ChangeExtension(std::string_view name, std::string_view ext);

enum class SaveFilter { TextFiles = 1, AllFiles = 2 };

struct GlyphFileNames {
    std::string data;
    std::string index;
};
// Names of the glyph data and index files for the name N from the save dialog.
GlyphFileNames GlyphDataFileNames(std::string_view name, SaveFilter filter);

// The files a glyph data save writes: the data file, and the index file when
// wanted.
std::vector<std::string> SaveTargets(const GlyphFileNames& names, bool withIndex);
// Those of paths that exist already, in their order: what a save replaces
// and asks about first.
std::vector<std::string> ExistingFiles(const std::vector<std::string>& paths);

// Writes bytes to path atomically. On failure the old file is intact, no
// temporary file is left, and the message names the path and the reason.
// mode, when given, is the file's mode whatever it was before (no umask).
Status SaveFile(const std::string& path, std::string_view bytes,
                std::optional<unsigned> mode = std::nullopt);

// Writes several files so that either all of them are replaced or, when any
// write fails, none is: every temporary file is complete before the first
// rename. The message names the file that failed. Two names of the same file
// are refused before anything is written. Runs that replace the same files
// at the same time take turns at the renames, so the files of one run are
// never left beside those of another.
struct FileToSave {
    std::string path;
    std::string_view bytes;
};
Status SaveFiles(const std::vector<FileToSave>& files);
// True when a and b name the same file (links and ".." seen through), so a
// second write would replace the first; false when either is empty.
bool SameFile(const std::string& a, const std::string& b);

// A file written in pieces, for output too large to build in memory first.
// The pieces go to a temporary file beside the target, unnamed where the file
// system allows it (so even a killed process leaves nothing behind), and the
// target is replaced only by Commit. A link is written through; a target that
// is a folder, a device or a pipe is refused. Destroying an uncommitted file
// discards it and leaves the target as it was.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Opens the temporary file for path; fails naming path and the reason.
    // mode, when given, replaces the rule above: the file gets exactly it.
    static Result<PendingFile> Create(const std::string& path,
                                      std::optional<unsigned> mode = std::nullopt);
    // Appends bytes; a failure (a full disk) names the path.
    Status Write(std::string_view bytes);
    // Puts the file in place of its target.
    Status Commit();
    // Puts several files in place, all or none (as SaveFiles does).
    static Status CommitAll(std::vector<PendingFile>& files);

    const std::string& path() const { return path_; }
    const std::string& target() const { return dest_; }

private:
    void Discard();

    std::string path_;  // as given, for messages
    std::string dest_;  // what the temporary file replaces (links followed)
    std::string tmp_;   // its name while it has one
    int fd_ = -1;
    bool named_ = false;     // the temporary file has a name (tmp_) to remove
    bool keepMode_ = false;  // mode_ is set on the file (the target's, or one given)
    unsigned mode_ = 0;
};

// No limit on the size of a file read.
inline constexpr std::uintmax_t kAnySize = static_cast<std::uintmax_t>(-1);

// Reads a whole regular file into bytes. Refuses at once, naming the path, a
// folder, a device, a pipe or a socket (which may never end), a file larger
// than maxBytes (`what` says what the file is for: "a settings file"), an
// unreadable file and one that does not fit in memory.
Result<std::string> ReadFileBytes(const std::string& path, std::uintmax_t maxBytes = kAnySize,
                                  std::string_view what = "a file");

// "4 MiB", "128 MiB", "640 KiB" or a count of bytes: sizes in messages.
std::string SizeText(std::uintmax_t bytes);

// Saves the output area's text and, when wanted, the index lines: both files
// or, when either cannot be written, neither.
Status SaveGlyphData(const GlyphFileNames& names, std::string_view dataBytes,
                     const std::string* indexBytes);

}  // namespace zorvane
