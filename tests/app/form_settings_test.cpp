/*
 * Checks FormSettings against real INI files in a temporary folder: what loading gives for missing
 * or bad files, and what saving writes.
 */
#include "app/form_settings.h"

#include <gtest/gtest.h>

#include "base/gbk.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

TEST(FormSettings, MissingTruncatedOrGarbledFileGivesFirstStartValues)
{
    test::TempDir dir;
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once.
    test::WriteFile(dir / "garbage.INI", std::string("\x00\xFF[[[=\n\x01", 8));
    test::WriteFile(dir / "truncated.INI", Gbk("[Form]\r\nTOP=4"));  // cut mid-line
    test::WriteFile(dir / "words.INI", Gbk("[Form]\r\nLEFT=left\r\n未知=1\r\n"));
    const FormSettings def;
    EXPECT_EQ(def, (FormSettings{110, 193, false, true, false, true}));
    EXPECT_EQ(LoadFormSettings(dir / "missing.INI"), def);
    EXPECT_EQ(LoadFormSettings(dir / "garbage.INI"), def);
    EXPECT_EQ(LoadFormSettings(dir / "words.INI"), def);
    FormSettings truncated = def;
    // The last line has no line end, yet its value counts; the other settings keep their defaults.
    truncated.top = 4;
    EXPECT_EQ(LoadFormSettings(dir / "truncated.INI"), truncated);
}

TEST(FormSettings, RoundTripInKeyOrderKeepingOtherSections)
{
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    test::WriteFile(ini, Gbk("[Option]\r\n像素大小=11\r\n[Form]\r\nTOP=1\r\n"));
    // Every value differs from its default, so a setting lost in saving or loading would show.
    const FormSettings s{-20, 3000, true, false, true, false};
    ASSERT_TRUE(SaveFormSettings(ini, s));
    EXPECT_EQ(LoadFormSettings(ini), s);
    const std::string text = test::ReadFile(ini);
    EXPECT_NE(text.find(Gbk("像素大小=11\r\n")), std::string::npos);
    // Matching the section as one piece fixes the order of the keys as well as their values.
    EXPECT_NE(text.find(Gbk("[Form]\r\nTOP=-20\r\nLEFT=3000\r\n最大化=1\r\n字符模式=0\r\n"
                            "锁定点阵=1\r\n等比缩放=0\r\n")),
              std::string::npos);
}

}  // namespace
}  // namespace zorvane
