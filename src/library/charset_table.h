#pragma once
// The character-set tables "GB2312.ZRV" (the 6,763 GB2312 hanzi),
// "ASC.ZRV" (printable ASCII, the space included), "GB2312ALL.ZRV" (every
// GB2312 character, symbols included) and "GBK.ZRV" (every double-byte
// character of code page 936): GBK text, one character set in code order,
// lines meaning nothing. They are generated from the code page when the
// program is built and shipped beside it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace zorvane {

enum class CharsetTable { Gb2312, Ascii, Gb2312All, Gbk };
inline constexpr CharsetTable kAllTables[] = {CharsetTable::Gb2312, CharsetTable::Ascii,
                                              CharsetTable::Gb2312All, CharsetTable::Gbk};

// "GB2312.ZRV", "ASC.ZRV", "GB2312ALL.ZRV", "GBK.ZRV".
const char* TableFileName(CharsetTable table);
// The command line's names: "gb2312", "ascii", "gb2312-all", "gbk".
const char* TableKey(CharsetTable table);
std::optional<CharsetTable> TableFromKey(std::string_view key);

// The table file as shipped, CR LF after every line. GB2312: rows 16 to 87,
// one line per row (row 55 has 89 hanzi, the others 94). ASCII: 0x20 to
// 0x7E, 16 a line. GB2312 in full: rows 1 to 87, one line per row (rows 10
// to 15 are empty), 7,445 characters. GBK: lead bytes 0x81 to 0xFE, one
// line each, every code iconv's CP936 decodes. Fails when iconv lacks the
// code page or disagrees with the expected counts.
Result<std::string> BuildTableFile(CharsetTable table);

// The code slots of a table's rows, in code order, so that a record's place
// follows from its code: a double-byte table has rows of lead bytes, each
// with the same trail bytes; ASCII is one row of single bytes.
//   gb2312      B0..F7 x A1..FE         72 x 94 = 6,768
//   gb2312-all  A1..F7 x A1..FE         87 x 94 = 8,178
//   gbk         81..FE x 40..7E, 80..FE 126 x 190 = 23,940
//   ascii       20..7E                  95
struct SlotLayout {
    unsigned firstLead = 0;  // 0 for single-byte codes
    unsigned lastLead = 0;
    // Trail bytes of a row (single bytes for ASCII), as inclusive ranges.
    std::vector<std::pair<unsigned, unsigned>> trails;

    std::size_t RowSize() const;
    std::size_t Count() const;
    // The slot of a code (one or two bytes); nullopt outside the layout.
    std::optional<std::size_t> SlotOf(std::string_view code) const;
};
SlotLayout TableSlotLayout(CharsetTable table);

// A table's characters (its text, lines joined) in their slots: one entry
// per slot, the character or empty for a code without one. Fails naming a
// character that has no slot in the layout or comes twice.
Result<std::vector<std::string>> PlaceInSlots(CharsetTable table, std::string_view tableText);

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
