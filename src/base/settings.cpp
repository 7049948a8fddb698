#include "base/settings.h"

// GBK bytes go through untouched; the store must not reinterpret them.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/save.h"
#include "base/gbk.h"

namespace zorvane {

namespace {

bool Writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

std::string ConfigHome()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config";
    return {};
}

}  // namespace

bool IsProgramFolder(const std::string& folder)
{
    const std::filesystem::path f = std::filesystem::path(folder).lexically_normal();
    for (const char* system : {"/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/games", "/usr/local/bin",
                               "/usr/local/sbin", "/usr/local/games", ZORVANE_BINDIR})
        if (f == std::filesystem::path(system) || f == std::filesystem::path(system) / "")
            return true;
    return false;
}

std::string SettingsPathFor(const std::string& executablePath, bool (*writable)(const std::string&),
                            const std::string& configHome)
{
    const std::string beside = ChangeExtension(executablePath, ".INI");
    const std::filesystem::path p(beside);
    std::error_code ec;
    // Root can write to /usr/bin, but a packaged program must not leave files there.
    const bool usable = !IsProgramFolder(p.parent_path().string()) &&
                        (std::filesystem::exists(p, ec) ? writable(beside)
                                                        : writable(p.parent_path().empty() ? "." : p.parent_path().string()));
    if (usable || configHome.empty())
        return beside;
    return (std::filesystem::path(configHome) / "zorvane" / p.filename()).string();
}

std::string SettingsPathFor(const std::string& executablePath)
{
    return SettingsPathFor(executablePath, Writable, ConfigHome());
}

namespace {

Result<std::string> ReadSettingsBytes(const std::string& path)
{
    return ReadFileBytes(path, kMaxSettingsFileBytes, "a settings file");
}

}  // namespace

Status CheckSettingsFile(const std::string& path)
{
    const Result<std::string> bytes = ReadSettingsBytes(path);
    return bytes ? Status::Ok() : bytes.status();
}

struct SettingsStore::Impl {
    std::string path;
    CSimpleIniA ini{false, false, false};  // MBCS bytes, unique keys, no multi-line
    Status keep;                           // why the file must not be replaced
};

SettingsStore::SettingsStore(std::string path) : impl_(std::make_unique<Impl>())
{
    impl_->path = std::move(path);
    impl_->ini.SetSpaces(false);  // key=value, as the classic profile API writes
    // Quotes are ours to add and remove (GetString, SetString). Left to the
    // store, every pass over another section would strip one more pair from
    // the values it merely carries along, so "\"hello\"" became hello.
    impl_->ini.SetQuotes(false);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(impl_->path, ec);
    if (!ec && size > kMaxSettingsFileBytes) {
        impl_->keep = Status::Fail(impl_->path + ": is " + std::to_string(size) + " bytes, more than the " +
                                   SizeText(kMaxSettingsFileBytes) +
                                   " a settings file may have; it is left as it is");
        return;
    }
    const Result<std::string> data = ReadSettingsBytes(impl_->path);
    if (!data)
        return;
    if (impl_->ini.LoadData(data->data(), data->size()) < 0)
        impl_->ini.Reset();
}

SettingsStore::~SettingsStore() = default;

namespace {
std::string G(const char* utf8) { return Gbk(utf8); }
}  // namespace

long SettingsStore::GetInt(const char* section, const char* key, long def) const
{
    return impl_->ini.GetLongValue(G(section).c_str(), G(key).c_str(), def);
}

int SettingsStore::GetInt32(const char* section, const char* key, int def) const
{
    const long v = GetInt(section, key, def);
    return v < INT_MIN || v > INT_MAX ? def : static_cast<int>(v);
}

bool SettingsStore::GetBool(const char* section, const char* key, bool def) const
{
    return impl_->ini.GetBoolValue(G(section).c_str(), G(key).c_str(), def);
}

std::string SettingsStore::GetString(const char* section, const char* key,
                                     const std::string& def) const
{
    const char* v = impl_->ini.GetValue(G(section).c_str(), G(key).c_str(), nullptr);
    if (!v)
        return def;
    // One enclosing pair of quotes is the file's, as the profile API reads it.
    std::string value(v);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

void SettingsStore::SetInt(const char* section, const char* key, long value)
{
    impl_->ini.SetLongValue(G(section).c_str(), G(key).c_str(), value);
}

void SettingsStore::SetBool(const char* section, const char* key, bool value)
{
    // 1 and 0, as the classic profile API writes them; GetBool reads both.
    impl_->ini.SetLongValue(G(section).c_str(), G(key).c_str(), value ? 1 : 0);
}

void SettingsStore::SetString(const char* section, const char* key, const std::string& value)
{
    // Quote values that the reader would otherwise trim or unquote, so every
    // affix reads back exactly as it was written. The stored text then has
    // no blank at either end, so other passes carry it along unchanged.
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    const bool quote = !value.empty() &&
                       (space(value.front()) || space(value.back()) ||
                        (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
    const std::string stored = quote ? '"' + value + '"' : value;
    impl_->ini.SetValue(G(section).c_str(), G(key).c_str(), stored.c_str());
}

Status SettingsStore::Save() const
{
    if (!impl_->keep)
        return impl_->keep;
    // The program's config folder may not exist yet, nor the user's config
    // home on a fresh account. Folders made here are private, as the XDG
    // base directory rules ask.
    if (const auto dir = std::filesystem::path(impl_->path).parent_path(); !dir.empty()) {
        std::error_code ec;
        std::vector<std::filesystem::path> made;
        for (auto d = dir; !d.empty() && !std::filesystem::exists(d, ec) && d != d.parent_path();
             d = d.parent_path())
            made.push_back(d);
        std::filesystem::create_directories(dir, ec);
        for (const auto& d : made)
            std::filesystem::permissions(d, std::filesystem::perms::owner_all, ec);
    }
    std::string data;
    if (impl_->ini.Save(data) < 0)
        return Status::Fail(impl_->path + ": cannot build the settings text");
    // The profile format is CR LF text.
    std::string crlf;
    crlf.reserve(data.size() + data.size() / 16);
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r'))
            crlf += '\r';
        crlf += data[i];
    }
    return SaveFile(impl_->path, crlf);
}

}  // namespace zorvane
