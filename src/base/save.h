#pragma once
// Saving: file-name rules and the one function that touches the disk. Every
// file goes to a temporary file in the target's folder and is renamed into
// place, so a failure never leaves a partial file or touches the old one.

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
Status SaveFile(const std::string& path, std::string_view bytes);

// Writes several files so that either all of them are replaced or, when any
// write fails, none is: every temporary file is complete before the first
// rename. The message names the file that failed. Two names of the same file
// are refused before anything is written.
struct FileToSave {
    std::string path;
    std::string_view bytes;
};
Status SaveFiles(const std::vector<FileToSave>& files);
// True when a and b name the same file (links and ".." seen through), so a
// second write would replace the first; false when either is empty.
bool SameFile(const std::string& a, const std::string& b);

// Reads a whole file (any size that fits in memory, a pipe too) into bytes.
// Fails for a folder, an unreadable file or too little memory; the message
// starts with the path.
Result<std::string> ReadFileBytes(const std::string& path);

// Saves the output area's text and, when wanted, the index lines.
Status SaveGlyphData(const GlyphFileNames& names, std::string_view dataBytes,
                     const std::string* indexBytes);

}  // namespace zorvane
