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

}  // namespace
}  // namespace zorvane
