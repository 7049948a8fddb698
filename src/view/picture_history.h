#pragma once
// Undo and redo of the graphics-mode picture. A step keeps the whole state
// of the picture on one side of an edit: its dots, its file format, its name
// and file. The dots are packed (run-length coded indexes into the colours
// the picture uses, or 3 bytes a dot when that is smaller), so a black and
// white 4096 x 4096 picture takes well under its 2 MiB of bits, and a step
// never costs more than 4 bytes a dot. The steps are bounded by a count and
// by their bytes; the oldest go first.
//
// Each state carries a revision, so the picture counts as saved exactly when
// the state showing is the one its file holds, however it got there.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "render/bitmap.h"
#include "render/glyph_table.h"
#include "view/picture_doc.h"

namespace zorvane {

// A bitmap in little memory; Unpack gives back exactly the dots packed.
class PackedBitmap {
public:
    PackedBitmap() = default;
    explicit PackedBitmap(const Bitmap& bitmap);
    Bitmap Unpack() const;
    // Unpack into out, reusing its memory (no page of a large picture is
    // touched for the first time).
    void UnpackInto(Bitmap& out) const;
    std::size_t bytes() const { return palette_.size() * sizeof(std::uint32_t) + data_.size(); }

private:
    enum class Mode { Runs, Rgb24, Raw32 };
    int width_ = 0;
    int height_ = 0;
    Mode mode_ = Mode::Runs;
    std::vector<std::uint32_t> palette_;  // Runs: the colours, by first use
    std::vector<std::uint8_t> data_;
};

class PictureHistory {
public:
    struct Limits {
        std::size_t steps = 64;
        std::size_t bytes = std::size_t{256} << 20;
    };
    PictureHistory() = default;
    explicit PictureHistory(Limits limits) : limits_(limits) {}

    // Keeps the picture as it is before an edit. A Begin without its Commit
    // is replaced by the next Begin.
    void Begin(const GlyphTable& table, const PictureDoc& doc);
    // Ends the edit begun last. Unchanged: the kept state is let go.
    // Changed: it becomes the newest undo step, the redo steps go, and doc
    // takes a new revision (so it is no longer saved).
    void Commit(PictureDoc& doc, bool changed);
    // Ends an edit that put another picture in place (new, open, paste, or
    // dropping the picture): an undo step like Commit, and doc becomes a
    // document of its own, saved when doc.pictureSaved says so.
    void CommitNewPicture(PictureDoc& doc);
    // Adds a change to the newest step instead of making another (a shift
    // button held down repeats). Returns false, changing nothing, unless
    // doc shows the state that step's Commit left.
    bool Amend(PictureDoc& doc);
    bool CanAmend(const PictureDoc& doc) const { return !undo_.empty() && lastCommit_ && doc.revision == lastCommit_; }

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Puts back the state before the newest step; the current state becomes
    // a redo step. Returns false when there is nothing to undo.
    bool Undo(GlyphTable& table, PictureDoc& doc);
    // Puts back the state the last undo left; false when there is none.
    bool Redo(GlyphTable& table, PictureDoc& doc);

    // After doc was written to its file: every kept state of the same
    // picture takes its name, file and saved revision, so undoing neither
    // brings back an old name nor counts an old state as saved.
    void Saved(const GlyphTable& table, const PictureDoc& doc);
    // Forgets every step (leaving graphics mode).
    void Clear();

    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    // Memory the kept steps take, the bound Limits::bytes applies to.
    std::size_t bytes() const { return bytes_; }

private:
    struct State {
        PackedBitmap dots;
        PictureDoc doc;
        std::vector<std::string> texts;
        std::size_t bytes = 0;
    };
    static State Pack(const GlyphTable& table, const PictureDoc& doc);
    static void Restore(const State& state, GlyphTable& table, PictureDoc& doc);
    void Push(std::deque<State>& stack, State state);
    void DropRedo();
    void Trim();
    std::uint64_t Next() { return ++serial_; }

    Limits limits_;
    std::deque<State> undo_;  // oldest first
    std::deque<State> redo_;  // farthest from the current state first
    std::optional<State> pending_;
    std::size_t bytes_ = 0;
    std::uint64_t serial_ = 0;
    std::uint64_t lastCommit_ = 0;  // revision the newest step's commit left
};

}  // namespace zorvane
