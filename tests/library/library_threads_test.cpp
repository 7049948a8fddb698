// A library run on several threads writes the bytes of a run on one, reports
// the same progress, and cancels and fails the same way.
#include "library/library_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <thread>

#include "base/gbk.h"
#include "library/fake_renderer.h"
#include "render/font_rasterizer.h"
#include "support/test_util.h"

namespace zorvane {
namespace {

// 1,050 characters, single- and double-byte mixed: 15 batches of 70.
std::string MixedText()
{
    // Each run of seven characters holds every piece once, because i * 5 takes all remainders
    // modulo 7, and i / 7 shifts the order by one place per run. A batch of 70 is ten runs, so
    // batch k, counted from 0, starts with pieces[3k % 7]: batch 2 with "I", batch 5 with "A",
    // batch 6 with "g". The failure tests pick their batches by that first character, so changing
    // the pieces, the formula or the batch size moves the failures.
    const std::string pieces[] = {Gbk("中"), "A", Gbk("汉"), " ", "g", Gbk("啊"), "I"};
    std::string text;
    for (int i = 0; i < 1050; ++i)
        text += pieces[(i * 5 + i / 7) % 7];
    return text;
}

struct RunResult {
    LibraryFiles files;
    LibraryOutcome outcome;
    // Every done count in call order, including the one at which the callback asked to stop.
    std::vector<std::size_t> progress;
};

// A run with the fake renderer; jobs > 1 gives every worker a renderer of
// its own, as a FontRasterizer cannot be shared.
RunResult RunWith(const LibraryRequest& request, int jobs, int xOffset = 0,
            std::function<bool(std::size_t)> keepGoing = nullptr)
{
    RunResult run;
    // The job count is set on a copy, so a test can pass one request to both of the runs it
    // compares.
    LibraryRequest r = request;
    r.jobs = jobs;
    auto table = std::make_unique<GlyphTable>();
    // Slot 0's offset applies to every glyph of the library, so setting this one cell shifts the
    // whole run.
    table->cells[0].xOffset = xOffset;
    test::FakeRenderer calling;
    LibraryHooks hooks;
    // The run calls this very object, not a copy; it outlives the run because BuildLibrary returns
    // before RunWith does.
    hooks.render = std::ref(calling);
    if (jobs > 1)
        hooks.workerRenderer = [] { return BatchRenderer(test::FakeRenderer()); };
    // The count is recorded before keepGoing decides, so a cancelled run still lists the batch
    // that ended it. The push_back has no lock, so it relies on progress calls never overlapping,
    // even with several workers.
    hooks.progress = [&](std::size_t done, std::size_t) {
        run.progress.push_back(done);
        return !keepGoing || keepGoing(done);
    };
    run.outcome = BuildLibrary(r, *table, hooks, run.files);
    return run;
}

// One set of options and a job count for the comparison with a single-threaded run. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct ThreadsCase {
    const char* name;
    bool binary;
    int changeorder;
    bool shortformat;
    int xOffset;
    int jobs;
};

class LibraryThreads : public ::testing::TestWithParam<ThreadsCase> {};

TEST_P(LibraryThreads, WriteTheBytesOfOneThread)
{
    const ThreadsCase& c = GetParam();
    LibraryRequest request;
    request.text = MixedText();
    request.binary = c.binary;
    request.index = true;
    request.options.changeorder = c.changeorder;
    request.options.shortformat = c.shortformat;
    request.options.simpformat = false;
    const RunResult one = RunWith(request, 1, c.xOffset);
    const RunResult many = RunWith(request, c.jobs, c.xOffset);
    // Both runs must succeed first, since two failed runs could agree on empty files and prove
    // nothing.
    ASSERT_TRUE(one.outcome.ok()) << one.outcome.status.message();
    ASSERT_TRUE(many.outcome.ok()) << many.outcome.status.message();
    // A lower bound on size keeps two empty or cut-off libraries from passing as equal.
    EXPECT_GT(one.files.data.size(), 5000u);
    EXPECT_TRUE(test::SameBytes(one.files.data, many.files.data));
    EXPECT_EQ(one.files.index, many.files.index);
    EXPECT_EQ(many.outcome.glyphs, 1050u);
    EXPECT_EQ(one.progress, many.progress);
    // 1050 / 70 = 15 batches, plus the call with 0 done.
    EXPECT_EQ(many.progress.size(), 16u);  // before the first batch, then after each
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryThreads,
    ::testing::Values(ThreadsCase{"Binary2", true, 0, false, 0, 2},
                      ThreadsCase{"BinaryRowWise3Shifted", true, 1, false, 2, 3},
                      ThreadsCase{"TextColumnWise8", false, 0, false, 0, 8},
                      ThreadsCase{"TextRowColumnShort4Shifted", false, 3, true, -1, 4},
                      ThreadsCase{"MoreJobsThanBatches", true, 2, false, 0, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// A slot library's blank records come from the first batch that shows the
// glyph size, whichever worker drew it.
TEST(LibraryThreadsRun, SlotLibrariesAreTheSame)
{
    LibraryRequest request;
    request.binary = true;
    request.index = true;
    std::vector<std::string> slots;
    for (int i = 0; i < 900; ++i)
        slots.push_back(i % 7 == 3 ? "" : Gbk(i % 2 ? "中" : "汉"));
    request.codeSlots = slots;
    const RunResult one = RunWith(request, 1);
    const RunResult many = RunWith(request, 5);
    ASSERT_TRUE(one.outcome.ok()) << one.outcome.status.message();
    ASSERT_TRUE(many.outcome.ok()) << many.outcome.status.message();
    // Blank slots take a full record too, so the size is 7200 bytes of records and 2 for the
    // closing CR LF.
    EXPECT_EQ(one.files.data.size(), 900u * 8 + 2);  // 8 x 8 glyphs, a byte per column
    EXPECT_TRUE(test::SameBytes(one.files.data, many.files.data));
    EXPECT_EQ(one.files.index, many.files.index);
}

TEST(LibraryThreadsRun, CancelStopsAtTheSameBatchAndGivesNothing)
{
    LibraryRequest request;
    request.text = MixedText();
    request.binary = true;
    // False for the first time at 280, after four batches of 70; the calls at 0, 70, 140 and 210
    // let the run go on.
    const auto untilFour = [](std::size_t done) { return done < 280; };
    const RunResult one = RunWith(request, 1, 0, untilFour);
    const RunResult many = RunWith(request, 4, 0, untilFour);
    EXPECT_TRUE(many.outcome.cancelled);
    // A cancel is not an error: the status stays ok, and only the cancelled flag tells the two
    // apart.
    EXPECT_TRUE(many.outcome.status.ok());
    EXPECT_TRUE(many.files.data.empty());
    EXPECT_EQ(many.progress, (std::vector<std::size_t>{0, 70, 140, 210, 280}));
    EXPECT_EQ(one.progress, many.progress);
}

TEST(LibraryThreadsRun, CancelBeforeTheFirstBatchStartsNoWorker)
{
    LibraryRequest request;
    request.text = MixedText();
    request.jobs = 4;
    auto table = std::make_unique<GlyphTable>();
    LibraryHooks hooks;
    hooks.render = test::FakeRenderer();
    int made = 0;
    hooks.workerRenderer = [&] {
        ++made;
        return BatchRenderer(test::FakeRenderer());
    };
    // Refuses at the first call, which comes with 0 done, so the run must ask before it makes any
    // renderer.
    hooks.progress = [](std::size_t, std::size_t) { return false; };
    LibraryFiles files;
    EXPECT_TRUE(BuildLibrary(request, *table, hooks, files).cancelled);
    EXPECT_EQ(made, 0);
}

// The first failing batch in library order decides the message, whichever
// thread met it first.
TEST(LibraryThreadsRun, FailsWithTheFirstFailingBatch)
{
    LibraryRequest request;
    request.text = MixedText();
    request.binary = true;
    request.jobs = 4;
    auto table = std::make_unique<GlyphTable>();
    LibraryHooks hooks;
    hooks.render = test::FakeRenderer();
    hooks.workerRenderer = [] {
        // The lambda owns its fake, so each renderer made has separate state; mutable allows a
        // call that may change it.
        return BatchRenderer([fake = test::FakeRenderer()](std::string_view chunk,
                                                           MonoGlyphTable& t) mutable {
            // Batches 2, 6, 9 and 13 fail, each with a message of its own.
            Status s = fake(chunk, t);
            // The fake has to run first, because it fills the texts tested here. The hash depends
            // on the chunk's bytes alone, so a given batch yields the same message on any thread.
            if (t.texts[0] == "g" || t.texts[0] == "I")
                return Status::Fail("font.ttf: broken glyph in batch " +
                                    std::to_string(std::hash<std::string_view>()(chunk)));
            return s;
        });
    };
    // What one thread meets first with the same renderer.
    LibraryFiles oneFiles;
    LibraryRequest oneRequest = request;
    oneRequest.jobs = 1;
    LibraryHooks one = hooks;
    // The single-threaded run gets the failing renderer as its own. This changes only the copy;
    // hooks.render still draws without failing, so in the threaded run the failure can come only
    // from a worker.
    one.render = one.workerRenderer();
    const LibraryOutcome expected = BuildLibrary(oneRequest, *table, one, oneFiles);
    // Without a failure here, two empty messages would compare equal below.
    ASSERT_FALSE(expected.status.ok());

    LibraryFiles files;
    const LibraryOutcome outcome = BuildLibrary(request, *table, hooks, files);
    EXPECT_EQ(outcome.status.message(), expected.status.message());
    EXPECT_TRUE(files.data.empty());
}

TEST(LibraryThreadsRun, AWorkerOutOfMemoryFailsTheRunWithoutWriting)
{
    LibraryRequest request;
    request.text = MixedText();
    request.binary = true;
    request.jobs = 3;
    auto table = std::make_unique<GlyphTable>();
    LibraryHooks hooks;
    hooks.render = test::FakeRenderer();
    hooks.workerRenderer = [] {
        return BatchRenderer([](std::string_view chunk, MonoGlyphTable& t) -> Status {
            // An exception that leaves a std::thread's function ends the process, so the run has
            // to catch this on the worker and turn it into a status.
            if (chunk.substr(0, 1) == "A")  // batches 5 and 12
                throw std::bad_alloc();
            return test::FakeRenderer()(chunk, t);
        });
    };
    test::TempDir tmp;
    const LibraryOutcome outcome = RunLibrary(request, tmp / "lib.fon", "", *table, hooks);
    EXPECT_EQ(outcome.status.message(), "not enough memory to build the library");
    EXPECT_FALSE(std::filesystem::exists(tmp / "lib.fon"));
}

TEST(LibraryThreadsRun, RenderersAreMadeOnTheCallingThreadAndOnlyWorkersRender)
{
    LibraryRequest request;
    request.text = MixedText();
    request.jobs = 3;
    auto table = std::make_unique<GlyphTable>();
    LibraryHooks hooks;
    const std::thread::id caller = std::this_thread::get_id();
    // Atomic because a wrong call could come from any thread; it counts every use of hooks.render,
    // whoever makes it. The plain int below is enough for the factory, which is expected to run on
    // this thread only.
    std::atomic<int> onCaller = 0;
    hooks.render = [&](std::string_view chunk, MonoGlyphTable& t) {
        ++onCaller;
        return test::FakeRenderer()(chunk, t);
    };
    int made = 0;
    hooks.workerRenderer = [&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++made;
        return BatchRenderer([&](std::string_view chunk, MonoGlyphTable& t) {
            EXPECT_NE(std::this_thread::get_id(), caller);
            return test::FakeRenderer()(chunk, t);
        });
    };
    LibraryFiles files;
    ASSERT_TRUE(BuildLibrary(request, *table, hooks, files).ok());
    // One renderer per job, as 15 batches are more than enough for three workers.
    EXPECT_EQ(made, 3);
    EXPECT_EQ(onCaller, 0);
}

// Through FreeType: worker rasterizers draw what the calling thread's does,
// stand-in files, margins, a locked size and styles included.
TEST(LibraryThreadsRun, WorkerRasterizersDrawAsTheCallingOne)
{
    const std::string font = std::string(ZORVANE_TEST_DATA) + "/zorvane-test.bdf";
    FontRasterizer rasterizer;
    rasterizer.SetStandInFiles({font});
    std::string text;
    const std::string pieces[] = {Gbk("中"), "A", Gbk("汉"), " ", "g", "I"};
    for (int i = 0; i < 640; ++i)
        text += pieces[(i * 5 + i / 6) % 6];
    struct Style {
        GlyphMargins margins;
        std::optional<LockedSize> lock;
        bool bold;
        bool italic;
    };
    for (const Style& style : {Style{{1, 2, 0, 3}, std::nullopt, false, false},
                               Style{{}, LockedSize{12, 14}, true, false},
                               Style{{0, 0, 2, 0}, std::nullopt, false, true}}) {
        FontSpec spec;  // 宋体: the stand-in file draws it
        spec.weight = style.bold ? 700 : 400;
        spec.italic = style.italic ? 1 : 0;
        // Points into style, which lives until the end of this pass; both runs finish before then.
        const LockedSize* lock = style.lock ? &*style.lock : nullptr;
        LibraryRequest request;
        request.text = text;
        request.binary = true;
        LibraryHooks hooks;
        // A separate copy, so nothing the first run does to its spec can reach the one handed to
        // WorkerRenderers.
        FontSpec callingSpec = spec;
        hooks.render = [&](std::string_view chunk, MonoGlyphTable& t) {
            return RenderLibraryBatch(t, chunk, callingSpec, style.margins, lock, rasterizer);
        };
        LibraryFiles one;
        auto table = std::make_unique<GlyphTable>();
        ASSERT_TRUE(BuildLibrary(request, *table, hooks, one).ok());

        // Replaces only the source of worker renderers; request, table and calling renderer stay
        // as in the first run, so a difference in bytes points to the workers.
        hooks.workerRenderer = WorkerRenderers(rasterizer, spec, style.margins, lock);
        request.jobs = 4;
        LibraryFiles many;
        ASSERT_TRUE(BuildLibrary(request, *table, hooks, many).ok());
        EXPECT_GT(one.data.size(), 640u * 8);
        EXPECT_NE(one.data.find_first_not_of('\0'), std::string::npos);  // dots were drawn
        EXPECT_TRUE(test::SameBytes(one.data, many.data));
    }
}

TEST(LibraryThreadsRun, DefaultJobsAreTheProcessorsThisProcessMayUse)
{
    EXPECT_GE(DefaultJobCount(), 1);
    // hardware_concurrency may return 0 when the count is unknown, so the bound is raised to 1 to
    // agree with the check above.
    EXPECT_LE(DefaultJobCount(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

}  // namespace
}  // namespace zorvane
