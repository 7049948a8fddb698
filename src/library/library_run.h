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
};

struct LibraryHooks {
    // Renders one batch (GBK, at most 100 characters) into the table, slot 0
    // upward, leaving the slots' offsets alone. Required.
    std::function<Status(std::string_view chunk, GlyphTable& table)> render;
    // Called before the first batch and after each one with the characters
    // done so far; returning false cancels the run, which then writes nothing.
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

// Builds the library into files. Copies slot 0's offsets to every slot first
// (they stay so). Does not call hooks.finish. A text library of a preset
// that frames its data (as31, C99, sdas8051) starts with the prologue and
// paragraph prefix line and ends with the paragraph suffix line, so it
// assembles or compiles as written. A slot library's blank records are
// those of a blank glyph of the rendered size; its index file lists the
// records that hold a character, with their record numbers.
LibraryOutcome BuildLibrary(const LibraryRequest& request, GlyphTable& table,
                            const LibraryHooks& hooks, LibraryFiles& files);

// BuildLibrary, then writes the data file to dataPath and, when the request
// asks for it, the index file to indexPath, both through one SaveFiles call.
// Nothing is written on failure or cancel.
LibraryOutcome RunLibrary(const LibraryRequest& request, const std::string& dataPath,
                          const std::string& indexPath, GlyphTable& table,
                          const LibraryHooks& hooks);

}  // namespace zorvane
