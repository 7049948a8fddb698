#pragma once
// The library run: the characters of a text, rendered in batches of at most
// 100 by the caller's renderer, encoded as text or binary, and written as the
// data file and the optional index file, all or nothing.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "encode/layout.h"
#include "library/library_chars.h"
#include "options/glyph_options.h"
#include "render/glyph_table.h"

namespace zorvane {

class FontRasterizer;

struct LibraryRequest {
    std::string text;          // GBK, lines already joined (JoinTextLines)
    LibraryOrder order;
    bool binary = false;       // binary records instead of text glyph data
    bool index = false;        // also build the index file
    GlyphDataOptions options;  // as taken for the run
    HeaderInfo header;         // face and style marks of the text header line
    // A slot library (binary only): one record per code slot in code order,
    // each entry the character of its slot or empty for a code without one
    // (PlaceInSlots). Its records are then found by arithmetic on the code;
    // text and order are not used.
    std::optional<std::vector<std::string>> codeSlots;
    // Threads that render and encode the batches; more than one needs
    // LibraryHooks::workerRenderer. The files are the same for any count.
    int jobs = 1;
};

// Renders one batch (GBK, at most 100 characters) into the batch's slots,
// slot 0 upward, leaving the slots' offsets alone.
using BatchRenderer = std::function<Status(std::string_view chunk, MonoGlyphTable& batch)>;

struct LibraryHooks {
    // The renderer of a run on the calling thread. Required.
    BatchRenderer render;
    // For a run on several threads: makes the renderer of one worker, called
    // on the calling thread once per worker before any batch is rendered.
    // Each must draw exactly as render does and share nothing with it or the
    // others (a FontRasterizer of its own). Without it the run takes one
    // thread whatever the request's jobs.
    std::function<BatchRenderer()> workerRenderer;
    // Called on the calling thread before the first batch and after each one,
    // in order, with the characters done so far; returning false cancels the
    // run, which then writes nothing.
    std::function<bool(std::size_t done, std::size_t total)> progress;
    // Called exactly once when RunLibrary ends, whatever the outcome, after
    // the table's character list was emptied: the caller renders its own
    // text again here.
    std::function<void()> finish;
};

struct LibraryOutcome {
    Status status;           // the failure, naming the file or character
    bool cancelled = false;  // progress said stop; nothing was written
    std::size_t glyphs = 0;  // characters in the library
    bool ok() const { return status.ok() && !cancelled; }
};

// The files' contents, built in memory.
struct LibraryFiles {
    std::string data;
    std::string index;  // empty unless the request asked for it
};

// Builds the library into files. Copies slot 0's offsets to every slot of
// the table first (they stay so); the batches are drawn with them into packed
// tables of the run's own (one per worker), never into the table. Does not
// call hooks.finish. A text library of a preset that frames its data (as31,
// C99, sdas8051) starts with the prologue and paragraph prefix line and ends
// with the paragraph suffix line, so it assembles or compiles as written. A
// slot library's blank records are those of a blank glyph of the rendered
// size; its index file lists the records that hold a character, with their
// record numbers.
LibraryOutcome BuildLibrary(const LibraryRequest& request, GlyphTable& table,
                            const LibraryHooks& hooks, LibraryFiles& files);

// BuildLibrary, then writes the data file to dataPath and, when the request
// asks for it, the index file to indexPath, both through one SaveFiles call.
// Nothing is written on failure or cancel.
LibraryOutcome RunLibrary(const LibraryRequest& request, const std::string& dataPath,
                          const std::string& indexPath, GlyphTable& table,
                          const LibraryHooks& hooks);

// The processors this process may run on (at least 1): the default jobs.
int DefaultJobCount();

// A library batch drawn by RenderGlyphs, keeping no glyph images: a library
// run draws each character once, so a cache would only cost memory and time.
// The rasterizer's cache is left as it was.
Status RenderLibraryBatch(MonoGlyphTable& batch, std::string_view chunk, FontSpec& font,
                          const GlyphMargins& margins, const LockedSize* lock,
                          FontRasterizer& rasterizer);

// Makes worker renderers for LibraryHooks::workerRenderer: RenderLibraryBatch
// with copies of the settings and a Twin of the rasterizer each.
std::function<BatchRenderer()> WorkerRenderers(const FontRasterizer& like, const FontSpec& font,
                                               const GlyphMargins& margins,
                                               const LockedSize* lock);

}  // namespace zorvane
