/*
 * Pins down the conversions between UTF-8 and GBK and the rule that splits GBK bytes into
 * characters. The yardstick is iconv, called for one character at a time, and GbkToUtf8 must agree
 * with it on chosen bytes, on every pair with a lead from 0x80 up and on random texts. The code
 * point table is then checked against GbkToUtf8, so it leans on those tests. The rest covers
 * characters without a GBK code, which are refused, replaced or listed with their place, and the
 * byte limit of the input box.
 */
#include "base/gbk.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <random>

namespace zorvane {
namespace {

TEST(Gbk, RoundTripsMixedText)
{
    auto gbk = Utf8ToGbk("A中文b");
    ASSERT_TRUE(gbk);
    // The literal is split before b because a hex escape takes in as many hex digits as follow,
    // and b is one.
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
    // EF BF BD is U+FFFD in UTF-8: a lead byte with nothing after it still yields one visible
    // character.
    EXPECT_EQ(GbkToUtf8("A\xD6"), "A\xEF\xBF\xBD");
}

// What GbkToUtf8 means: each character of the program's rule on its own,
// U+FFFD where iconv cannot read it whole.
std::string CharByCharUtf8(std::string_view gbk)
{
    iconv_t cd = iconv_open("UTF-8", "CP936");
    std::string out;
    // The cut into characters comes from the program's rule, not from iconv; at is the offset of a
    // character and n its length in bytes.
    ForEachGbkChar(gbk, [&](std::size_t at, std::size_t n) {
        char buf[16];
        char* in = const_cast<char*>(gbk.data() + at);
        std::size_t inLeft = n;
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        // The call with null arguments puts the converter back to its initial state, so a
        // character that failed cannot affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Success alone is not enough. For 0x80 with a trail byte iconv may convert the first byte
        // and stop at the second, so leftover input also counts as unreadable.
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || inLeft)
            out += "\xEF\xBF\xBD";
        else
            out.append(buf, sizeof buf - dstLeft);
    });
    iconv_close(cd);
    return out;
}

// Bytes iconv would read with another length than the lead-byte rule: 0x80
// (a one-byte euro sign to iconv), 0xFF, trail bytes out of range, unassigned
// pairs, a lone lead at the end.
TEST(Gbk, ConvertsAsCharacterByCharacter)
{
    const char* const cases[] = {
        "\x80" "A",            "\x80\x81\x40",  "\xFF" "A",     "\xA1\x7F" "b",
        "\xAA\xA1\xD6\xD0", "\xA2\xA0",       "\xD6\xD0\xD6", "A\xFF",
        "\x81\x30\x81\x30", "\x00\x7F\xD6",  "",
    };
    for (const char* c : cases)
        EXPECT_EQ(GbkToUtf8(c), CharByCharUtf8(c)) << c;
    // The length is passed because the text begins with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(GbkToUtf8(std::string_view("\0\xD6\xD0", 3)), CharByCharUtf8(std::string_view("\0\xD6\xD0", 3)));
}

TEST(Gbk, ConvertsEveryPairAndMixedRunsAsCharacterByCharacter)
{
    std::string pairs;
    // 128 leads by 256 trails make 32768 pairs, joined into one string of 65536 bytes, so the
    // handling of long runs is tried along with the pairs.
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0; trail <= 0xFF; ++trail) {
            pairs += static_cast<char>(lead);
            pairs += static_cast<char>(trail);
        }
    EXPECT_EQ(GbkToUtf8(pairs), CharByCharUtf8(pairs));
    std::mt19937 random(936);  // fixed seed: the same texts every run
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        // The length is drawn from the same 0 to 255 range as the bytes, so empty texts can come
        // up too.
        std::string text(static_cast<std::size_t>(byte(random)), '\0');
        for (char& ch : text)
            ch = static_cast<char>(byte(random));
        ASSERT_EQ(GbkToUtf8(text), CharByCharUtf8(text)) << "round " << round;
    }
}

// The code point table says what the conversion says, for every pair.
TEST(Gbk, PairCodePointsAreThoseOfTheConversion)
{
    int assigned = 0;
    for (unsigned lead = 0; lead < 256; ++lead)
        for (unsigned trail = 0; trail < 256; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const auto cp = RegularPairCodePoint(static_cast<unsigned char>(lead),
                                                 static_cast<unsigned char>(trail));
            // The table must have no entry in two cases: the pair is not a regular one, or it is
            // regular but converts to U+FFFD. Only pairs past both checks are compared.
            if (!IsRegularGbkPair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))) {
                EXPECT_FALSE(cp) << lead << " " << trail;
                continue;
            }
            const std::string utf8 = GbkToUtf8(std::string_view(pair, 2));
            if (utf8 == "\xEF\xBF\xBD") {
                EXPECT_FALSE(cp) << std::hex << lead << " " << trail;
                continue;
            }
            ASSERT_TRUE(cp) << std::hex << lead << " " << trail;
            // One character of the BMP: two or three UTF-8 bytes.
            const auto u = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
            ASSERT_TRUE(utf8.size() == 2 || utf8.size() == 3) << utf8;
            // Puts the code point together from the payload bits of the UTF-8 bytes. E4 B8 AD
            // gives 4 << 12 | 0x38 << 6 | 0x2D = 0x4E2D.
            EXPECT_EQ(*cp, utf8.size() == 2 ? (u(0) & 0x1F) << 6 | (u(1) & 0x3F)
                                            : (u(0) & 0x0F) << 12 | (u(1) & 0x3F) << 6 | (u(2) & 0x3F));
            ++assigned;
        }
    // Keeps the test from passing with an empty table and a conversion that answers U+FFFD for
    // everything, since nothing would be compared then.
    EXPECT_GT(assigned, 21000);  // GBK's characters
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
    // The limit counts bytes, not characters: 49 pairs are 98 bytes, one letter more makes 99 and
    // fits, a 50th pair makes 100 and does not.
    for (int i = 0; i < 49; ++i)
        mixed += "\xD6\xD0";
    EXPECT_TRUE(FitsInputBox(mixed + "a"));
    EXPECT_FALSE(FitsInputBox(mixed + "\xD6\xD0"));
}


TEST(Gbk, QuestionMarksStandForCharactersWithoutACode)
{
    // A character gives one question mark however long its UTF-8 is; the four bytes of the emoji
    // still make a single one.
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
    // The second argument caps the list: three characters lack a code, two are reported.
    EXPECT_EQ(FindCharsWithoutGbk("ööö", 2).size(), 2u);
    EXPECT_TRUE(FindCharsWithoutGbk("中文 ABC\n", 10).empty());
    const std::vector<CharWithoutGbk> bad = FindCharsWithoutGbk("a\xFFz", 10);
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].column, 2u);
    // A byte that is not UTF-8 is listed at its column with code point 0, as it has none.
    EXPECT_EQ(bad[0].codePoint, 0u);
}

}  // namespace
}  // namespace zorvane
