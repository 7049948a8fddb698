// The files of the as31, C99 and sdas8051 presets, built as written by the
// tools they are for, and the bytes the built program holds compared with
// the binary library of the same glyphs. The 8051 builds run in the s51
// simulator, which reads the data back the way firmware does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "encode/scan.h"
#include "support/cli_run.h"
#include "support/test_util.h"
#include "toolchain/tools.h"
#include "view/bmp.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// Passed to the commands that draw text, so the expected bytes and the built file come from the
// same face on any machine.
const std::string kFont = std::string(ZORVANE_TEST_DATA) + "/zorvane-test.bdf";

enum class Tool { As31, Gcc, Clang, Sdcc, Sdas };
enum class Source { Glyphs, Picture, Library };

// Format and size choices: each variant changes several at once.
struct Variant {
    const char* name;
    // Options and their values must alternate, because the picture case walks this list two at a
    // time to drop the width and height.
    std::vector<std::string> args;  // RENDER (text sources) and FORMAT options
    int pictureWidth;
    int pictureHeight;
};

const Variant kVariants[] = {
    {"16", {"--width", "16", "--height", "16"}, 16, 16},
    // Ragged byte groups, decimal values, header lines.
    {"12dec", {"--width", "12", "--height", "12", "--changeorder", "2", "--hexdecdot", "1", "--simpformat", "0"},
     13, 11},
    // Rows, 阳码, low bit first, header lines, one value a line.
    {"24rows",
     {"--width", "24", "--height", "24", "--changeorder", "1", "--mirrordot", "1", "--orderdot", "0",
      "--simpformat", "0", "--digicount", "1", "--shortformat", "1"},
     24, 20},
};

// variant is an index into kVariants, which keeps a case cheap to copy and lets the test name and
// the options come from the same row.
struct Case {
    Tool tool;
    Source source;
    int variant;
};

const char* ToolName(Tool t);
void PrintTo(const Case& c, std::ostream* os)
{
    *os << ToolName(c.tool) << " " << static_cast<int>(c.source) << " " << kVariants[c.variant].name;
}

// These words also become part of the test names, where GoogleTest accepts letters, digits and
// underscores, so a hyphen must not appear here.
const char* ToolName(Tool t)
{
    switch (t) {
    case Tool::As31: return "as31";
    case Tool::Gcc: return "gcc";
    case Tool::Clang: return "clang";
    case Tool::Sdcc: return "sdcc";
    case Tool::Sdas: return "sdas8051";
    }
    return "?";
}

// The three C compilers share the c99 preset: the same kind of file has to build under gcc, clang
// and sdcc.
const char* PresetOf(Tool t)
{
    return t == Tool::As31 ? "as31" : t == Tool::Sdas ? "sdas8051" : "c99";
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    const Case& c = info.param;
    const char* source = c.source == Source::Glyphs ? "glyphs" : c.source == Source::Picture ? "picture" : "library";
    return std::string(ToolName(c.tool)) + "_" + source + "_" + kVariants[c.variant].name;
}

// A picture with a dot pattern, saved under a name that holds "*/" (in its
// folder) and a line break: both would end or break the comment it is
// named in.
fs::path WritePicture(const fs::path& dir, int w, int h, Bitmap& dots)
{
    const fs::path folder = dir / "x*";
    fs::create_directories(folder);
    Picture p = NewPicture(w, h);
    // Lights slanted stripes five dots apart: row 0 has x = 0, 5, 10 and row 1 has x = 1, 6, 11.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x * 7 + y * 3) % 5 == 0 || x == y)
                p.pixels.Set(x, y, kBlack);
    // The caller gets the dots from memory, so its expected bytes do not depend on the BMP file
    // being written and read back correctly.
    dots = p.pixels;
    const fs::path file = folder / "p\nq.bmp";
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(SaveBmpFile(file.string(), p));
    return file;
}

class Toolchain : public ::testing::TestWithParam<Case> {};

// One case writes a data file with the command line, works out the expected bytes by another
// route, builds the file with its tool, gets the bytes back out of the result and compares the
// two.
TEST_P(Toolchain, BuildsThePresetsFileAsWrittenWithTheBytesOfTheGlyphs)
{
    const Case& c = GetParam();
    const Tool tool = c.tool;
    // sdcc needs s51 as well, since its program has to run to give the bytes back. The assembler
    // case also needs sdcc, which compiles the main program and links.
    const std::string missing =
        tool == Tool::As31    ? test::MissingTool({"as31"})
        : tool == Tool::Gcc   ? test::MissingTool({"gcc"})
        : tool == Tool::Clang ? test::MissingTool({"clang"})
        : tool == Tool::Sdcc  ? test::MissingTool({"sdcc", "s51"})
                              : test::MissingTool({"sdas8051", "sdcc", "s51"});
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed (scripts/setup installs it)";

    test::TempDir dir;
    const Variant& v = kVariants[c.variant];
    const bool asm_ = tool == Tool::As31 || tool == Tool::Sdas;
    const fs::path data = dir.path() / (asm_ ? "glyph_data.asm" : "glyph_data.h");
    // No --name is passed, so the tool has to name the array or label after the file. The main
    // programs below refer to it by this name and fail to build if it differs.
    const std::string name = "glyph_data";  // the data file's base name
    // The literal is split before "AIg" because a hex escape takes as many hex digits as follow,
    // and the A would be read as part of the last byte.
    const std::string text = "\xE6\xB1\x89\xE4\xB8\xAD" "AIg ";  // 汉中AIg and a blank

    // The file of the preset, and the bytes it should hold.
    std::vector<std::string> format(v.args.begin(), v.args.end());
    std::vector<std::string> render = {"--font-file", kFont};
    std::vector<std::string> args;
    std::string expected;
    if (c.source == Source::Picture) {
        Bitmap dots;
        const fs::path bmp = WritePicture(dir.path(), v.pictureWidth, v.pictureHeight, dots);
        // The RENDER options are not the picture's: only FORMAT goes along.
        std::vector<std::string> only;
        // For the 12dec variant this drops the two size pairs and keeps changeorder 2, hexdecdot 1
        // and simpformat 0.
        for (std::size_t i = 0; i + 1 < format.size(); i += 2)
            if (format[i] != "--width" && format[i] != "--height")
                only.insert(only.end(), {format[i], format[i + 1]});
        args = {"picture", "--preset", PresetOf(tool), "-o", data.string()};
        args.insert(args.end(), only.begin(), only.end());
        args.push_back(bmp.string());
        // Only the options that alter the scan are carried over. The others in the variants, such
        // as hexdecdot or digicount, are expected to change how values are written and not the
        // bytes themselves.
        ScanOptions scan;
        for (std::size_t i = 0; i + 1 < only.size(); i += 2) {
            if (only[i] == "--changeorder") scan.changeorder = std::stoi(only[i + 1]);
            if (only[i] == "--mirrordot") scan.mirrordot = std::stoi(only[i + 1]);
            if (only[i] == "--orderdot") scan.orderdot = std::stoi(only[i + 1]);
        }
        const std::vector<std::uint8_t> bytes = ScanGlyph(dots, scan);
        expected.assign(bytes.begin(), bytes.end());
    } else {
        // The binary library gets the same text, font and format options as the file under test,
        // so its records serve as the reference for both the glyphs and the library source.
        std::vector<std::string> binary = {"library", "--binary", "--text", text, "-o", dir / "expected.bin"};
        binary.insert(binary.end(), render.begin(), render.end());
        binary.insert(binary.end(), format.begin(), format.end());
        const test::CliRun b = test::Cli(binary);
        ASSERT_EQ(b.code, 0) << b.err;
        expected = test::ReadFile(dir / "expected.bin");
        // Guards the subtraction below, which would wrap round to a huge size for a shorter file.
        ASSERT_GE(expected.size(), 2u);
        expected.resize(expected.size() - 2);  // the CR LF after the records
        if (c.source == Source::Glyphs)
            args = {"glyphs", "--preset", PresetOf(tool), "-o", data.string(), "--index", dir / "i.TXT"};
        else
            args = {"library", "--preset", PresetOf(tool), "--text", text, "-o", data.string()};
        // The glyphs command takes its text as a plain argument, added after the options, while
        // library has it in --text already.
        args.insert(args.end(), render.begin(), render.end());
        args.insert(args.end(), format.begin(), format.end());
        if (c.source == Source::Glyphs)
            args.push_back(text);
    }
    const test::CliRun made = test::Cli(args);
    ASSERT_EQ(made.code, 0) << made.err;
    // With nothing expected, a program that printed nothing would pass the comparison.
    ASSERT_FALSE(expected.empty());

    // Built exactly as written.
    const std::string file = data.filename().string();
    // Returns the outcome instead of asserting, since an ASSERT in a lambda would leave only the
    // lambda. The callers wrap it in ASSERT_TRUE to end the test, and a failure shows the data
    // file beside the tool's messages.
    const auto run = [&](const std::string& command) {
        const test::ToolRun r = test::RunIn(dir.path(), command);
        EXPECT_EQ(r.status, 0) << command << "\n" << r.output << "\n--- " << file << ":\n"
                               << test::ReadFile(data);
        return r.status == 0;
    };
    std::string got;
    std::string log;
    switch (tool) {
    case Tool::As31:
        // The assembler's binary output is the data itself, so this case needs no main program and
        // no simulator.
        ASSERT_TRUE(run("as31 -Fbin -Oglyph_data.bin " + file));
        got = test::ReadFile(dir.path() / "glyph_data.bin");
        break;
    case Tool::Gcc:
    case Tool::Clang: {
        // The header is included, so the array's type is complete and sizeof gives its length. A
        // wrong number of values therefore shows up as a difference in the output.
        test::WriteFile(dir.path() / "main.c",
                        "#include <stdio.h>\n#include \"" + file +
                            "\"\nint main(void)\n{\n    size_t i;\n    for (i = 0; i < sizeof " + name +
                            "; i++)\n        putchar(" + name + "[i]);\n    return 0;\n}\n");
        const std::string cc = tool == Tool::Gcc ? "gcc" : "clang";
        // Warnings are errors here, so the generated header must be clean under strict C99 and not
        // merely compile.
        ASSERT_TRUE(run(cc + " -std=c99 -Wall -Wextra -Werror -pedantic -o main main.c"));
        got = test::RunIn(dir.path(), "./main").output;
        break;
    }
    case Tool::Sdcc:
        // The 8051 has no standard output to capture, so the generated program sends the array
        // over the serial port and the simulator run collects it. The expected size tells both
        // sides how many bytes to handle.
        test::WriteFile(dir.path() / "main51.c",
                        test::SerialDumpProgram("#include \"" + file + "\"\n", name, expected.size()));
        ASSERT_TRUE(run("sdcc -mmcs51 main51.c"));
        got = test::Simulate(dir.path(), "main51.ihx", expected.size(), &log);
        break;
    case Tool::Sdas:
        // The data is in an object of its own here, so the program declares it extern. __code
        // makes the compiler read it with MOVC, as it would a constant table.
        test::WriteFile(dir.path() / "main51.c",
                        test::SerialDumpProgram("extern __code const unsigned char " + name + "[];\n", name,
                                                expected.size()));
        ASSERT_TRUE(run("sdas8051 -plosgff glyph_data.rel " + file));
        ASSERT_TRUE(run("sdcc -mmcs51 -c main51.c"));
        // main51.rel comes first because SDCC expects the module that holds main at the head of
        // the list.
        ASSERT_TRUE(run("sdcc -mmcs51 -o main51.ihx main51.rel glyph_data.rel"));
        // The label is in code memory, where MOVC reads it.
        EXPECT_TRUE(test::InCodeMemory(test::ReadFile(dir.path() / "main51.map"), "_" + name))
            << "the label is not in code memory";
        got = test::Simulate(dir.path(), "main51.ihx", expected.size(), &log);
        break;
    }
    EXPECT_TRUE(test::SameBytes(expected, got)) << log << "\n--- " << file << ":\n" << test::ReadFile(data);
}

// The C99 file as a unit of its own, its array declared extern elsewhere:
// gcc on the host, SDCC for the 8051, where the const array is in code memory.
TEST(ToolchainC99, TheArrayLinksFromItsOwnFile)
{
    test::TempDir dir;
    const test::CliRun made = test::Cli({"glyphs", "--font-file", kFont, "--preset", "c99", "--name", "lcd",
                                         "-o", dir / "lcd_font.c", "\xE4\xB8\xAD" "A"});
    ASSERT_EQ(made.code, 0) << made.err;
    const test::CliRun bin = test::Cli(
        {"library", "--font-file", kFont, "--binary", "--text", "\xE4\xB8\xAD" "A", "-o", dir / "e.bin"});
    ASSERT_EQ(bin.code, 0) << bin.err;
    std::string expected = test::ReadFile(dir.path() / "e.bin");
    // Drops the line end after the records, as in the parameterized test.
    expected.resize(expected.size() - 2);
    int built = 0;
    if (test::HaveTool("gcc")) {
        // An array declared extern without a size has no sizeof, so the byte count is written into
        // the program as a number.
        test::WriteFile(dir.path() / "main.c",
                        "#include <stdio.h>\nextern const unsigned char lcd[];\nint main(void)\n{\n    int i;\n"
                        "    for (i = 0; i < " + std::to_string(expected.size()) +
                            "; i++)\n        putchar(lcd[i]);\n    return 0;\n}\n");
        // The program runs only if the build succeeds. After a failed build the output cannot
        // match the expected bytes, so the one comparison covers both steps.
        const test::ToolRun r = test::RunIn(
            dir.path(), "gcc -std=c99 -Wall -Wextra -Werror -pedantic -o main main.c lcd_font.c && ./main");
        EXPECT_TRUE(test::SameBytes(expected, r.output)) << r.output;
        ++built;
    }
    if (test::MissingTool({"sdcc", "s51"}).empty()) {
        test::WriteFile(dir.path() / "main51.c",
                        test::SerialDumpProgram("extern const unsigned char lcd[];\n", "lcd", expected.size()));
        // SDCC compiles one source file per call, hence two -c runs and a separate link.
        const test::ToolRun r = test::RunIn(
            dir.path(), "sdcc -mmcs51 -c lcd_font.c && sdcc -mmcs51 -c main51.c && "
                        "sdcc -mmcs51 -o main51.ihx main51.rel lcd_font.rel");
        ASSERT_EQ(r.status, 0) << r.output;
        // SDCC puts an underscore before C names, so lcd appears in the map as _lcd.
        EXPECT_TRUE(test::InCodeMemory(test::ReadFile(dir.path() / "main51.map"), "_lcd"))
            << "the array is not in code memory";
        std::string log;
        EXPECT_TRUE(test::SameBytes(expected, test::Simulate(dir.path(), "main51.ihx", expected.size(), &log)))
            << log;
        ++built;
    }
    // Either compiler alone is enough for the test to count; it is skipped only when neither
    // branch ran.
    if (built == 0)
        GTEST_SKIP() << "neither gcc nor sdcc is installed (scripts/setup installs them)";
}

// C has no empty array: a file whose glyphs hold no byte (no text, or
// glyphs 0 dots wide) still compiles, the library's threaded run included.
TEST(ToolchainC99, NoGlyphDataStillCompiles)
{
    if (!test::HaveTool("gcc"))
        GTEST_SKIP() << "gcc is not installed (scripts/setup installs it)";
    // The first string is the command and the rest are its own arguments. There must be at least
    // two strings, because the failure message reads the second.
    const std::vector<std::vector<std::string>> cases = {
        {"glyphs", ""},
        {"glyphs", "--width", "0", "A "},
        {"library", "--text", ""},
        {"library", "--width", "0", "--jobs", "4", "--text", std::string(300, 'A')},  // three batches
    };
    for (const auto& c : cases) {
        // The folder has the same name on each pass, as it is made from the test and the process
        // id. Its destructor removes it before the next pass, so no header is left over from the
        // case before.
        test::TempDir dir;
        std::vector<std::string> args = {c[0], "--font-file", kFont, "--preset", "c99", "-o", dir / "empty.h"};
        args.insert(args.end(), c.begin() + 1, c.end());  // a glyphs text last
        const test::CliRun made = test::Cli(args);
        ASSERT_EQ(made.code, 0) << made.err;
        // The array is named after empty.h. The exit status is its size less one, so status 0
        // means that it compiled and holds exactly one byte; two bytes would give 1 and fail.
        test::WriteFile(dir.path() / "main.c",
                        "#include \"empty.h\"\nint main(void) { return (int)sizeof empty - 1; }\n");
        const test::ToolRun r =
            test::RunIn(dir.path(), "gcc -std=c99 -Wall -Wextra -Werror -pedantic -o main main.c && ./main");
        EXPECT_EQ(r.status, 0) << c[0] << " " << c[1].substr(0, 8) << "\n" << r.output << "\n" << test::ReadFile(dir / "empty.h");
    }
}

// Crosses 5 tools, 3 sources and 3 variants into 45 cases. A new row in kVariants is picked up by
// itself, while a new Tool or Source must be added to these lists.
std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (Tool t : {Tool::As31, Tool::Gcc, Tool::Clang, Tool::Sdcc, Tool::Sdas})
        for (Source s : {Source::Glyphs, Source::Picture, Source::Library})
            for (int v = 0; v < static_cast<int>(std::size(kVariants)); ++v)
                cases.push_back({t, s, v});
    return cases;
}

// CaseName gives readable names such as sdcc_picture_12dec in place of running numbers, so one
// combination can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Presets, Toolchain, ::testing::ValuesIn(AllCases()),
                         CaseName);

}  // namespace
}  // namespace zorvane
