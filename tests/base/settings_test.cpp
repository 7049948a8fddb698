/*
 * Checks that strings in the settings file come back byte for byte. A value is saved through one
 * SettingsStore and read through new ones, while further stores change another section and save,
 * so the value has to survive on disk and not in memory. The last test starts from a file written
 * by hand and checks how quotes and blanks around values are read.
 */
#include "base/settings.h"

#include <gtest/gtest.h>

#include "base/gbk.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

struct StringCase {
    const char* name;
    std::string value;
};

// GoogleTest finds this by argument type and shows the case name in failures instead of a dump of
// the struct.
void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

class SettingsString : public ::testing::TestWithParam<StringCase> {};

// Each pass rewrites the whole file; a value must also survive the passes
// of the other sections that carry it along unread.
TEST_P(SettingsString, ComesBackByteForByteAfterPassesOverOtherSections)
{
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    {
        SettingsStore store(ini);
        store.SetString("Option", "段前缀", GetParam().value);
        ASSERT_TRUE(store.Save());
    }
    // The value is read before each rewrite, so the three reads see it after 0, 1 and 2 passes.
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(SettingsStore(ini).GetString("Option", "段前缀", "default"), GetParam().value)
            << "after " << pass << " other passes";
        SettingsStore other(ini);
        other.SetInt("Form", "TOP", pass);
        ASSERT_TRUE(other.Save());
    }
}

// The lambda turns case names into test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsString,
    ::testing::Values(StringCase{"Empty", ""}, StringCase{"Plain", "DB"},
                      StringCase{"TrailingBlank", "DB "}, StringCase{"LeadingTab", "\t.byte"},
                      StringCase{"EnclosedInQuotes", "\"hello\""},
                      StringCase{"QuotedWithBlank", "\"DB \""}, StringCase{"LoneQuote", "\""},
                      StringCase{"TwoQuotes", "\"\""}, StringCase{"QuoteThenText", "\"abc"},
                      StringCase{"TextThenQuote", "abc\""}, StringCase{"OnlyBlanks", "  "},
                      StringCase{"Gbk", Gbk("“数据”，")}),
    [](const ::testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });

// Files written by the classic profile API quote values with blanks at the
// ends, and leave other values bare.
TEST(SettingsStore, ReadsTheProfileFormsOfValues)
{
    test::TempDir dir;
    const std::string ini = dir / "zorvane.INI";
    test::WriteFile(ini, Gbk("[Option]\r\n行前缀=\"DB \"\r\n段前缀=\"\"hello\"\"\r\n"
                             "数据后缀=H,  \r\n注释前缀=\"\r\n"));
    const SettingsStore store(ini);
    // One outer pair of quotes comes off and what is inside stays whole, blanks and further quotes
    // included. A bare value loses its blanks at the end, and a single quote is no pair and stays.
    EXPECT_EQ(store.GetString("Option", "行前缀", ""), "DB ");
    EXPECT_EQ(store.GetString("Option", "段前缀", ""), "\"hello\"");
    EXPECT_EQ(store.GetString("Option", "数据后缀", ""), "H,");
    EXPECT_EQ(store.GetString("Option", "注释前缀", ""), "\"");
    EXPECT_EQ(store.GetString("Option", "行尾缀", "none"), "none");
}

}  // namespace
}  // namespace zorvane
