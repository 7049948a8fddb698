// The character-set tables as built, how they are found and read, and the
// text files a library can start from.
#include "library/charset_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "library/library_chars.h"
#include "library/library_text.h"
#include "base/gbk.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

fs::path Built(CharsetTable t) { return fs::path(ZORVANE_BINARY_DIR) / TableFileName(t); }

// Runs the lines together with nothing between them, so an empty line leaves no trace and
// positions in the result count characters only.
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
    // The file on disk must equal, byte for byte, what the builder returns now, so the checks
    // below hold for the builder as well as for the stored file.
    auto built = BuildTableFile(CharsetTable::Gb2312);
    ASSERT_TRUE(built.ok()) << built.message();
    EXPECT_EQ(file, *built);

    auto lines = ReadTableLines(Built(CharsetTable::Gb2312));
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines->size(), 72u);  // rows 16 to 87
    // A full row is 94 two-byte characters, 188 bytes. Row 55, at index 39, has 89 characters and
    // so 178 bytes. 71 full rows and this one give 71 * 94 + 89 = 6763, the count expected below.
    for (std::size_t row = 0; row < lines->size(); ++row)
        EXPECT_EQ((*lines)[row].size(), row == 55 - 16 ? 2u * 89 : 2u * 94) << "row " << row + 16;
    const std::vector<std::string> chars = SplitGbk(Joined(*lines));
    ASSERT_EQ(chars.size(), 6763u);
    EXPECT_EQ(chars.front(), Gbk("啊"));
    EXPECT_EQ(chars.back(), Gbk("齄"));
    // std::string compares bytes as unsigned, so a strict less-than between neighbours proves code
    // order and rules out duplicates in one pass.
    for (std::size_t k = 1; k < chars.size(); ++k) {
        ASSERT_EQ(chars[k].size(), 2u);
        ASSERT_LT(chars[k - 1], chars[k]) << "at " << k;
    }
    // The last row ends in CR LF too, not just the rows before it.
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
}

TEST(CharsetTable, Gb2312InFullHoldsSymbolsAndHanziRowsOneToEightySeven)
{
    const std::string file = test::ReadFile(Built(CharsetTable::Gb2312All));
    auto built = BuildTableFile(CharsetTable::Gb2312All);
    ASSERT_TRUE(built.ok()) << built.message();
    EXPECT_EQ(file, *built);
    auto lines = ReadTableLines(Built(CharsetTable::Gb2312All));
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines->size(), 87u);
    // The unassigned rows 10 to 15 stay as empty lines at indexes 9 to 14. Without them the hanzi
    // rows would move up, and index + 1 would no longer be the row number.
    for (std::size_t row = 9; row < 15; ++row)
        EXPECT_TRUE((*lines)[row].empty()) << "row " << row + 1 << " is unassigned";
    const std::vector<std::string> chars = SplitGbk(Joined(*lines));
    EXPECT_EQ(chars.size(), 7445u);
    EXPECT_EQ(chars.front(), "\xA1\xA1");           // the ideographic space
    EXPECT_EQ(chars[chars.size() - 6763], Gbk("啊"));  // the hanzi come last, as in GB2312.ZRV
    // Full-width ASCII, kana, Greek and Cyrillic are there.
    for (const char* c : {"Ａ", "あ", "ア", "Ω", "Ж"})
        EXPECT_NE(std::find(chars.begin(), chars.end(), Gbk(c)), chars.end()) << c;
}

TEST(CharsetTable, GbkHoldsEveryDoubleByteCodeOfTheCodePage)
{
    const std::string file = test::ReadFile(Built(CharsetTable::Gbk));
    auto built = BuildTableFile(CharsetTable::Gbk);
    ASSERT_TRUE(built.ok()) << built.message();
    EXPECT_EQ(file, *built);
    auto lines = ReadTableLines(Built(CharsetTable::Gbk));
    ASSERT_TRUE(lines.ok());
    // One line for each lead byte: 0xFE - 0x81 + 1 = 126.
    ASSERT_EQ(lines->size(), 126u);  // lead bytes 81 to FE
    const std::vector<std::string> chars = SplitGbk(Joined(*lines));
    EXPECT_GT(chars.size(), 21000u);
    // Besides ruling out duplicates, this order is the precondition of the binary_search below.
    // Bytes count as unsigned here, so 81 7E comes before 81 80.
    for (std::size_t k = 1; k < chars.size(); ++k)
        ASSERT_LT(chars[k - 1], chars[k]) << "at " << k;
    // Every character reads back through the program's own code page.
    for (const std::string& c : chars)
        ASSERT_NE(GbkToUtf8(c), "\xEF\xBF\xBD") << test::Hex({c.begin(), c.end()});
    // GB2312 is part of it.
    auto gb = ReadTableLines(Built(CharsetTable::Gb2312All));
    ASSERT_TRUE(gb.ok());
    for (const std::string& c : SplitGbk(Joined(*gb)))
        ASSERT_TRUE(std::binary_search(chars.begin(), chars.end(), c));
    EXPECT_EQ(chars.front(), "\x81\x40");
}

// Slot k of a layout is the code the firmware formula gives k for.
TEST(SlotLayouts, FollowTheFirmwareFormulas)
{
    // The formula is a plain function pointer, so the lambdas in the table below must stay without
    // captures.
    struct Row {
        CharsetTable table;
        std::size_t count;
        std::size_t (*formula)(unsigned hi, unsigned lo);
    };
    // The counts are rows times codes in a row: 72 * 94 = 6768, 87 * 94 = 8178 and 126 * 190 =
    // 23940. They include codes that have no character.
    const Row rows[] = {
        {CharsetTable::Gb2312, 6768, [](unsigned hi, unsigned lo) -> std::size_t { return (hi - 0xB0) * 94 + (lo - 0xA1); }},
        {CharsetTable::Gb2312All, 8178, [](unsigned hi, unsigned lo) -> std::size_t { return (hi - 0xA1) * 94 + (lo - 0xA1); }},
        {CharsetTable::Gbk, 23940, [](unsigned hi, unsigned lo) -> std::size_t {
             // Second bytes run from 0x40 to 0xFE without 0x7F, which makes 190 for each lead
             // byte. The last term closes that gap: 81 7E gives 62 and 81 80 gives 64 - 1 = 63.
             return (hi - 0x81) * 190 + (lo - 0x40) - (lo > 0x7F);
         }},
    };
    for (const Row& r : rows) {
        const SlotLayout layout = TableSlotLayout(r.table);
        EXPECT_EQ(layout.Count(), r.count) << TableKey(r.table);
        std::size_t seen = 0;
        // The sweep goes past the edges of the three layouts on purpose, so SlotOf also meets
        // codes it has to turn down. The formula is evaluated only for codes that have a slot,
        // because its unsigned subtractions would wrap below the first lead or second byte.
        for (unsigned hi = 0x80; hi <= 0xFF; ++hi)
            for (unsigned lo = 0x30; lo <= 0xFF; ++lo) {
                const char code[2] = {static_cast<char>(hi), static_cast<char>(lo)};
                const auto slot = layout.SlotOf(std::string_view(code, 2));
                if (!slot)
                    continue;
                ++seen;
                ASSERT_EQ(*slot, r.formula(hi, lo)) << TableKey(r.table) << " " << hi << " " << lo;
            }
        // The formula check alone would pass a layout that turns down valid codes. The total
        // catches that, and also codes accepted beyond the range.
        EXPECT_EQ(seen, r.count) << TableKey(r.table);
    }
    const SlotLayout ascii = TableSlotLayout(CharsetTable::Ascii);
    EXPECT_EQ(ascii.Count(), 95u);
    // 0x41 - 0x20 puts A in slot 33. The two checks after it cover the first code past the end,
    // 0x7F, and a two-byte code, neither of which has a slot.
    EXPECT_EQ(ascii.SlotOf("A"), 0x41u - 0x20u);
    EXPECT_FALSE(ascii.SlotOf("\x7F"));
    EXPECT_FALSE(ascii.SlotOf("\xB0\xA1"));
}

TEST(SlotLayouts, PlaceEachTableCharacterAtItsCode)
{
    // filled is the number of characters in the table, which may be smaller than the number of
    // slots: Gb2312 fills 6763 of 6768.
    struct Row {
        CharsetTable table;
        std::size_t filled;
    };
    for (const Row& r : {Row{CharsetTable::Gb2312, 6763}, Row{CharsetTable::Gb2312All, 7445},
                         Row{CharsetTable::Ascii, 95}}) {
        auto lines = ReadTableLines(Built(r.table));
        ASSERT_TRUE(lines.ok());
        auto slots = PlaceInSlots(r.table, Joined(*lines));
        ASSERT_TRUE(slots) << slots.message();
        // The result has an entry for each slot of the layout, and a slot without a character
        // holds an empty string. Dropping the empty ones would shift the characters after them
        // away from their codes.
        EXPECT_EQ(slots->size(), TableSlotLayout(r.table).Count());
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(slots->begin(), slots->end(),
                                                         [](const std::string& c) { return !c.empty(); })),
                  r.filled)
            << TableKey(r.table);
    }
    // GB2312 row 55 ends with five codes without a hanzi: slots 3,755 to 3,759.
    auto lines = ReadTableLines(Built(CharsetTable::Gb2312));
    ASSERT_TRUE(lines.ok());
    auto slots = PlaceInSlots(CharsetTable::Gb2312, Joined(*lines));
    ASSERT_TRUE(slots);
    // D7 F9 is (0xD7 - 0xB0) * 94 + (0xF9 - 0xA1) = 39 * 94 + 88 = 3754. The next row starts at 40
    // * 94 = 3760 with D8 A1, which leaves the five empty slots between them.
    EXPECT_EQ((*slots)[3754], "\xD7\xF9");
    for (std::size_t k = 3755; k < 3760; ++k)
        EXPECT_TRUE((*slots)[k].empty()) << k;
    EXPECT_EQ((*slots)[3760], "\xD8\xA1");

    // A character without a slot in the layout fails the whole call, and the message quotes it.
    const auto outside = PlaceInSlots(CharsetTable::Gb2312, Gbk("啊A"));
    ASSERT_FALSE(outside);
    EXPECT_NE(outside.message().find("\"A\""), std::string::npos) << outside.message();
    // A repeated character is refused as well, since both copies belong in the same slot.
    EXPECT_FALSE(PlaceInSlots(CharsetTable::Gb2312, Gbk("啊啊")));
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
    // The space is the first character of the table, so a reader that trimmed blanks would lose it
    // and move each later glyph down by one.
    EXPECT_EQ(Joined(*lines), expected);  // glyph k is the character 0x20 + k
}

TEST(CharsetTable, LineBreaksCarryNoMeaning)
{
    test::TempDir tmp;
    const std::string rows = test::ReadFile(Built(CharsetTable::Gb2312));
    // Dropping CR and LF byte by byte cannot damage a character, because the second byte of a GBK
    // code is 0x40 or higher.
    std::string oneLine;
    for (char c : rows)
        if (c != '\r' && c != '\n')
            oneLine += c;
    // The breaks fall at even offsets, so no two-byte character is cut: 188 bytes is the first row
    // of 94 characters, and 2 bytes is the first character alone.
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
        // Only the joined text is compared; how many lines a variant splits into is left open.
        EXPECT_EQ(Joined(*lines), oneLine) << name;
    }
}

TEST(CharsetTable, EnglishTableFilteredOrSortedHasNoLowerCase)
{
    auto lines = ReadTableLines(Built(CharsetTable::Ascii));
    ASSERT_TRUE(lines.ok());
    // Each of the two flags is set alone, and either one is enough to drop the 26 lower-case
    // letters, leaving 69 of the 95 characters.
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
    // The old folder is saved in the initializer list, before the body changes it.
    explicit InFolder(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    // Going back in the destructor also covers a test that leaves early through a failed ASSERT or
    // a skip. The working directory belongs to the whole process, so later tests would otherwise
    // inherit the change.
    ~InFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

TEST(CharsetTable, WorkingDirectoryComesFirst)
{
    test::TempDir tmp;
    // Three characters on two lines cannot come from the built table, so reading ABC back proves
    // which file was used. It also shows that a table in the working directory may be shorter than
    // the full set.
    test::WriteFile(tmp.path() / "ASC.ZRV", "AB\r\nC\r\n");
    // Declared after tmp and so destroyed before it: the process has left the folder by the time
    // the TempDir goes away.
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
    // Asked for after the change of folder, so that the list starts with the empty temporary
    // folder.
    const std::vector<fs::path> folders = TableSearchFolders();
    // Working directory, the executable's folder, <prefix>/share/zorvane
    // beside it, and the install data folder.
    ASSERT_GE(folders.size(), 3u);
    // The other folders depend on the machine. A table found in one of them would let the load
    // succeed, and there would be no message to check.
    for (const fs::path& dir : folders)
        if (fs::exists(dir / "GB2312.ZRV"))
            GTEST_SKIP() << "a table is installed in " << dir;
    auto text = LoadTableText(CharsetTable::Gb2312);
    ASSERT_FALSE(text.ok());
    // rfind with position 0 can match only at the start, so this is a test for a prefix: the file
    // name first, then the first folder searched.
    EXPECT_EQ(text.message().rfind("打开文件GB2312.ZRV错误!请检查" + tmp.path().string(), 0), 0u)
        << text.message();
    // The last folder must be named too, so the message cannot stop after the working directory.
    EXPECT_NE(text.message().find(folders.back().string()), std::string::npos);
}

struct TextFileCase {
    const char* name;
    std::string bytes;
    // Decides how gbk is read: the exact converted bytes when true, a piece of the error message
    // when false.
    bool ok;
    std::string gbk;  // or a piece of the message
};
// GoogleTest finds this through the namespace of its argument, so it has to stay beside
// TextFileCase. A failing case is then shown by its name.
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

// Bytes that are not valid UTF-8 are taken as GBK and kept as they are, even with a lone lead byte
// at the end. Two cases must fail without that fallback: F0 9F 98 80 is valid UTF-8 for U+1F600
// but has no GBK code, and a byte-order mark commits the file to UTF-8. In a good file the mark
// itself is dropped.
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
    // Covers a path that does not exist and one that is a folder. Both must give an error that
    // starts with the path exactly as it was passed in.
    for (const std::string& path : {tmp / "missing.txt", tmp.path().string()}) {
        auto r = ReadLibraryTextFile(path);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.message().rfind(path + ": ", 0), 0u) << r.message();
    }
}

}  // namespace
}  // namespace zorvane
