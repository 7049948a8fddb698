/*
 * Keeps undo and redo as stacks of whole packed pictures, each with its document and slot texts,
 * within limits on steps and bytes. Begin packs the state before an edit and Commit puts it on the
 * undo stack; Undo and Redo swap the current state with the top of a stack. Each change gets a
 * fresh revision number, and a picture counts as saved when its revision equals savedRevision.
 * bytes_ must stay the sum of the sizes recorded in both stacks, so whatever adds, drops or alters
 * a state adjusts it.
 */
#include "view/picture_history.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace zorvane {
namespace {

// Runs mode keeps at most this many colours, one byte an index; pictures
// with more are photographs, which runs do not shrink.
constexpr std::size_t kMaxRunColours = 256;

// Writes seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes
// 0xAC 0x02.
void PutCount(std::vector<std::uint8_t>& out, std::size_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// Reverses PutCount and leaves at just past the count. It also stops at the end of the data.
std::size_t GetCount(const std::vector<std::uint8_t>& in, std::size_t& at)
{
    std::size_t v = 0;
    for (int shift = 0; at < in.size(); shift += 7) {
        const std::uint8_t b = in[at++];
        v |= static_cast<std::size_t>(b & 0x7F) << shift;
        if (!(b & 0x80))
            break;
    }
    return v;
}

}  // namespace

// Tries runs first: a palette index byte, then the run length less one. Five equal dots of the
// first colour become 0, 4. With too many colours or too many bytes it starts over with fixed-size
// dots.
PackedBitmap::PackedBitmap(const Bitmap& bitmap) : width_(bitmap.width()), height_(bitmap.height())
{
    const std::vector<std::uint32_t>& px = bitmap.pixels();
    const std::size_t n = px.size();
    // Runs while they are smaller than 3 bytes a dot.
    const std::size_t budget = 3 * n;
    std::unordered_map<std::uint32_t, std::uint8_t> index;
    bool runs = true;
    for (std::size_t i = 0; i < n && runs;) {
        const std::uint32_t c = px[i];
        std::size_t j = i + 1;
        while (j < n && px[j] == c)
            ++j;
        auto it = index.find(c);
        if (it == index.end()) {
            // A 257th colour would not fit the one-byte index.
            if (palette_.size() == kMaxRunColours) {
                runs = false;
                break;
            }
            it = index.emplace(c, static_cast<std::uint8_t>(palette_.size())).first;
            palette_.push_back(c);
        }
        data_.push_back(it->second);
        PutCount(data_, j - i - 1);
        if (bytes() > budget)
            runs = false;
        i = j;
    }
    if (runs)
        return;
    palette_.clear();
    data_.clear();
    // Three bytes a dot lose nothing only if the top byte is zero in every dot; otherwise all four
    // are kept.
    const bool rgb = std::all_of(px.begin(), px.end(), [](std::uint32_t c) { return c <= 0xFFFFFF; });
    mode_ = rgb ? Mode::Rgb24 : Mode::Raw32;
    const int size = rgb ? 3 : 4;
    data_.resize(n * static_cast<std::size_t>(size));
    std::uint8_t* out = data_.data();
    for (const std::uint32_t c : px)
        for (int k = 0; k < size; ++k)
            *out++ = static_cast<std::uint8_t>(c >> (8 * k));
}

Bitmap PackedBitmap::Unpack() const
{
    Bitmap b;
    UnpackInto(b);
    return b;
}

void PackedBitmap::UnpackInto(Bitmap& b) const
{
    b.Reset(width_, height_);
    // An empty bitmap has no row 0 to point to; n is then 0 and nothing is written.
    std::uint32_t* out = b.empty() ? nullptr : b.Row(0);
    const std::size_t n = b.pixels().size();
    if (mode_ == Mode::Runs) {
        std::size_t at = 0;
        std::size_t i = 0;
        while (i < n && at < data_.size()) {
            const std::uint32_t c = palette_[data_[at++]];
            // Capped at the dots left, so a count can't write past the bitmap.
            const std::size_t run = std::min(GetCount(data_, at) + 1, n - i);
            std::fill_n(out + i, run, c);
            i += run;
        }
        return;
    }
    const int size = mode_ == Mode::Rgb24 ? 3 : 4;
    const std::uint8_t* in = data_.data();
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t c = 0;
        for (int k = 0; k < size; ++k)
            c |= static_cast<std::uint32_t>(*in++) << (8 * k);
        out[i] = c;
    }
}

// The size is an estimate stored with the state, so the same amount is subtracted when the state
// leaves a stack.
PictureHistory::State PictureHistory::Pack(const GlyphTable& table, const PictureDoc& doc)
{
    State s{PackedBitmap(table.cells[0].glyph), doc, table.texts, 0};
    // A BMP's header tail and colour profile are kept too, and may be large.
    s.bytes = sizeof(State) + s.dots.bytes() + s.doc.format.palette.size() * sizeof(std::uint32_t) +
              s.doc.format.headerTail.size() + s.doc.format.profile.size() + s.doc.path.size() +
              s.doc.suggestedPath.size();
    for (const std::string& t : s.texts)
        s.bytes += t.size();
    return s;
}

void PictureHistory::Restore(const State& state, GlyphTable& table, PictureDoc& doc)
{
    GlyphSlot& slot = table.cells[0];
    state.dots.UnpackInto(slot.glyph);
    slot.xOffset = 0;
    slot.yOffset = 0;
    table.texts = state.texts;
    doc = state.doc;
    // Worked out anew rather than taken from the stored flag, since a save after packing may have
    // moved savedRevision.
    doc.pictureSaved = doc.revision == doc.savedRevision;
}

void PictureHistory::Push(std::deque<State>& stack, State state)
{
    bytes_ += state.bytes;
    stack.push_back(std::move(state));
    Trim();
}

void PictureHistory::DropRedo()
{
    for (const State& s : redo_)
        bytes_ -= s.bytes;
    redo_.clear();
}

// The front of redo_ is the farthest step because Redo takes from the back. A state that alone
// exceeds the byte limit is dropped too, even one just pushed.
void PictureHistory::Trim()
{
    // The oldest undo steps go first, then the redo steps farthest away.
    while (!undo_.empty() || !redo_.empty()) {
        if (undo_.size() + redo_.size() <= limits_.steps && bytes_ <= limits_.bytes)
            break;
        std::deque<State>& from = undo_.empty() ? redo_ : undo_;
        bytes_ -= from.front().bytes;
        from.pop_front();
    }
}

void PictureHistory::Begin(const GlyphTable& table, const PictureDoc& doc) { pending_ = Pack(table, doc); }

// Without a Begin this does nothing. An unchanged edit discards the pending state but keeps the
// redo steps; a real change drops them, as they no longer follow from what is showing.
void PictureHistory::Commit(PictureDoc& doc, bool changed)
{
    if (!pending_)
        return;
    State before = std::move(*pending_);
    pending_.reset();
    if (!changed)
        return;
    DropRedo();
    Push(undo_, std::move(before));
    doc.revision = Next();
    doc.pictureSaved = doc.revision == doc.savedRevision;
    lastCommit_ = doc.revision;
}

void PictureHistory::CommitNewPicture(PictureDoc& doc)
{
    // Read before Commit, which overwrites the flag. The new document number keeps a later Saved
    // from renaming states of the previous picture.
    const bool saved = doc.pictureSaved;
    doc.document = Next();
    doc.savedRevision = 0;
    if (!pending_) {
        // Nothing to go back to (the first picture of graphics mode).
        doc.revision = Next();
    } else {
        Commit(doc, true);
    }
    if (saved)
        doc.savedRevision = doc.revision;
    doc.pictureSaved = saved;
}

// Gives the altered picture a new revision without adding an undo step, so the next Undo goes back
// past the amended commit as a whole.
bool PictureHistory::Amend(PictureDoc& doc)
{
    if (!CanAmend(doc))
        return false;
    doc.revision = Next();
    doc.pictureSaved = doc.revision == doc.savedRevision;
    lastCommit_ = doc.revision;
    return true;
}

bool PictureHistory::Undo(GlyphTable& table, PictureDoc& doc)
{
    if (undo_.empty())
        return false;
    pending_.reset();
    // Packed before Restore overwrites the table and document. The pending state is gone by now,
    // so a Commit for an edit begun earlier records nothing.
    State current = Pack(table, doc);
    State back = std::move(undo_.back());
    bytes_ -= back.bytes;
    undo_.pop_back();
    Restore(back, table, doc);
    bytes_ += current.bytes;
    redo_.push_back(std::move(current));
    Trim();
    lastCommit_ = 0;
    return true;
}

bool PictureHistory::Redo(GlyphTable& table, PictureDoc& doc)
{
    if (redo_.empty())
        return false;
    pending_.reset();
    State current = Pack(table, doc);
    State forward = std::move(redo_.back());
    bytes_ -= forward.bytes;
    redo_.pop_back();
    Restore(forward, table, doc);
    // Mirrors Undo: the state left behind goes to the back of undo_, where the next Undo finds it.
    bytes_ += current.bytes;
    undo_.push_back(std::move(current));
    Trim();
    lastCommit_ = 0;
    return true;
}

// Gives stored states of the same document the new name and savedRevision, so undoing across a
// save neither brings back the old name nor misjudges what the file holds. Call it after the
// document has been updated by the save.
void PictureHistory::Saved(const GlyphTable& table, const PictureDoc& doc)
{
    for (std::deque<State>* stack : {&undo_, &redo_})
        for (State& s : *stack) {
            if (s.doc.document != doc.document)
                continue;
            bytes_ -= s.bytes;
            // The old names' sizes come off before they are overwritten, and the new ones are
            // added below; longer names can push the total over the limit, hence the final Trim.
            s.bytes -= s.doc.path.size() + s.doc.suggestedPath.size();
            for (const std::string& t : s.texts)
                s.bytes -= t.size();
            s.doc.path = doc.path;
            s.doc.suggestedPath = doc.suggestedPath;
            s.doc.savedRevision = doc.savedRevision;
            s.texts = table.texts;
            s.bytes += s.doc.path.size() + s.doc.suggestedPath.size();
            for (const std::string& t : s.texts)
                s.bytes += t.size();
            bytes_ += s.bytes;
        }
    Trim();
}

void PictureHistory::Clear()
{
    undo_.clear();
    redo_.clear();
    pending_.reset();
    // The pending state was never counted, so emptying both stacks makes the total exactly zero.
    bytes_ = 0;
    lastCommit_ = 0;
}

}  // namespace zorvane
