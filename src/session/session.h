#pragma once
// The document both front ends work on: the glyph table with the font, size,
// margin, lock and offset state it is rendered with, the glyph data options
// and the graphics-mode picture. The main window and every zorvane-cli
// subcommand fill it from their controls or arguments and call it; the rules
// that both need (what the header line says, how a shift wraps, which
// options encoding takes, what a library run is given) live here once.

#include <string>
#include <string_view>

#include "base/status.h"
#include "encode/layout.h"
#include "library/library_run.h"
#include "options/glyph_options.h"
#include "render/glyph_table.h"
#include "view/picture_doc.h"

namespace zorvane {

class FontRasterizer;

struct Session {
    GlyphTable table;
    FontSpec font;
    GlyphMargins margins;
    LockedSize lockedSize;
    bool locked = false;  // the locked size replaces the margins
    GlyphDataOptions options;
    bool graphicsMode = false;  // the table holds the one picture of `picture`
    PictureDoc picture;

    // The locked size while it is in effect, else null.
    const LockedSize* LockInEffect() const { return locked ? &lockedSize : nullptr; }

    // The 字宽 box holds the double-byte width; the font gets the
    // single-byte one.
    void SetBoxWidth(int boxWidth) { font.width = SingleByteWidth(boxWidth); }
    int BoxWidth() const { return font.width * 2; }

    // Re-renders the table from gbkText (RenderGlyphs with this state).
    Status Render(std::string_view gbkText, FontRasterizer& rasterizer);

    // What the header line says besides the size: the face and its styles,
    // or graphics mode.
    HeaderInfo Header() const;
    // The glyph data of the table, as a saved file holds it (CR LF lines).
    std::string EncodeText() const;
    // The index file of the table's characters.
    std::string IndexText() const;

    // "生成字模" and each library batch take the dialog's option indexes and
    // affixes (not postfix, not the counts) and its two layout switches.
    void TakeEncodingOptions(const GlyphDataOptions& dialog, bool simpformat, bool shortformat);

    // Moves every character in use by (dx, dy) dots inside its glyph; an
    // offset past either edge wraps to the other, just out of sight.
    void ShiftGlyphs(int dx, int dy);
    // The offsets of the characters in use back to 0.
    void CenterGlyphs();
    // Every slot's offsets, in use or not, set to (x, y).
    void SetOffsets(int x, int y);

    // A library run over gbkText with this state's options and header, on
    // every processor.
    LibraryRequest LibraryRequestFor(std::string gbkText, LibraryOrder order, bool binary, bool index) const;
    // The hooks that draw a library run's batches as Render draws typed text,
    // on the calling thread with rasterizer and on workers with twins of it.
    // The session and rasterizer must outlive the run.
    LibraryHooks LibraryHooksFor(FontRasterizer& rasterizer);

    // Opens a BMP picture into slot 0, named by its path (GBK, '?' for a
    // character GBK lacks), as graphics mode holds it; fails, naming the
    // file, with nothing changed. The command line takes BMP files only; the
    // window also imports other kinds (ReadPicture, then TakePicture).
    Status OpenBmpPicture(const std::string& path);
    // Takes a picture already read into slot 0 and enters graphics mode.
    void TakePicture(OpenedPicture opened);
};

}  // namespace zorvane
