#include "render/font_faces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "render/font_lookup_cache.h"
#include "render/font_spec.h"
#include "base/gbk.h"

namespace zorvane {
namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
// Destroying a set also destroys its patterns, so pointers taken from set->fonts must not be used
// after it.
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;
using ObjectSetPtr = std::unique_ptr<FcObjectSet, ObjectSetFree>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetFree>;

// Lists installed fonts only: FcFontList applies no configured substitution.
// A null config is the current one, started first.
FontSetPtr List(FcPattern* pattern, FcObjectSet* objects, FcConfig* config = nullptr)
{
    // Only the null case needs FcInit; a config that is passed in is used as it is. A null result
    // means failure, not an empty list.
    if (!config && !FcInit())
        return nullptr;
    return FontSetPtr(FcFontList(config, pattern, objects));
}

std::string StringOr(FcPattern* p, const char* object, int n, std::string fallback)
{
    // s points into the pattern's own storage; returning a std::string copies the text, so it
    // outlives the pattern.
    FcChar8* s;
    if (FcPatternGetString(p, object, n, &s) == FcResultMatch && s)
        return reinterpret_cast<const char*>(s);
    return fallback;
}

// Folds ASCII letters only and ignores the locale, so the bytes of Chinese characters in UTF-8
// pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // The size test must come first: std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

bool LessIgnoreCase(const std::string& a, const std::string& b)
{
    const auto c =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // Compared as unsigned, so UTF-8 bytes from 0x80 up sort after Latin letters even
            // where char is signed.
            return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
        });
    return c;
}

// Keeps "not listed" apart from a real 0, so that the ranking can choose its own default for each
// property.
std::optional<int> IntOf(FcPattern* p, const char* object)
{
    int v;
    return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? std::optional<int>(v) : std::nullopt;
}

// The installed faces of a family under config, as fontconfig lists them;
// none when fontconfig cannot start.
std::optional<std::vector<ListedFace>> ListFamily(FcConfig* config, const std::string& name)
{
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // The listed patterns carry only the properties named here; one that is read below but left
    // out here would look absent.
    ObjectSetPtr objects(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                          FC_SCALABLE, FC_FONTFORMAT, FC_PIXEL_SIZE, nullptr));
    FontSetPtr set = List(pattern.get(), objects.get(), config);
    // No value means fontconfig could not answer; an empty vector means it answered and the family
    // has no files.
    if (!set)
        return std::nullopt;
    std::vector<ListedFace> out;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        ListedFace f;
        f.file = StringOr(p, FC_FILE, 0, "");
        if (f.file.empty())
            continue;  // nothing to open
        f.index = IntOf(p, FC_INDEX);
        f.weight = IntOf(p, FC_WEIGHT);
        f.slant = IntOf(p, FC_SLANT);
        f.width = IntOf(p, FC_WIDTH);
        FcBool b;
        if (FcPatternGetBool(p, FC_SCALABLE, 0, &b) == FcResultMatch)
            f.scalable = b == FcTrue;
        FcChar8* format;
        if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) == FcResultMatch && format)
            f.format = reinterpret_cast<const char*>(format);
        double size;
        // Asking for value 1 and getting FcResultNoId shows that there is exactly one size. A font
        // listed with several sizes leaves onlyPixelSize unset.
        if (FcPatternGetDouble(p, FC_PIXEL_SIZE, 1, &size) == FcResultNoId &&
            FcPatternGetDouble(p, FC_PIXEL_SIZE, 0, &size) == FcResultMatch)
            f.onlyPixelSize = size;
        out.push_back(std::move(f));
    }
    return out;
}

// Lower is more regular: upright, normal width, weight nearest Regular.
// Type 1 files come last; they lack the OS/2 metrics the cell rule needs.
int StylePenalty(const ListedFace& f)
{
    // Properties that are not listed count as regular. A bold italic scores 1000 for the slant
    // plus 200 - 80 = 120 for the weight, 1120 in all, so an upright bold at 120 beats it.
    int score = 0;
    if (f.slant.value_or(FC_SLANT_ROMAN) != FC_SLANT_ROMAN)
        score += 1000;
    score += std::abs(f.width.value_or(FC_WIDTH_NORMAL) - FC_WIDTH_NORMAL) * 2;
    score += std::abs(f.weight.value_or(FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR);
    // Five only parts files of nearly the same style: a Type 1 Regular at 5 still beats a Medium
    // of another format at 20.
    if (f.format == "Type 1")
        score += 5;
    return score;
}

std::vector<FaceFile> ChooseFaces(const std::vector<ListedFace>& listed)
{
    struct Candidate {
        int penalty;
        FaceFile file;
    };
    std::vector<Candidate> all;
    for (const ListedFace& f : listed) {
        const bool scalable = f.scalable.value_or(true);
        // A PCF file holds one strike; fontconfig lists its PIXEL_SIZE.
        int pcfPixelSize = 0;
        // Only a whole size from 1 to 32767 is taken, and the range is tested before the cast. A
        // size of 12.5 leaves 0, meaning not known.
        if (const double size = f.onlyPixelSize.value_or(0); !scalable && f.format == "PCF" && size >= 1 &&
                                                             size < 32768 && size == static_cast<int>(size))
            pcfPixelSize = static_cast<int>(size);
        all.push_back({StylePenalty(f), {f.file, f.index.value_or(0), scalable, pcfPixelSize}});
    }
    if (all.empty())
        return {};
    // Path and index settle the remaining ties, so the choice does not depend on the order in
    // which fontconfig lists the files.
    std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        if (a.penalty != b.penalty)
            return a.penalty < b.penalty;
        if (a.file.scalable != b.file.scalable)
            return a.file.scalable;
        if (a.file.path != b.file.path)
            return a.file.path < b.file.path;
        return a.file.index < b.file.index;
    });
    // At equal penalty scalable faces sort first, so a bitmap face in front means no outline of
    // that style exists. An outline at 20 then loses to bitmap files at 0, and all of those are
    // returned.
    if (all.front().file.scalable)
        return {all.front().file};
    std::vector<FaceFile> strikes;
    for (const Candidate& c : all)
        if (!c.file.scalable && c.penalty == all.front().penalty)
            strikes.push_back(c.file);
    return strikes;
}

}  // namespace

// The remembered list is unranked; ChooseFaces runs again on each call.
std::vector<FaceFile> FindFamilyFaces(std::string_view family)
{
    if (family.empty())
        return {};
    // A miss keeps the stand-ins' answers too: the next run needs them.
    return ChooseFaces(RememberedFamilyList(std::string(family), SongStandInFamilies(), ListFamily));
}

bool IsSongName(std::string_view gbk)
{
    // The Chinese names are GBK bytes, so the same names in UTF-8 do not match.
    return gbk == "\xCB\xCE\xCC\xE5" || gbk == "\xD0\xC2\xCB\xCE\xCC\xE5" ||
           EqualsIgnoreCase(gbk, "SimSun") || EqualsIgnoreCase(gbk, "NSimSun");
}

const std::vector<StandInRule>& SongStandIns()
{
    // The order is the priority. AR PL UMing CN appears twice: first for its double-byte strikes
    // only, later without limits, after the outlines of Noto Serif CJK SC.
    static const std::vector<StandInRule> rules = {
        // Hand-made Song strikes, mainland punctuation, at 12-16 px.
        {"WenQuanYi Bitmap Song", true, true},
        // Hand-made Ming strikes at 11-16 px.
        {"AR PL UMing CN", true, true},
        // The outlines whose mono renders keep their strokes whole and stand
        // on one line: over GB2312 at 17-64 px under 0.5% of the glyphs break
        // into loose dots, against up to 1.7% with UMing's outlines, whose
        // hinting also moves tops and bottoms by a row from glyph to glyph.
        {"Noto Serif CJK SC", true, false},
        // Half-width letters, from strikes at 11-16 px and outlines.
        {"AR PL UMing CN", false, false},
        {"Noto Serif CJK SC", false, false},  // nearly all of GBK
        {"Unifont", false, false},            // the rest
    };
    return rules;
}

const std::vector<std::string>& SongStandInFamilies()
{
    static const std::vector<std::string> families = [] {
        std::vector<std::string> out;
        // Six rules give four families; each keeps the place of its first rule.
        for (const StandInRule& r : SongStandIns())
            if (std::find(out.begin(), out.end(), r.family) == out.end())
                out.push_back(r.family);
        return out;
    }();
    return families;
}

std::vector<std::string> ListInstalledFamilies()
{
    PatternPtr pattern(FcPatternCreate());
    ObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
    FontSetPtr set = List(pattern.get(), objects.get());
    std::vector<std::string> names;
    if (!set)
        return names;
    // Mainland names come first, then Singapore, then any other Chinese such as zh-tw, then all
    // other languages.
    const auto rank = [](const std::string& lang) {
        if (lang == "zh-cn")
            return 0;
        if (lang == "zh-sg")
            return 1;
        if (lang == "zh" || lang.rfind("zh-", 0) == 0)
            return 2;
        return 3;
    };
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        struct Name {
            int rank;
            std::string text;
        };
        std::vector<Name> candidates;
        for (int n = 0;; ++n) {
            std::string family = StringOr(p, FC_FAMILY, n, "");
            if (family.empty())
                break;
            // Name n and language n belong together, so both are read with the same index.
            candidates.push_back({rank(StringOr(p, FC_FAMILYLANG, n, "")), family});
        }
        // The sort must be stable: in a font without a Chinese name all ranks are 3, and its first
        // listed name has to stay in front.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Name& a, const Name& b) { return a.rank < b.rank; });
        // The first name that converts and fits is taken; a font with no such name is left out of
        // the list.
        for (const Name& c : candidates) {
            auto gbk = Utf8ToGbk(c.text);
            if (gbk && !gbk->empty() && gbk->size() <= kMaxFaceNameBytes) {
                names.push_back(c.text);
                break;
            }
        }
    }
    bool standIn = false;
    for (const std::string& family : SongStandInFamilies())
        standIn = standIn || !FindFamilyFaces(family).empty();
    // Added before sorting, so a 宋体 that is really installed and this one merge into a single
    // entry.
    if (standIn)
        names.push_back("宋体");
    std::sort(names.begin(), names.end(), LessIgnoreCase);
    // unique drops only neighbours, which works because the sort folds case in the same way. Of
    // two spellings that differ in case, either may remain.
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) {
                                return EqualsIgnoreCase(a, b);
                            }),
                names.end());
    return names;
}

}  // namespace zorvane
