/*
 * Checks how option settings travel between the INI file, the dialog's values and the options used
 * for generating, and then where the INI file is placed. Most option tests write or save a file in
 * a temporary folder and load it again, so a value counts only if it made the trip through the
 * disk. Loading replaces unusable values by defaults, and ToGlyphDataOptions turns the result into
 * affixes and a frame, from a preset or from the user's own texts. The path tests pass in the
 * write check and the config folder as arguments, so they do not depend on the machine's real
 * folders.
 */
#include "options/option_settings.h"

#include <gtest/gtest.h>

#include "base/gbk.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

TEST(OptionSettings, MissingOrGarbledFileGivesFirstStartValues)
{
    test::TempDir dir;
    // The length 8 is given because the text starts with a zero byte; without it the string would
    // end there and the file would be empty.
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
    // Without this switch loading would take the affixes from the preset and ignore the ones
    // saved.
    s.userdefine = true;
    s.changeorder = 3;
    s.lcdpixIndex = 11;
    s.affixes.lineprefix = "  .byte ";         // blanks at both ends
    // These quotes belong to the value and must not be mistaken for the pair that saving puts
    // around an affix.
    s.affixes.numprefix = "\"$\"";             // starts and ends with a quote
    s.affixes.numpostfix = Gbk("，");          // double-byte
    s.affixes.statprefix = "\"";
    // An affix saved as empty has to come back empty.
    s.affixes.postfix = "";
    ASSERT_TRUE(SaveOptionSettings(ini, s));
    const OptionSettings back = LoadOptionSettings(ini);
    EXPECT_TRUE(back.userdefine);
    EXPECT_EQ(back.changeorder, 3);
    EXPECT_EQ(back.lcdpixIndex, 11);
    EXPECT_EQ(back.affixes, s.affixes);

    // Keys are GBK in the file, lines end in CR LF.
    const std::string text = test::ReadFile(ini);
    // ReadFile gives the raw bytes, so the text searched for must be turned into GBK as well.
    EXPECT_NE(text.find(Gbk("取模方式=3\r\n")), std::string::npos);
    // The first line feed must come right after a carriage return: with CR at 8 and LF at 9, both
    // sides are 9. A bare LF earlier in the file would make the left side smaller.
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
    // Saves over the file of the custom settings. Saving merges into what is there, which is why
    // the earlier line prefix can be found below.
    ASSERT_TRUE(SaveOptionSettings(ini, preset));
    const std::string text = test::ReadFile(ini);
    EXPECT_NE(text.find(Gbk("输出格式=1")), std::string::npos);
    EXPECT_NE(text.find(Gbk("行前缀=\"DW \"")), std::string::npos);

    // With the custom switch off the C51 preset in decimal applies.
    const OptionSettings back = LoadOptionSettings(ini);
    // The stored "DW " is ignored here: format 1 is C51, and number base 1 is passed on as the
    // second argument.
    EXPECT_EQ(back.affixes, PresetAffixes(Preset::C51, 1));
}

TEST(OptionSettings, IndexAffixesAndTheNameAreStoredBesideTheOthers)
{
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    OptionSettings custom;
    custom.userdefine = true;
    custom.affixes.indexprefix = "; ";
    custom.affixes.indexpostfix = " */";
    custom.name = "lcd16";
    ASSERT_TRUE(SaveOptionSettings(ini, custom));
    const std::string text = test::ReadFile(ini);
    EXPECT_NE(text.find(Gbk("索引前缀=\"; \"")), std::string::npos) << text;
    EXPECT_NE(text.find(Gbk("索引后缀=\" */\"")), std::string::npos) << text;
    // Unlike the affixes, the name is written without quotes.
    EXPECT_NE(text.find(Gbk("数组名=lcd16")), std::string::npos) << text;
    const OptionSettings back = LoadOptionSettings(ini);
    EXPECT_EQ(back.affixes, custom.affixes);
    EXPECT_EQ(back.name, "lcd16");
    EXPECT_EQ(back.ToGlyphDataOptions().frame, CustomFrame());

    // Custom settings of before have no index affixes: they stay empty.
    test::WriteFile(ini, Gbk("[Option]\r\n自定义格式=1\r\n行前缀=DW \r\n"));
    EXPECT_EQ(LoadOptionSettings(ini).affixes.indexprefix, "");
    EXPECT_EQ(LoadOptionSettings(ini).affixes.indexpostfix, "");
}

TEST(OptionSettings, TheNewPresetsAreItemsTwoToFour)
{
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    // The stored item number is cast straight to Preset, so the enum's values and the numbers in
    // existing INI files have to stay in step.
    for (int item : {2, 3, 4})
        for (const char* name : {"", "glyphs", "not-an-identifier"}) {
            test::WriteFile(ini, Gbk("[Option]\r\n输出数制=1\r\n输出格式=" + std::to_string(item) +
                                     "\r\n数组名=" + name + "\r\n"));
            const OptionSettings s = LoadOptionSettings(ini);
            // An empty name and one that is no identifier end alike: loading leaves s.name empty
            // and the preset falls back to "font". Only "glyphs" is kept.
            const std::string want = std::string(name) == "glyphs" ? "glyphs" : "font";
            EXPECT_EQ(s.formatIndex, item);
            EXPECT_EQ(s.name, std::string(name) == "glyphs" ? "glyphs" : "");
            EXPECT_EQ(s.affixes, PresetAffixes(static_cast<Preset>(item), 1, want)) << item << name;
            EXPECT_EQ(s.ToGlyphDataOptions().frame, PresetFrameOf(static_cast<Preset>(item), want));
        }
}

// The order of choice is a valid name from the settings, then the data file's name without folder
// and extension, then "font". So "out/lcd.h" gives lcd unless s.name is usable.
TEST(OptionSettings, ThePresetsNameIsTheDataFilesWhenNoneIsGiven)
{
    OptionSettings s;
    s.formatIndex = static_cast<int>(Preset::C99);
    EXPECT_EQ(s.ToGlyphDataOptions().affixes.paraprefix, "const unsigned char font[] = {");
    EXPECT_EQ(s.ToGlyphDataOptions("out/lcd.h").affixes.paraprefix, "const unsigned char lcd[] = {");
    s.name = "mine";
    EXPECT_EQ(s.ToGlyphDataOptions("out/lcd.h").affixes.paraprefix, "const unsigned char mine[] = {");
    // Made of letters only, yet refused because it is a C keyword.
    s.name = "int";  // no identifier: the file's name instead
    EXPECT_EQ(s.ToGlyphDataOptions("out/lcd.h").affixes.paraprefix, "const unsigned char lcd[] = {");
    s.formatIndex = static_cast<int>(Preset::Sdas8051);
    s.name.clear();
    // This preset puts an underscore before the name, so lib.asm exports _lib.
    EXPECT_EQ(s.ToGlyphDataOptions("lib.asm").frame.prologue, "    .area CONST (CODE)\r\n    .globl _lib\r\n");
    // The user's own affixes stay theirs.
    s.userdefine = true;
    s.affixes.paraprefix = "x";
    EXPECT_EQ(s.ToGlyphDataOptions("lib.asm").affixes.paraprefix, "x");
}

TEST(OptionSettings, OtherSectionsAreKept)
{
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    test::WriteFile(ini, Gbk("[Form]\r\nTOP=7\r\n[TXT]\r\n过滤=1\r\n"));
    // Saves default settings over a file that has no section of its own for them; the two foreign
    // sections must come through.
    ASSERT_TRUE(SaveOptionSettings(ini, {}));
    const std::string text = test::ReadFile(ini);
    EXPECT_NE(text.find("TOP=7"), std::string::npos);
    EXPECT_NE(text.find(Gbk("过滤=1")), std::string::npos);
}

TEST(OptionSettings, CountTextIsAWholeNumberFrom1To9999Or16)
{
    // Blanks around the number and leading zeros are accepted, signs are not. A number out of
    // range becomes 16 and is not clamped: 10000 gives 16, not 9999. The last entry is too large
    // for 64 bits and must not wrap round into a valid count.
    const std::pair<const char*, int> cases[] = {
        {"16", 16},  {"1", 1},     {" 8 ", 8},   {"007", 7},   {"9999", 9999}, {"10000", 16},
        {"0", 16},   {"-3", 16},   {"+5", 16},   {"12a", 16},  {"1e3", 16},    {"", 16},
        {"  ", 16},  {"3.5", 16},  {"99999999999999999999", 16},
    };
    for (const auto& [text, count] : cases)
        EXPECT_EQ(CountFromText(text), count) << '"' << text << '"';
}

TEST(OptionSettings, ValuesTheDialogCannotShowTakeTheirDefaults)
{
    struct Row {
        const char* name;
        const char* line;  // one line of section "Option", UTF-8
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        bool (*check)(const OptionSettings&);
    };
    // Indexes and counts out of range fall back to their defaults: pixel size 11 is the last valid
    // one, and 12 gives 5. Colours are cut to their low 24 bits instead, so -1 becomes 0xFFFFFF
    // and 0x7F000056 becomes 0x000056.
    const Row rows[] = {
        {"pixel size 0", "像素大小=0", [](const OptionSettings& s) { return s.lcdpixIndex == 0; }},
        {"pixel size 11", "像素大小=11", [](const OptionSettings& s) { return s.lcdpixIndex == 11; }},
        {"pixel size 12", "像素大小=12", [](const OptionSettings& s) { return s.lcdpixIndex == 5; }},
        {"pixel size -1", "像素大小=-1", [](const OptionSettings& s) { return s.lcdpixIndex == 5; }},
        {"colour -1", "液晶亮点=-1", [](const OptionSettings& s) { return s.litcolor == 0xFFFFFFu; }},
        {"colour high byte", "液晶暗点=2130706518",  // 0x7F000056
         [](const OptionSettings& s) { return s.darkcolor == 0x000056u; }},
        {"count 0", "每行显示数据=0", [](const OptionSettings& s) { return s.digicount == 16; }},
        {"count -4", "每行显示索引=-4", [](const OptionSettings& s) { return s.indexcount == 16; }},
        {"count 10000", "每行显示数据=10000", [](const OptionSettings& s) { return s.digicount == 16; }},
        {"count text", "每行显示数据=many", [](const OptionSettings& s) { return s.digicount == 16; }},
        {"scan mode 4", "取模方式=4", [](const OptionSettings& s) { return s.changeorder == 0; }},
        {"bit order 2", "取模走向=2", [](const OptionSettings& s) { return s.orderdot == 1; }},
        {"format 5", "输出格式=5",
         [](const OptionSettings& s) { return s.formatIndex == 0 && s.affixes == Affixes{}; }},
    };
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    for (const Row& row : rows) {
        // Each file holds a single setting, so one row cannot influence the next.
        test::WriteFile(ini, Gbk(std::string("[Option]\r\n") + row.line + "\r\n"));
        EXPECT_TRUE(row.check(LoadOptionSettings(ini))) << row.name;
    }
}

TEST(OptionSettings, PickingAFormatThenTheNumberBaseGivesThePreset)
{
    EXPECT_EQ(FormatPresetAffixes(Preset::A51).numpostfix, "H ");
    // Picking the format and then the base must give the same affixes as asking for both at once,
    // for all five presets and both bases.
    for (Preset p : {Preset::A51, Preset::C51, Preset::As31, Preset::C99, Preset::Sdas8051})
        for (int base : {0, 1}) {
            Affixes a = FormatPresetAffixes(p);
            ApplyNumberBase(a, p, base);
            EXPECT_EQ(a, PresetAffixes(p, base)) << static_cast<int>(p) << " base " << base;
        }
    // The base touches only its own affix, whatever the others hold.
    Affixes custom;
    custom.numprefix = "$";
    custom.lineprefix = ".db ";
    // For A51 the base is shown by the number postfix: base 1 sets it to "," while the "$" and
    // ".db " typed by the user stay.
    ApplyNumberBase(custom, Preset::A51, 1);
    EXPECT_EQ(custom.numprefix, "$");
    EXPECT_EQ(custom.numpostfix, ",");
    EXPECT_EQ(custom.lineprefix, ".db ");
}

TEST(OptionSettings, GenerateTakesIndexesAndAffixesButNotPostfixOrCounts)
{
    // The record starts with values that differ from the dialog's, so each check can tell a copied
    // field from one left alone.
    GlyphDataOptions record;
    record.affixes.postfix = "old";
    record.digicount = 4;
    record.simpformat = false;
    GlyphDataOptions dialog;
    dialog.mirrordot = 1;
    dialog.orderdot = 0;
    dialog.changeorder = 3;
    dialog.hexdecdot = 1;
    ApplyPreset(dialog, Preset::Sdas8051, "lcd");
    // Set after ApplyPreset, so the check below shows that an edited affix is copied as it stands
    // in the dialog.
    dialog.affixes.lineprefix = "{";
    dialog.digicount = 9;
    dialog.simpformat = true;
    TakeGenerateFields(record, dialog);
    EXPECT_EQ(record.mirrordot, 1);
    EXPECT_EQ(record.orderdot, 0);
    EXPECT_EQ(record.changeorder, 3);
    EXPECT_EQ(record.hexdecdot, 1);
    EXPECT_EQ(record.affixes.lineprefix, "{");
    // The postfix is the exception among the affixes: the record keeps its own, as it keeps its
    // count of 4 and its simpformat.
    EXPECT_EQ(record.affixes.postfix, "old");
    EXPECT_EQ(record.affixes.paraprefix, "_lcd:");
    EXPECT_EQ(record.frame, PresetFrameOf(Preset::Sdas8051, "lcd"));
    EXPECT_EQ(record.digicount, 4);
    EXPECT_FALSE(record.simpformat);
}

}  // namespace
}  // namespace zorvane

#include "base/settings.h"

namespace zorvane {
namespace {

TEST(SettingsPath, BesideTheExecutableUnlessItsFolderIsReadOnly)
{
    // These stand in for the check whether the program's folder can be written to.
    const auto yes = [](const std::string&) { return true; };
    const auto no = [](const std::string&) { return false; };
    EXPECT_EQ(SettingsPathFor("/opt/z/zorvane", yes, "/home/u/.config"), "/opt/z/zorvane.INI");
    EXPECT_EQ(SettingsPathFor("/usr/bin/zorvane", no, "/home/u/.config"),
              "/home/u/.config/zorvane/zorvane.INI");
    // With no config folder to turn to, the file goes beside the program even though the check
    // says no.
    EXPECT_EQ(SettingsPathFor("/usr/bin/zorvane", no, ""), "/usr/bin/zorvane.INI");
    // Installed: the user's folder even when the program's folder is
    // writable, as it is for root.
    EXPECT_EQ(SettingsPathFor("/usr/bin/zorvane", yes, "/home/ada/.config"), "/home/ada/.config/zorvane/zorvane.INI");
    // The folder is called zorvane for every program, while the file takes the executable's own
    // name.
    EXPECT_EQ(SettingsPathFor("/usr/local/bin/zorvane-cli", yes, "/home/ada/.config"),
              "/home/ada/.config/zorvane/zorvane-cli.INI");
    EXPECT_EQ(SettingsPathFor("/usr/local/bin/sub/zorvane", yes, "/h/.config"), "/usr/local/bin/sub/zorvane.INI");
}

TEST(SettingsPath, ProgramFolders)
{
    // A slash at the end makes no difference. ZORVANE_BINDIR must expand to a string literal and
    // has to count as a program folder too.
    for (const char* folder : {"/usr/bin", "/usr/bin/", "/usr/local/bin", "/bin", "/usr/games", ZORVANE_BINDIR})
        EXPECT_TRUE(IsProgramFolder(folder)) << folder;
    // The whole path has to match: a parent, a subfolder or the same path without its leading
    // slash does not count.
    for (const char* folder : {"", ".", "/usr", "/opt/z", "/home/u/build", "/usr/bin/x", "usr/bin"})
        EXPECT_FALSE(IsProgramFolder(folder)) << folder;
}

TEST(SettingsPath, SavingCreatesTheProgramsConfigFolder)
{
    test::TempDir dir;
    // Only the config folder exists; the zorvane folder inside it is left for Save to make.
    std::filesystem::create_directory(dir / "config");
    SettingsStore store(dir / "config/zorvane/zorvane.INI");
    store.SetInt("Form", "TOP", 5);
    ASSERT_TRUE(store.Save());
    // A new store reads the value back, so it must have come from the disk; the fallback 0 could
    // not pass for 5.
    EXPECT_EQ(SettingsStore(dir / "config/zorvane/zorvane.INI").GetInt("Form", "TOP", 0), 5);
}

// A fresh account has no ~/.config yet: the settings are kept all the same,
// in folders only the user can read.
TEST(SettingsPath, SavingCreatesAMissingConfigHome)
{
    test::TempDir dir;
    // None of the three folders exists yet, so Save has to create the whole chain.
    const std::filesystem::path ini = dir / "home/.config/zorvane/zorvane.INI";
    SettingsStore store(ini);
    store.SetInt("Form", "LEFT", 7);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(ini).GetInt("Form", "LEFT", 0), 7);
    for (const char* made : {"home", "home/.config", "home/.config/zorvane"})
        EXPECT_EQ(std::filesystem::status(dir / made).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << made;
}

}  // namespace
}  // namespace zorvane
