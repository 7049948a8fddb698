// Fuzz target of graphics-mode editing: the bytes are a script of edits
// (dots, strokes, the drawing tools, shifts, turns, trims, clearing, new
// pictures) mixed with undo and redo, on a small picture. After every undo
// the picture is exactly what it was before the edit undone, every redo
// gives back the state after it, the preview of a drag shows what it draws,
// and the history never holds more steps or bytes than its bounds.
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_util.h"
#include "view/draw_tools.h"
#include "view/picture_history.h"
#include "view/pixel_edit.h"
#include "view/transforms.h"

namespace {

using zorvane::fuzz::Check;

struct Script {
    const std::uint8_t* p;
    const std::uint8_t* end;
    bool more() const { return p < end; }
    int next(int n) { return p < end ? *p++ % n : 0; }
    int signedNext(int n) { return next(2 * n + 1) - n; }
};

struct Seen {
    zorvane::Bitmap dots;
    zorvane::PictureFormat format;
    std::vector<std::string> texts;
    bool operator==(const Seen&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvane;
    Script s{data, data + size};
    auto table = std::make_unique<GlyphTable>();
    PictureDoc doc;
    const PictureHistory::Limits limits{8, 4096};
    PictureHistory history(limits);
    StartNewPicture(*table, doc, 1 + s.next(12), 1 + s.next(12));
    history.CommitNewPicture(doc);
    const auto look = [&] { return Seen{table->cells[0].glyph, doc.format, table->texts}; };
    // The states the undo and redo steps must give back, newest last.
    std::vector<Seen> behind;
    std::vector<Seen> ahead;

    for (int ops = 0; s.more() && ops < 200; ++ops) {
        Bitmap& pic = table->cells[0].glyph;
        const int op = s.next(12);
        const Seen before = look();
        if (op == 0 || op == 1) {
            std::vector<Seen>& from = op == 0 ? behind : ahead;
            std::vector<Seen>& to = op == 0 ? ahead : behind;
            const bool did = op == 0 ? history.Undo(*table, doc) : history.Redo(*table, doc);
            Check(did == !from.empty(), "undo or redo when there is nothing to do, or not when there is");
            if (did) {
                Check(look() == from.back(), "undo or redo does not give back the state of its step");
                from.pop_back();
                to.push_back(before);
            }
        } else {
            history.Begin(*table, doc);
            bool changed = false;
            switch (op) {
            case 2:
                changed = PaintDot(pic, s.next(14) - 1, s.next(14) - 1, s.next(2));
                break;
            case 3: {
                const ToolDrag drag{static_cast<DrawTool>(1 + s.next(4)),
                                    {s.signedNext(16), s.signedNext(16)},
                                    {s.signedNext(16), s.signedNext(16)},
                                    s.next(2) == 1};
                Bitmap preview = pic;
                for (int y = 0; y < pic.height(); ++y)
                    for (int x = 0; x < pic.width(); ++x)
                        preview.Set(x, y, DraggedColour(drag, pic, x, y));
                changed = ApplyDrag(pic, drag);
                Check(pic == preview, "the preview differs from what the drag draws");
                break;
            }
            case 4:
                ShiftPicture(pic, s.signedNext(3), s.signedNext(3));
                changed = !pic.empty();
                break;
            case 5:
                TransformGlyphs(*table, static_cast<GlyphTurn>(s.next(4)));
                changed = !pic.empty();
                break;
            case 6:
                changed = TrimBlankBorder(pic);
                break;
            case 7:
                changed = WhitenPicture(pic);
                break;
            case 8:
                StartNewPicture(*table, doc, 1 + s.next(12), 1 + s.next(12));
                changed = true;
                break;
            default:
                for (int k = s.next(6); k > 0; --k)
                    changed |= PaintDot(pic, s.next(12), s.next(12), s.next(2));
                break;
            }
            if (op == 8)
                history.CommitNewPicture(doc);
            else
                history.Commit(doc, changed);
            if (changed) {
                behind.push_back(before);
                ahead.clear();
            } else {
                Check(look() == before, "an edit that changed nothing changed the picture");
            }
        }
        Check(history.undoCount() + history.redoCount() <= limits.steps, "more steps than the bound");
        Check(history.bytes() <= limits.bytes, "more bytes than the bound");
        // The bounds drop the oldest undo steps, then the farthest redo steps.
        while (behind.size() > history.undoCount())
            behind.erase(behind.begin());
        while (ahead.size() > history.redoCount())
            ahead.erase(ahead.begin());
        Check(behind.size() == history.undoCount() && ahead.size() == history.redoCount(), "step counts");
    }
    return 0;
}
