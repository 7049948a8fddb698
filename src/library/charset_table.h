#pragma once
// The character-set tables "GB2312.ZRV" (the 6,763 GB2312 hanzi) and
// "ASC.ZRV" (printable ASCII, the space included): GBK text, one character
// set in code order, lines meaning nothing. They are generated from the code
// page when the program is built and shipped beside it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/status.h"

namespace zorvane {

enum class CharsetTable { Gb2312, Ascii };

// "GB2312.ZRV" or "ASC.ZRV".
const char* TableFileName(CharsetTable table);

// The table file as shipped. GB2312: rows 16 to 87, one line per row (row
// 55 has 89 hanzi, the others 94). ASCII: 0x20 to 0x7E, 16 a line. CR LF
// after every line. Fails when iconv lacks the code page or disagrees with
// the expected counts.
Result<std::string> BuildTableFile(CharsetTable table);

// Where the tables are looked for, in order: the working directory, the
// folder of the running executable, the installed data folder.
std::vector<std::filesystem::path> TableSearchFolders();

// The first readable table file in the search folders. Fails with the
// table's message, naming the folders searched.
Result<std::filesystem::path> FindTableFile(CharsetTable table);

// A table holds one character set: GB2312.ZRV as shipped has 13,670 bytes,
// every GBK character would take about 48 KB. A larger file is not a table
// and is refused before it is read.
inline constexpr std::uintmax_t kMaxTableFileBytes = 1u << 20;

// A table file's lines, GBK; CR LF, a lone CR or a lone LF end a line. Fails,
// naming the file, for one that is not a regular file or is larger than
// kMaxTableFileBytes.
Result<std::vector<std::string>> ReadTableLines(const std::filesystem::path& path);

// Finds and reads a table, lines joined: the library text of a table run.
Result<std::string> LoadTableText(CharsetTable table);

}  // namespace zorvane
