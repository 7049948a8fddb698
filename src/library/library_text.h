#pragma once
// Where a library's text comes from: typed text, a text file or a
// character-set table. Line breaks carry no meaning in a library text; the
// lines are joined as they stand.

#include <string>
#include <string_view>

#include "base/status.h"

namespace zorvane {

// Removes every CR and LF, which joins the lines without separators. No GBK
// trail byte is below 0x40, so this never cuts a character.
std::string JoinTextLines(std::string_view text);

// A text file's bytes as GBK: valid UTF-8 (with or without a byte-order mark)
// is converted, anything else is taken as GBK already. Fails when a UTF-8
// character has no GBK code, naming it, or when a byte-order mark is followed
// by bytes that are not UTF-8.
Result<std::string> TextFileToGbk(std::string_view bytes);

// Reads a text file, any size that fits in memory, through TextFileToGbk;
// lines as they are. Failures (also too little memory) name the file.
Result<std::string> ReadTextFileAsGbk(const std::string& path);

// Reads a text file for a library: ReadTextFileAsGbk, lines joined.
Result<std::string> ReadLibraryTextFile(const std::string& path);

}  // namespace zorvane
