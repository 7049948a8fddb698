// The character-set tables as built, how they are found and read, and the
// text files a library can start from.
#include "library/charset_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "library/library_chars.h"
#include "library/library_text.h"
#include "base/gbk.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

fs::path Built(CharsetTable t) { return fs::path(ZORVANE_BINARY_DIR) / TableFileName(t); }

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l;
    return s;
}

TEST(CharsetTable, Gb2312HoldsTheHanziInCodeOrderOneRowALine)
{
    const std::string file = test::ReadFile(Built(CharsetTable::Gb2312));
    auto built = BuildTableFile(CharsetTable::Gb2312);
    ASSERT_TRUE(built.ok()) << built.message();
    EXPECT_EQ(file, *built);

    auto lines = ReadTableLines(Built(CharsetTable::Gb2312));
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines->size(), 72u);  // rows 16 to 87
    for (std::size_t row = 0; row < lines->size(); ++row)
        EXPECT_EQ((*lines)[row].size(), row == 55 - 16 ? 2u * 89 : 2u * 94) << "row " << row + 16;
    const std::vector<std::string> chars = SplitGbk(Joined(*lines));
    ASSERT_EQ(chars.size(), 6763u);
    EXPECT_EQ(chars.front(), Gbk("啊"));
    EXPECT_EQ(chars.back(), Gbk("齄"));
    for (std::size_t k = 1; k < chars.size(); ++k) {
        ASSERT_EQ(chars[k].size(), 2u);
        ASSERT_LT(chars[k - 1], chars[k]) << "at " << k;
    }
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
}

TEST(CharsetTable, AsciiHoldsThePrintableCharactersSpaceFirst)
{
    const std::string file = test::ReadFile(Built(CharsetTable::Ascii));
    auto built = BuildTableFile(CharsetTable::Ascii);
    ASSERT_TRUE(built.ok()) << built.message();
    EXPECT_EQ(file, *built);
    auto lines = ReadTableLines(Built(CharsetTable::Ascii));
    ASSERT_TRUE(lines.ok());
    std::string expected;
    for (int c = 0x20; c <= 0x7E; ++c)
        expected += static_cast<char>(c);
    EXPECT_EQ(Joined(*lines), expected);  // glyph k is the character 0x20 + k
}

TEST(CharsetTable, LineBreaksCarryNoMeaning)
{
    test::TempDir tmp;
    const std::string rows = test::ReadFile(Built(CharsetTable::Gb2312));
    std::string oneLine;
    for (char c : rows)
        if (c != '\r' && c != '\n')
            oneLine += c;
    const std::pair<const char*, std::string> variants[] = {
        {"one line", oneLine + "\r\n"},
        {"no final break", oneLine},
        {"blank lines around", "\r\n\r\n" + rows + "\r\n"},
        {"LF only", "\n" + oneLine.substr(0, 188) + "\n" + oneLine.substr(188)},
        {"CR only", oneLine.substr(0, 2) + "\r" + oneLine.substr(2) + "\r"},
    };
    for (const auto& [name, bytes] : variants) {
        const fs::path p = tmp.path() / "GB2312.ZRV";
        test::WriteFile(p, bytes);
        auto lines = ReadTableLines(p);
        ASSERT_TRUE(lines.ok());
        EXPECT_EQ(Joined(*lines), oneLine) << name;
    }
}

TEST(CharsetTable, EnglishTableFilteredOrSortedHasNoLowerCase)
{
    auto lines = ReadTableLines(Built(CharsetTable::Ascii));
    ASSERT_TRUE(lines.ok());
    for (LibraryOrder order : {LibraryOrder{true, false}, LibraryOrder{false, true}}) {
        auto chars = LibraryCharacters(Joined(*lines), order);
        ASSERT_TRUE(chars.ok());
        EXPECT_EQ(chars->size(), 95u - 26u) << order.sort;
        for (const std::string& c : *chars)
            EXPECT_FALSE(c[0] >= 'a' && c[0] <= 'z') << c;
    }
}

// Runs a test body in another working directory.
class InFolder {
public:
    explicit InFolder(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

TEST(CharsetTable, WorkingDirectoryComesFirst)
{
    test::TempDir tmp;
    test::WriteFile(tmp.path() / "ASC.ZRV", "AB\r\nC\r\n");
    InFolder in(tmp.path());
    auto text = LoadTableText(CharsetTable::Ascii);
    ASSERT_TRUE(text.ok()) << text.message();
    EXPECT_EQ(*text, "ABC");
    EXPECT_EQ(TableSearchFolders().front(), fs::current_path());
}

TEST(CharsetTable, MissingTableNamesTheFileAndTheFolders)
{
    test::TempDir tmp;
    InFolder in(tmp.path());
    const std::vector<fs::path> folders = TableSearchFolders();
    // Working directory, the executable's folder, <prefix>/share/zorvane
    // beside it, and the install data folder.
    ASSERT_GE(folders.size(), 3u);
    for (const fs::path& dir : folders)
        if (fs::exists(dir / "GB2312.ZRV"))
            GTEST_SKIP() << "a table is installed in " << dir;
    auto text = LoadTableText(CharsetTable::Gb2312);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.message().rfind("打开文件GB2312.ZRV错误!请检查" + tmp.path().string(), 0), 0u)
        << text.message();
    EXPECT_NE(text.message().find(folders.back().string()), std::string::npos);
}

struct TextFileCase {
    const char* name;
    std::string bytes;
    bool ok;
    std::string gbk;  // or a piece of the message
};
void PrintTo(const TextFileCase& c, std::ostream* os) { *os << c.name; }

class TextFile : public ::testing::TestWithParam<TextFileCase> {};

TEST_P(TextFile, IsReadAsUtf8OrElseAsGbk)
{
    const TextFileCase& c = GetParam();
    auto r = TextFileToGbk(c.bytes);
    ASSERT_EQ(r.ok(), c.ok) << r.message();
    if (c.ok)
        EXPECT_EQ(*r, c.gbk);
    else
        EXPECT_NE(r.message().find(c.gbk), std::string::npos) << r.message();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFile,
    ::testing::Values(
        TextFileCase{"Utf8", "中a", true, Gbk("中a")},
        TextFileCase{"Utf8WithBom", "\xEF\xBB\xBF中a", true, Gbk("中a")},
        TextFileCase{"Gbk", Gbk("中文a"), true, Gbk("中文a")},
        TextFileCase{"Ascii", "abc\r\n", true, "abc\r\n"},
        TextFileCase{"LoneGbkLeadByteAtTheEnd", "a\xD6", true, "a\xD6"},
        TextFileCase{"Utf8CharacterWithoutGbkCode", "a\xF0\x9F\x98\x80", false, "U+1F600"},
        TextFileCase{"BomThenNotUtf8", "\xEF\xBB\xBF" + Gbk("中"), false, "byte-order mark"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, UnreadableFileIsNamed)
{
    test::TempDir tmp;
    for (const std::string& path : {tmp / "missing.txt", tmp.path().string()}) {
        auto r = ReadLibraryTextFile(path);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.message().rfind(path + ": ", 0), 0u) << r.message();
    }
}

}  // namespace
}  // namespace zorvane
