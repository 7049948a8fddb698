#include "render/font_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "render/font_faces.h"
#include "render/font_files.h"
#include "render/font_metrics.h"
#include "render/glyph_image.h"
#include "render/glyph_styles.h"
#include "base/gbk.h"

namespace zorvane {
namespace {

// FreeType's own error texts, built from its error list.
struct FtErrorName {
    int code;
    const char* text;
};
// clang-format off
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
const FtErrorName kFtErrors[] =
#include FT_ERRORS_H
// clang-format on

std::string FtErrorText(FT_Error error)
{
    for (const FtErrorName& e : kFtErrors)
        if (e.text && e.code == error)
            return e.text;
    return "FreeType error " + std::to_string(error);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

struct Strike {
    int index = 0;
    int yppem = 0;
    int ascent = 0;
    int height = 0;  // ascent + descent rows
};

struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

struct Face {
    int id = 0;
    // The file's bytes the FT_Face reads; released after it.
    std::shared_ptr<const MappedFontFile> file;
    std::unique_ptr<FT_FaceRec_, FaceDeleter> ft;
    std::string path;
    int index = 0;
    bool bitmapOnly = false;
    bool boldStyle = false;
    bool italicStyle = false;
    FaceDesign design;
    std::vector<std::uint8_t> vdmx;
    std::vector<Strike> strikes;  // bitmap-only faces
    // Underline: font units for outline faces; for bitmap faces rows below
    // the baseline to its top, and rows of thickness.
    int underlinePosition = 0;
    int underlineThickness = 0;
    // The size last set on the FT_Face: setting it again re-runs hinting setup.
    int setX = -1;
    int setY = -1;
    int setStrike = -1;
    // Where a strike's reference glyphs have ink, per size in use, by
    // (strike, xppem, ppem).
    struct ReferenceInk {
        std::optional<InkSpan> hanzi;
        std::optional<InkSpan> letters;
    };
    std::map<std::tuple<int, int, int>, ReferenceInk> referenceInk;
};

// How one character is drawn.
struct Placement {
    Face* face = nullptr;
    FT_UInt glyph = 0;
    int strike = -1;  // bitmap-only face: index into available_sizes
    CellMetrics cell;
    bool noBitmap = false;  // outlines even where a strike exists
    bool embolden = false;  // bold made from the regular glyph
    bool slant = false;     // italic made from the upright glyph
    bool standIn = false;   // drawn by a 宋体 stand-in
};

struct GlyphKey {
    int face;
    FT_UInt glyph;
    int strike;
    int xppem;
    int ppem;
    unsigned flags;
    int baseline;  // the slant turns about the cell's middle
    int cellHeight;
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const
    {
        std::size_t h = static_cast<std::size_t>(k.face) * 0x9E3779B97F4A7C15ull;
        for (std::size_t v : {static_cast<std::size_t>(k.glyph), static_cast<std::size_t>(k.strike),
                              static_cast<std::size_t>(k.xppem), static_cast<std::size_t>(k.ppem),
                              static_cast<std::size_t>(k.flags), static_cast<std::size_t>(k.baseline),
                              static_cast<std::size_t>(k.cellHeight)})
            h = (h ^ v) * 0x100000001B3ull;
        return h;
    }
};

// Blank, keeping the storage it had.
void ResetImage(GlyphImage& g, int width, int rows)
{
    g.width = std::max(width, 0);
    g.rows = std::max(rows, 0);
    g.pitch = (g.width + 7) / 8;
    g.bits.assign(static_cast<std::size_t>(g.pitch) * g.rows, 0);
}

// A glyph's packed rows where they already are: a kept image, or FreeType's
// slot while nothing is kept (valid until the face loads its next glyph).
// Rows are stride bytes apart (negative for FreeType's bottom-up rows); the
// bits past width may be set in a slot, so readers mask them.
struct ImageRef {
    const std::uint8_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    int advance = 0;

    const std::uint8_t* Row(int y) const { return bits + y * stride; }
};

ImageRef RefOf(const GlyphImage& g)
{
    return {g.bits.data(), g.pitch, g.width, g.rows, g.left, g.top, g.advance};
}

// The ref's dots as an image of its own, padding bits clear.
GlyphImage CopyOf(const ImageRef& r)
{
    GlyphImage g = EmptyImage(r.width, r.rows);
    g.left = r.left;
    g.top = r.top;
    g.advance = r.advance;
    const std::uint8_t lastMask =
        r.width & 7 ? static_cast<std::uint8_t>(0xFF00 >> (r.width & 7)) : std::uint8_t{0xFF};
    for (int y = 0; y < g.rows && g.pitch > 0; ++y) {
        std::memcpy(g.bits.data() + static_cast<std::size_t>(y) * g.pitch, r.Row(y),
                    static_cast<std::size_t>(g.pitch));
        g.bits[static_cast<std::size_t>(y + 1) * g.pitch - 1] &= lastMask;
    }
    return g;
}

// FreeType's bitmap as our packed mono rows, into g (its storage reused);
// grey or colour strikes are thresholded at half coverage.
void FromFtBitmap(const FT_Bitmap& b, GlyphImage& g)
{
    const int pitch = b.pitch < 0 ? -b.pitch : b.pitch;
    if (b.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Every byte is written, so no blanking first; rows of a small glyph
        // are a few bytes, too short for a memcpy call each.
        g.width = static_cast<int>(b.width);
        g.rows = static_cast<int>(b.rows);
        g.pitch = (g.width + 7) / 8;
        g.bits.resize(static_cast<std::size_t>(g.pitch) * g.rows);
        const std::uint8_t lastMask =
            g.width & 7 ? static_cast<std::uint8_t>(0xFF00 >> (g.width & 7)) : std::uint8_t{0xFF};
        std::uint8_t* out = g.bits.data();
        for (int y = 0; y < g.rows && g.pitch > 0; ++y, out += g.pitch) {
            // A negative pitch means the rows are stored bottom-up.
            const unsigned char* row =
                b.buffer + static_cast<std::ptrdiff_t>(b.pitch < 0 ? g.rows - 1 - y : y) * pitch;
            for (int i = 0; i < g.pitch; ++i)
                out[i] = row[i];
            out[g.pitch - 1] &= lastMask;  // padding bits clear for the byte-wise blit
        }
        return;
    }
    ResetImage(g, static_cast<int>(b.width), static_cast<int>(b.rows));
    for (int y = 0; y < g.rows; ++y) {
        // A negative pitch means the rows are stored bottom-up.
        const unsigned char* row =
            b.buffer + static_cast<std::ptrdiff_t>(b.pitch < 0 ? g.rows - 1 - y : y) * pitch;
        switch (b.pixel_mode) {
        case FT_PIXEL_MODE_GRAY:
            for (int x = 0; x < g.width; ++x)
                if (row[x] >= 128)
                    g.Set(x, y);
            break;
        case FT_PIXEL_MODE_BGRA:
            for (int x = 0; x < g.width; ++x)
                if (row[4 * x + 3] >= 128)
                    g.Set(x, y);
            break;
        default: break;
        }
    }
}

// For each byte of glyph bits, the masks that clear (blacken) its 8 dots,
// two dots per 64-bit word: a byte is four ANDs, with no branch per bit.
using DotMasks = std::array<std::array<std::uint64_t, 4>, 256>;
constexpr DotMasks MakeDotMasks()
{
    DotMasks m{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned k = 0; k < 8; ++k) {
            const std::uint64_t keep = (b & (0x80u >> k)) ? 0u : 0xFFFFFFFFu;
            // Dot k is the low half of word k/2 in memory on little-endian
            // machines, the high half on big-endian ones.
            const bool low = (k % 2 == 0) == (std::endian::native == std::endian::little);
            m[b][k / 2] |= low ? keep : keep << 32;
        }
    return m;
}
constexpr DotMasks kDotMasks = MakeDotMasks();
static_assert(kBlack == 0, "blitting clears bits to draw black");

// Only lit dots are written: whatever is already black stays so. Empty
// bytes, most of any glyph, cost one test.
void BlitImage(Bitmap& target, const ImageRef& g, int gx, int gy, int clipTop, int clipBottom)
{
    const int rowFrom = std::max({gy, clipTop, 0});
    const int rowTo = std::min({gy + g.rows, clipBottom, target.height()});
    const int bitFrom = std::max(gx, 0) - gx;  // columns of the image to copy
    const int bitTo = std::min(gx + g.width, target.width()) - gx;
    if (rowFrom >= rowTo || bitFrom >= bitTo)
        return;
    const int byteFrom = bitFrom >> 3;
    const int byteTo = (bitTo - 1) >> 3;
    for (int y = rowFrom; y < rowTo; ++y) {
        const std::uint8_t* src = g.Row(y - gy);
        std::uint32_t* row = target.Row(y);
        for (int i = byteFrom; i <= byteTo; ++i) {
            const unsigned b = src[i];
            if (!b)
                continue;
            const int x = gx + 8 * i;
            if (8 * i >= bitFrom && 8 * i + 8 <= bitTo) {
                const auto& mask = kDotMasks[b];
                unsigned char* p = reinterpret_cast<unsigned char*>(row + x);
                for (int k = 0; k < 4; ++k) {
                    std::uint64_t two;
                    std::memcpy(&two, p + 8 * k, 8);
                    two &= mask[static_cast<std::size_t>(k)];
                    std::memcpy(p + 8 * k, &two, 8);
                }
                continue;
            }
            for (int k = 0; k < 8; ++k)  // a byte cut by the bitmap's edge
                if ((b & (0x80u >> k)) && 8 * i + k >= bitFrom && 8 * i + k < bitTo)
                    row[x + k] = kBlack;
        }
    }
}

// Packed rows take the image's bytes shifted into place, ORed in.
void BlitImage(MonoBitmap& target, const ImageRef& g, int gx, int gy, int clipTop, int clipBottom)
{
    const int rowFrom = std::max({gy, clipTop, 0});
    const int rowTo = std::min({gy + g.rows, clipBottom, target.height()});
    const int width = target.width();
    if (rowFrom >= rowTo || gx >= width || gx + g.width <= 0)
        return;
    const int pitch = target.pitch();
    const int bytes = (g.width + 7) / 8;  // of each image row
    // Image byte i lands in row bytes q + i (shifted right) and q + i + 1
    // (the bits shifted out); gx may be negative.
    const int q = gx >> 3;
    const int shift = gx & 7;
    // Where both land inside the row, no test is needed.
    const int midFrom = std::clamp(-q, 0, bytes);
    const int midTo = std::clamp(pitch - 1 - q, midFrom, bytes);
    // Bits past the image's width may be set in FreeType's rows; bits past
    // the target's width are cleared again after each row.
    const std::uint8_t srcMask =
        g.width & 7 ? static_cast<std::uint8_t>(0xFF00 >> (g.width & 7)) : std::uint8_t{0xFF};
    const std::uint8_t lastMask =
        width & 7 ? static_cast<std::uint8_t>(0xFF00 >> (width & 7)) : std::uint8_t{0xFF};
    // Byte stores may alias anything, so the row addresses are worked out
    // from locals, not reloaded from the bitmaps every row.
    std::uint8_t* dst = target.Row(rowFrom);
    const std::uint8_t* src = g.Row(rowFrom - gy);
    const std::ptrdiff_t srcStride = g.stride;
    if (shift == 0 && q >= 0 && q + bytes <= pitch) {
        // Byte-aligned and inside: most glyphs of a library at 8k dots.
        for (int y = rowFrom; y < rowTo; ++y, dst += pitch, src += srcStride) {
            for (int i = 0; i < bytes - 1; ++i)
                dst[q + i] |= src[i];
            dst[q + bytes - 1] |= src[bytes - 1] & srcMask;
            dst[pitch - 1] &= lastMask;
        }
        return;
    }
    const auto put = [&](std::uint8_t* row, int i, unsigned b) {
        if (q + i >= 0 && q + i < pitch)
            row[q + i] |= static_cast<std::uint8_t>(b >> shift);
        if (q + i + 1 >= 0 && q + i + 1 < pitch)
            row[q + i + 1] |= static_cast<std::uint8_t>(b << (8 - shift));
    };
    const auto at = [&](const std::uint8_t* src, int i) -> unsigned {
        return i == bytes - 1 ? src[i] & srcMask : src[i];
    };
    for (int y = rowFrom; y < rowTo; ++y, dst += pitch, src += srcStride) {
        std::uint8_t* row = dst;
        for (int i = 0; i < midFrom; ++i)
            put(row, i, at(src, i));
        for (int i = midFrom; i < midTo; ++i) {
            const unsigned b = at(src, i);
            row[q + i] |= static_cast<std::uint8_t>(b >> shift);
            row[q + i + 1] |= static_cast<std::uint8_t>(b << (8 - shift));
        }
        for (int i = midTo; i < bytes; ++i)
            put(row, i, at(src, i));
        row[pitch - 1] &= lastMask;
    }
}

void LightDot(Bitmap& target, int x, int y) { target.Row(y)[x] = kBlack; }
void LightDot(MonoBitmap& target, int x, int y) { target.Light(x, y); }

template <class Target>
void FillRows(Target& target, int x0, int x1, int y0, int y1)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, target.width());
    y0 = std::max(y0, 0);
    y1 = std::min(y1, target.height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            LightDot(target, x, y);
}

int RoundDiv(long long a, long long b)
{
    return static_cast<int>(std::llround(static_cast<double>(a) / static_cast<double>(b)));
}

// A library run asks for every character it draws: pairs come from the
// table of base/gbk, one iconv call per lead byte instead of one per pair.
std::optional<char32_t> KnownCodePoint(std::string_view gbk)
{
    if (gbk.size() == 2 && IsRegularGbkPair(static_cast<unsigned char>(gbk[0]),
                                            static_cast<unsigned char>(gbk[1])))
        return RegularPairCodePoint(static_cast<unsigned char>(gbk[0]),
                                    static_cast<unsigned char>(gbk[1]));
    return GbkCodePoint(gbk);
}

// Rows below the cell top where the image's first row goes: every glyph of
// a face and size stands on the one baseline.
int DrawTop(const Placement& p, const ImageRef& g) { return p.cell.ascent - g.top; }

// What a strike must keep inside the cell: first the box of its hanzi, as
// the bitmap of 国 gives it (its ink can leave a blank row of the box, as in
// the bitmap Song's 16 px strike, where other hanzi reach it); then the ink
// of the letters and digits. Signs are left out: a bar or bracket that
// reaches a row higher would push every letter a row down.
constexpr char32_t kBoxReference = U'\u56FD';
constexpr std::string_view kLetterReferences =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Dots a made-up bold adds to a stroke: one up to 35 px, then one more each
// 24 px, as the classic rasterizer emboldens outlines by ppem / 24.
int BoldStrength(int ppem) { return std::max(1, (ppem + 12) / 24); }

// Glyph images kept across renders; capped so a library run over thousands
// of large glyphs does not keep them all.
constexpr std::size_t kGlyphCacheBytes = 32u << 20;

}  // namespace

struct FontRasterizer::Impl {
    FT_Library library = nullptr;
    FT_Error initError = 0;
    std::unordered_map<std::string, std::unique_ptr<Face>> faces;  // by path and index
    int nextFaceId = 1;

    // Face name (GBK) -> its installed faces; empty when not installed.
    std::unordered_map<std::string, std::vector<FaceFile>> families;
    // The 宋体 stand-ins, a group of faces each (bitmap families have a file
    // per strike). A group asks fontconfig for its files when a character
    // first reaches it, and opens a file when a character first needs it:
    // most texts need few stand-ins, and opening a bitmap family's files
    // costs more than drawing. The order is that of the rules throughout.
    struct StandIn {
        std::string family;  // empty: a file given by SetStandInFiles
        bool resolved = false;
        std::vector<FaceFile> files;
        // Per file: not tried yet, could not be opened (nullptr), or its face.
        std::vector<std::optional<Face*>> faces;
        bool doubleByteOnly = false;
        bool strikesOnly = false;
    };
    std::optional<std::vector<StandIn>> standIns;
    std::vector<std::string> standInFiles;
    // The baseline the stand-ins share, by cell (ppem, xppem).
    std::map<std::pair<int, int>, int> songBaselines;

    // What Choose works out from the FontSpec alone, kept for the next
    // character in the same font: a library run asks for thousands in one.
    struct Plan {
        // The FontSpec fields Choose reads.
        std::string fontFile;
        int faceIndex = 0;
        std::string faceName;
        int height = 0;
        int width = 0;
        bool bold = false;
        bool italic = false;

        // A face named or given: its face and cell.
        bool named = false;
        Face* namedFace = nullptr;  // the given file's face; nullptr for a family
        std::optional<Placement> namedCell;
        // The named face's baseline, which stand-ins filling in for it keep;
        // none for 宋体 and unknown faces.
        std::optional<int> textBaseline;
        CellMetrics songCell;
        // Per stand-in group and file, once tried: whether it draws the cell
        // and how; the baseline is fitted when it first draws a character.
        struct Candidate {
            bool tried = false;
            std::optional<Placement> cell;
            bool fitted = false;
        };
        std::vector<std::vector<Candidate>> standIns;

        bool Fits(const FontSpec& spec) const
        {
            return height == spec.height && width == spec.width && bold == spec.bold() &&
                   italic == (spec.italic != 0) && faceIndex == spec.faceIndex &&
                   fontFile == spec.fontFile && faceName == spec.faceName;
        }
    };
    std::optional<Plan> plan;
    // The plan for the FontSpec, made when the last one was for another; fails as
    // Choose does when a given font file cannot be opened.
    Status PlanFor(const FontSpec& spec);

    std::unordered_map<GlyphKey, GlyphImage, GlyphKeyHash> glyphs;
    std::size_t glyphBytes = 0;
    bool keepImages = true;
    GlyphImage scratch;  // the image of the last glyph drawn while not kept

    Impl() { initError = FT_Init_FreeType(&library); }
    ~Impl()
    {
        faces.clear();  // before the library that owns them
        if (library)
            FT_Done_FreeType(library);
    }

    Result<Face*> Open(const std::string& path, int index);
    const std::vector<FaceFile>& Family(const std::string& gbkName);
    // Stand-in files given: the 宋体 names mean those files and nothing else.
    bool SongOverridden(const FontSpec& spec) const
    {
        return !standInFiles.empty() && IsSongName(spec.faceName);
    }
    inline static const std::vector<FaceFile> kNoFiles;
    std::vector<StandIn>& StandIns();
    // The group's files, from fontconfig on first use.
    const std::vector<FaceFile>& Resolve(StandIn& group);
    // The faces of a group in order, each opened when first reached; f
    // returns true to stop. Files that cannot be opened are passed over, and
    // so are those that cannot draw `cell` by what fontconfig says of them.
    template <class F>
    bool ForEachFace(StandIn& group, const CellMetrics* cell, F&& f);
    // Whether a stand-in can be used: a given file opens, or fontconfig lists
    // a file of one of the families (it read the file to list it).
    bool AnyStandIn();
    std::vector<Face*> OpenAll(const std::vector<FaceFile>& files);

    // The face and cell of a face named explicitly; the glyph is left to
    // PlaceExplicit, so a stand-in drawing what the face lacks can still stand
    // on the face's baseline.
    std::optional<Placement> ExplicitCell(const std::vector<Face*>& faces, const FontSpec& spec);
    std::optional<Placement> PlaceExplicit(std::optional<Placement> cell, char32_t cp);
    // Which styles are made from the regular glyph: those the face lacks.
    static void SetStyles(Placement& p, const FontSpec& spec)
    {
        p.embolden = spec.bold() && !p.face->boldStyle;
        p.slant = spec.italic && !p.face->italicStyle;
    }
    // Whether face f of a stand-in draws the cell; sets p up for it.
    // cell: SongCellMetrics of the FontSpec, worked out once per character.
    bool StandInFace(const StandIn& standIn, Face* f, const FontSpec& spec,
                     const CellMetrics& cell, Placement& p);
    // The first stand-in that draws the cell sets the baseline for all of
    // them: letters from one stand-in stand on the line the hanzi of another
    // stand on.
    int SongBaseline(const FontSpec& spec, const CellMetrics& cell);
    // Whether p draws from an embedded or bitmap strike rather than outlines.
    static bool UsesStrike(const Placement& p);
    // The baseline nearest `baseline` that keeps a strike's hanzi, and with
    // letters its letters too, inside the cell, or a stand-in's em box;
    // outlines of an explicit face keep `baseline`.
    int FittedBaseline(const Placement& p, int baseline, bool letters);
    const Face::ReferenceInk& ReferenceInkOf(const Placement& p);
    // The face, size and image that draw a character; none for a character
    // no face has.
    Status Choose(std::string_view gbkChar, const FontSpec& spec, std::optional<Placement>& out,
                  ImageRef& image);

    Result<ImageRef> Render(const Placement& p);
    // The regular glyph at p's face and size, as FreeType draws it, in the
    // face's slot.
    Status LoadSlot(const Placement& p, FT_UInt glyph);
    // LoadSlot's bitmap as an image, into g (its storage reused).
    Status LoadImage(const Placement& p, FT_UInt glyph, GlyphImage& g);
    Status SetSize(Face& f, const Placement& p);

    // DrawChar for either kind of target.
    template <class Target>
    Status Draw(Target& target, std::string_view gbkChar, const FontSpec& spec, int x, int y);
};

Result<Face*> FontRasterizer::Impl::Open(const std::string& path, int index)
{
    const std::string key = path + '\n' + std::to_string(index);
    if (auto it = faces.find(key); it != faces.end())
        return it->second.get();
    if (initError)
        return Status::Fail("FreeType: " + FtErrorText(initError));
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(st))
        // A folder that cannot be searched is not a missing file: say which.
        return Status::Fail(ec && ec != std::errc::no_such_file_or_directory ? ec.message() : "no such file");
    if (!std::filesystem::is_regular_file(st))
        return Status::Fail("not a file");
    FT_Face ft = nullptr;
    std::shared_ptr<const MappedFontFile> file = MapFontFile(path);
    const FT_Error e =
        file ? FT_New_Memory_Face(library, file->data(), static_cast<FT_Long>(file->size()), index, &ft)
             : FT_New_Face(library, path.c_str(), index, &ft);
    if (e)
        return Status::Fail(FtErrorText(e));
    auto f = std::make_unique<Face>();
    f->file = std::move(file);
    f->ft.reset(ft);
    f->id = nextFaceId++;
    f->path = path;
    f->index = index;
    f->bitmapOnly = !FT_IS_SCALABLE(ft);
    f->boldStyle = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    f->italicStyle = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    if (f->bitmapOnly) {
        for (int i = 0; i < ft->num_fixed_sizes; ++i) {
            // The strike's own ascent comes with selecting it; fontconfig's
            // pixel sizes are scaled guesses, so every strike is asked.
            if (FT_Select_Size(ft, i))
                continue;
            Strike s;
            s.index = i;
            s.yppem = static_cast<int>((ft->available_sizes[i].y_ppem + 32) >> 6);
            s.ascent = static_cast<int>((ft->size->metrics.ascender + 32) >> 6);
            s.height = s.ascent + static_cast<int>((-ft->size->metrics.descender + 32) >> 6);
            if (s.yppem <= 0)
                s.yppem = ft->available_sizes[i].height;
            if (s.height <= 0)
                s.height = ft->available_sizes[i].height;
            f->strikes.push_back(s);
        }
        if (f->strikes.empty())
            return Status::Fail("the file holds no usable bitmap strike");
        f->setStrike = -1;
        BDF_PropertyRec prop;
        f->underlinePosition = 1;
        f->underlineThickness = 1;
        // Rows below the baseline to the underline's top. Some fonts give the
        // offset with the outline sign (negative below); below is meant.
        if (!FT_Get_BDF_Property(ft, "UNDERLINE_POSITION", &prop) &&
            prop.type == BDF_PROPERTY_TYPE_INTEGER)
            f->underlinePosition = static_cast<int>(
                std::min(std::llabs(static_cast<long long>(prop.u.integer)), 1LL << 16));
        if (!FT_Get_BDF_Property(ft, "UNDERLINE_THICKNESS", &prop) &&
            (prop.type == BDF_PROPERTY_TYPE_INTEGER || prop.type == BDF_PROPERTY_TYPE_CARDINAL))
            f->underlineThickness = std::clamp(static_cast<int>(prop.u.integer), 1, 1 << 16);
    } else {
        f->design.unitsPerEm = ft->units_per_EM;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            f->design.winAscent = os2->usWinAscent;
            f->design.winDescent = os2->usWinDescent;
            f->design.avgCharWidth = os2->xAvgCharWidth;
            f->design.typoAscender = os2->sTypoAscender;
            f->design.typoDescender = os2->sTypoDescender;
        } else {
            f->design.winAscent = ft->ascender;
            f->design.winDescent = -ft->descender;
        }
        FT_ULong length = 0;
        if (!FT_Load_Sfnt_Table(ft, TTAG_VDMX, 0, nullptr, &length) && length > 0) {
            f->vdmx.resize(length);
            if (FT_Load_Sfnt_Table(ft, TTAG_VDMX, 0, f->vdmx.data(), &length))
                f->vdmx.clear();
        }
        f->underlinePosition = ft->underline_position;
        f->underlineThickness = ft->underline_thickness;
    }
    Face* raw = f.get();
    faces.emplace(key, std::move(f));
    return raw;
}

const std::vector<FaceFile>& FontRasterizer::Impl::Family(const std::string& gbkName)
{
    auto it = families.find(gbkName);
    if (it == families.end())
        it = families.emplace(gbkName, FindFamilyFaces(GbkToUtf8(gbkName))).first;
    return it->second;
}

std::vector<Face*> FontRasterizer::Impl::OpenAll(const std::vector<FaceFile>& files)
{
    std::vector<Face*> out;
    for (const FaceFile& file : files)
        if (auto f = Open(file.path, file.index))
            out.push_back(*f);
    return out;
}

std::vector<FontRasterizer::Impl::StandIn>& FontRasterizer::Impl::StandIns()
{
    if (!standIns) {
        standIns.emplace();
        songBaselines.clear();
        plan.reset();
        if (!standInFiles.empty()) {
            for (const std::string& path : standInFiles) {
                StandIn group;
                group.resolved = true;
                group.files = {{path, 0}};
                group.faces.resize(1);
                standIns->push_back(std::move(group));
            }
        } else {
            for (const StandInRule& rule : SongStandIns()) {
                StandIn group;
                group.family = rule.family;
                group.doubleByteOnly = rule.doubleByteOnly;
                group.strikesOnly = rule.strikesOnly;
                standIns->push_back(std::move(group));
            }
        }
    }
    return *standIns;
}

const std::vector<FaceFile>& FontRasterizer::Impl::Resolve(StandIn& group)
{
    if (!group.resolved) {
        // Two rules of one family share fontconfig's answer.
        const auto same = std::find_if(standIns->begin(), standIns->end(), [&](const StandIn& o) {
            return o.resolved && o.family == group.family;
        });
        group.files = same != standIns->end() ? same->files : FindFamilyFaces(group.family);
        group.resolved = true;
        group.faces.assign(group.files.size(), std::nullopt);
    }
    return group.files;
}

namespace {

// A bitmap stand-in draws only at its strike's own size, unscaled
// (StandInFace): a PCF file's one strike is known from fontconfig, so a file
// of another size need not be opened, which costs more than drawing.
bool CannotDrawCell(const FaceFile& file, const CellMetrics& cell)
{
    return !file.scalable && file.pcfPixelSize > 0 &&
           (cell.xppem != cell.ppem || file.pcfPixelSize != cell.ppem);
}

}  // namespace

template <class F>
bool FontRasterizer::Impl::ForEachFace(StandIn& group, const CellMetrics* cell, F&& f)
{
    for (std::size_t i = 0; i < Resolve(group).size(); ++i) {
        if (cell && CannotDrawCell(group.files[i], *cell))
            continue;
        std::optional<Face*>& face = group.faces[i];
        if (!face) {
            auto opened = Open(group.files[i].path, group.files[i].index);
            face = opened ? *opened : nullptr;
        }
        if (*face && f(*face))
            return true;
    }
    return false;
}

bool FontRasterizer::Impl::AnyStandIn()
{
    for (StandIn& group : StandIns()) {
        // Listed by fontconfig is enough: it read the file to list it.
        if (!group.family.empty() ? !Resolve(group).empty()
                                  : ForEachFace(group, nullptr, [](Face*) { return true; }))
            return true;
    }
    return false;
}

bool FontRasterizer::Impl::UsesStrike(const Placement& p)
{
    const FT_Face ft = p.face->ft.get();
    if (p.face->bitmapOnly)
        return true;
    if (p.noBitmap)
        return false;
    for (int i = 0; i < ft->num_fixed_sizes; ++i)
        if (((ft->available_sizes[i].y_ppem + 32) >> 6) == p.cell.ppem &&
            ((ft->available_sizes[i].x_ppem + 32) >> 6) == p.cell.xppem)
            return true;
    return false;
}

const Face::ReferenceInk& FontRasterizer::Impl::ReferenceInkOf(const Placement& p)
{
    Face& f = *p.face;
    const auto key = std::make_tuple(p.strike, p.cell.xppem, p.cell.ppem);
    if (auto it = f.referenceInk.find(key); it != f.referenceInk.end())
        return it->second;
    Face::ReferenceInk& ink = f.referenceInk[key];
    const auto add = [&](char32_t cp, std::optional<InkSpan>& span, bool wholeBox) {
        const FT_UInt glyph = FT_Get_Char_Index(f.ft.get(), cp);
        if (!glyph)
            return;
        GlyphImage image;
        if (!LoadImage(p, glyph, image))
            return;
        InkSpan s{image.top, image.top - image.rows};
        if (!wholeBox) {
            const InkBox box = FindInk(image);
            if (!box.dots)
                return;
            s = {image.top - box.top, image.top - box.bottom - 1};
        }
        span = span ? InkSpan{std::max(span->top, s.top), std::min(span->bottom, s.bottom)} : s;
    };
    add(kBoxReference, ink.hanzi, true);
    for (char c : kLetterReferences)
        add(static_cast<char32_t>(c), ink.letters, false);
    return ink;
}

int FontRasterizer::Impl::FittedBaseline(const Placement& p, int baseline, bool letters)
{
    InkSpan spans[2];
    std::size_t n = 0;
    if (UsesStrike(p)) {
        const Face::ReferenceInk& ink = ReferenceInkOf(p);
        if (ink.hanzi)
            spans[n++] = *ink.hanzi;
        if (letters && ink.letters)
            spans[n++] = *ink.letters;
    } else if (p.standIn) {
        // A stand-in's em is as tall as the cell: its em box fills it, on
        // whatever baseline the text around it uses. (Fitting its letters'
        // ink instead changes nothing: hinted apart, letters and signs
        // together are taller than the cell wherever the em box cuts one.)
        const int top = EmBoxBaseline(p.face->design, p.cell.ppem);
        spans[n++] = {top, top - p.cell.ppem};
    }
    return FitBaseline(baseline, p.cell.cellHeight, std::span<const InkSpan>(spans, n));
}

std::optional<Placement> FontRasterizer::Impl::ExplicitCell(const std::vector<Face*>& group,
                                                            const FontSpec& spec)
{
    if (group.empty())
        return std::nullopt;
    const int height = EffectiveHeight(spec.height);
    Placement p;
    if (group.front()->bitmapOnly) {
        // The strike of the asked pixel size, else the tallest whose cell
        // fits, else the smallest; bitmaps are never scaled.
        const int want = std::abs(height);
        Face* best = nullptr;
        const Strike* bestStrike = nullptr;
        int bestRank = 0;
        for (Face* f : group)
            for (const Strike& s : f->strikes) {
                const int size = height > 0 ? s.height : s.yppem;
                int rank;
                if (s.yppem == want)
                    rank = 3 << 20;
                else if (size <= want)
                    rank = (2 << 20) + size;
                else
                    rank = (1 << 20) - size;
                if (!best || rank > bestRank) {
                    best = f;
                    bestStrike = &s;
                    bestRank = rank;
                }
            }
        if (!best)
            return std::nullopt;
        p.face = best;
        p.strike = bestStrike->index;
        p.cell.ppem = p.cell.xppem = bestStrike->yppem;
        p.cell.cellHeight = height > 0 ? height : bestStrike->height;
        p.cell.ascent = FittedBaseline(p, bestStrike->ascent, true);

    } else {
        Face* f = group.front();
        p.face = f;
        std::optional<VdmxEntry> v;
        if (height > 0 && !f->vdmx.empty())
            v = LookUpVdmx(f->vdmx.data(), f->vdmx.size(), height);
        p.cell = v ? ExplicitCellMetricsFromVdmx(f->design, v->ppem, v->yMax, height, spec.width)
                   : ExplicitCellMetrics(f->design, height, spec.width);
        p.noBitmap = p.cell.xppem != p.cell.ppem;
        p.cell.ascent = FittedBaseline(p, p.cell.ascent, true);
    }
    SetStyles(p, spec);
    return p;
}

std::optional<Placement> FontRasterizer::Impl::PlaceExplicit(std::optional<Placement> p, char32_t cp)
{
    if (!p)
        return std::nullopt;
    p->glyph = FT_Get_Char_Index(p->face->ft.get(), cp);
    if (!p->glyph)
        return std::nullopt;
    return p;
}

bool FontRasterizer::Impl::StandInFace(const StandIn& standIn, Face* f, const FontSpec& spec,
                                       const CellMetrics& cell, Placement& p)
{
    p = Placement();
    p.face = f;
    p.cell = cell;
    p.standIn = true;
    SetStyles(p, spec);
    if (!f->bitmapOnly) {
        p.noBitmap = cell.xppem != cell.ppem;
        return !standIn.strikesOnly || UsesStrike(p);
    }
    // A hand-made strike only at its own size: a scaled bitmap looks worse
    // than the next face's outlines.
    if (cell.xppem != cell.ppem)
        return false;
    const auto s = std::find_if(f->strikes.begin(), f->strikes.end(),
                                [&](const Strike& s) { return s.yppem == cell.ppem; });
    if (s == f->strikes.end())
        return false;
    p.strike = s->index;
    return true;
}

int FontRasterizer::Impl::SongBaseline(const FontSpec& spec, const CellMetrics& cell)
{
    const auto key = std::make_pair(cell.ppem, cell.xppem);
    if (auto it = songBaselines.find(key); it != songBaselines.end())
        return it->second;
    // A bitmap face's own ascent often counts blank rows: 宋体's proportion
    // is the better start for its strikes, and the fit does the rest.
    int baseline = cell.ascent;
    for (StandIn& standIn : StandIns()) {
        const bool found = ForEachFace(standIn, &cell, [&](Face* f) {
            Placement p;
            if (!StandInFace(standIn, f, spec, cell, p))
                return false;
            baseline = FittedBaseline(
                p, f->bitmapOnly ? cell.ascent : EmBoxBaseline(f->design, cell.ppem),
                !standIn.doubleByteOnly);
            return true;
        });
        if (found)
            break;
    }
    songBaselines.emplace(key, baseline);
    return baseline;
}

Status FontRasterizer::Impl::PlanFor(const FontSpec& spec)
{
    if (plan && plan->Fits(spec))
        return Status::Ok();
    plan.reset();
    Plan made;
    made.fontFile = spec.fontFile;
    made.faceIndex = spec.faceIndex;
    made.faceName = spec.faceName;
    made.height = spec.height;
    made.width = spec.width;
    made.bold = spec.bold();
    made.italic = spec.italic != 0;
    if (!spec.fontFile.empty()) {
        auto f = Open(spec.fontFile, spec.faceIndex);
        if (!f)
            return Status::Fail(Quoted(spec.fontFile) + ": " + f.message());
        made.named = true;
        made.namedFace = *f;
        made.namedCell = ExplicitCell({*f}, spec);
    } else if (const std::vector<FaceFile>& files =
                   SongOverridden(spec) ? kNoFiles : Family(spec.faceName);
               !files.empty()) {
        // A real 宋体 wins over its stand-ins; an unknown face is substituted
        // by them, as a font dialog does, without a message.
        made.named = true;
        made.namedCell = ExplicitCell(OpenAll(files), spec);
    }
    if (made.namedCell)
        made.textBaseline = made.namedCell->cell.ascent;
    made.songCell = SongCellMetrics(spec.height, spec.width);
    made.standIns.resize(StandIns().size());
    plan = std::move(made);
    return Status::Ok();
}

Status FontRasterizer::Impl::Choose(std::string_view gbkChar, const FontSpec& spec,
                                    std::optional<Placement>& out, ImageRef& image)
{
    out.reset();
    image = {};
    // Trimmed here, never while one character is being chosen: the images
    // of the candidates must stay valid.
    if (glyphBytes > kGlyphCacheBytes) {
        glyphs.clear();
        glyphBytes = 0;
    }
    const std::optional<char32_t> cp = KnownCodePoint(gbkChar);
    // Control characters have nothing to show; fonts draw them as boxes.
    if (!cp || *cp < 0x20 || *cp == 0x7F)
        return Status::Ok();
    if (Status s = PlanFor(spec); !s)
        return s;
    Plan& pl = *plan;
    Status firstError;
    if (pl.named) {
        if (auto p = PlaceExplicit(pl.namedCell, *cp)) {
            auto r = Render(*p);
            if (r) {
                out = p;
                image = *r;
                return Status::Ok();
            }
            if (pl.namedFace)
                return Status::Fail(Quoted(spec.fontFile) + ": " + r.message());
            firstError = Status::Fail(Quoted(p->face->path) + ": " + r.message());
        }
    }

    std::vector<StandIn>& groups = StandIns();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        StandIn& standIn = groups[g];
        if (standIn.doubleByteOnly && gbkChar.size() == 1)
            continue;
        const std::vector<FaceFile>& files = Resolve(standIn);
        std::vector<Plan::Candidate>& tried = pl.standIns[g];
        tried.resize(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            Plan::Candidate& c = tried[i];
            if (!c.tried) {
                c.tried = true;
                if (CannotDrawCell(files[i], pl.songCell))
                    continue;
                std::optional<Face*>& face = standIn.faces[i];
                if (!face) {
                    auto opened = Open(files[i].path, files[i].index);
                    face = opened ? *opened : nullptr;
                }
                Placement p;
                if (*face && StandInFace(standIn, *face, spec, pl.songCell, p))
                    c.cell = p;
            }
            if (!c.cell)
                continue;
            const FT_UInt glyph = FT_Get_Char_Index(c.cell->face->ft.get(), *cp);
            if (!glyph)
                continue;
            if (!c.fitted) {
                c.cell->cell.ascent = FittedBaseline(
                    *c.cell, pl.textBaseline ? *pl.textBaseline : SongBaseline(spec, pl.songCell),
                    !standIn.doubleByteOnly);
                c.fitted = true;
            }
            Placement p = *c.cell;
            p.glyph = glyph;
            auto r = Render(p);
            if (!r) {
                if (firstError.ok())
                    firstError = Status::Fail(Quoted(p.face->path) + ": " + r.message());
                break;  // the next group, as a face that fails to draw is passed over
            }
            out = p;
            image = *r;
            return Status::Ok();
        }
    }
    return firstError;
}

Status FontRasterizer::Impl::SetSize(Face& f, const Placement& p)
{
    FT_Face ft = f.ft.get();
    if (f.bitmapOnly) {
        if (f.setStrike != p.strike) {
            if (FT_Error e = FT_Select_Size(ft, p.strike))
                return Status::Fail(FtErrorText(e));
            f.setStrike = p.strike;
        }
        return Status::Ok();
    }
    if (f.setX != p.cell.xppem || f.setY != p.cell.ppem) {
        f.setX = f.setY = -1;
        if (FT_Error e = FT_Set_Pixel_Sizes(ft, static_cast<FT_UInt>(p.cell.xppem),
                                            static_cast<FT_UInt>(p.cell.ppem)))
            return Status::Fail(FtErrorText(e));
        f.setX = p.cell.xppem;
        f.setY = p.cell.ppem;
    }
    return Status::Ok();
}

Status FontRasterizer::Impl::LoadSlot(const Placement& p, FT_UInt glyph)
{
    Face& f = *p.face;
    FT_Face ft = f.ft.get();
    if (Status s = SetSize(f, p); !s)
        return s;
    FT_Int32 loadFlags = FT_LOAD_TARGET_MONO;
    if (p.noBitmap)
        loadFlags |= FT_LOAD_NO_BITMAP;
    if (FT_Error e = FT_Load_Glyph(ft, glyph, loadFlags))
        return Status::Fail(FtErrorText(e));
    FT_GlyphSlot slot = ft->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Fonts that never switch on dropout control lose thin strokes in
        // mono; force the smart mode with stubs.
        slot->outline.flags = (slot->outline.flags & ~FT_OUTLINE_IGNORE_DROPOUTS) |
                              FT_OUTLINE_SMART_DROPOUTS | FT_OUTLINE_INCLUDE_STUBS;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP)
        if (FT_Error e = FT_Render_Glyph(slot, FT_RENDER_MODE_MONO))
            return Status::Fail(FtErrorText(e));
    return Status::Ok();
}

Status FontRasterizer::Impl::LoadImage(const Placement& p, FT_UInt glyph, GlyphImage& g)
{
    if (Status s = LoadSlot(p, glyph); !s)
        return s;
    const FT_GlyphSlot slot = p.face->ft->glyph;
    FromFtBitmap(slot->bitmap, g);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    return Status::Ok();
}

Result<ImageRef> FontRasterizer::Impl::Render(const Placement& p)
{
    const unsigned flags = (p.noBitmap ? 1u : 0u) | (p.embolden ? 2u : 0u) | (p.slant ? 4u : 0u);
    const GlyphKey key{p.face->id, p.glyph,   p.strike,         p.cell.xppem, p.cell.ppem,
                       flags,      p.slant ? p.cell.ascent : 0, p.slant ? p.cell.cellHeight : 0};
    if (keepImages)
        if (auto it = glyphs.find(key); it != glyphs.end())
            return RefOf(it->second);

    // A library run draws thousands of glyphs once each: a plain mono
    // glyph is read where FreeType put it.
    if (!keepImages && !p.embolden && !p.slant) {
        if (Status s = LoadSlot(p, p.glyph); !s)
            return s;
        const FT_GlyphSlot slot = p.face->ft->glyph;
        const FT_Bitmap& b = slot->bitmap;
        if (b.pixel_mode == FT_PIXEL_MODE_MONO) {
            const std::ptrdiff_t stride = b.pitch;
            const std::uint8_t* first = b.buffer;
            if (stride < 0 && b.rows > 0)  // bottom-up: row 0 is the last stored
                first += -stride * static_cast<std::ptrdiff_t>(b.rows - 1);
            return ImageRef{first,
                            stride,
                            static_cast<int>(b.width),
                            static_cast<int>(b.rows),
                            slot->bitmap_left,
                            slot->bitmap_top,
                            static_cast<int>((slot->advance.x + 32) >> 6)};
        }
    }
    // Otherwise the one scratch image is drawn over, its storage kept.
    GlyphImage kept;
    GlyphImage& g = keepImages ? kept : scratch;
    if (Status s = LoadImage(p, p.glyph, g); !s)
        return s;
    // Styles the face lacks are made from its regular glyph, so they keep
    // its design; the regular glyph decides where they may put ink.
    // Bold keeps the blank spacing columns, so bold text does not run
    // together; italic may use the whole advance, so it can slant.
    if (p.embolden || p.slant) {
        const StyleColumns italicColumns = AllowedColumns(g, false);
        if (p.embolden)
            g = Embolden(g, AllowedColumns(g, true), BoldStrength(p.cell.ppem));
        if (p.slant)
            g = Slant(g, italicColumns, p.cell.ascent, p.cell.cellHeight);
    }
    if (!keepImages)
        return RefOf(scratch);

    glyphBytes += g.bits.size() + sizeof(GlyphImage) + sizeof(GlyphKey);
    return RefOf(glyphs.emplace(key, std::move(g)).first->second);
}

FontRasterizer::FontRasterizer() : impl_(std::make_unique<Impl>()) {}
FontRasterizer::~FontRasterizer() = default;

template <class Target>
Status FontRasterizer::Impl::Draw(Target& target, std::string_view gbkChar, const FontSpec& spec,
                                  int x, int y)
{
    std::optional<Placement> p;
    ImageRef g;
    if (Status s = Choose(gbkChar, spec, p, g); !s || !p)
        return s;
    // Far outside any bitmap either way; keeps the sums below inside int.
    constexpr int kFar = 1 << 30;
    x = std::clamp(x, -kFar, kFar);
    y = std::clamp(y, -kFar, kFar);
    const int cellTop = y;
    const int cellBottom = y + p->cell.cellHeight;
    if (!target.empty())
        BlitImage(target, g, x + g.left, cellTop + DrawTop(*p, g), cellTop, cellBottom);

    if (spec.underline && !target.empty()) {
        const Face& f = *p->face;
        int top;
        int thickness;
        if (f.bitmapOnly) {
            thickness = f.underlineThickness;
            top = p->cell.ascent + f.underlinePosition;
        } else {
            const int upem = std::max<int>(f.ft->units_per_EM, 1);
            thickness = std::max(
                1, RoundDiv(static_cast<long long>(f.underlineThickness) * p->cell.ppem, upem));
            top = p->cell.ascent -
                  RoundDiv(static_cast<long long>(f.underlinePosition) * p->cell.ppem, upem) -
                  thickness / 2;
        }
        // Several faces put the underline below their cell; keep it inside.
        thickness = std::min(thickness, p->cell.cellHeight);
        top = std::clamp(top, 0, std::max(p->cell.cellHeight - thickness, 0));
        FillRows(target, x, x + g.advance, cellTop + top, cellTop + top + thickness);
    }
    return Status::Ok();
}

Status FontRasterizer::DrawChar(Bitmap& target, std::string_view gbkChar, const FontSpec& spec,
                                int x, int y)
{
    return impl_->Draw(target, gbkChar, spec, x, y);
}

Status FontRasterizer::DrawChar(MonoBitmap& target, std::string_view gbkChar, const FontSpec& spec,
                                int x, int y)
{
    return impl_->Draw(target, gbkChar, spec, x, y);
}

Status FontRasterizer::CheckFace(const FontSpec& spec)
{
    if (!spec.fontFile.empty()) {
        auto f = impl_->Open(spec.fontFile, spec.faceIndex);
        if (!f)
            return Status::Fail(
                "font not found: " + Quoted(spec.fontFile) + " (" +
                (spec.faceIndex ? "face " + std::to_string(spec.faceIndex) + ": " : "") +
                f.message() + ")");
        return Status::Ok();
    }
    const std::string name = GbkToUtf8(spec.faceName);
    const std::vector<FaceFile>& files =
        impl_->SongOverridden(spec) ? Impl::kNoFiles : impl_->Family(spec.faceName);
    if (!files.empty()) {
        auto f = impl_->Open(files.front().path, files.front().index);
        if (!f)
            return Status::Fail("font not found: " + Quoted(name) + " (" + files.front().path +
                                ": " + f.message() + ")");
        return Status::Ok();
    }
    if (IsSongName(spec.faceName)) {
        if (impl_->AnyStandIn())
            return Status::Ok();
        std::string list;
        for (const std::string& family : SongStandInFamilies())
            list += (list.empty() ? "" : ", ") + family;
        return Status::Fail("font not found: " + Quoted(name) +
                            " (none of its stand-ins is installed: " + list + ")");
    }
    return Status::Fail("font not found: " + Quoted(name));
}

Result<FontRasterizer::FaceUse> FontRasterizer::FaceFor(std::string_view gbkChar,
                                                        const FontSpec& spec)
{
    std::optional<Placement> p;
    ImageRef ref;
    if (Status s = impl_->Choose(gbkChar, spec, p, ref); !s)
        return s;
    if (!p)
        return Status::Fail("no face draws " + Quoted(GbkToUtf8(gbkChar)));
    FaceUse use;
    use.file = p->face->path;
    use.index = p->face->index;
    use.ppem = p->cell.ppem;
    use.xppem = p->cell.xppem;
    use.ascent = p->cell.ascent;
    use.strike = Impl::UsesStrike(*p);
    const int drawTop = DrawTop(*p, ref);
    use.baseline = drawTop + ref.top;
    use.advance = ref.advance;
    const GlyphImage image = CopyOf(ref);
    const InkBox box = FindInk(image);
    use.dots = box.dots;
    if (box.dots) {
        use.inkTop = drawTop + box.top;
        use.inkBottom = drawTop + box.bottom;
        use.inkLeft = ref.left + box.left;
        use.inkRight = ref.left + box.right;
    }
    return use;
}

void FontRasterizer::SetStandInFiles(std::vector<std::string> files)
{
    impl_->standInFiles = std::move(files);
    impl_->standIns.reset();
    impl_->plan.reset();
}

void FontRasterizer::ClearGlyphCache()
{
    impl_->glyphs.clear();
    impl_->glyphBytes = 0;
}

bool FontRasterizer::KeepGlyphImages(bool keep)
{
    const bool was = impl_->keepImages;
    impl_->keepImages = keep;
    return was;
}

std::unique_ptr<FontRasterizer> FontRasterizer::Twin() const
{
    auto twin = std::make_unique<FontRasterizer>();
    twin->impl_->standInFiles = impl_->standInFiles;
    // fontconfig's answers, not the faces: the twin opens its own.
    twin->impl_->families = impl_->families;
    if (impl_->standIns) {
        twin->impl_->standIns = impl_->standIns;
        for (Impl::StandIn& group : *twin->impl_->standIns)
            group.faces.assign(group.faces.size(), std::nullopt);
    }
    return twin;
}

std::vector<std::string> ListFaceNames() { return ListInstalledFamilies(); }

}  // namespace zorvane
