/*
 * Turns rendered glyph batches into library data and builds the index files and file names that go
 * with it. EncodeLibraryBatch picks the text or the binary path, and both append to the
 * LibraryData passed in, so batches sharing one must come in library order. The index builders
 * work from the character list or slots alone, without any glyphs.
 */
#include "library/library_encode.h"

#include "encode/scan.h"

namespace zorvane {

namespace {

GlyphDataOptions LibraryTextOptions(GlyphDataOptions o)
{
    if (o.changeorder == kColumnWise)
        o.shortformat = false;
    return o;
}

}  // namespace

// The tokens are built from the member options, already adjusted, not from the parameter; this
// relies on options being declared before tokens.
TextEncoding::TextEncoding(const GlyphDataOptions& o) : options(LibraryTextOptions(o)), tokens(options)
{
}

void EncodeLibraryText(const MonoGlyphTable& table, const GlyphDataOptions& options,
                       const HeaderInfo& header, LibraryData& data)
{
    // Only the first text batch's options count: later calls reuse the stored encoding, so one
    // LibraryData must serve one set of options.
    if (!data.encoding)
        data.encoding.emplace(options);
    const GlyphDataOptions& o = data.encoding->options;
    const ValueTokens& tokens = data.encoding->tokens;
    std::vector<std::uint8_t> bytes;
    const int n = std::min(table.count(), kSlotCount);
    for (int i = 0; i < n; ++i) {
        const MonoBitmap& glyph = table.cells[static_cast<std::size_t>(i)].glyph;
        bytes.clear();
        ScanGlyphInto(glyph, o.scan(), bytes);
        // Stays true once set, so a caller that wants the answer for one batch resets it first.
        data.anyValue = data.anyValue || !bytes.empty();
        AppendGlyphBlockText(data.text, table.texts[static_cast<std::size_t>(i)],
                             static_cast<int>(data.count), bytes.data(), bytes.size(),
                             glyph.width(), glyph.height(), o, header, tokens);
        ++data.count;
    }
}

void EncodeLibraryBinary(const MonoGlyphTable& table, const ScanOptions& scan, LibraryData& data)
{
    // Straight into the run's buffer: no batch buffer to grow and free.
    const int n = std::min(table.count(), kSlotCount);
    // Sizes are summed first so the buffer is resized once. With 64 bytes held and two 32-byte
    // glyphs, size becomes 128 and the writes start at 64 and 96.
    std::size_t size = data.binary.size();
    for (int i = 0; i < n; ++i) {
        const MonoBitmap& glyph = table.cells[static_cast<std::size_t>(i)].glyph;
        size += ScanByteCount(glyph.width(), glyph.height(), scan.changeorder);
    }
    // Taken before the resize, while size() is still the end of the earlier batches.
    std::size_t at = data.binary.size();
    data.binary.resize(size);
    for (int i = 0; i < n; ++i) {
        const MonoBitmap& glyph = table.cells[static_cast<std::size_t>(i)].glyph;
        ScanGlyphTo(glyph, scan, reinterpret_cast<std::uint8_t*>(data.binary.data() + at));
        at += ScanByteCount(glyph.width(), glyph.height(), scan.changeorder);
    }
}

void EncodeLibraryBatch(const MonoGlyphTable& table, const GlyphDataOptions& options,
                        const HeaderInfo& header, bool binary, LibraryData& data)
{
    if (options.changeorder < kColumnWise || options.changeorder > kRowColumnWise)
        return;
    if (binary)
        EncodeLibraryBinary(table, options.scan(), data);
    else
        EncodeLibraryText(table, options, header, data);
}

std::string LibraryIndexFile(const std::vector<std::string>& chars, bool binary, int indexcount)
{
    if (!binary)
        return JoinLinesCrLf(BuildIndexLines(chars, indexcount));
    std::string line;
    std::size_t size = 2;
    for (const std::string& c : chars)
        size += c.size();
    line.reserve(size);
    for (const std::string& c : chars)
        line += c;
    line += "\r\n";
    return line;
}

std::string SlotIndexFile(const std::vector<std::string>& codeSlots, int indexcount)
{
    // Empty slots are skipped but still counted: slots A, empty, B give entries numbered 0 and 2.
    std::vector<NumberedText> entries;
    for (std::size_t k = 0; k < codeSlots.size(); ++k)
        if (!codeSlots[k].empty())
            entries.push_back({codeSlots[k], k});
    return JoinLinesCrLf(BuildNumberedIndexLines(entries, indexcount));
}

GlyphFileNames LibraryFileNames(std::string_view name, LibraryFilter filter, bool binary)
{
    GlyphFileNames names;
    // For a binary library, "kai.fon" with the first filter gives "kai.FON" and
    // "kai.fon_index.TXT".
    names.data = filter == LibraryFilter::First ? ChangeExtension(name, binary ? ".FON" : ".TXT")
                                                : std::string(name);
    names.index = std::string(name) + "_index.TXT";
    return names;
}

}  // namespace zorvane
