#pragma once
// The files the library dialog reads: text files for its text area and the
// copies of the character-set tables. The copies live in one folder of the
// user's (on the desktop, the "zorvane" folder of the XDG data home); every
// start writes them afresh from the shipped tables, and the table buttons
// read only them.

#include <filesystem>
#include <string>
#include <vector>

#include "base/status.h"
#include "library/charset_table.h"

namespace zorvane {

// A text file for the text area: GBK with its line breaks as they are. Valid
// UTF-8 (with or without a byte-order mark) is converted, anything else is
// taken as GBK. Failures name the file.
Result<std::string> ReadLibraryTextLines(const std::string& path);

// Reads the table from the first of the folders that holds a readable copy
// and writes its lines, each ended by CR LF, to copyFolder (created when
// missing). Fails with "<table>打开错误，请检查该文件" when no folder has the
// table, followed by the reason when one has a file it refuses (too large,
// not a regular file); the old copy then stays as it was. Fails with a
// message naming the copy when it cannot be written.
Status StageTableCopy(CharsetTable table, const std::vector<std::filesystem::path>& from,
                      const std::filesystem::path& copyFolder);

// The lines of the table copy in copyFolder. Fails with the table's message,
// naming the folder where the copy should be.
Result<std::vector<std::string>> ReadTableCopy(CharsetTable table,
                                               const std::filesystem::path& copyFolder);

}  // namespace zorvane
