#include "base/gbk.h"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

TEST(Gbk, RoundTripsMixedText)
{
    auto gbk = Utf8ToGbk("A中文b");
    ASSERT_TRUE(gbk);
    EXPECT_EQ(*gbk, "A\xD6\xD0\xCE\xC4" "b");
    EXPECT_EQ(GbkToUtf8(*gbk), "A中文b");
}

TEST(Gbk, RefusesCharactersWithoutAGbkCodeByName)
{
    const auto r = Utf8ToGbk("中😀文");
    ASSERT_FALSE(r);
    EXPECT_NE(r.message().find("😀"), std::string::npos) << r.message();
    EXPECT_NE(r.message().find("U+1F600"), std::string::npos) << r.message();
    EXPECT_FALSE(Utf8ToGbk("a\xFF" "b"));  // not UTF-8 at all
}

TEST(Gbk, LoneLeadByteDisplaysAsReplacement)
{
    EXPECT_EQ(GbkToUtf8("A\xD6"), "A\xEF\xBF\xBD");
}

TEST(Gbk, SplitsByTheLeadByteRule)
{
    struct Case {
        std::string text;
        std::vector<std::string> chars;
    } cases[] = {
        {"", {}},
        {"A\xBA\xBA", {"A", "\xBA\xBA"}},                     // A汉
        {" \t\r", {" ", "\t", "\r"}},                         // blanks and controls are characters
        {"AB\xD6", {"A", "B", "\xD6"}},                       // lone lead byte at the end
        {"\x80" "A", {"\x80" "A"}},                           // 0x80 leads too
        {"\xD6\xD0\xD6", {"\xD6\xD0", "\xD6"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitGbk(c.text), c.chars) << c.text;
}

TEST(Gbk, InputBoxLimitIs99Bytes)
{
    EXPECT_TRUE(FitsInputBox(std::string(99, 'a')));
    EXPECT_FALSE(FitsInputBox(std::string(100, 'a')));
    std::string mixed;
    for (int i = 0; i < 49; ++i)
        mixed += "\xD6\xD0";
    EXPECT_TRUE(FitsInputBox(mixed + "a"));
    EXPECT_FALSE(FitsInputBox(mixed + "\xD6\xD0"));
}


TEST(Gbk, QuestionMarksStandForCharactersWithoutACode)
{
    EXPECT_EQ(Utf8ToGbkOrQuestionMarks("/图/Köln 한국😀.bmp"), Gbk("/图/K") + "?ln ??" + "?.bmp");
    EXPECT_EQ(Utf8ToGbkOrQuestionMarks("a\xFF" "b"), "a?b");
    EXPECT_EQ(Utf8ToGbkOrQuestionMarks(""), "");
    EXPECT_EQ(Utf8ToGbkOrQuestionMarks("中文é"), Gbk("中文é"));  // é is a GB2312 pinyin letter
}

TEST(Gbk, CharactersWithoutACodeAreFoundWithLineAndColumn)
{
    const std::vector<CharWithoutGbk> found = FindCharsWithoutGbk("中ö\r\nab😀c\n\n한", 10);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].line, 1u);
    EXPECT_EQ(found[0].column, 2u);
    EXPECT_EQ(found[0].utf8, "ö");
    EXPECT_EQ(found[0].codePoint, 0xF6u);
    EXPECT_EQ(found[1].line, 2u);
    EXPECT_EQ(found[1].column, 3u);
    EXPECT_EQ(found[1].codePoint, 0x1F600u);
    EXPECT_EQ(found[2].line, 4u);
    EXPECT_EQ(found[2].column, 1u);
    EXPECT_EQ(FindCharsWithoutGbk("ööö", 2).size(), 2u);
    EXPECT_TRUE(FindCharsWithoutGbk("中文 ABC\n", 10).empty());
    const std::vector<CharWithoutGbk> bad = FindCharsWithoutGbk("a\xFFz", 10);
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].column, 2u);
    EXPECT_EQ(bad[0].codePoint, 0u);
}

}  // namespace
}  // namespace zorvane
