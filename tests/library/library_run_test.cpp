// The library run: offsets, batches, sizes, file names, and what is left
// behind when a run fails or is cancelled.
#include "library/library_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "encode/scan.h"
#include "library/charset_table.h"
#include "library/fake_renderer.h"
#include "library/library_encode.h"
#include "encode/layout.h"
#include "base/gbk.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// Drives BuildLibrary, which returns the files in memory, and RunLibrary, which also writes them
// to disk, with a fake renderer instead of a font. FakeRun holds the glyph table and records how
// many characters each render call gets and how often the finish hook runs. Expected records come
// from passing the same fake glyphs through ScanGlyph, so a misplaced or shifted glyph shows as a
// byte difference. The FailedRun cases start with old files in place and check that a run which
// does not complete leaves them alone.
std::string Repeat(std::size_t n, const std::string& c)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += c;
    return s;
}

// Makes encoded bytes comparable with file content, which the tests hold as strings; zero bytes
// are kept.
std::string Bytes(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

struct FakeRun {
    test::FakeRenderer renderer;
    // Characters in each render call, in call order; tests clear it between runs.
    std::vector<std::size_t> chunkChars;
    int finished = 0;
    std::unique_ptr<GlyphTable> table = std::make_unique<GlyphTable>();

    // The hooks capture this, so the FakeRun must stay alive and in place while they are used.
    LibraryHooks Hooks()
    {
        LibraryHooks hooks;
        hooks.render = [this](std::string_view chunk, MonoGlyphTable& t) {
            chunkChars.push_back(SplitGbk(chunk).size());
            return renderer(chunk, t);
        };
        hooks.finish = [this] { ++finished; };
        return hooks;
    }
};

LibraryRequest Binary(std::string text)
{
    LibraryRequest r;
    r.text = std::move(text);
    r.binary = true;
    return r;
}

TEST(LibraryRun, RendersTheBatchesOfTheExampleAndEndsTheRun)
{
    FakeRun run;
    LibraryFiles files;
    const std::string text = "a" + Repeat(120, Gbk("中"));
    ASSERT_TRUE(BuildLibrary(Binary(text), *run.table, run.Hooks(), files).ok());
    // One a and 50 hanzi make 101 bytes, the next 50 make 100, and 20 remain: 121 characters in
    // all.
    EXPECT_EQ(run.chunkChars, (std::vector<std::size_t>{51, 50, 20}));

    test::TempDir tmp;
    run.chunkChars.clear();
    const LibraryOutcome outcome = RunLibrary(Binary(text), tmp / "lib.fon", "", *run.table, run.Hooks());
    ASSERT_TRUE(outcome.ok()) << outcome.status.message();
    EXPECT_EQ(outcome.glyphs, 121u);
    // The counter covers both calls above, so finish has run once for the two together.
    EXPECT_EQ(run.finished, 1);
    EXPECT_TRUE(run.table->texts.empty());  // the caller's text is rendered again
    EXPECT_EQ(test::ReadFile(tmp / "lib.fon"), files.data);
}

TEST(LibraryRun, SlotZeroOffsetDrawsEveryGlyphAndStays)
{
    FakeRun run;
    run.table->cells[0].xOffset = 1;
    // A different offset in another slot shows that slot 0 alone decides; slot 57 is in use in the
    // first batch of 100 characters.
    run.table->cells[57].xOffset = -3;
    run.table->cells[57].yOffset = 2;
    const std::string text = Repeat(15, "0123456789");  // two batches
    LibraryFiles files;
    ASSERT_TRUE(BuildLibrary(Binary(text), *run.table, run.Hooks(), files).ok());

    std::string expected;
    for (char c : text) {
        const Bitmap plain = run.renderer.GlyphOf(std::string(1, c));
        Bitmap shifted(plain.width(), plain.height());
        // The expected glyph is the plain one moved right by one dot. The bound x + 1 < width
        // drops the last column, which falls outside the glyph as it does in the renderer.
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x + 1 < plain.width(); ++x)
                if (plain.IsLit(x, y))
                    shifted.Set(x + 1, y, kBlack);
        expected += Bytes(ScanGlyph(shifted, {}));
    }
    expected += "\r\n";
    EXPECT_TRUE(test::SameBytes(expected, files.data));
    // The run copies slot 0's offset to all slots and leaves it there, so the values set in slot
    // 57 are gone.
    for (const GlyphSlot& slot : run.table->cells) {
        EXPECT_EQ(slot.xOffset, 1);
        EXPECT_EQ(slot.yOffset, 0);
    }
}

TEST(LibraryRun, Gb2312AtSixteenIsOneRecordOfThirtyTwoBytesPerHanzi)
{
    auto lines = ReadTableLines(fs::path(ZORVANE_BINARY_DIR) / "GB2312.ZRV");
    ASSERT_TRUE(lines.ok()) << lines.message();
    std::string text;
    for (const std::string& l : *lines)
        text += l;
    FakeRun run;
    run.renderer.width2 = 16;
    run.renderer.height2 = 16;
    LibraryFiles files;
    ASSERT_TRUE(BuildLibrary(Binary(text), *run.table, run.Hooks(), files).ok());
    // 6,763 hanzi at 32 bytes, plus two for the CRLF.
    ASSERT_EQ(files.data.size(), 216418u);
    EXPECT_EQ(files.data.substr(216416), "\r\n");
    // Record k lies at k x 32 and is the k-th table character's glyph.
    for (std::size_t k : {0u, 1u, 93u, 94u, 3754u, 6762u}) {
        const std::string c = text.substr(2 * k, 2);
        EXPECT_EQ(files.data.substr(32 * k, 32), Bytes(ScanGlyph(run.renderer.GlyphOf(c), {})))
            << "record " << k;
    }
}

// Every slot of the layout gets a record: 6,768 for the GB2312 hanzi rows,
// so record (hi-0xB0)*94 + (lo-0xA1) is the hanzi's, row 55's five empty
// codes included.
TEST(LibraryRun, SlotLibraryPutsEveryRecordAtItsCode)
{
    // The table lists hanzi without gaps; PlaceInSlots spreads them over the code layout and
    // leaves an empty string at each unused code.
    auto lines = ReadTableLines(fs::path(ZORVANE_BINARY_DIR) / "GB2312.ZRV");
    ASSERT_TRUE(lines.ok()) << lines.message();
    std::string text;
    for (const std::string& l : *lines)
        text += l;
    auto slots = PlaceInSlots(CharsetTable::Gb2312, text);
    ASSERT_TRUE(slots) << slots.message();
    for (int polarity : {0, 1}) {
        FakeRun run;
        run.renderer.width2 = 16;
        run.renderer.height2 = 12;  // 2 x 16 = 32 bytes in 逐列式, the last 4 bits padding
        LibraryRequest r = Binary("");
        r.codeSlots = *slots;
        r.index = true;
        r.options.indexcount = 94;
        r.options.mirrordot = polarity;
        LibraryFiles files;
        const LibraryOutcome outcome = BuildLibrary(r, *run.table, run.Hooks(), files);
        ASSERT_TRUE(outcome.ok()) << outcome.status.message();
        // glyphs counts drawn hanzi, while the file also holds the five blank records: 6,768 in
        // all.
        EXPECT_EQ(outcome.glyphs, 6763u);
        ASSERT_EQ(files.data.size(), 6768u * 32 + 2);
        const auto record = [&](unsigned hi, unsigned lo) {
            return files.data.substr(((hi - 0xB0) * 94 + (lo - 0xA1)) * 32, 32);
        };
        const auto glyph = [&](const char* gbk) {
            // The expected glyph needs the request's own scan options, otherwise it would not
            // follow the polarity under test.
            return Bytes(ScanGlyph(run.renderer.GlyphOf(gbk), r.options.scan()));
        };
        EXPECT_EQ(record(0xB0, 0xA1), glyph("\xB0\xA1"));
        EXPECT_EQ(record(0xD7, 0xF9), glyph("\xD7\xF9"));
        // (0xD8 - 0xB0) * 94 = 3760, though this is hanzi number 3755 counted from 0. The
        // difference is the five blank records 3755 to 3759.
        EXPECT_EQ(record(0xD8, 0xA1), glyph("\xD8\xA1"));
        EXPECT_EQ(record(0xF7, 0xFE), glyph("\xF7\xFE"));
        // A blank record is a blank glyph: 00 in 阴码, FF in 阳码 (padding too).
        EXPECT_EQ(record(0xD7, 0xFA), std::string(32, polarity ? '\xFF' : '\0'));
        EXPECT_EQ(record(0xD7, 0xFE), std::string(32, polarity ? '\xFF' : '\0'));
        // The index names the records that hold a hanzi, by record number.
        const std::vector<std::string> index = SplitCrLfLines(files.index);
        // 94 entries to a line: 71 full lines hold 6,674, and the other 89 go on a 72nd.
        ASSERT_EQ(index.size(), 6763u / 94 + 1);
        EXPECT_EQ(index[0].substr(0, 7), " \xB0\xA1(0) ");
        EXPECT_NE(files.index.find(" \xD7\xF9(3754) \xD8\xA1(3760)"), std::string::npos);
    }
}

TEST(LibraryRun, SlotLibraryIsBinaryAndNeedsADrawnCharacter)
{
    FakeRun run;
    LibraryRequest r = Binary("");
    // The blank slots on both sides take the record size of the A between them, so even the first
    // record depends on a glyph drawn later in the list.
    r.codeSlots = std::vector<std::string>{"", "A", ""};
    LibraryFiles files;
    ASSERT_TRUE(BuildLibrary(r, *run.table, run.Hooks(), files).ok());
    EXPECT_EQ(files.data.size(), 3u * 4 + 2);  // 4 x 8 single-byte records
    // With blank slots alone no glyph is drawn, and the build fails instead of writing records of
    // an unknown size.
    r.codeSlots = std::vector<std::string>{"", ""};
    EXPECT_FALSE(BuildLibrary(r, *run.table, run.Hooks(), files).ok());
    r.codeSlots = std::vector<std::string>{"A"};
    // The same slot list that binary mode could take is refused as text.
    r.binary = false;
    EXPECT_FALSE(BuildLibrary(r, *run.table, run.Hooks(), files).ok());
}

// A text library of a framing preset compiles as written: the declaration
// first, the closing brace last; A51格式 and C51格式 write neither.
TEST(LibraryRun, TextLibraryOfAFramingPresetHasItsParagraphLines)
{
    for (Preset p : {Preset::A51, Preset::C51, Preset::As31, Preset::C99, Preset::Sdas8051}) {
        FakeRun run;
        LibraryRequest r;
        r.text = "AB";
        // The name lib turns up in the C declaration and, with a leading underscore, in the
        // assembler label.
        ApplyPreset(r.options, p, "lib");
        LibraryFiles files;
        ASSERT_TRUE(BuildLibrary(r, *run.table, run.Hooks(), files).ok());
        const std::vector<std::string> lines = SplitCrLfLines(files.data);
        ASSERT_GE(lines.size(), 2u);
        switch (p) {
        case Preset::C99:
            EXPECT_EQ(lines.front(), "const unsigned char lib[] = {");
            EXPECT_EQ(lines.back(), "};");
            break;
        case Preset::Sdas8051:
            EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
                      (std::vector<std::string>{"    .area CONST (CODE)", "    .globl _lib", "_lib:"}));
            // The sdas8051 text closes with an empty line, whereas the As31 preset starts with
            // one.
            EXPECT_EQ(lines.back(), "");
            break;
        case Preset::As31:
            EXPECT_EQ(lines.front(), "");
            break;
        default:
            EXPECT_EQ(lines.front().substr(0, 2), p == Preset::A51 ? "DB" : "{0") << PresetKey(p);
        }
    }
}

TEST(LibraryRun, RecordSizesFollowTheGlyphSizes)
{
    FakeRun run;
    run.renderer.width1 = 8;
    run.renderer.height1 = 16;
    run.renderer.width2 = 16;
    run.renderer.height2 = 16;
    LibraryFiles files;
    ASSERT_TRUE(BuildLibrary(Binary(Gbk("中") + "A"), *run.table, run.Hooks(), files).ok());
    // Records are not padded to a common length: 16 x 16 dots take 32 bytes, 8 x 16 take 16, and
    // the CRLF takes 2.
    EXPECT_EQ(files.data.size(), 32u + 16u + 2u);
}

TEST(LibraryRun, HasNoLimitOnTheNumberOfBatches)
{
    // One batch more than a table of 65,536 batch lengths would hold.
    const std::size_t n = 65537 * 100;
    FakeRun run;
    run.renderer.width1 = 1;
    run.renderer.height1 = 1;
    LibraryFiles files;
    const LibraryOutcome outcome = BuildLibrary(Binary(std::string(n, 'x')), *run.table, run.Hooks(), files);
    ASSERT_TRUE(outcome.ok()) << outcome.status.message();
    EXPECT_EQ(run.chunkChars.size(), 65537u);
    EXPECT_EQ(files.data.size(), n + 2);
}

TEST(LibraryRun, UnknownScanModeEncodesNothing)
{
    for (bool binary : {false, true}) {
        FakeRun run;
        LibraryRequest r = Binary("AB");
        r.binary = binary;
        r.index = true;
        r.options.changeorder = 7;
        LibraryFiles files;
        // An unknown scan mode is no error: the run succeeds with no records, a binary file keeps
        // its closing CRLF, and the index lists both characters as usual.
        ASSERT_TRUE(BuildLibrary(r, *run.table, run.Hooks(), files).ok());
        EXPECT_EQ(files.data, binary ? "\r\n" : "");
        EXPECT_EQ(files.index, binary ? "AB\r\n" : " A(0) B(1)\r\n");
    }
}

// A failed or cancelled run writes nothing, keeps the old files and still ends
// the run.
class FailedRun : public ::testing::Test {
protected:
    // 300 single-byte characters make three batches of 100, so a run can stop with some work done
    // and some left. The index is switched on to put both old files at stake.
    void SetUp() override
    {
        test::WriteFile(data, "old data");
        test::WriteFile(index, "old index");
        request = Binary(Repeat(300, "x"));  // three batches
        request.index = true;
    }
    // Call it when the run is over and the test has removed any entry it made itself, because the
    // folder must hold exactly the two old files.
    void ExpectNothingWritten(const LibraryOutcome& outcome)
    {
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(run.finished, 1);
        EXPECT_TRUE(run.table->texts.empty());
        EXPECT_EQ(test::ReadFile(data), "old data");
        EXPECT_EQ(test::ReadFile(index), "old index");
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp.path()))
            ++files;
        EXPECT_EQ(files, 2u) << "a temporary file was left behind";
    }
    // Must stay ahead of data and index: members are initialised in the order of declaration, and
    // both paths are built from tmp.
    test::TempDir tmp;
    std::string data = tmp / "lib.fon";
    std::string index = tmp / "lib.fon_index.TXT";
    LibraryRequest request;
    FakeRun run;
};

TEST_F(FailedRun, CancelledAfterTheFirstBatch)
{
    LibraryHooks hooks = run.Hooks();
    std::vector<std::size_t> seen;
    // Progress is reported once before the first batch and then after it. Returning false at 100
    // stops the run, so 200 is never seen.
    hooks.progress = [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 300u);
        seen.push_back(done);
        return done < 100;
    };
    const LibraryOutcome outcome = RunLibrary(request, data, index, *run.table, hooks);
    EXPECT_TRUE(outcome.cancelled);
    // Cancelling is not an error: the status stays ok while outcome.ok() is false, so a caller has
    // to look at cancelled to tell it from a failure.
    EXPECT_TRUE(outcome.status.ok());
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 100}));
    ExpectNothingWritten(outcome);
}

TEST_F(FailedRun, RendererFails)
{
    LibraryHooks hooks = run.Hooks();
    int calls = 0;
    hooks.render = [&](std::string_view chunk, MonoGlyphTable& t) {
        // The first batch is rendered as usual and the second fails, so there is finished work to
        // throw away. The renderer's message must come through unchanged.
        return ++calls == 2 ? Status::Fail("font.ttf: broken glyph") : run.renderer(chunk, t);
    };
    const LibraryOutcome outcome = RunLibrary(request, data, index, *run.table, hooks);
    EXPECT_EQ(outcome.status.message(), "font.ttf: broken glyph");
    ExpectNothingWritten(outcome);
}

TEST_F(FailedRun, IndexFileCannotBeWritten)
{
    // A folder stands where the index file should go: the data file must not
    // be replaced either.
    const std::string blocked = tmp / "blocked";
    fs::create_directory(blocked);
    const LibraryOutcome outcome = RunLibrary(request, data, blocked, *run.table, run.Hooks());
    // The error has to name the path that could not be written, here the index and not the data
    // file.
    EXPECT_NE(outcome.status.message().find(blocked), std::string::npos) << outcome.status.message();
    // The folder goes before the check, which would otherwise count three entries.
    fs::remove(blocked);
    ExpectNothingWritten(outcome);
}

TEST_F(FailedRun, IndexFileWouldOverwriteTheDataFile)
{
    // The extra dot makes the index path a different string for the same file, so comparing the
    // two names as text would not catch it.
    const LibraryOutcome outcome =
        RunLibrary(request, data, (tmp.path() / "." / "lib.fon").string(), *run.table, run.Hooks());
    EXPECT_NE(outcome.status.message().find("cannot be the data file"), std::string::npos);
    ExpectNothingWritten(outcome);
}

struct NamesCase {
    const char* name;
    LibraryFilter filter;
    bool binary;
    std::string data;
    std::string index;
};

TEST(LibraryFileNames, FollowTheFileTypeAndNeverChangeTheIndexName)
{
    // With First the extension is replaced by .TXT or .FON, while AllFiles keeps the name as
    // typed. The index name is built from the name as typed, so out.txt gives out.TXT but
    // out.txt_index.TXT. The dot in fonts.d belongs to a folder and is not taken for an extension.
    const NamesCase cases[] = {
        {"out", LibraryFilter::First, false, "out.TXT", "out_index.TXT"},
        {"out.txt", LibraryFilter::First, false, "out.TXT", "out.txt_index.TXT"},
        {"out", LibraryFilter::First, true, "out.FON", "out_index.TXT"},
        {"gb", LibraryFilter::First, false, "gb.TXT", "gb_index.TXT"},
        {"lib.fon", LibraryFilter::First, true, "lib.FON", "lib.fon_index.TXT"},
        {"out.dat", LibraryFilter::AllFiles, false, "out.dat", "out.dat_index.TXT"},
        {"out.dat", LibraryFilter::AllFiles, true, "out.dat", "out.dat_index.TXT"},
        {"fonts.d/lib", LibraryFilter::First, true, "fonts.d/lib.FON", "fonts.d/lib_index.TXT"},
    };
    for (const NamesCase& c : cases) {
        const GlyphFileNames names = LibraryFileNames(c.name, c.filter, c.binary);
        EXPECT_EQ(names.data, c.data) << c.name;
        EXPECT_EQ(names.index, c.index) << c.name;
    }
}

}  // namespace
}  // namespace zorvane
