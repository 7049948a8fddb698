// Draws a whole character set with the installed fonts and prints figures of
// glyph quality per size and style: empty and identical glyphs, baselines,
// ink cut off, strokes broken against an 8x render, bold and italic against
// the regular glyph.
//   usage: zorvane_glyph_survey [--font FACE] [--set gb2312|ascii]
//              [--sizes 12,16,...] [--styles regular,bold,italic,bolditalic]
//              [--strokes] [--examples]
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "library/charset_table.h"
#include "render/font_rasterizer.h"
#include "render/glyph_survey.h"

namespace {

// Empty items are dropped, so "12,,16," gives 12 and 16. An empty argument gives an empty list,
// and the survey then prints its headings and no rows.
std::vector<std::string> SplitList(const std::string& s)
{
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty())
            out.push_back(item);
    return out;
}

// A zero whole gives 0.0 instead of a division by zero, as when no strokes were counted. The part
// may be negative, which the ink column uses for a style with fewer dots than the regular glyph.
double Percent(long long part, long long whole)
{
    return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// Goes to stderr, apart from the figures on stdout, and returns the exit code 2 for main to pass
// on.
int Usage()
{
    std::fprintf(stderr,
                 "usage: zorvane_glyph_survey [--font FACE] [--set gb2312|ascii] [--sizes 12,16,...]\n"
                 "           [--styles regular,bold,italic,bolditalic] [--strokes] [--examples]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string face = "宋体";
    std::string set = "gb2312";
    // Sizes stay text until the survey loop turns them into numbers, so the defaults and --sizes
    // take the same path.
    std::vector<std::string> sizes = {"12", "16", "20", "24", "32"};
    std::vector<std::string> styles = {"regular", "bold", "italic"};
    bool strokes = false;
    bool examples = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--font" && more)
            face = argv[++i];
        else if (a == "--set" && more)
            set = argv[++i];
        else if (a == "--sizes" && more)
            sizes = SplitList(argv[++i]);
        else if (a == "--styles" && more)
            styles = SplitList(argv[++i]);
        else if (a == "--strokes")
            strokes = true;
        else if (a == "--examples")
            examples = true;
        else
            return Usage();
    }
    // Once this has passed, anything other than "ascii" can only be gb2312, which the choice below
    // relies on.
    if (set != "gb2312" && set != "ascii")
        return Usage();
    auto table = zorvane::BuildTableFile(set == "ascii" ? zorvane::CharsetTable::Ascii
                                                        : zorvane::CharsetTable::Gb2312);
    if (!table) {
        std::fprintf(stderr, "zorvane_glyph_survey: %s\n", table.message().c_str());
        return 1;
    }
    // Takes out the table's line breaks, which would otherwise be surveyed as characters. Going
    // byte by byte cannot damage a double-byte character, because the second byte of a GBK pair is
    // never as low as '\r' or '\n'.
    std::string text;
    for (char c : *table)
        if (c != '\r' && c != '\n')
            text += c;
    const std::vector<std::string> chars = zorvane::SplitGbk(text);
    auto gbkFace = zorvane::Utf8ToGbk(face);
    if (!gbkFace) {
        std::fprintf(stderr, "zorvane_glyph_survey: the face name has no GBK form\n");
        return 2;
    }

    // One rasterizer serves every size and style of the run.
    zorvane::FontRasterizer rasterizer;
    std::printf("%s, %zu characters of %s\n", face.c_str(), chars.size(), set.c_str());
    std::printf("size style       faces empty dupl offbase cut-fits losing(dots) broken/checked thin%%"
                "  other counters merged split spacing ink+%%\n");
    for (const std::string& sizeText : sizes) {
        // Text that is no number becomes 0 and ends the run here. Since sizes are checked one at a
        // time, "12,x" still prints the rows for 12 before the usage message.
        const int size = std::atoi(sizeText.c_str());
        if (size <= 0)
            return Usage();
        for (const std::string& style : styles) {
            zorvane::FontSpec font;
            zorvane::SetFaceName(font, *gbkFace);
            font.height = size;
            font.width = size / 2;
            // Looks for the words inside the style name, so "bolditalic" sets both weight 700 and
            // italic. A name with neither word is surveyed as regular, under the label that was
            // typed.
            font.weight = style.find("bold") != std::string::npos ? 700 : 400;
            font.italic = style.find("italic") != std::string::npos ? 1 : 0;
            // An error ends the whole survey with exit code 1; rows already printed remain.
            auto f = zorvane::SurveyGlyphs(rasterizer, chars, font, strokes);
            if (!f) {
                std::fprintf(stderr, "zorvane_glyph_survey: %s\n", f.message().c_str());
                return 1;
            }
            // Two columns pair a count with its detail: glyphs losing dots with the dots lost in
            // brackets, and broken glyphs out of those checked.
            std::printf("%4d %-11s %5d %5d %4d %7d %8d %6d(%lld) %6d/%-6d %5.1f", size, style.c_str(),
                        f->faces, f->empty, f->duplicates, f->offBaseline, f->cutThatFits,
                        f->losingDots, f->lostDots, f->broken, f->brokenChecked,
                        Percent(f->thinRuns, f->strokeRuns));
            // These figures compare a styled glyph with its regular form, so a regular row ends
            // before them. The last is the growth in ink: 250 styled dots against 200 regular ones
            // print as 25.0.
            if (font.bold() || font.italic)
                std::printf(" %6d %8d %6d %5d %7d %5.1f", f->otherFace, f->countersFilled,
                            f->partsMerged, f->partsSplit, f->spacingFilled,
                            Percent(f->styledDots - f->regularDots, f->regularDots));
            std::printf("\n");
            // Shown on a line of its own below the row, and only when some character could not be
            // drawn.
            if (f->missing)
                std::printf("     %d characters no face draws\n", f->missing);
            // One line for each figure that has examples, with its name padded to 15 places so the
            // characters line up.
            if (examples)
                for (const auto& [figure, list] : f->examples) {
                    std::printf("     %-15s", figure.c_str());
                    for (const std::string& c : list)
                        std::printf(" %s", c.c_str());
                    std::printf("\n");
                }
            // Output to a pipe or file is buffered, so without the flush the rows of a long survey
            // would appear late, and out of order with messages on stderr.
            std::fflush(stdout);
        }
    }
    return 0;
}
