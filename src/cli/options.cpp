#include "cli/options.h"

#include <getopt.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "base/settings.h"
#include "options/option_settings.h"
#include "base/gbk.h"

namespace zorvane::cli {
namespace {

enum OptionId : int {
    kOutputOpt = 'o',
    kHelp = 'h',
    kFirst = 1000,
    kFont, kFontFile, kWidth, kHeight, kBold, kItalic, kUnderline, kMargins, kLock, kOffset,
    kSettings, kPreset, kMirrordot, kOrderdot, kChangeorder, kHexdecdot, kDigicount, kIndexcount,
    kSimpformat, kShortformat,
    kParaprefix, kParapostfix, kStatprefix, kStatpostfix, kNumprefix, kNumpostfix, kLineprefix,
    kLinepostfix, kPostfix,
    kIndexOpt, kText, kTextFile, kTable, kBinary, kFilter, kSort, kPixel, kPicture, kSize, kSize2,
};

struct OptionDef {
    const char* name;
    int hasArg;
    int id;
    unsigned group;
};

const OptionDef kOptions[] = {
    {"font", required_argument, kFont, kRender},
    {"font-file", required_argument, kFontFile, kRender},
    {"width", required_argument, kWidth, kRender},
    {"height", required_argument, kHeight, kRender},
    {"bold", no_argument, kBold, kRender},
    {"italic", no_argument, kItalic, kRender},
    {"underline", no_argument, kUnderline, kRender},
    {"margins", required_argument, kMargins, kRender},
    {"lock", required_argument, kLock, kRender},
    {"offset", required_argument, kOffset, kRender},
    {"settings", required_argument, kSettings, kFormat},
    {"preset", required_argument, kPreset, kFormat},
    {"mirrordot", required_argument, kMirrordot, kFormat},
    {"orderdot", required_argument, kOrderdot, kFormat},
    {"changeorder", required_argument, kChangeorder, kFormat},
    {"hexdecdot", required_argument, kHexdecdot, kFormat},
    {"digicount", required_argument, kDigicount, kFormat},
    {"indexcount", required_argument, kIndexcount, kFormat},
    {"simpformat", required_argument, kSimpformat, kFormat},
    {"shortformat", required_argument, kShortformat, kFormat},
    {"paraprefix", required_argument, kParaprefix, kFormat},
    {"parapostfix", required_argument, kParapostfix, kFormat},
    {"statprefix", required_argument, kStatprefix, kFormat},
    {"statpostfix", required_argument, kStatpostfix, kFormat},
    {"numprefix", required_argument, kNumprefix, kFormat},
    {"numpostfix", required_argument, kNumpostfix, kFormat},
    {"lineprefix", required_argument, kLineprefix, kFormat},
    {"linepostfix", required_argument, kLinepostfix, kFormat},
    {"postfix", required_argument, kPostfix, kFormat},
    {"output", required_argument, kOutputOpt, kOutput},
    {"index", required_argument, kIndexOpt, kIndex},
    {"text", required_argument, kText, kLibrary},
    {"text-file", required_argument, kTextFile, kLibrary},
    {"table", required_argument, kTable, kLibrary},
    {"binary", no_argument, kBinary, kLibrary | kDecode},
    {"filter", no_argument, kFilter, kLibrary},
    {"sort", no_argument, kSort, kLibrary},
    {"pixel", required_argument, kPixel, kPreview | kPixelOnly},
    {"picture", required_argument, kPicture, kPreview},
    {"size", required_argument, kSize, kDecode},
    {"size2", required_argument, kSize2, kDecode},
    {"help", no_argument, kHelp, 0},
};

const char* OptionName(int id)
{
    for (const OptionDef& d : kOptions)
        if (d.id == id)
            return d.name;
    return "?";
}

bool ParseInt(const std::string& text, long& value)
{
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+')
        ++b;
    auto r = std::from_chars(b, e, value);
    return r.ec == std::errc() && r.ptr == e && b != e;
}

// "A,B" or "A,B,C,D" with each part a whole number in [lo, hi].
bool ParseList(const std::string& text, std::size_t count, long lo, long hi, std::vector<long>& out)
{
    out.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        long v;
        if (!ParseInt(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), v) ||
            v < lo || v > hi)
            return false;
        out.push_back(v);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out.size() == count;
}

}  // namespace

const char* UsageLine(const std::string& command)
{
    if (command == "glyphs")
        return "usage: zorvane-cli glyphs [RENDER] [FORMAT] [-o FILE] [--index FILE] TEXT";
    if (command == "picture")
        return "usage: zorvane-cli picture [FORMAT] [-o FILE] [--index FILE] BMPFILE";
    if (command == "library")
        return "usage: zorvane-cli library [RENDER] [FORMAT] (--text TEXT | --text-file FILE | "
               "--table gb2312|ascii) [--binary] [--filter] [--sort] -o FILE [--index FILE]";
    if (command == "preview")
        return "usage: zorvane-cli preview [RENDER] [--pixel N] (TEXT | --picture BMPFILE) -o FILE.png";
    if (command == "fonts")
        return "usage: zorvane-cli fonts";
    if (command == "decode")
        return "usage: zorvane-cli decode [FORMAT] [--size WxH] [--size2 WxH] [--binary [--index FILE]] "
               "[--pixel N] [-o FILE] DATAFILE";
    return "usage: zorvane-cli glyphs|picture|library|preview|decode|fonts [OPTIONS] ... (--help for more)";
}

void PrintHelp(std::ostream& out, const std::string& command)
{
    const bool all = command.empty();
    if (all) {
        out << "zorvane-cli: glyph data for dot-matrix LCD panels, from text or BMP pictures.\n\n"
               "usage: zorvane-cli glyphs  [RENDER] [FORMAT] [-o FILE] [--index FILE] TEXT\n"
               "       zorvane-cli picture [FORMAT] [-o FILE] [--index FILE] BMPFILE\n"
               "       zorvane-cli library [RENDER] [FORMAT] (--text TEXT | --text-file FILE | --table gb2312|ascii)\n"
               "                           [--binary] [--filter] [--sort] -o FILE [--index FILE]\n"
               "       zorvane-cli preview [RENDER] [--pixel N] (TEXT | --picture BMPFILE) -o FILE.png\n"
               "       zorvane-cli decode  [FORMAT] [--size WxH] [--size2 WxH] [--binary [--index FILE]] [-o FILE] DATAFILE\n"
               "       zorvane-cli fonts\n"
               "       zorvane-cli --help | --version      (also SUBCOMMAND --help)\n";
    } else {
        out << UsageLine(command) << "\n";
    }
    const bool render = all || command == "glyphs" || command == "library" || command == "preview";
    const bool format = all || command == "glyphs" || command == "picture" || command == "library" ||
                        command == "decode";
    if (render)
        out << "\nRENDER options:\n"
               "  --font FACE          face name as listed by `fonts` (default 宋体)\n"
               "  --font-file PATH[:N] use a TTF/OTF/TTC/BDF/PCF file; N picks face N (default 0)\n"
               "  --width N            the 字宽 box, 0..256 (default 16): double-byte glyphs N/2*2, single-byte N/2\n"
               "  --height N           cell height in dots, 0..256 (default 16)\n"
               "  --bold, --italic, --underline   styles (default off)\n"
               "  --margins L,T,R,B    blank dots around each glyph, -512..512 each (default 0,0,0,0)\n"
               "  --lock W,H           locked output size 0..256 (default off; margins are then 0)\n"
               "  --offset X,Y         shift of every character inside its glyph (default 0,0)\n";
    if (format)
        out << "\nFORMAT options (applied in this order):\n"
               "  --settings INI       read section \"Option\" of a settings file first\n"
               "  --preset a51|c51     the affixes of A51格式 or C51格式 in the number base (default a51)\n"
               "  --mirrordot 0|1      0 阴码 (lit dot = 1), 1 阳码 (default 0)\n"
               "  --orderdot 0|1       0 low bit first, 1 high bit first (default 1)\n"
               "  --changeorder 0..3   0 逐列式, 1 逐行式, 2 列行式, 3 行列式 (default 0)\n"
               "  --hexdecdot 0|1      0 hexadecimal, 1 decimal (default 0)\n"
               "  --digicount N        values per data line, N >= 1 (default 16)\n"
               "  --indexcount N       index entries per index line, N >= 1 (default 16)\n"
               "  --simpformat 0|1     1 leaves out the header line (default 1)\n"
               "  --shortformat 0|1    1 leaves out the empty line after a glyph (default 0)\n"
               "  --paraprefix S  --parapostfix S  --statprefix S (default \")  --statpostfix S (default \",)\n"
               "  --numprefix S   --numpostfix S (default H,)  --lineprefix S (default \"DB \")\n"
               "  --linepostfix S (default ;)  --postfix S     affix texts; empty strings allowed\n";
    if (all || command == "glyphs" || command == "picture" || command == "library")
        out << "\nOutput:\n"
               "  -o, --output FILE    write the data file (default: standard output; required for library)\n"
               "  --index FILE         also write the index file\n";
    if (all || command == "library")
        out << "\nLibrary:\n"
               "  --text TEXT | --text-file FILE | --table gb2312|ascii   the characters\n"
               "  --binary             binary library instead of text\n"
               "  --filter             keep only the first of repeated characters (a blank counts as one)\n"
               "  --sort               ascending order instead of text order\n";
    if (all || command == "preview")
        out << "\nPreview:\n"
               "  --pixel N            dot size in screen pixels, 3..14 (default 8)\n"
               "  --picture BMPFILE    show a picture instead of TEXT\n";
    if (all || command == "decode")
        out << "\nDecode (reads glyph data this program wrote, with the FORMAT it was written with):\n"
               "  --size WxH           size of a double-byte glyph where no header line says it (default 16x16)\n"
               "  --size2 WxH          size of a single-byte glyph (default: half the width of --size)\n"
               "  --binary             DATAFILE is a binary library; --index FILE names its binary-mode index\n"
               "  -o FILE              write the dots there (FILE.png: the simulated panel; else text art)\n"
               "  --pixel N            dot size of the PNG, 3..14 (default 8)\n";
    out << "\nFlags with a value also accept --flag=VALUE. Exit status: 0 done, 1 failure, 2 usage error.\n";
}

int Fail(Io io, const std::string& message)
{
    io.err << "zorvane-cli: " << message << "\n";
    return kExitFailure;
}

int Usage(Io io, const std::string& command, const std::string& message)
{
    io.err << "zorvane-cli: " << message << "\n" << UsageLine(command) << "\n";
    return kExitUsage;
}

std::optional<int> ParseArgs(int argc, char** argv, unsigned groups, Parsed& parsed, Io io)
{
    const std::string& cmd = parsed.command;
    std::vector<option> longOpts;
    for (const OptionDef& d : kOptions)
        if (d.group == 0 || (groups & d.group) != 0)
            longOpts.push_back({d.name, d.hasArg, nullptr, d.id});
    longOpts.push_back({nullptr, 0, nullptr, 0});
    const char* shortOpts = (groups & kOutput) ? ":o:h" : ":h";

    // Values are applied after parsing, in the documented order.
    std::optional<std::string> settingsPath;
    std::optional<Preset> preset;
    std::vector<std::pair<int, long>> numbers;
    std::vector<std::pair<int, std::string>> affixes;

    optind = 0;  // full re-initialisation, so the parser can run more than once
    opterr = 0;
    int id;
    int longIndex = -1;
    while ((id = getopt_long(argc, argv, shortOpts, longOpts.data(), &longIndex)) != -1) {
        const std::string arg = optarg ? optarg : "";
        const std::string name = id == '?' || id == ':' ? "" : (id == 'o' ? "-o" : std::string("--") + OptionName(id));
        const auto range = [&](long lo, long hi) -> std::optional<long> {
            long v;
            if (!ParseInt(arg, v) || v < lo || v > hi)
                return std::nullopt;
            return v;
        };
        const auto bad = [&](const std::string& expected) {
            return Usage(io, cmd, name + ": \"" + arg + "\" is not " + expected);
        };
        std::vector<long> list;
        switch (id) {
        case '?': {
            const std::string opt = optopt ? std::string("-") + static_cast<char>(optopt)
                                           : std::string(argv[optind - 1]);
            return Usage(io, cmd, "unknown option " + opt);
        }
        case ':': {
            const std::string opt = optopt && optopt < 256 ? std::string("-") + static_cast<char>(optopt)
                                                           : std::string(argv[optind - 1]);
            return Usage(io, cmd, "option " + opt + " needs a value");
        }
        case kHelp: parsed.help = true; break;
        case kFont: {
            auto gbk = Utf8ToGbk(arg);
            if (!gbk)
                return Fail(io, "--font: " + gbk.message());
            if (gbk->empty() || gbk->size() > kMaxFaceNameBytes)
                return Usage(io, cmd, "--font: a face name has 1 to 31 bytes in GBK");
            parsed.render.font.faceName = *gbk;
            parsed.render.fontGiven = true;
            break;
        }
        case kFontFile: {
            std::string path = arg;
            int index = 0;
            const std::size_t colon = arg.rfind(':');
            long n;
            std::error_code ec;
            // exists(), not opening it: opening a pipe would wait for a writer.
            if (colon != std::string::npos && !std::filesystem::exists(arg, ec) &&
                ParseInt(arg.substr(colon + 1), n) && n >= 0 && n < 65536) {
                path = arg.substr(0, colon);
                index = static_cast<int>(n);
            }
            parsed.render.font.fontFile = path;
            parsed.render.font.faceIndex = index;
            parsed.render.fontGiven = true;
            break;
        }
        case kWidth:
            if (auto v = range(0, 256)) parsed.render.font.width = static_cast<int>(*v / 2);
            else return bad("a width from 0 to 256");
            break;
        case kHeight:
            if (auto v = range(0, 256)) parsed.render.font.height = static_cast<int>(*v);
            else return bad("a height from 0 to 256");
            break;
        case kBold: parsed.render.font.weight = 700; break;
        case kItalic: parsed.render.font.italic = 1; break;
        case kUnderline: parsed.render.font.underline = 1; break;
        case kMargins:
            if (!ParseList(arg, 4, -kMarginLimit, kMarginLimit, list))
                return bad("four margins L,T,R,B from -512 to 512");
            parsed.render.margins = {static_cast<int>(list[0]), static_cast<int>(list[1]),
                                     static_cast<int>(list[2]), static_cast<int>(list[3])};
            break;
        case kLock:
            if (!ParseList(arg, 2, 0, 256, list))
                return bad("a locked size W,H from 0 to 256");
            parsed.render.lock = LockedSize{static_cast<int>(list[0]), static_cast<int>(list[1])};
            break;
        case kOffset:
            if (!ParseList(arg, 2, -4096, 4096, list))
                return bad("an offset X,Y from -4096 to 4096");
            parsed.render.xOffset = static_cast<int>(list[0]);
            parsed.render.yOffset = static_cast<int>(list[1]);
            break;
        case kSettings: settingsPath = arg; break;
        case kPreset:
            if (arg == "a51") preset = Preset::A51;
            else if (arg == "c51") preset = Preset::C51;
            else return bad("a51 or c51");
            break;
        case kMirrordot: case kOrderdot: case kHexdecdot: case kSimpformat: case kShortformat:
            if (auto v = range(0, 1)) numbers.emplace_back(id, *v);
            else return bad("0 or 1");
            break;
        case kChangeorder:
            if (auto v = range(0, 3)) numbers.emplace_back(id, *v);
            else return bad("a scan mode from 0 to 3");
            break;
        case kDigicount: case kIndexcount:
            if (auto v = range(1, 1000000)) numbers.emplace_back(id, *v);
            else return bad("a whole number from 1 to 1000000");
            break;
        case kParaprefix: case kParapostfix: case kStatprefix: case kStatpostfix: case kNumprefix:
        case kNumpostfix: case kLineprefix: case kLinepostfix: case kPostfix: {
            auto gbk = Utf8ToGbk(arg);
            if (!gbk)
                return Fail(io, name + ": " + gbk.message());
            if (gbk->size() > kMaxAffixBytes)
                return Usage(io, cmd, name + ": an affix text has at most " + std::to_string(kMaxAffixBytes) +
                                          " bytes in GBK, this one " + std::to_string(gbk->size()));
            affixes.emplace_back(id, *gbk);
            break;
        }
        case kOutputOpt: parsed.output = arg; break;
        case kIndexOpt: parsed.index = arg; break;
        case kText: parsed.text = arg; parsed.textGiven = true; break;
        case kTextFile: parsed.textFile = arg; break;
        case kTable:
            if (arg != "gb2312" && arg != "ascii")
                return bad("gb2312 or ascii");
            parsed.table = arg;
            break;
        case kBinary: parsed.binary = true; break;
        case kFilter: parsed.filter = true; break;
        case kSort: parsed.sort = true; break;
        case kPixel:
            if (auto v = range(3, 14)) parsed.pixel = static_cast<int>(*v);
            else return bad("a dot size from 3 to 14");
            break;
        case kPicture: parsed.picture = arg; break;
        case kSize:
        case kSize2: {
            // WxH, each 0..4096
            const std::size_t x = arg.find_first_of("xX");
            long w;
            long h;
            if (x == std::string::npos || !ParseInt(arg.substr(0, x), w) || !ParseInt(arg.substr(x + 1), h) ||
                w < 0 || h < 0 || w > 4096 || h > 4096)
                return bad("a size WxH such as 16x16");
            (id == kSize ? parsed.size : parsed.size2) = std::pair{static_cast<int>(w), static_cast<int>(h)};
            break;
        }
        default: return Usage(io, cmd, "unknown option");
        }
    }
    for (int i = optind; i < argc; ++i)
        parsed.positional.emplace_back(argv[i]);
    if (parsed.help) {
        PrintHelp(io.out, cmd);
        return kExitOk;
    }

    // A locked size replaces the margins.
    if (parsed.render.lock)
        parsed.render.margins = {};

    // FORMAT: settings file, then the preset in the final number base, then flags.
    OptionSettings settings;
    if (settingsPath) {
        if (Status s = CheckSettingsFile(*settingsPath); !s)
            return Fail(io, s.message());
        settings = LoadOptionSettings(*settingsPath);
    }
    GlyphDataOptions& f = parsed.format;
    f = settings.ToGlyphDataOptions();
    for (const auto& [key, v] : numbers) {
        const int iv = static_cast<int>(v);
        switch (key) {
        case kMirrordot: f.mirrordot = iv; break;
        case kOrderdot: f.orderdot = iv; break;
        case kChangeorder: f.changeorder = iv; break;
        case kHexdecdot: f.hexdecdot = iv; break;
        case kDigicount: f.digicount = iv; break;
        case kIndexcount: f.indexcount = iv; break;
        case kSimpformat: f.simpformat = iv != 0; break;
        case kShortformat: f.shortformat = iv != 0; break;
        default: break;
        }
    }
    // As in the dialog, a preset follows the number base unless the affixes
    // are the user's own.
    if (preset)
        f.affixes = PresetAffixes(*preset, f.hexdecdot);
    else if (!settings.userdefine && (settings.formatIndex == 0 || settings.formatIndex == 1))
        f.affixes = PresetAffixes(static_cast<Preset>(settings.formatIndex), f.hexdecdot);
    for (const auto& [key, v] : affixes) {
        switch (key) {
        case kParaprefix: f.affixes.paraprefix = v; break;
        case kParapostfix: f.affixes.parapostfix = v; break;
        case kStatprefix: f.affixes.statprefix = v; break;
        case kStatpostfix: f.affixes.statpostfix = v; break;
        case kNumprefix: f.affixes.numprefix = v; break;
        case kNumpostfix: f.affixes.numpostfix = v; break;
        case kLineprefix: f.affixes.lineprefix = v; break;
        case kLinepostfix: f.affixes.linepostfix = v; break;
        case kPostfix: f.affixes.postfix = v; break;
        default: break;
        }
    }
    return std::nullopt;
}

}  // namespace zorvane::cli
