/*
 * Replays edits on a picture and checks that undo and redo give back each state in full. Every
 * step follows one protocol: Begin sees the table and doc before the change, the edit then alters
 * them directly, and Commit or CommitNewPicture closes the step. Undo and Redo write the other
 * state into the same table and doc. Further tests cover the saved flag along the undo position,
 * steps that are amended or come to nothing, the limits on steps and bytes, and the packed form of
 * a bitmap.
 */
#include "view/picture_history.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/test_util.h"
#include "view/draw_tools.h"
#include "view/pixel_edit.h"
#include "view/transforms.h"

namespace zorvane {
namespace {

using test::FromArt;

// What a user sees of the picture: its dots, format, name and file.
struct Seen {
    Bitmap dots;
    PictureFormat format;
    std::vector<std::string> texts;
    std::string path;
    // Compares all four fields. The saved flag is left out on purpose of the comparison, because
    // it depends on where the last save lies in the history; SavedFollowsTheUndoPosition checks
    // it.
    bool operator==(const Seen&) const = default;
};

// Returns copies, so a recorded state stays as it was while the table goes on changing.
Seen Look(const GlyphTable& t, const PictureDoc& d) { return {t.cells[0].glyph, d.format, t.texts, d.path}; }

// Starts with one step already in the history: the 8 x 6 picture made over the empty one. The dot
// at (2,1) is lit before the commit and so belongs to that step, and undoing it leads back to the
// empty picture.
struct Fixture {
    std::unique_ptr<GlyphTable> table = std::make_unique<GlyphTable>();
    PictureDoc doc;
    PictureHistory history;
    Fixture()
    {
        StartEmptyPicture(*table, doc);
        history.Begin(*table, doc);
        StartNewPicture(*table, doc, 8, 6);
        table->cells[0].glyph.Set(2, 1, kBlack);
        history.CommitNewPicture(doc);
    }
    Bitmap& pic() { return table->cells[0].glyph; }
};

// One edit as the window makes it: Begin, change, Commit (or a new picture).
struct Edit {
    const char* name;
    std::function<bool(GlyphTable&, PictureDoc&)> apply;  // returns whether it changed
    // Chooses the closing call: CommitNewPicture for an edit that replaces the whole picture with
    // its name and format, Commit for one that changes dots.
    bool newPicture = false;
};

// The fixed seed gives the same picture on every run. With colours at 0 each dot may take any
// 24-bit value; otherwise there are at most that many different ones, all multiples of 0x010203,
// so 5 allows 0 up to 0x04080C.
Picture ColourPicture(int w, int h, std::uint32_t seed, std::uint32_t colours)
{
    std::mt19937 rng(seed);
    Picture p;
    p.format.bitsPerPixel = 24;
    p.pixels.Reset(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels.Set(x, y, colours ? (rng() % colours) * 0x010203 : rng() & 0xFFFFFF);
    return p;
}

const std::vector<Edit>& Edits()
{
    // Built on the first call and kept until the program ends, so the references that Find hands
    // out stay valid.
    static const std::vector<Edit> edits = {
        {"dot", [](GlyphTable& t, PictureDoc&) { return PaintDot(t.cells[0].glyph, 0, 0, true); }},
        {"stroke",
         [](GlyphTable& t, PictureDoc&) {
             bool changed = false;
             // The |= calls PaintDot for each dot. With || the painting would stop after the first
             // dot that changed.
             for (int x = 1; x < 6; ++x)
                 changed |= PaintDot(t.cells[0].glyph, x, 4, true);
             return changed;
         }},
        {"clear dot", [](GlyphTable& t, PictureDoc&) { return PaintDot(t.cells[0].glyph, 2, 1, false); }},
        {"shift", [](GlyphTable& t, PictureDoc&) { ShiftPicture(t.cells[0].glyph, 3, -2); return true; }},
        {"rotate", [](GlyphTable& t, PictureDoc&) { TransformGlyphs(t, GlyphTurn::RotateLeft); return true; }},
        {"flip", [](GlyphTable& t, PictureDoc&) { TransformGlyphs(t, GlyphTurn::FlipVertical); return true; }},
        {"trim", [](GlyphTable& t, PictureDoc&) { return TrimBlankBorder(t.cells[0].glyph); }},
        {"line",
         [](GlyphTable& t, PictureDoc&) {
             return ApplyDrag(t.cells[0].glyph, {DrawTool::Line, {0, 0}, {7, 5}, true});
         }},
        {"invert",
         [](GlyphTable& t, PictureDoc&) {
             return ApplyDrag(t.cells[0].glyph, {DrawTool::Invert, {1, 1}, {4, 3}, true});
         }},
        {"clear", [](GlyphTable& t, PictureDoc&) { return WhitenPicture(t.cells[0].glyph); }},
        {"new",
         [](GlyphTable& t, PictureDoc& d) {
             StartNewPicture(t, d, 3, 2);
             return true;
         },
         true},
        {"open colour",
         [](GlyphTable& t, PictureDoc& d) {
             StartEmptyPicture(t, d);
             // The opened picture is put together by hand, so no file has to exist under this
             // path.
             TakePicture(t, d, {ColourPicture(9, 7, 1, 5), "/pics/c.bmp", "/pics/c.bmp", true});
             return true;
         },
         true},
        {"open photo",
         [](GlyphTable& t, PictureDoc& d) {
             StartEmptyPicture(t, d);
             TakePicture(t, d, {ColourPicture(40, 30, 2, 0), "/pics/p.bmp", "/pics/p.bmp", true});
             return true;
         },
         true},
        {"drop", [](GlyphTable& t, PictureDoc& d) { StartEmptyPicture(t, d); return true; }, true},
    };
    return edits;
}

const Edit& Find(const std::string& name)
{
    for (const Edit& e : Edits())
        if (name == e.name)
            return e;
    // A misspelt name in a sequence fails the test here instead of leaving out an edit unnoticed.
    throw std::runtime_error("no edit " + name);
}

class HistorySequences : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(HistorySequences, UndoGivesBackTheStateBeforeEachEditAndRedoTheOneAfter)
{
    Fixture f;
    // states[0] is the picture the fixture leaves behind; each edit that changes something adds
    // the state after it.
    std::vector<Seen> states = {Look(*f.table, f.doc)};
    for (const std::string& name : GetParam()) {
        const Edit& e = Find(name);
        f.history.Begin(*f.table, f.doc);
        const bool changed = e.apply(*f.table, f.doc);
        if (e.newPicture)
            f.history.CommitNewPicture(f.doc);
        else
            f.history.Commit(f.doc, changed);
        if (changed)
            states.push_back(Look(*f.table, f.doc));
    }
    // The first picture itself came from a new picture over the empty one.
    const std::size_t steps = states.size() - 1 + 1;
    // An edit that reports no change must not add a step. In "dot", "dot" the second finds (0,0)
    // already lit, so there are two states and two steps: the fixture's and the first dot's.
    ASSERT_EQ(f.history.undoCount(), steps);
    // Stops at states[0] and leaves the fixture's own step in place, so the redo loop below starts
    // from the same picture as the edits did.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(f.history.Undo(*f.table, f.doc));
        EXPECT_EQ(Look(*f.table, f.doc), states[i - 1]) << "undo to state " << i - 1;
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(f.history.Redo(*f.table, f.doc));
        EXPECT_EQ(Look(*f.table, f.doc), states[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(f.history.CanRedo());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, HistorySequences,
    ::testing::Values(std::vector<std::string>{"dot"}, std::vector<std::string>{"dot", "dot"},
                      std::vector<std::string>{"stroke", "clear dot", "shift", "rotate", "flip"},
                      std::vector<std::string>{"stroke", "trim", "trim", "line", "invert", "clear"},
                      std::vector<std::string>{"clear", "clear", "new", "dot", "open colour", "rotate"},
                      std::vector<std::string>{"open photo", "flip", "line", "drop", "new", "trim"},
                      std::vector<std::string>{"open colour", "invert", "open photo", "clear", "drop"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a name, so the space in "clear
        // dot" becomes '_'. The index keeps names unique: the first two are "dot_0" and
        // "dot_dot_1". The cast is needed because isalnum is undefined for negative values.
        std::string n;
        for (const std::string& e : info.param)
            for (const char c : e + "_")
                n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n + std::to_string(info.index);
    });

TEST(PictureHistory, SavedFollowsTheUndoPosition)
{
    Fixture f;
    EXPECT_FALSE(f.doc.pictureSaved);  // a new picture has no file yet
    test::TempDir dir;
    const std::string file = (dir.path() / "logo.BMP").string();
    ASSERT_TRUE(SavePicture(*f.table, f.doc, file).ok());
    // SavePicture updates the doc but does not know the history, so the history has to be told
    // separately that the file now holds this position. It must come after a save that succeeded.
    f.history.Saved(*f.table, f.doc);
    EXPECT_TRUE(f.doc.pictureSaved);

    f.history.Begin(*f.table, f.doc);
    PaintDot(f.pic(), 5, 5, true);
    f.history.Commit(f.doc, true);
    // PaintDot is given only the bitmap, so it is Commit that clears the flag in the doc.
    EXPECT_FALSE(f.doc.pictureSaved);
    // Back to what the file holds: saved, and still named after it.
    ASSERT_TRUE(f.history.Undo(*f.table, f.doc));
    EXPECT_TRUE(f.doc.pictureSaved);
    EXPECT_EQ(f.doc.path, file);
    // The empty picture before "new" has nothing to save.
    ASSERT_TRUE(f.history.Undo(*f.table, f.doc));
    EXPECT_TRUE(f.pic().empty());
    EXPECT_TRUE(f.doc.pictureSaved);
    // Before the save the picture was unnamed; redoing does not unname it.
    ASSERT_TRUE(f.history.Redo(*f.table, f.doc));
    EXPECT_TRUE(f.doc.pictureSaved);
    EXPECT_EQ(f.doc.path, file);
    EXPECT_EQ(f.table->texts[0], file);
    ASSERT_TRUE(f.history.Redo(*f.table, f.doc));
    EXPECT_FALSE(f.doc.pictureSaved);

    // Undo, then a different edit: the saved state is reached only by undo.
    ASSERT_TRUE(f.history.Undo(*f.table, f.doc));
    f.history.Begin(*f.table, f.doc);
    PaintDot(f.pic(), 6, 5, true);
    f.history.Commit(f.doc, true);
    // A new edit after an undo drops the step that could have been redone. The history is now as
    // long as before that undo, but its last picture is another one, so the flag must be false.
    EXPECT_FALSE(f.history.CanRedo());
    EXPECT_FALSE(f.doc.pictureSaved);
    ASSERT_TRUE(f.history.Undo(*f.table, f.doc));
    EXPECT_TRUE(f.doc.pictureSaved);

    // An opened picture is saved; undoing the open gives back the other
    // picture with its own saved state.
    f.history.Begin(*f.table, f.doc);
    StartEmptyPicture(*f.table, f.doc);
    TakePicture(*f.table, f.doc, {NewPicture(2, 2), "/pics/o.bmp", "/pics/o.bmp", true});
    f.history.CommitNewPicture(f.doc);
    EXPECT_TRUE(f.doc.pictureSaved);
    f.history.Begin(*f.table, f.doc);
    PaintDot(f.pic(), 0, 0, true);
    f.history.Commit(f.doc, true);
    // The dot makes the opened picture unsaved; the first undo below removes the dot, the second
    // one the opening itself.
    EXPECT_FALSE(f.doc.pictureSaved);
    ASSERT_TRUE(f.history.Undo(*f.table, f.doc));
    EXPECT_TRUE(f.doc.pictureSaved);
    ASSERT_TRUE(f.history.Undo(*f.table, f.doc));
    EXPECT_TRUE(f.doc.pictureSaved);
    // Both pictures have a saved state of their own: this is the one from the save to logo.BMP,
    // which opening another file did not touch.
    EXPECT_EQ(f.doc.path, file);
}

TEST(PictureHistory, AnEditThatChangesNothingIsNoStep)
{
    Fixture f;
    const std::size_t before = f.history.undoCount();
    f.history.Begin(*f.table, f.doc);
    EXPECT_FALSE(PaintDot(f.pic(), 2, 1, true));  // already lit
    f.history.Commit(f.doc, false);
    EXPECT_EQ(f.history.undoCount(), before);
    // The Commit above closed the Begin although it recorded nothing, so even a reported change
    // has no step to go to.
    f.history.Commit(f.doc, true);  // no Begin: nothing to commit
    EXPECT_EQ(f.history.undoCount(), before);
    EXPECT_FALSE(f.history.Redo(*f.table, f.doc));
}

TEST(PictureHistory, AmendKeepsAHeldButtonOneStep)
{
    Fixture f;
    const Bitmap start = f.pic();
    f.history.Begin(*f.table, f.doc);
    ShiftPicture(f.pic(), 1, 0);
    f.history.Commit(f.doc, true);
    for (int i = 0; i < 5; ++i) {
        ShiftPicture(f.pic(), 1, 0);
        // Amend comes after the change and needs no new Begin. It adds the shift to the step
        // committed last, so six shifts make one step and the undo below goes back to the picture
        // before the first.
        ASSERT_TRUE(f.history.Amend(f.doc));
    }
    const std::size_t steps = f.history.undoCount();
    ASSERT_TRUE(f.history.Undo(*f.table, f.doc));
    EXPECT_EQ(f.pic(), start);
    EXPECT_EQ(f.history.undoCount(), steps - 1);
    // After an undo there is nothing to amend.
    EXPECT_FALSE(f.history.Amend(f.doc));
}

TEST(PictureHistory, StepsAndBytesAreBounded)
{
    {
        Fixture f;
        // The limits are steps first, then bytes. 256 MiB is far more than these tiny pictures
        // need, so the four steps decide.
        PictureHistory small({4, std::size_t{256} << 20});
        for (int i = 0; i < 10; ++i) {
            small.Begin(*f.table, f.doc);
            // The result is ignored and Commit is told true, so all ten rounds count as steps,
            // even those that clear a dot which was blank already.
            PaintDot(f.pic(), i % 8, 0, i % 2 == 0);
            small.Commit(f.doc, true);
        }
        EXPECT_EQ(small.undoCount(), 4u);
        int undone = 0;
        while (small.Undo(*f.table, f.doc))
            ++undone;
        EXPECT_EQ(undone, 4);
        // Undone steps move over to the redo side and still count; the six oldest are gone for
        // good.
        EXPECT_EQ(small.undoCount() + small.redoCount(), 4u);
    }
    {
        // A photograph of 64 x 64 dots packs to 3 bytes a dot: 12 KiB a step.
        Fixture f;
        f.pic() = ColourPicture(64, 64, 3, 0).pixels;
        PictureHistory tight({64, 40 << 10});
        for (int i = 0; i < 10; ++i) {
            tight.Begin(*f.table, f.doc);
            PaintDot(f.pic(), i, i, true);
            tight.Commit(f.doc, true);
            // The limit has to hold after every commit, not just at the end.
            EXPECT_LE(tight.bytes(), std::size_t{40} << 10);
        }
        // Three steps of 12 KiB take 36 KiB; a fourth would make 48 and pass the limit of 40, so
        // the oldest go. The limit of 64 steps is never reached in ten rounds.
        EXPECT_EQ(tight.undoCount(), 3u);
        // The default bound: 64 steps of a black-and-white picture.
        PictureHistory standard;
        for (int i = 0; i < 100; ++i) {
            standard.Begin(*f.table, f.doc);
            PaintDot(f.pic(), i % 64, 5, i % 2 == 0);
            standard.Commit(f.doc, true);
        }
        EXPECT_EQ(standard.undoCount(), 64u);
    }
}

TEST(PictureHistory, PackedBitmapsRoundTripAndStaySmall)
{
    // The bounds are upper limits, not exact sizes. One bit a dot would take 2 MiB for the white
    // square, but only 512 KiB are allowed, so a uniform picture has to pack tighter than that. A
    // photograph may cost three bytes a dot, here 6000.
    const struct {
        const char* name;
        Bitmap bitmap;
        std::size_t atMost;  // bytes
    } cases[] = {
        {"empty", Bitmap(), 0},
        {"white 4096 square", Bitmap(4096, 4096), 4096u * 4096u / 32},
        {"logo", FromArt({"..##..", ".#..#.", "######"}), 64},
        {"few colours", ColourPicture(50, 40, 4, 7).pixels, 3u * 50 * 40},
        {"photo", ColourPicture(50, 40, 5, 0).pixels, 3u * 50 * 40},
        {"over 24 bits", [] {
             Bitmap b(3, 2);
             // Three bytes a dot would lose the top byte 0xFF, so this picture may use four, 24
             // bytes for its six dots.
             b.Set(1, 1, 0xFF123456);  // not a colour a reader makes, but kept
             return b;
         }(), 4u * 6},
    };
    for (const auto& c : cases) {
        const PackedBitmap packed(c.bitmap);
        EXPECT_EQ(packed.Unpack(), c.bitmap) << c.name;
        EXPECT_LE(packed.bytes(), c.atMost) << c.name;
    }
}

}  // namespace
}  // namespace zorvane
