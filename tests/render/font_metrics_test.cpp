#include "render/font_metrics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zorvane {
namespace {

struct ExplicitCase {
    const char* name;
    FaceDesign design;
    int height;
    int width;
    CellMetrics expected;
};

class ExplicitCell : public ::testing::TestWithParam<ExplicitCase> {};

TEST_P(ExplicitCell, FollowsTheCellRule)
{
    const ExplicitCase& c = GetParam();
    const CellMetrics m = ExplicitCellMetrics(c.design, c.height, c.width);
    EXPECT_EQ(m.ppem, c.expected.ppem);
    EXPECT_EQ(m.xppem, c.expected.xppem);
    EXPECT_EQ(m.ascent, c.expected.ascent);
    EXPECT_EQ(m.cellHeight, c.expected.cellHeight);
}

// Designs as the fonts' OS/2 tables give them: UMing, Noto Serif CJK (whose
// average width counts its full-width glyphs, so half an em stands in), and
// a face whose win metrics sum to its em.
constexpr FaceDesign kUming{1024, 917, 155, 512};
constexpr FaceDesign kNoto{1000, 1151, 286, 988};
constexpr FaceDesign kEmSized{256, 220, 36, 128};
constexpr FaceDesign kTall{1000, 550, 550, 500};

INSTANTIATE_TEST_SUITE_P(
    Designs, ExplicitCell,
    ::testing::Values(
        ExplicitCase{"UmingCell16", kUming, 16, 8, {15, 15, 13, 16}},
        ExplicitCase{"NotoCell16", kNoto, 16, 8, {11, 15, 13, 16}},
        ExplicitCase{"EmSizedCell16", kEmSized, 16, 8, {16, 16, 14, 16}},
        ExplicitCase{"NaturalWidth", kUming, 16, 0, {15, 15, 13, 16}},
        ExplicitCase{"HalfWidthSqueezes", kEmSized, 16, 4, {16, 8, 14, 16}},
        ExplicitCase{"NegativeWidthAsPositive", kEmSized, 16, -4, {16, 8, 14, 16}},
        ExplicitCase{"NegativeHeightIsTheEm", kNoto, -16, 8, {16, 16, 18, 23}},
        // 13 * 1000 / 1100 rounds to 12, whose rounded ascent and descent
        // (7 + 7) overflow 13 rows: one em less.
        ExplicitCase{"RoundingNeverOverflowsTheCell", kTall, 13, 0, {11, 11, 6, 13}},
        ExplicitCase{"ZeroHeightIsTheDefault", kEmSized, 0, 0, {16, 16, 14, 16}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SongCase {
    const char* name;
    int height;
    int width;
    CellMetrics expected;
};

class SongCell : public ::testing::TestWithParam<SongCase> {};

TEST_P(SongCell, UsesTheSongProportions)
{
    const SongCase& c = GetParam();
    const CellMetrics m = SongCellMetrics(c.height, c.width);
    EXPECT_EQ(m.ppem, c.expected.ppem);
    EXPECT_EQ(m.xppem, c.expected.xppem);
    EXPECT_EQ(m.ascent, c.expected.ascent);
    EXPECT_EQ(m.cellHeight, c.expected.cellHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SongCell,
    ::testing::Values(SongCase{"Cell16", 16, 8, {16, 16, 14, 16}},
                      SongCase{"Cell12", 12, 6, {12, 12, 10, 12}},
                      SongCase{"Cell256", 256, 128, {256, 256, 220, 256}},
                      SongCase{"OddCellRoundsTheAverageUp", 13, 6, {13, 11, 11, 13}},
                      SongCase{"NarrowWidth", 16, 4, {16, 8, 14, 16}},
                      SongCase{"NaturalWidth", 24, 0, {24, 24, 21, 24}},
                      SongCase{"NegativeHeight", -16, 8, {16, 16, 14, 16}},
                      SongCase{"DefaultHeight", 0, 8, {16, 16, 14, 16}},
                      SongCase{"HugeHeightIsClamped", 100000, 0,
                               {kMaxPixelSize, kMaxPixelSize, 1760, kMaxPixelSize}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmBox, PutsTheIdeographicEmOntoTheCell)
{
    // UMing and Noto Serif CJK: typographic metrics that span the em.
    const FaceDesign uming{1024, 917, 155, 512, 900, -124};
    const FaceDesign noto{1000, 1151, 286, 988, 880, -120};
    EXPECT_EQ(EmBoxBaseline(uming, 20), 18);  // 17.58
    EXPECT_EQ(EmBoxBaseline(noto, 18), 16);   // 15.84, where 220/256 gives 15
    EXPECT_EQ(EmBoxBaseline(noto, 24), 21);
    // Metrics that are no em box: 宋体's proportion.
    EXPECT_EQ(EmBoxBaseline(kUming, 18), 15);
    EXPECT_EQ(EmBoxBaseline({1000, 800, 200, 500, 800, -300}, 16), 14);
}

struct FitCase {
    const char* name;
    int baseline;
    int cellHeight;
    std::vector<InkSpan> spans;
    int expected;
};

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, KeepsTheSpansInsideTheCell)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(FitBaseline(c.baseline, c.cellHeight, c.spans), c.expected);
}

// Spans as the bitmap Song's strikes have them: its hanzi at 12 px from 10
// rows above the baseline to 1 below, at 14 px 12 above and 1 below.
INSTANTIATE_TEST_SUITE_P(
    Spans, Fit,
    ::testing::Values(FitCase{"AlreadyInside", 10, 12, {{10, -1}}, 10},
                      FitCase{"MovesUpToKeepTheBottom", 12, 12, {{10, -1}}, 11},
                      FitCase{"MovesDownToKeepTheTop", 9, 12, {{10, -1}}, 10},
                      FitCase{"LettersNarrowTheChoice", 12, 12, {{10, -1}, {8, -2}}, 10},
                      // The letters cannot join the hanzi: the hanzi win.
                      FitCase{"TheFirstSpanWins", 14, 14, {{12, -1}, {8, -3}}, 13},
                      FitCase{"ATallerSpanIsPassedOver", 13, 12, {{10, -4}, {9, -1}}, 11},
                      FitCase{"NothingFitsKeepsTheBaseline", 13, 10, {{10, -4}}, 13},
                      FitCase{"NoSpans", 7, 12, {}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// A VDMX table with one 1:1 ratio and sizes 10..12.
std::vector<std::uint8_t> Vdmx()
{
    return {
        0, 1, 0, 1, 0, 1,        // version 1, one group, one ratio
        1, 1, 1, 1,              // charset 1, ratio 1 : 1..1
        0, 12,                   // the group starts at byte 12
        0, 3, 10, 12,            // three sizes, 10 to 12
        0, 10, 0, 9, 0xFF, 0xFE, // ppem 10: yMax 9, yMin -2 (11 rows)
        0, 11, 0, 10, 0xFF, 0xFE,// ppem 11: 12 rows
        0, 12, 0, 11, 0xFF, 0xFD,// ppem 12: 14 rows
    };
}

TEST(Vdmx, PicksTheLargestSizeThatFits)
{
    const auto t = Vdmx();
    auto v = LookUpVdmx(t.data(), t.size(), 12);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->ppem, 11);
    EXPECT_EQ(v->yMax, 10);
    EXPECT_EQ(v->yMin, -2);
    v = LookUpVdmx(t.data(), t.size(), 13);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->ppem, 11);
    v = LookUpVdmx(t.data(), t.size(), 14);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->ppem, 12);
}

TEST(Vdmx, LeavesSizesOutsideTheTableToTheFormula)
{
    const auto t = Vdmx();
    EXPECT_FALSE(LookUpVdmx(t.data(), t.size(), 10));  // smaller than any entry
    EXPECT_FALSE(LookUpVdmx(t.data(), t.size(), 20));  // a larger em may fit
    for (std::size_t cut : {std::size_t{0}, std::size_t{5}, std::size_t{11}, t.size() - 1})
        EXPECT_FALSE(LookUpVdmx(t.data(), cut, 12)) << "truncated to " << cut;
}

}  // namespace
}  // namespace zorvane
