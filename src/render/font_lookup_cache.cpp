#include "render/font_lookup_cache.h"

#include <expat.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

#include "base/save.h"

namespace zorvane {
namespace {

constexpr std::string_view kHeader = "zorvane-font-faces 1";
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
constexpr std::size_t kMaxFamilies = 64;
constexpr std::size_t kMaxFacesPerFamily = 512;
// fontconfig looks at its files again after 30 s; a long run does the same
// with the cache file.
constexpr std::chrono::seconds kRecheck{30};

// What names fontconfig's files and folders. FONTCONFIG_SYSROOT moves every
// path; with it set the cache is not used at all.
constexpr const char* kEnvironment[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "HOME",
                                        "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                        "XDG_CACHE_HOME"};

std::optional<std::string> Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

bool Usable() { return !std::getenv("FONTCONFIG_SYSROOT"); }

// Bytes that would end a field or a line, and '%', as %XX.
std::string Escape(std::string_view s)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '%') {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size())
            return std::nullopt;
        unsigned v = 0;
        const auto r = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
        if (r.ec != std::errc() || r.ptr != s.data() + i + 3)
            return std::nullopt;
        out += static_cast<char>(v);
        i += 2;
    }
    return out;
}

template <class T>
std::optional<T> Number(std::string_view s)
{
    T v{};
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// An optional text: "-" for none, "=" and the escaped text otherwise.
std::string OptionalText(const std::optional<std::string>& v) { return v ? "=" + Escape(*v) : "-"; }

std::optional<std::optional<std::string>> ParseOptionalText(std::string_view s)
{
    if (s == "-")
        return std::optional<std::string>();
    if (s.empty() || s[0] != '=')
        return std::nullopt;
    auto u = Unescape(s.substr(1));
    if (!u)
        return std::nullopt;
    return std::optional<std::string>(std::move(*u));
}

std::string OptionalInt(const std::optional<int>& v) { return v ? std::to_string(*v) : "-"; }

// "-" for none, else a number; false when it is neither.
bool ParseOptionalInt(std::string_view s, std::optional<int>& out)
{
    out.reset();
    if (s == "-")
        return true;
    out = Number<int>(s);
    return out.has_value();
}

// Exact: the shortest text that reads back as the same double.
std::string DoubleText(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// How stat sees a path: "-" when it cannot, else what changes when the file
// or folder does (a folder's times change when an entry comes or goes).
std::string StatText(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return "-";
    std::string s;
    for (const long long v :
         {static_cast<long long>(st.st_dev), static_cast<long long>(st.st_ino),
          static_cast<long long>(st.st_mode), static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec),
          static_cast<long long>(st.st_ctim.tv_sec), static_cast<long long>(st.st_ctim.tv_nsec)})
        s += (s.empty() ? "" : ":") + std::to_string(v);
    return s;
}

// The answers and what they rest on.
struct Answers {
    std::optional<std::string> cwd;  // when a configured folder is relative
    std::map<std::string, std::string> paths;  // path -> StatText
    std::map<std::string, std::vector<ListedFace>> families;
};

std::string Serialize(const Answers& a)
{
    std::string out(kHeader);
    out += "\nfontconfig " + std::to_string(FcGetVersion()) + "\n";
    for (const char* name : kEnvironment)
        out += std::string("env ") + name + " " + OptionalText(Env(name)) + "\n";
    out += "cwd " + OptionalText(a.cwd) + "\n";
    for (const auto& [path, state] : a.paths)
        out += "path " + Escape(path) + " " + state + "\n";
    for (const auto& [family, faces] : a.families) {
        out += "family " + Escape(family) + " " + std::to_string(faces.size()) + "\n";
        for (const ListedFace& f : faces)
            out += "face " + Escape(f.file) + " " + OptionalInt(f.index) + " " + OptionalInt(f.weight) + " " +
                   OptionalInt(f.slant) + " " + OptionalInt(f.width) + " " +
                   (f.scalable ? (*f.scalable ? "1" : "0") : "-") + " " + OptionalText(f.format) + " " +
                   (f.onlyPixelSize ? DoubleText(*f.onlyPixelSize) : "-") + "\n";
    }
    out += "end\n";
    return out;
}

std::optional<ListedFace> ParseFace(const std::vector<std::string_view>& f)
{
    if (f.size() != 9 || f[0] != "face")
        return std::nullopt;
    ListedFace face;
    auto file = Unescape(f[1]);
    auto format = ParseOptionalText(f[7]);
    if (!file || file->empty() || !format || !ParseOptionalInt(f[2], face.index) ||
        !ParseOptionalInt(f[3], face.weight) || !ParseOptionalInt(f[4], face.slant) ||
        !ParseOptionalInt(f[5], face.width))
        return std::nullopt;
    face.file = std::move(*file);
    face.format = std::move(*format);
    if (f[6] == "1" || f[6] == "0")
        face.scalable = f[6] == "1";
    else if (f[6] != "-")
        return std::nullopt;
    if (f[8] != "-") {
        const auto size = Number<double>(f[8]);
        if (!size)
            return std::nullopt;
        face.onlyPixelSize = *size;
    }
    return face;
}

std::optional<std::string> WorkingFolder()
{
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    return ec ? std::nullopt : std::optional<std::string>(std::move(cwd));
}

// The answers of a cache file's text when everything it rests on is as it
// was; none at the first thing that is not, or does not parse.
std::optional<Answers> ParseAndCheck(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos)
            return std::nullopt;  // cut short
        lines.push_back(text.substr(0, nl));
        text.remove_prefix(nl + 1);
    }
    std::size_t i = 0;
    const auto next = [&] { return i < lines.size() ? Fields(lines[i++]) : std::vector<std::string_view>{}; };
    if (lines.empty() || lines[i++] != kHeader)
        return std::nullopt;
    auto f = next();
    if (f.size() != 2 || f[0] != "fontconfig" || Number<int>(f[1]) != FcGetVersion())
        return std::nullopt;
    for (const char* name : kEnvironment) {
        f = next();
        if (f.size() != 3 || f[0] != "env" || f[1] != name)
            return std::nullopt;
        const auto value = ParseOptionalText(f[2]);
        if (!value || *value != Env(name))
            return std::nullopt;
    }
    Answers a;
    f = next();
    const auto cwd = f.size() == 2 && f[0] == "cwd" ? ParseOptionalText(f[1]) : std::nullopt;
    if (!cwd || (*cwd && *cwd != WorkingFolder()))
        return std::nullopt;
    a.cwd = *cwd;
    for (f = next(); f.size() == 3 && f[0] == "path"; f = next()) {
        auto path = Unescape(f[1]);
        if (!path || path->empty() || StatText(*path) != f[2] || !a.paths.emplace(*path, f[2]).second)
            return std::nullopt;
    }
    for (; f.size() == 3 && f[0] == "family"; f = next()) {
        auto family = Unescape(f[1]);
        const auto count = Number<std::size_t>(f[2]);
        if (!family || !count || *count > kMaxFacesPerFamily || a.families.size() == kMaxFamilies ||
            a.families.count(*family))
            return std::nullopt;
        std::vector<ListedFace>& faces = a.families[*family];
        for (std::size_t k = 0; k < *count; ++k) {
            auto face = ParseFace(next());
            // Every face's file was recorded with the answer.
            if (!face || !a.paths.count(face->file))
                return std::nullopt;
            faces.push_back(std::move(*face));
        }
    }
    if (f.size() != 1 || f[0] != "end" || i != lines.size())
        return std::nullopt;
    return a;
}

// A folder or file only this user can change.
bool Private(const struct stat& st) { return st.st_uid == ::geteuid() && (st.st_mode & 022) == 0; }

bool PrivateFolder(const std::string& dir)
{
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && Private(st);
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::optional<Answers> ReadCache(const std::string& path)
{
    struct stat st;
    if (!PrivateFolder(FolderOf(path)) || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !Private(st))
        return std::nullopt;
    Result<std::string> bytes = ReadFileBytes(path, kMaxFileBytes, "a cache file");
    if (!bytes)
        return std::nullopt;
    return ParseAndCheck(*bytes);
}

// --- What fontconfig's answers rest on ---

std::vector<std::string> Strings(FcStrList* list)
{
    std::vector<std::string> out;
    if (!list)
        return out;
    while (FcChar8* s = FcStrListNext(list))
        out.emplace_back(reinterpret_cast<const char*>(s));
    FcStrListDone(list);
    return out;
}

// The <include>, <dir> and <cachedir> elements of a configuration file:
// where fontconfig looked for files that may not exist yet, and whether a
// folder is named relative to the working folder.
struct ConfigScan {
    struct Element {
        std::string name;
        std::string prefix;
        std::string text;
    };
    std::vector<Element> elements;
    int depth = 0;  // inside one of the elements when > 0
};

void XMLCALL ScanStart(void* data, const XML_Char* name, const XML_Char** attrs)
{
    auto* scan = static_cast<ConfigScan*>(data);
    const std::string_view n(name);
    if (scan->depth > 0) {
        ++scan->depth;
        return;
    }
    if (n != "include" && n != "dir" && n != "cachedir")
        return;
    ConfigScan::Element e;
    e.name = n;
    for (int i = 0; attrs[i] && attrs[i + 1]; i += 2)
        if (std::string_view(attrs[i]) == "prefix")
            e.prefix = attrs[i + 1];
    scan->elements.push_back(std::move(e));
    scan->depth = 1;
}

void XMLCALL ScanEnd(void* data, const XML_Char*)
{
    auto* scan = static_cast<ConfigScan*>(data);
    if (scan->depth > 0)
        --scan->depth;
}

void XMLCALL ScanText(void* data, const XML_Char* s, int len)
{
    auto* scan = static_cast<ConfigScan*>(data);
    if (scan->depth == 1)
        scan->elements.back().text.append(s, static_cast<std::size_t>(len));
}

std::optional<ConfigScan> ScanConfig(const std::string& path)
{
    Result<std::string> bytes = ReadFileBytes(path, 16u << 20, "a fontconfig file");
    if (!bytes)
        return std::nullopt;
    ConfigScan scan;
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                         XML_ParserFree);
    if (!parser)
        return std::nullopt;
    XML_SetUserData(parser.get(), &scan);
    XML_SetElementHandler(parser.get(), ScanStart, ScanEnd);
    XML_SetCharacterDataHandler(parser.get(), ScanText);
    if (XML_Parse(parser.get(), bytes->data(), static_cast<int>(bytes->size()), XML_TRUE) != XML_STATUS_OK)
        return std::nullopt;
    return scan;
}

// The names fontconfig may try for an included file: the rules of
// FcConfigGetFilename, and for a relative name every folder it may search
// (each FONTCONFIG_PATH entry and each folder a read file lies in).
std::vector<std::string> IncludeCandidates(std::string name, const std::string& prefix,
                                           const std::set<std::string>& searchDirs)
{
    const std::optional<std::string> home = Env("HOME");
    if (prefix == "xdg") {
        const std::optional<std::string> xdg = Env("XDG_CONFIG_HOME");
        if (xdg && !xdg->empty())
            name = *xdg + "/" + name;
        else if (home)
            name = *home + "/.config/" + name;
        else
            return {};
    }
    if (name.empty())
        return {};
    if (name[0] == '~')
        return home ? std::vector<std::string>{*home + name.substr(1)} : std::vector<std::string>{};
    if (name[0] == '/')
        return {name};
    std::vector<std::string> out;
    for (const std::string& dir : searchDirs)
        out.push_back(dir + "/" + name);
    return out;
}

// The files and folders a configuration names: those it was read from, and
// its font and cache folders.
std::set<std::string> ConfigPaths(FcConfig* config)
{
    std::set<std::string> paths;
    for (FcStrList* list : {FcConfigGetConfigFiles(config), FcConfigGetConfigDirs(config),
                            FcConfigGetFontDirs(config), FcConfigGetCacheDirs(config)})
        for (std::string& s : Strings(list))
            paths.insert(std::move(s));
    return paths;
}

// The files and folders a configuration's answers rest on, as stat sees
// them now; none when a configuration file cannot be read again.
std::optional<Answers> Dependencies(FcConfig* config)
{
    std::set<std::string> paths = ConfigPaths(config);
    const std::vector<std::string> configFiles = Strings(FcConfigGetConfigFiles(config));
    std::set<std::string> searchDirs;
    if (const auto path = Env("FONTCONFIG_PATH")) {
        std::string_view rest = *path;
        while (!rest.empty()) {
            const std::size_t colon = std::min(rest.find(':'), rest.size());
            if (colon > 0)
                searchDirs.emplace(rest.substr(0, colon));
            rest.remove_prefix(std::min(colon + 1, rest.size()));
        }
    }
    for (const std::string& f : configFiles) {
        if (const std::size_t slash = f.rfind('/'); slash != std::string::npos && slash > 0)
            searchDirs.insert(f.substr(0, slash));
    }
    const std::optional<std::string> mainFile = Env("FONTCONFIG_FILE");
    for (std::string& p : IncludeCandidates(mainFile && !mainFile->empty() ? *mainFile : "fonts.conf", "", searchDirs))
        paths.insert(std::move(p));
    Answers a;
    for (const std::string& f : configFiles) {
        struct stat st;
        if (::stat(f.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        std::optional<ConfigScan> scan = ScanConfig(f);
        if (!scan)
            return std::nullopt;
        for (const ConfigScan::Element& e : scan->elements) {
            if (e.name == "include") {
                for (std::string& p : IncludeCandidates(e.text, e.prefix, searchDirs))
                    paths.insert(std::move(p));
            } else if (e.prefix == "cwd" || e.prefix == "default" ||
                       (e.prefix.empty() && !e.text.empty() && e.text[0] != '/' && e.text[0] != '~')) {
                a.cwd = WorkingFolder();
                if (!a.cwd)
                    return std::nullopt;
            }
        }
    }
    for (const std::string& p : paths)
        if (!p.empty())
            a.paths.emplace(p, StatText(p));
    return a;
}

struct ConfigFree {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

// After fontconfig answered under the current configuration: writes the
// cache file for names. What is recorded is stat'ed before a configuration
// is loaded anew to answer for it, so a change in between either shows in
// that configuration's own files, or makes the file out of date.
void Remember(const std::string& path, const std::set<std::string>& names, const FamilyLookup& lookup)
{
    const std::string dir = FolderOf(path);
    // The parent folder (~/.cache) is made as the base folder rules say; the
    // cache folder is this program's own.
    ::mkdir(FolderOf(dir).c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
    struct stat st;
    if (!PrivateFolder(dir) || ::access(dir.c_str(), W_OK) != 0 ||
        (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)))
        return;  // a link there would be followed: left alone
    std::optional<Answers> before = Dependencies(FcConfigGetCurrent());
    if (!before)
        return;
    const std::unique_ptr<FcConfig, ConfigFree> fresh(FcInitLoadConfigAndFonts());
    if (!fresh)
        return;
    for (const std::string& name : names) {
        auto faces = lookup(fresh.get(), name);
        if (!faces)
            return;
        // One too large to be read back would spoil the file for the rest.
        if (faces->size() <= kMaxFacesPerFamily)
            before->families[name] = std::move(*faces);
    }
    // The new configuration read no file the old one did not, and nothing
    // recorded has changed since.
    for (const std::string& p : ConfigPaths(fresh.get()))
        if (!p.empty() && !before->paths.count(p))
            return;
    for (const auto& [p, state] : before->paths)
        if (StatText(p) != state)
            return;
    for (const auto& [family, faces] : before->families)
        for (const ListedFace& face : faces)
            before->paths.emplace(face.file, StatText(face.file));
    const std::string bytes = Serialize(*before);
    if (bytes.size() <= kMaxFileBytes)
        (void)SaveFile(path, bytes, 0600u);
}

struct State {
    std::mutex mutex;
    bool read = false;
    std::chrono::steady_clock::time_point readAt;
    std::optional<Answers> cache;  // the file's answers, as checked when read
};

}  // namespace

std::string FontLookupCachePath()
{
    std::string base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        base = std::string(home) + "/.cache";
    else
        return "";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/zorvane/font-faces";
}

std::vector<ListedFace> RememberedFamilyList(const std::string& family, const std::vector<std::string>& alsoKeep,
                                             const FamilyLookup& lookup)
{
    static State s;
    const std::lock_guard lock(s.mutex);
    const std::string path = Usable() ? FontLookupCachePath() : "";
    const auto now = std::chrono::steady_clock::now();
    if (!s.read || now - s.readAt > kRecheck) {
        s.cache = path.empty() ? std::nullopt : ReadCache(path);
        s.read = true;
        s.readAt = now;
    }
    if (s.cache)
        if (const auto it = s.cache->families.find(family); it != s.cache->families.end())
            return it->second;

    std::optional<std::vector<ListedFace>> answer = lookup(nullptr, family);
    if (!answer)
        return {};
    if (!path.empty()) {
        std::set<std::string> names(alsoKeep.begin(), alsoKeep.end());
        names.insert(family);
        if (s.cache)
            for (const auto& [name, faces] : s.cache->families)
                if (names.size() < kMaxFamilies)
                    names.insert(name);
        Remember(path, names, lookup);
        // Read again when next asked: this run's answers, or why there are none.
        s.read = false;
    }
    return *answer;
}

}  // namespace zorvane
