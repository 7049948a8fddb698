#pragma once
// The output text layout: index lines, then the paragraph prefix line, each
// glyph's data lines with its comment, header and empty line, then the
// paragraph suffix line. All texts GBK.

#include <string>
#include <vector>

#include "options/glyph_options.h"
#include "render/glyph_table.h"

namespace zorvane {

// What the header line says besides the size.
struct HeaderInfo {
    bool graphicsMode = false;
    std::string faceName;  // GBK
    bool italic = false;
    bool bold = false;
    bool underline = false;
};

// " 中(0) 文(1)" ... indexcount entries a line, then one line with the rest
// (empty when nothing remains, also for no characters).
std::vector<std::string> BuildIndexLines(const std::vector<std::string>& texts, int indexcount);

// Value text of one byte: two upper-case hex digits or plain decimal.
void AppendValue(std::string& out, unsigned value, int hexdecdot);

// Lays out the data lines of one glyph (already scanned) into lines.
void AppendGlyphBlock(std::vector<std::string>& lines, const std::string& charText, int index,
                      const std::uint8_t* bytes, std::size_t count, int width, int height,
                      const GlyphDataOptions& options, const HeaderInfo& header);

// The whole output area as lines, in the order the user sees them.
std::vector<std::string> EncodeGlyphs(const GlyphTable& table, const GlyphDataOptions& options,
                                      const HeaderInfo& header);

// Lines joined as a text file writes them: CR LF after every line.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

}  // namespace zorvane
