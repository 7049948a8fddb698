#pragma once
// The output text layout: index lines, then the paragraph prefix line, each
// glyph's data lines with its comment, header and empty line, then the
// paragraph suffix line. All texts GBK.

#include <cstdint>
#include <string>
#include <string_view>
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

// The same for records numbered by their place rather than by their turn: a
// slot library lists the records that hold a character, each with its
// record number.
struct NumberedText {
    std::string text;
    std::size_t number;
};
std::vector<std::string> BuildNumberedIndexLines(const std::vector<NumberedText>& entries,
                                                 int indexcount);

// What stands before the glyph blocks: the preset's prologue and the
// paragraph prefix line; and after them: the paragraph suffix line, with
// the preset's stand-in value first when the glyphs gave no value at all.
std::string ParagraphOpening(const GlyphDataOptions& options);
std::string ParagraphClosing(const GlyphDataOptions& options, bool anyValue);

// Value text of one byte: two upper-case hex digits or plain decimal.
void AppendValue(std::string& out, unsigned value, int hexdecdot);

// The value texts of all 256 bytes with their affixes, built once per run:
// laying out is then one copy per value.
struct ValueTokens {
    explicit ValueTokens(const GlyphDataOptions& options);
    std::string text;              // numprefix value numpostfix, for 0..255
    std::uint32_t offset[257];     // token v is text[offset[v], offset[v + 1])
    std::uint32_t lastLength[256]; // the token as the last value of a line
    std::size_t maxLength = 0;     // of the 256 tokens

    // The affixes around the values and the comment, each followed by
    // kSlack zero bytes, so that a short one is written as one fixed copy.
    static constexpr std::size_t kSlack = 16;
    // Where every token fits 8 bytes (hexadecimal and decimal values with
    // short affixes), each as one word and its length: one load a value.
    bool shortTokens = false;
    std::uint64_t word[256] = {};
    std::uint8_t length[256] = {};
    struct Padded {
        std::string bytes;
        std::size_t size = 0;
    };
    Padded lineprefix, linepostfix, statprefix, statpostfix, postfix;
};

// Appends one glyph's block (data lines with the comment on the last, the
// header, the empty line) as CR LF text.
void AppendGlyphBlockText(std::string& out, const std::string& charText, int index,
                          const std::uint8_t* bytes, std::size_t count, int width, int height,
                          const GlyphDataOptions& options, const HeaderInfo& header,
                          const ValueTokens& tokens);


// The whole output area as a text file holds it: CR LF after every line.
std::string EncodeGlyphsText(const GlyphTable& table, const GlyphDataOptions& options,
                             const HeaderInfo& header);
// The same as lines.
std::vector<std::string> EncodeGlyphs(const GlyphTable& table, const GlyphDataOptions& options,
                                      const HeaderInfo& header);

// Splits CR LF text into its lines (no empty line after the last CR LF).
std::vector<std::string> SplitCrLfLines(std::string_view text);
// Lines joined as a text file writes them: CR LF after every line.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

}  // namespace zorvane
