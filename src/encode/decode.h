#pragma once
// Reading glyph data back: the text this program writes (any affixes) or a
// binary library, turned into dots again. Shares the scan rules with the
// encoder, so a round trip gives back the same dots.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "options/glyph_options.h"
#include "render/bitmap.h"

namespace zorvane {

struct DecodedGlyph {
    std::string text;    // GBK, from the comment (or the index line of a library)
    long number = -1;    // the number in the comment, -1 when there is none
    std::vector<std::uint8_t> bytes;
    Bitmap glyph;
    bool blankSlot = false;  // a slot library's record of a code without a character
};

// Sizes to assume where the text carries no header line: a double-byte
// character is `full`, a single-byte one `half` (by default full's width / 2).
struct DecodeSizes {
    int width = 16;
    int height = 16;
    std::optional<std::pair<int, int>> half;

    std::pair<int, int> For(std::size_t charBytes) const;
};

// Dots of a W x H glyph from its bytes; the inverse of ScanGlyph.
Bitmap UnscanGlyph(const std::uint8_t* bytes, std::size_t count, int width, int height,
                   const ScanOptions& scan);

// Takes the decoded glyphs one at a time, in order (it may move from them);
// a failure stops the decoding and is handed back.
using GlyphSink = std::function<Status(DecodedGlyph& glyph)>;

// Parses glyph data text (GBK, as saved): data lines, comments and header
// lines are recognised by the affixes of options; other lines (index, the
// paragraph lines) are skipped. Fails naming the line that cannot be read,
// and for a scan mode outside 0..3.
Result<std::vector<DecodedGlyph>> DecodeGlyphText(std::string_view text,
                                                  const GlyphDataOptions& options,
                                                  const DecodeSizes& sizes);
// The same, handing each glyph to sink as soon as it is complete, so only
// one glyph's dots are held at a time. The text is checked whole first: sink
// sees no glyph of a text that fails.
Status DecodeGlyphTextEach(std::string_view text, const GlyphDataOptions& options,
                           const DecodeSizes& sizes, const GlyphSink& sink);

// Splits a binary library (records, then CR LF) into glyphs. indexLine, when
// given, is the binary-mode index line: its k-th character is record k's.
// Fails for a scan mode outside 0..3 and records that do not fit the data.
Result<std::vector<DecodedGlyph>> DecodeBinaryLibrary(std::string_view data,
                                                      const std::string* indexLine,
                                                      const ScanOptions& scan,
                                                      const DecodeSizes& sizes);
// The same, one glyph at a time, after the whole library has been checked.
Status DecodeBinaryLibraryEach(std::string_view data, const std::string* indexLine,
                               const ScanOptions& scan, const DecodeSizes& sizes,
                               const GlyphSink& sink);

// Splits a slot library (one record per code slot, then CR LF). indexFile,
// when given, is its index file: entries " X(k)" naming record k; the
// records it does not name are blank slots. Every record has the size of
// the index's characters (a double-byte glyph when there is no index).
// Fails for a scan mode outside 0..3, an index that cannot be read, and
// data that is not a whole number of records.
Result<std::vector<DecodedGlyph>> DecodeSlotLibrary(std::string_view data,
                                                    const std::string* indexFile,
                                                    const ScanOptions& scan,
                                                    const DecodeSizes& sizes);
// The same, one glyph at a time, after the library and its index have been checked.
Status DecodeSlotLibraryEach(std::string_view data, const std::string* indexFile,
                             const ScanOptions& scan, const DecodeSizes& sizes,
                             const GlyphSink& sink);

// A glyph as text art: a line "= X (n) WxH" (UTF-8; "= (blank slot) (n)
// WxH" for a slot without a character), then rows of # and .
void AppendGlyphArt(std::string& out, const DecodedGlyph& glyph);
// The glyphs as text art, one after the other.
std::string GlyphArt(const std::vector<DecodedGlyph>& glyphs);

}  // namespace zorvane
