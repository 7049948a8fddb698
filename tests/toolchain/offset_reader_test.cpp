// One firmware-style reader per binary library layout: a C program that
// finds a character's record by arithmetic on its code, as a device would,
// built with the host compiler and run on libraries this program wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "library/charset_table.h"
#include "support/cli_run.h"
#include "support/test_util.h"
#include "toolchain/tools.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

struct Layout {
    const char* name;
    std::vector<std::string> args;  // of `library`
    const char* offset;             // C: the record number of code hi, lo
    std::size_t records;
    std::vector<std::string> codes;  // GBK codes to look up
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

const Layout kLayouts[] = {
    // The plain GB2312 library: code order without row 55's five empty codes.
    {"gb2312",
     {"--table", "gb2312"},
     "(hi - 0xB0) * 94L + (lo - 0xA1) - (hi > 0xD7 ? 5 : 0)",
     6763,
     {"\xB0\xA1", "\xD6\xD0", "\xBA\xBA", "\xD7\xF9", "\xD8\xA1", "\xF7\xFE"}},
    {"gb2312_slots",
     {"--table", "gb2312", "--slots"},
     "(hi - 0xB0) * 94L + (lo - 0xA1)",
     6768,
     {"\xB0\xA1", "\xD6\xD0", "\xBA\xBA", "\xD7\xF9", "\xD7\xFA", "\xD7\xFE", "\xD8\xA1", "\xF7\xFE"}},
    {"gb2312_all_slots",
     {"--table", "gb2312-all", "--slots"},
     "(hi - 0xA1) * 94L + (lo - 0xA1)",
     8178,
     {"\xA1\xA1", "\xA3\xC1", "\xA4\xA2", "\xA6\xA1", "\xA7\xA1", "\xAA\xA1", "\xD6\xD0", "\xF7\xFE"}},
    {"gbk_slots",
     {"--table", "gbk", "--slots"},
     "(hi - 0x81) * 190L + (lo - 0x40) - (lo > 0x7F)",
     23940,
     {"\x81\x40", "\x81\x7E", "\x81\x80", "\x81\xFE", "\xA2\xA1", "\xD6\xD0", "\xBA\xBA", "\xFE\x4F",
      "\xFE\xFE"}},
    {"ascii", {"--table", "ascii"}, "lo - 0x20", 95, {" ", "A", "g", "~"}},
};

// The reader: the record of the code given as hex bytes, printed as hex.
std::string ReaderSource(const Layout& layout, std::size_t recordBytes)
{
    return "#include <stdio.h>\n#include <stdlib.h>\n\n"
           "#define RECORD " +
           std::to_string(recordBytes) +
           "\n\n"
           "static long record_of(unsigned hi, unsigned lo)\n{\n    (void)hi;\n    return " +
           layout.offset +
           ";\n}\n\n"
           "int main(int argc, char **argv)\n{\n"
           "    unsigned char rec[RECORD];\n"
           "    unsigned long code = strtoul(argv[2], 0, 16);\n"
           "    FILE *f = fopen(argv[1], \"rb\");\n"
           "    int i;\n"
           "    if (argc != 3 || !f)\n        return 2;\n"
           "    if (fseek(f, record_of((unsigned)(code >> 8), (unsigned)(code & 0xFF)) * RECORD, SEEK_SET) != 0 ||\n"
           "        fread(rec, 1, RECORD, f) != RECORD)\n        return 1;\n"
           "    for (i = 0; i < RECORD; i++)\n        printf(\"%02X\", rec[i]);\n"
           "    return 0;\n}\n";
}

std::string HexOf(std::string_view bytes)
{
    std::string s;
    char buf[4];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        s += buf;
    }
    return s;
}

class OffsetReader : public ::testing::TestWithParam<Layout> {};

TEST_P(OffsetReader, FindsEveryRecordByItsCode)
{
    if (!test::HaveTool("cc"))
        GTEST_SKIP() << "cc is not installed (scripts/setup installs build-essential)";
    const Layout& l = GetParam();
    const bool single = std::string(l.name) == "ascii";
    const std::size_t record = single ? 16 : 32;
    test::TempDir dir;

    // The tables lie beside the command-line tool. The default face draws
    // every character, so a record in the wrong place shows.
    std::string command = test::Quote(fs::path(ZORVANE_BINARY_DIR) / "zorvane-cli") + " library --binary -o lib.fon";
    for (const std::string& a : l.args)
        command += " " + a;
    const test::ToolRun made = test::RunIn(dir.path(), command);
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_EQ(fs::file_size(dir.path() / "lib.fon"), l.records * record + 2);

    // The characters of the table, as shipped.
    auto lines = ReadTableLines(fs::path(ZORVANE_BINARY_DIR) / TableFileName(*TableFromKey(l.args[1])));
    ASSERT_TRUE(lines.ok()) << lines.message();
    std::string joined;
    for (const std::string& line : *lines)
        joined += line;
    const std::vector<std::string> chars = SplitGbk(joined);

    test::WriteFile(dir.path() / "reader.c", ReaderSource(l, record));
    const test::ToolRun cc = test::RunIn(dir.path(), "cc -std=c99 -Wall -Wextra -Werror -pedantic -o reader reader.c");
    ASSERT_EQ(cc.status, 0) << cc.output;

    int drawn = 0;
    for (const std::string& code : l.codes) {
        // A code without a character has a blank record; a character has
        // the record a library of that character alone holds.
        std::string want(record, '\0');
        if (std::find(chars.begin(), chars.end(), code) != chars.end()) {
            const test::CliRun one =
                test::Cli({"library", "--binary", "--text", GbkToUtf8(code), "-o", dir / "one.fon"});
            ASSERT_EQ(one.code, 0) << one.err;
            want = test::ReadFile(dir.path() / "one.fon").substr(0, record);
        }
        const std::string hex = HexOf(code);
        const test::ToolRun r = test::RunIn(dir.path(), "./reader lib.fon " + hex);
        EXPECT_EQ(r.status, 0) << hex;
        EXPECT_EQ(r.output, HexOf(want)) << l.name << " code " << hex;
        if (code != " " && code != "\xA1\xA1" && want != std::string(record, '\0'))
            ++drawn;
    }
    EXPECT_GE(drawn, 3) << "the face drew too few of the characters looked up to tell records apart";
}

INSTANTIATE_TEST_SUITE_P(Layouts, OffsetReader, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane
