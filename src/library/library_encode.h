#pragma once
// Library encoders and the three library files. A run renders its characters
// in batches of packed glyphs and encodes each batch here; everything is
// gathered in memory and written only at the end of the run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encode/layout.h"
#include "base/save.h"
#include "options/glyph_options.h"
#include "render/glyph_table.h"

namespace zorvane {

// The text encoder's options and value texts, worked out once per run
// rather than once per batch.
struct TextEncoding {
    explicit TextEncoding(const GlyphDataOptions& options);
    GlyphDataOptions options;
    ValueTokens tokens;
};

// What the encoders gather over a run.
struct LibraryData {
    std::string text;        // the text data file so far: glyph blocks, CR LF lines
    std::string binary;      // the binary records so far, bytes unchanged
    std::int64_t count = 0;  // running glyph number of the text encoders
    std::optional<TextEncoding> encoding;  // made by the first text batch
    bool anyValue = false;   // whether a text glyph block held a value
};

// Appends the block of every glyph of the batch, slot 0 first, numbered by
// data.count. "逐列式" always ends a block with an empty line; the other scan
// modes unless shortformat. No index lines, no paragraph prefix or suffix.
void EncodeLibraryText(const MonoGlyphTable& batch, const GlyphDataOptions& options,
                       const HeaderInfo& header, LibraryData& data);

// Appends the ScanGlyph bytes of every glyph of the batch, slot 0 first.
void EncodeLibraryBinary(const MonoGlyphTable& batch, const ScanOptions& scan, LibraryData& data);

// One rendered batch, as text or binary. A scan mode outside 0..3 adds nothing.
void EncodeLibraryBatch(const MonoGlyphTable& batch, const GlyphDataOptions& options,
                        const HeaderInfo& header, bool binary, LibraryData& data);

// The index file: in text mode the index lines of the characters with
// indexcount entries a line; in binary mode one line of all characters.
// Lines end with CR LF.
std::string LibraryIndexFile(const std::vector<std::string>& chars, bool binary, int indexcount);

// The index file of a slot library: the index lines of the records that
// hold a character, each numbered with its record (its slot), indexcount
// entries a line. Codes without a character are left out.
std::string SlotIndexFile(const std::vector<std::string>& codeSlots, int indexcount);

// Which entry of the save dialog's filter list was chosen.
enum class LibraryFilter {
    First = 1,     // "字库文件(*.fon)" or "文本文件(*.TXT)": the extension is set
    AllFiles = 2,  // "所有文件": the name is used as typed
};

// Data file: with the first filter the name's extension becomes ".FON" for a
// binary library and ".TXT" for text. Index file: the name as typed (its
// extension included) + "_index.TXT", whatever the filter.
GlyphFileNames LibraryFileNames(std::string_view name, LibraryFilter filter, bool binary);

}  // namespace zorvane
