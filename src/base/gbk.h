#pragma once
// Code page 936 (GBK) is the program's text encoding; the GUI and the command
// line speak UTF-8, so every text crosses this boundary exactly once.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace zorvane {

// The input box holds at most this many GBK bytes; 100 or more is refused.
inline constexpr std::size_t kMaxTextBytes = 99;
inline constexpr const char* kTooLongMessageUtf8 =
    "超出最大字符长度,请使用导入文本生成按钮来完成您的工作...";

// UTF-8 -> GBK. Fails naming the first character that has no GBK code (or the
// offset of invalid UTF-8); never substitutes '?'.
Result<std::string> Utf8ToGbk(std::string_view utf8);
// UTF-8 -> GBK for a text that only names something (a file name in a
// comment): each character without a GBK code, and each byte of invalid
// UTF-8, becomes '?'.
std::string Utf8ToGbkOrQuestionMarks(std::string_view utf8);

// A character that has no GBK code, where it stands: line and column count
// from 1, columns in characters, lines end at LF (a CR before it is part of
// the line end).
struct CharWithoutGbk {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string utf8;        // the character itself; invalid UTF-8 is one byte
    unsigned codePoint = 0;  // 0 for invalid UTF-8
};
// The characters of utf8 that have no GBK code, in text order, at most limit
// of them.
std::vector<CharWithoutGbk> FindCharsWithoutGbk(std::string_view utf8, std::size_t limit);

// GBK -> UTF-8. Bytes that form no GBK character (a lone lead byte) become
// U+FFFD, so a display never fails.
std::string GbkToUtf8(std::string_view gbk);
// The Unicode code point of one GBK character (1 or 2 bytes); none for bytes
// that are no character (a lone lead byte, an unassigned pair).
std::optional<char32_t> GbkCodePoint(std::string_view gbkChar);
// A pair iconv reads as one character, whatever follows: lead byte
// 0x81..0xFE, trail byte 0x40..0xFE other than 0x7F.
inline bool IsRegularGbkPair(unsigned char lead, unsigned char trail)
{
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}
// The code point of such a pair, none when it is unassigned: what GbkToUtf8
// gives it, from a table built per lead byte on first use. Thread-safe.
std::optional<char32_t> RegularPairCodePoint(unsigned char lead, unsigned char trail);

// Same as Utf8ToGbk for text known to be GBK-safe (program literals); aborts
// in debug builds otherwise.
std::string Gbk(std::string_view utf8Literal);

// The program's character rule: a byte >= 0x80 starts a two-byte character
// (one byte when it is the last); every other byte is a character of its own.
std::vector<std::string> SplitGbk(std::string_view gbk);
// SplitGbk into chars, reusing the strings and storage it already holds:
// a library run splits thousands of batches.
void SplitGbkInto(std::string_view gbk, std::vector<std::string>& chars);
// Calls f(offset, length) for each character, without allocating.
template <class F>
void ForEachGbkChar(std::string_view gbk, F&& f)
{
    std::size_t i = 0;
    while (i < gbk.size()) {
        const std::size_t n =
            (static_cast<unsigned char>(gbk[i]) >= 0x80 && i + 1 < gbk.size()) ? 2 : 1;
        f(i, n);
        i += static_cast<unsigned char>(gbk[i]) >= 0x80 ? 2 : 1;
    }
}

// True when the text fits the input box (at most kMaxTextBytes bytes).
inline bool FitsInputBox(std::string_view gbk) { return gbk.size() <= kMaxTextBytes; }

// Byte length of the last character (0 for an empty string).
std::size_t LastGbkCharLength(std::string_view gbk);

}  // namespace zorvane
