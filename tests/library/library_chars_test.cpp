// The library's characters: splitting, the filter, sorting, equal characters
// and the batches.
#include "library/library_chars.h"

#include <gtest/gtest.h>

#include "library/library_text.h"
#include "base/gbk.h"

namespace zorvane {
namespace {

// Checks the two steps between the library text and the renderer: LibraryCharacters turns GBK text
// into a list of characters, and CutBatches divides such a list into ranges. Each step has a table
// of cases run through a parameterised test, whose case name becomes part of the test name.
// Separate tests cover the order of hanzi and the joining of text lines.
struct CharsCase {
    const char* name;
    std::string text;  // GBK
    bool filter;
    bool sort;
    std::vector<std::string> chars;
};
// GoogleTest finds this overload by the argument's type and prints the name instead of the raw GBK
// bytes.
void PrintTo(const CharsCase& c, std::ostream* os) { *os << c.name; }

class LibraryChars : public ::testing::TestWithParam<CharsCase> {};

TEST_P(LibraryChars, AreListedAsTheOptionsSay)
{
    const CharsCase& c = GetParam();
    auto chars = LibraryCharacters(c.text, {c.filter, c.sort});
    // Must be an ASSERT: the next line dereferences the result, which holds a list just when ok()
    // is true.
    ASSERT_TRUE(chars.ok()) << chars.message();
    EXPECT_EQ(*chars, c.chars);
}

const std::string kZhong = Gbk("中");
const std::string kWen = Gbk("文");
const std::string kAlphaUpper = Gbk("Α");  // Greek, GBK A6A1
const std::string kAlphaLower = Gbk("α");  // A6C1
const std::string kFullWidthA = Gbk("Ａ");  // A3C1

// Of characters that compare equal the first in the text survives, in its own case: baBA sorted
// gives a and b, while ABab filtered gives A and B. Names may hold letters and digits but no
// spaces, as they go into test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryChars,
    ::testing::Values(
        CharsCase{"TextOrderKeepsEverything", "abca", false, false, {"a", "b", "c", "a"}},
        CharsCase{"FilterTreatsCaseAsEqual", "ABab", true, false, {"A", "B"}},
        CharsCase{"SortOrdersAscending", "ba", false, true, {"a", "b"}},
        CharsCase{"SortDropsRepeatsWithoutFilter", "aa", false, true, {"a"}},
        CharsCase{"SortKeepsTheFirstOfEqualLetters", "baBA", false, true, {"a", "b"}},
        CharsCase{"SortIgnoresCase", "Cab", false, true, {"a", "b", "C"}},
        CharsCase{"FilterKeepsTheFirstSpace", kZhong + " " + kWen + " " + kZhong, true, false,
                  {kZhong, " ", kWen}},
        CharsCase{"GreekLettersIgnoreCaseToo", kAlphaUpper + kAlphaLower, true, false, {kAlphaUpper}},
        // Only case is ignored: width and control characters still differ.
        CharsCase{"FullWidthIsAnotherCharacter", "A" + kFullWidthA, true, false, {"A", kFullWidthA}},
        CharsCase{"ControlCharactersStayApart", "\t\x01\t", true, false, {"\t", "\x01"}},
        CharsCase{"LoneLeadByteIsACharacter", "A\xB0", false, false, {"A", "\xB0"}},
        CharsCase{"LoneLeadByteSortsLast", "\xB0\xA1" "a\xB0", false, true,
                  {"a", "\xB0\xA1", "\xB0"}},
        CharsCase{"DigitsAndLatinBeforeHanzi", kZhong + "a1", false, true, {"1", "a", kZhong}},
        CharsCase{"EmptyText", "", true, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LibraryChars, HanziSortByPinyin)
{
    // 中 zhong, 啊 a, 文 wen, 八 ba
    auto chars = LibraryCharacters(Gbk("中啊文八"), {false, true});
    ASSERT_TRUE(chars.ok());
    EXPECT_EQ(*chars, (std::vector<std::string>{Gbk("啊"), Gbk("八"), Gbk("文"), Gbk("中")}));
}

TEST(LibraryChars, LinesAreJoinedWithoutSeparators)
{
    // The blank last line adds nothing, and neither CR nor LF becomes a character.
    auto chars = LibraryCharacters(JoinTextLines("ab\r\nc\n\r\n"), {});
    ASSERT_TRUE(chars.ok());
    EXPECT_EQ(*chars, (std::vector<std::string>{"a", "b", "c"}));
}

struct BatchCase {
    const char* name;
    std::vector<std::string> chars;
    std::vector<std::size_t> sizes;  // characters per batch
};
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

// before is a copy that receives the n repeats at its end, so calls can be nested to build mixed
// lists.
std::vector<std::string> Repeat(std::size_t n, const std::string& c, std::vector<std::string> before = {})
{
    before.insert(before.end(), n, c);
    return before;
}

class Batches : public ::testing::TestWithParam<BatchCase> {};

// A batch closes after the character that brings it to 100 bytes or more, so it may hold 101: one
// a and 50 hanzi make 51 characters. As each character has at least one byte, no batch exceeds 100
// characters.
TEST_P(Batches, EndOnceTheyReachOneHundredBytes)
{
    std::vector<std::size_t> sizes;
    std::size_t next = 0;
    for (const BatchRange& b : CutBatches(GetParam().chars)) {
        // Each range starts where the last one ended, so no character is skipped or rendered
        // twice.
        EXPECT_EQ(b.begin, next);
        sizes.push_back(b.end - b.begin);
        next = b.end;
    }
    // The last range must reach the end of the list; for an empty list next stays 0 and there is
    // no range.
    EXPECT_EQ(next, GetParam().chars.size());
    EXPECT_EQ(sizes, GetParam().sizes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Batches,
    ::testing::Values(BatchCase{"OneFiftySingleByte", Repeat(150, "a"), {100, 50}},
                      BatchCase{"OneTwentyDoubleByte", Repeat(120, kZhong), {50, 50, 20}},
                      BatchCase{"OneSingleThenDoubleByte", Repeat(120, kZhong, {"a"}), {51, 50, 20}},
                      BatchCase{"ExactlyOneHundredBytesLeavesNoEmptyBatch", Repeat(100, "a"), {100}},
                      BatchCase{"NinetyNineThenADoubleByte", Repeat(1, kZhong, Repeat(99, "a")), {100}},
                      BatchCase{"Nothing", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane
