/*
 * Turns glyph dots and character texts into glyph data text: index lines, the paragraph's opening,
 * a block for each glyph, the paragraph's closing. EncodeGlyphsText runs the whole job. It builds
 * one ValueTokens table up front and passes it to AppendGlyphBlockText for each glyph, so that
 * formatting a value becomes a copy out of the table. Table and options must belong together,
 * because the room reserved for a block is worked out from both. EncodeGlyphs returns the same
 * text cut into lines.
 */
#include "encode/layout.h"

#include <charconv>
#include <cstring>
#include <type_traits>

#include "base/gbk.h"

namespace zorvane {

namespace {

// Entries one after the other, n a line, then the line of the rest.
template <class Entry>
std::vector<std::string> IndexLines(const std::vector<Entry>& entries, int indexcount)
{
    // A divisor below, so it must not be 0.
    const std::size_t n = static_cast<std::size_t>(SaneCount(indexcount));
    std::vector<std::string> lines;
    // The exact number of lines: 5 entries at 2 a line give 5 / 2 + 1 = 3; 4 entries also give 3,
    // the last of them empty.
    lines.reserve(entries.size() / n + 1);
    std::string line;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        line += ' ';
        if constexpr (std::is_same_v<Entry, NumberedText>) {
            line += entries[k].text;
            line += '(';
            line += std::to_string(entries[k].number);
        } else {
            line += entries[k];
            line += '(';
            line += std::to_string(k);
        }
        line += ')';
        if ((k + 1) % n == 0) {
            lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is emptied before the next entry
            // is added.
            line.clear();
        }
    }
    // The remainder line is written even when nothing remains.
    lines.push_back(std::move(line));
    return lines;
}

}  // namespace

// Numbers the texts by their position, from 0: A, B, C at 2 a line give " A(0) B(1)" and " C(2)".
std::vector<std::string> BuildIndexLines(const std::vector<std::string>& texts, int indexcount)
{
    return IndexLines(texts, indexcount);
}

// Takes the number from the entry itself, so numbers may have gaps or start anywhere; the line
// breaks still count entries, not numbers.
std::vector<std::string> BuildNumberedIndexLines(const std::vector<NumberedText>& entries,
                                                 int indexcount)
{
    return IndexLines(entries, indexcount);
}

// No line break is added between prologue and paragraph prefix; a prologue that needs lines of its
// own has to end with one.
std::string ParagraphOpening(const GlyphDataOptions& options)
{
    return options.frame.prologue + options.affixes.paraprefix + "\r\n";
}

// The fill line stands in for the data only when no value was written and the preset has one.
std::string ParagraphClosing(const GlyphDataOptions& options, bool anyValue)
{
    if (!anyValue && !options.frame.emptyFill.empty())
        return options.frame.emptyFill + "\r\n" + options.affixes.parapostfix + "\r\n";
    return options.affixes.parapostfix + "\r\n";
}

// Only 1 selects decimal, written without padding; anything else gives two upper-case hexadecimal
// digits. The value 10 becomes "10" or "0A".
void AppendValue(std::string& out, unsigned value, int hexdecdot)
{
    if (hexdecdot == 1) {
        char buf[4];
        // The mask limits the value to 255, so three digits fit. to_chars writes no terminating
        // zero; r.ptr marks the end.
        auto r = std::to_chars(buf, buf + sizeof buf, value & 0xFFu);
        out.append(buf, r.ptr);
    } else {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out += kHex[(value >> 4) & 0xF];
        out += kHex[value & 0xF];
    }
}

namespace {

// The line is returned without CR LF; the caller adds it. In graphics mode it carries the size
// alone, with no font name or styles.
std::string HeaderLine(int width, int height, int changeorder, const HeaderInfo& header,
                       const PresetFrame& frame)
{
    static const std::string kItalic = Gbk(", 倾斜");
    static const std::string kBold = Gbk(", 加粗");
    static const std::string kUnderline = Gbk(",下划线");
    std::string line = frame.headerprefix + "/* (" + std::to_string(width) + " X " +
                       std::to_string(height);
    if (!header.graphicsMode) {
        // The header is a /* */ comment in every preset.
        line += " , " + (frame.guard == CommentGuard::None
                             ? header.faceName
                             : GuardCommentText(header.faceName, CommentGuard::Block));
        if (header.italic)
            line += kItalic;
        if (header.bold)
            line += kBold;
        if (header.underline)
            line += kUnderline;
    }
    // The two endings differ by one blank. ParseHeader in decode.cpp stops after the height, so it
    // reads both alike.
    line += changeorder == kColumnWise ? " ) */" : " )*/";
    return line;
}

}  // namespace

// Lays out the finished token of each of the 256 byte values end to end in text; token v runs from
// offset[v] to offset[v + 1]. lastLength[v] is its length at the end of a line. With prefix "0x",
// suffix "," and hexadecimal, value 10 is "0x0A,": 5 bytes, of which lastLength keeps 4.
ValueTokens::ValueTokens(const GlyphDataOptions& options)
{
    const Affixes& a = options.affixes;
    // Closing a line drops the separator after its last value. Removing a
    // whole trailing character keeps a double-byte suffix from being split.
    const std::size_t trim = LastGbkCharLength(a.numpostfix);
    text.reserve(256 * (a.numprefix.size() + a.numpostfix.size() + 3));
    for (unsigned v = 0; v < 256; ++v) {
        offset[v] = static_cast<std::uint32_t>(text.size());
        text += a.numprefix;
        AppendValue(text, v, options.hexdecdot);
        // The suffix is not in text yet, so its size is added by hand.
        lastLength[v] = static_cast<std::uint32_t>(text.size() - offset[v] + a.numpostfix.size());
        lastLength[v] -= static_cast<std::uint32_t>(std::min<std::size_t>(trim, lastLength[v]));
        text += a.numpostfix;
        maxLength = std::max<std::size_t>(maxLength, text.size() - offset[v]);
    }
    // The end mark that lets value 255 find its length like every other value.
    offset[256] = static_cast<std::uint32_t>(text.size());
    // Tokens that fit one word are also kept there, so the value loop can write them with a single
    // fixed-size store.
    shortTokens = maxLength <= sizeof word[0];
    if (shortTokens)
        for (unsigned v = 0; v < 256; ++v) {
            length[v] = static_cast<std::uint8_t>(offset[v + 1] - offset[v]);
            std::memcpy(&word[v], text.data() + offset[v], length[v]);
        }
    // The zero bytes behind each affix let a copy of kSlack bytes start at its front without
    // reading past the string; size keeps the real length.
    const auto pad = [](const std::string& affix) {
        return Padded{affix + std::string(kSlack, '\0'), affix.size()};
    };
    lineprefix = pad(a.lineprefix);
    linepostfix = pad(a.linepostfix);
    statprefix = pad(a.statprefix);
    statpostfix = pad(a.statpostfix);
    postfix = pad(a.postfix);
}

// Appends the data lines, the comment behind the last one, then the optional header line and blank
// line. With count 0 no data line is written and hence no comment either, only those optional
// lines.
void AppendGlyphBlockText(std::string& out, const std::string& charText, int index,
                          const std::uint8_t* bytes, std::size_t count, int width, int height,
                          const GlyphDataOptions& options, const HeaderInfo& header,
                          const ValueTokens& tokens)
{
    const Affixes& a = options.affixes;
    const std::size_t perLine = static_cast<std::size_t>(SaneCount(options.digicount));
    // The comment goes straight into the output: a library writes one per
    // glyph, and building it as a string of its own costs more than the values.
    const bool guard = options.frame.guard != CommentGuard::None &&
                       charText.find_first_of("\r\n*/") != std::string::npos;
    std::string guarded;
    if (guard)
        guarded = GuardCommentText(charText, options.frame.guard);
    const std::string& shown = guard ? guarded : charText;
    // Sized so that copying kSlack bytes from its front stays inside the array, however short the
    // number is.
    char digits[ValueTokens::kSlack + 16] = {};
    const std::size_t digitCount =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, index).ptr - digits);
    const std::size_t commentSize =
        a.statprefix.size() + shown.size() + a.statpostfix.size() + digitCount + a.postfix.size();
    // Rounded up: 32 values at 10 a line take (32 + 9) / 10 = 4 lines.
    const std::size_t lines = (count + perLine - 1) / perLine;
    const std::size_t maxToken = tokens.maxLength;

    // Values are copied into room reserved up front; short tokens go as one
    // fixed 16-byte copy, which is much cheaper than an append per value.
    constexpr std::size_t kSlack = ValueTokens::kSlack;
    // An upper limit on the block. Fixed-size copies may write beyond the bytes they count, and
    // the next copy overwrites that excess; the final kSlack leaves room for the excess of the
    // last one. A new piece of output must be added here too.
    const std::size_t bound = lines * (a.lineprefix.size() + a.linepostfix.size() + 2) +
                              count * maxToken + commentSize + kSlack;
    std::size_t at = out.size();
    out.resize(at + bound);
    // Stays valid only while out is not resized, so nothing in the loop may append to out.
    char* base = out.data();
    const char* tok = tokens.text.data();
    const auto put = [&](const ValueTokens::Padded& p) {
        if (p.size <= kSlack)  // a constant length: a move, not a call
            std::memcpy(base + at, p.bytes.data(), kSlack);
        else
            std::memcpy(base + at, p.bytes.data(), p.size);
        at += p.size;
    };
    // Writes through char may alias anything, so what the value loop reads
    // is copied into locals first, or it is reloaded for every value.
    const std::uint32_t* const offset = tokens.offset;
    // Tokens starting before this take the fixed copy: it may read past the
    // token's end, never past the table.
    const std::size_t fixedEnd = maxToken <= kSlack && tokens.text.size() >= kSlack
                                     ? tokens.text.size() - kSlack + 1
                                     : 0;
    for (std::size_t i = 0; i < count; i += perLine) {
        const std::size_t end = std::min(count, i + perLine);
        put(tokens.lineprefix);
        char* w = base + at;
        if (tokens.shortTokens) {
            const std::uint64_t* const word = tokens.word;
            const std::uint8_t* const length = tokens.length;
            // Stops one short of the line's end; the last value is written separately below.
            for (std::size_t j = i; j + 1 < end; ++j) {
                const unsigned v = bytes[j];
                std::memcpy(w, &word[v], sizeof word[v]);
                w += length[v];
            }
        } else {
            for (std::size_t j = i; j + 1 < end; ++j) {
                const unsigned v = bytes[j];
                const std::uint32_t from = offset[v];
                const std::uint32_t len = offset[v + 1] - from;
                // With 5-byte tokens the table has 1280 bytes and fixedEnd is 1265: token 252
                // starts at 1260 and takes the fixed copy, token 253 starts at 1265 and is copied
                // by its exact length.
                if (from < fixedEnd)
                    std::memcpy(w, tok + from, kSlack);
                else
                    std::memcpy(w, tok + from, len);
                w += len;
            }
        }
        at = static_cast<std::size_t>(w - base);
        // The last value of a line loses its separator (the trim is at most
        // the suffix, so it never reaches the value).
        const unsigned last = bytes[end - 1];
        // The fixed copy may bring the separator along, but at moves on by lastLength only, so the
        // next piece overwrites it.
        if (offset[last] < fixedEnd)
            std::memcpy(base + at, tok + offset[last], kSlack);
        else
            std::memcpy(base + at, tok + offset[last], tokens.lastLength[last]);
        at += tokens.lastLength[last];
        put(tokens.linepostfix);
        if (end == count) {
            put(tokens.statprefix);
            if (shown.size() <= 2) {  // a library's character
                for (char c : shown)
                    base[at++] = c;
            } else {
                std::memcpy(base + at, shown.data(), shown.size());
                at += shown.size();
            }
            put(tokens.statpostfix);
            std::memcpy(base + at, digits, kSlack);
            at += digitCount;
            put(tokens.postfix);
        }
        base[at++] = '\r';
        base[at++] = '\n';
    }
    // Cuts off the unused room before anything is appended the ordinary way.
    out.resize(at);
    if (!options.simpformat) {
        out += HeaderLine(width, height, options.changeorder, header, options.frame);
        out += "\r\n";
    }
    if (!options.shortformat)
        out += "\r\n";
}

std::string EncodeGlyphsText(const GlyphTable& table, const GlyphDataOptions& options,
                             const HeaderInfo& header)
{
    // The scan mode picks the whole run; an unknown one writes nothing at all.
    if (options.changeorder < kColumnWise || options.changeorder > kRowColumnWise)
        return {};
    const int n = std::min(table.count(), kSlotCount);
    std::size_t bytesTotal = 0;
    for (int i = 0; i < n; ++i) {
        const Bitmap& g = table.cells[static_cast<std::size_t>(i)].glyph;
        bytesTotal += ScanByteCount(g.width(), g.height(), options.changeorder);
    }
    const ValueTokens tokens(options);
    std::string out;
    // An estimate to avoid regrowth: average token length plus one for each byte, and a flat
    // allowance for the other text.
    out.reserve(bytesTotal * (tokens.text.size() / 256 + 1) + 64 * static_cast<std::size_t>(n) + 256);
    const Affixes& a = options.affixes;
    std::vector<std::string> indexTexts;
    // Only the index lines need guarded copies; AppendGlyphBlockText gets the plain texts and
    // guards them itself.
    if (options.frame.guard != CommentGuard::None) {
        indexTexts.reserve(table.texts.size());
        for (const std::string& t : table.texts)
            indexTexts.push_back(GuardCommentText(t, options.frame.guard));
    }
    const std::vector<std::string>& texts =
        options.frame.guard == CommentGuard::None ? table.texts : indexTexts;
    for (const std::string& line : BuildIndexLines(texts, options.indexcount)) {
        out += a.indexprefix;
        out += line;
        out += a.indexpostfix;
        out += "\r\n";
    }
    out += ParagraphOpening(options);
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < n; ++i) {
        const Bitmap& glyph = table.cells[static_cast<std::size_t>(i)].glyph;
        // Keeps the capacity, so later glyphs reuse the buffer.
        bytes.clear();
        ScanGlyphInto(glyph, options.scan(), bytes);
        AppendGlyphBlockText(out, table.texts[static_cast<std::size_t>(i)], i, bytes.data(),
                             bytes.size(), glyph.width(), glyph.height(), options, header, tokens);
    }
    out += ParagraphClosing(options, bytesTotal > 0);
    return out;
}

std::vector<std::string> EncodeGlyphs(const GlyphTable& table, const GlyphDataOptions& options,
                                      const HeaderInfo& header)
{
    return SplitCrLfLines(EncodeGlyphsText(table, options, header));
}

// A final CR LF ends the last line and adds no empty one, while empty lines in between are kept:
// "a", CR LF, CR LF, "b" gives "a", "", "b". A lone CR or LF stays in its line.
std::vector<std::string> SplitCrLfLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Puts CR LF after every line, the last included, so splitting and joining a text without a final
// CR LF adds one.
std::string JoinLinesCrLf(const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

}  // namespace zorvane
