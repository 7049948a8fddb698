#include "options/option_settings.h"

#include <gtest/gtest.h>

#include "render/gbk.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

TEST(OptionSettings, MissingOrGarbledFileGivesFirstStartValues)
{
    test::TempDir dir;
    test::WriteFile(dir / "garbage.INI", std::string("\x00\xFF[[[=\n\x01", 8));
    for (const std::string& path : {dir / "missing.INI", dir / "garbage.INI"}) {
        const OptionSettings s = LoadOptionSettings(path);
        EXPECT_EQ(s.top, 155);
        EXPECT_EQ(s.left, 190);
        EXPECT_EQ(s.lcdpixIndex, 5);
        EXPECT_EQ(s.litcolor, 0xEFE09Cu);
        EXPECT_EQ(s.darkcolor, 0x285049u);
        const GlyphDataOptions o = s.ToGlyphDataOptions();
        EXPECT_EQ(o.mirrordot, 0);
        EXPECT_EQ(o.orderdot, 1);
        EXPECT_EQ(o.changeorder, 0);
        EXPECT_EQ(o.hexdecdot, 0);
        EXPECT_EQ(o.affixes, Affixes{});
        EXPECT_EQ(o.digicount, 16);
        EXPECT_EQ(o.indexcount, 16);
        EXPECT_TRUE(o.simpformat);
        EXPECT_FALSE(o.shortformat);
        EXPECT_TRUE(o.indexfile);
    }
}

TEST(OptionSettings, CustomAffixesSurviveARestartByteForByte)
{
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    OptionSettings s;
    s.userdefine = true;
    s.changeorder = 3;
    s.lcdpixIndex = 11;
    s.affixes.lineprefix = "  .byte ";         // blanks at both ends
    s.affixes.numprefix = "\"$\"";             // starts and ends with a quote
    s.affixes.numpostfix = Gbk("，");          // double-byte
    s.affixes.statprefix = "\"";
    s.affixes.postfix = "";
    ASSERT_TRUE(SaveOptionSettings(ini, s));
    const OptionSettings back = LoadOptionSettings(ini);
    EXPECT_TRUE(back.userdefine);
    EXPECT_EQ(back.changeorder, 3);
    EXPECT_EQ(back.lcdpixIndex, 11);
    EXPECT_EQ(back.affixes, s.affixes);

    // Keys are GBK in the file, lines end in CR LF.
    const std::string text = test::ReadFile(ini);
    EXPECT_NE(text.find(Gbk("取模方式=3\r\n")), std::string::npos);
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);
}

TEST(OptionSettings, PresetModeWritesTheFormatAndKeepsEarlierAffixKeys)
{
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    OptionSettings custom;
    custom.userdefine = true;
    custom.affixes.lineprefix = "DW ";
    ASSERT_TRUE(SaveOptionSettings(ini, custom));

    OptionSettings preset;
    preset.formatIndex = 1;
    preset.hexdecdot = 1;
    ASSERT_TRUE(SaveOptionSettings(ini, preset));
    const std::string text = test::ReadFile(ini);
    EXPECT_NE(text.find(Gbk("输出格式=1")), std::string::npos);
    EXPECT_NE(text.find(Gbk("行前缀=\"DW \"")), std::string::npos);

    // With the custom switch off the C51 preset in decimal applies.
    const OptionSettings back = LoadOptionSettings(ini);
    EXPECT_EQ(back.affixes, PresetAffixes(Preset::C51, 1));
}

TEST(OptionSettings, OtherSectionsAreKept)
{
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    test::WriteFile(ini, Gbk("[Form]\r\nTOP=7\r\n[TXT]\r\n过滤=1\r\n"));
    ASSERT_TRUE(SaveOptionSettings(ini, {}));
    const std::string text = test::ReadFile(ini);
    EXPECT_NE(text.find("TOP=7"), std::string::npos);
    EXPECT_NE(text.find(Gbk("过滤=1")), std::string::npos);
}

}  // namespace
}  // namespace zorvane
