// The whole GB2312 hanzi set drawn with 宋体 and the stand-ins the setup
// script installs (the only tests that use the machine's fonts): every glyph
// drawn, told apart, on its face's baseline and inside its cell, bold with
// its enclosed spaces open, italic from the upright face and inside the cell.
// Skipped, saying why, where a stand-in is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/gbk.h"
#include "library/charset_table.h"
#include "render/font_faces.h"
#include "render/font_rasterizer.h"
#include "render/glyph_survey.h"

namespace zorvane {
namespace {

// Each parameter row becomes one FontSpec. SurveyGlyphs draws the whole character list with it,
// and the test compares the counts that come back with fixed limits. Hanzi() builds the list once
// for all the cases, while each case has its own FontRasterizer. Some limits apply to styled
// glyphs alone, and the outline comparison runs where the row asks for it.
enum class Style { Regular, Bold, Italic };

struct FidelityCase {
    int size;
    Style style;
    bool strokes;  // also compare with 8x renders of the same outlines
};

// Builds the test suffix from style and size, such as Bold24. strokes is left out, so two rows
// differing in nothing else would get the same name, which gtest rejects.
std::string Name(const ::testing::TestParamInfo<FidelityCase>& info)
{
    const char* style = info.param.style == Style::Regular ? "Regular"
                        : info.param.style == Style::Bold  ? "Bold"
                                                           : "Italic";
    return style + std::to_string(info.param.size);
}

// The stand-ins whose glyphs the figures are about; Unifont only fills gaps.
std::string MissingStandIn()
{
    // The first family without a face is returned and named in the skip message; an empty string
    // means all three are there.
    for (const char* family : {"WenQuanYi Bitmap Song", "AR PL UMing CN", "Noto Serif CJK SC"})
        if (FindFamilyFaces(family).empty())
            return family;
    return "";
}

// The list is a function-local static, built on the first call and then shared. If the table
// cannot be built it stays empty, and the size check in the test fails.
const std::vector<std::string>& Hanzi()
{
    static const std::vector<std::string> chars = [] {
        std::vector<std::string> out;
        auto table = BuildTableFile(CharsetTable::Gb2312);
        if (!table)
            return out;
        std::string text;
        // Line breaks would otherwise be counted as characters. Dropping them byte by byte cannot
        // split a pair, because GBK trail bytes start at 0x40.
        for (char c : *table)
            if (c != '\r' && c != '\n')
                text += c;
        return SplitGbk(text);
    }();
    return chars;
}

// Looks the figure up with find, since f is const and a figure without examples may have no entry;
// the result is then empty.
std::string Examples(const GlyphFigures& f, const char* figure)
{
    std::string out;
    if (auto it = f.examples.find(figure); it != f.examples.end())
        for (const std::string& c : it->second)
            out += " " + c;
    return out;
}

class WholeGb2312 : public ::testing::TestWithParam<FidelityCase> {};

TEST_P(WholeGb2312, GlyphsAreWholeDistinctAndInPlace)
{
    if (const std::string missing = MissingStandIn(); !missing.empty())
        GTEST_SKIP() << "\"" << missing << "\" is not installed (scripts/setup installs it)";
    // GB2312 has 3755 level 1 and 3008 level 2 hanzi. The counts below are compared with the same
    // total, so a short list must stop here.
    ASSERT_EQ(Hanzi().size(), 6763u);
    const FidelityCase& c = GetParam();
    FontSpec font;  // 宋体
    font.height = c.size;
    // The width is that of a half-width character: size 24 gives 12, and a hanzi takes two of
    // them.
    font.width = c.size / 2;
    font.weight = c.style == Style::Bold ? 700 : 400;
    font.italic = c.style == Style::Italic ? 1 : 0;
    FontRasterizer rasterizer;
    auto f = SurveyGlyphs(rasterizer, Hanzi(), font, c.strokes);
    ASSERT_TRUE(f) << f.message();

    EXPECT_EQ(f->glyphs, 6763) << "no face draws:" << Examples(*f, "missing");
    EXPECT_EQ(f->empty, 0) << Examples(*f, "empty");
    EXPECT_EQ(f->duplicates, 0) << Examples(*f, "duplicates");
    EXPECT_EQ(f->offBaseline, 0) << "off their face's baseline:" << Examples(*f, "offBaseline");
    EXPECT_EQ(f->cutThatFits, 0) << "cut though they fit:" << Examples(*f, "cutThatFits");
    EXPECT_EQ(f->losingDots, 0) << "dots outside the cell:" << Examples(*f, "losingDots");
    if (c.strokes) {
        EXPECT_EQ(f->brokenChecked, 6763);
        // Multiplying instead of dividing keeps the limit exact: of 6763 glyphs 67 may be broken
        // (6700), but not 68 (6800).
        EXPECT_LE(f->broken * 100, f->brokenChecked)
            << "more than 1% broken strokes:" << Examples(*f, "broken");
    }
    if (c.style == Style::Bold) {
        EXPECT_EQ(f->countersFilled, 0) << Examples(*f, "countersFilled");
        EXPECT_EQ(f->partsMerged, 0) << Examples(*f, "partsMerged");
        EXPECT_EQ(f->spacingFilled, 0) << Examples(*f, "spacingFilled");
        // The product is taken first, as 6 / 5 alone would be 1 in integers. 1000 regular dots ask
        // for more than 1200 bold ones.
        EXPECT_GT(f->styledDots, f->regularDots * 6 / 5) << "hardly heavier than regular";
    }
    if (c.style != Style::Regular) {
        EXPECT_EQ(f->otherFace, 0) << "not the upright face:" << Examples(*f, "otherFace");
    }
}

// No two rows share both style and size, which Name() relies on.
INSTANTIATE_TEST_SUITE_P(Sizes, WholeGb2312,
                         ::testing::Values(FidelityCase{12, Style::Regular, false},
                                           FidelityCase{12, Style::Bold, false},
                                           FidelityCase{12, Style::Italic, false},
                                           FidelityCase{16, Style::Regular, false},
                                           FidelityCase{16, Style::Bold, false},
                                           FidelityCase{16, Style::Italic, false},
                                           FidelityCase{20, Style::Regular, true},
                                           FidelityCase{24, Style::Regular, true},
                                           FidelityCase{24, Style::Bold, false},
                                           FidelityCase{24, Style::Italic, false},
                                           FidelityCase{40, Style::Bold, false}),
                         Name);

}  // namespace
}  // namespace zorvane
