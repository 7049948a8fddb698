#include "base/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <random>

namespace zorvane {

std::string ChangeExtension(std::string_view name, std::string_view ext)
{
    // "\" and ":" are kept as delimiters so names typed the old way behave.
    const std::size_t slash = name.find_last_of("/\\:");
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = name.rfind('.');
    std::string out(name);
    if (dot != std::string_view::npos && dot >= start)
        out.resize(dot);
    out += ext;
    return out;
}

GlyphFileNames GlyphDataFileNames(std::string_view name, SaveFilter filter)
{
    GlyphFileNames names;
    names.data = filter == SaveFilter::TextFiles ? ChangeExtension(name, ".TXT") : std::string(name);
    // Built from the name as given, extension included.
    names.index = std::string(name) + "_index.TXT";
    return names;
}

namespace {

std::string Reason(int err) { return std::strerror(err); }

}  // namespace

namespace {

struct TempFile {
    std::string path;  // as given, for messages
    std::string dest;  // what the temporary file is renamed to
    std::string tmp;
};

// Writes bytes to a new temporary file beside path; nothing is renamed yet.
Status WriteTemp(const std::string& path, std::string_view bytes, TempFile& out)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return Status::Fail("no file name given");
    std::error_code ec;
    // A link is written through: the file it names is replaced, the link stays.
    fs::path target(path);
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status))
        return Status::Fail(path + ": is a folder");
    // Renaming onto a device or a pipe would replace it, not write to it.
    if (fs::exists(status) && !fs::is_regular_file(status))
        return Status::Fail(path + ": is not a regular file");

    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    // Keep the mode of a file we replace; new files get 0666 less the umask.
    const bool existed = fs::exists(status);

    static thread_local std::mt19937_64 rng{std::random_device{}()};
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(rng()));
        tmp = (dir / ("." + target.filename().string() + suffix)).string();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return Status::Fail(path + ": cannot write: " + Reason(errno));
    }
    if (fd < 0)
        return Status::Fail(path + ": cannot create a temporary file");

    const auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return Status::Fail(path + ": cannot write: " + Reason(err));
    };
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (existed && ::fchmod(fd, static_cast<mode_t>(status.permissions() & fs::perms::mask)) != 0)
        return fail(errno);
    // A full disk may only show at fsync or close on some file systems.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return Status::Fail(path + ": cannot write: " + Reason(err));
    }
    out = {path, target.string(), tmp};
    return Status::Ok();
}

}  // namespace

// Two names of one file: the second rename would silently replace the first
// file's new contents.
bool SameFile(const std::string& a, const std::string& b)
{
    namespace fs = std::filesystem;
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
    if (ec)
        return a == b;
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return ec ? a == b : ca == cb;
}

Status SaveFiles(const std::vector<FileToSave>& files)
{
    for (std::size_t i = 0; i < files.size(); ++i)
        for (std::size_t k = i + 1; k < files.size(); ++k)
            if (SameFile(files[i].path, files[k].path))
                return Status::Fail(files[k].path + ": is also the file " + files[i].path +
                                    "; each file can be written only once");
    std::vector<TempFile> temps;
    const auto discard = [&] {
        for (const TempFile& t : temps)
            ::unlink(t.tmp.c_str());
    };
    for (const FileToSave& f : files) {
        TempFile t;
        if (Status s = WriteTemp(f.path, f.bytes, t); !s) {
            discard();
            return s;
        }
        temps.push_back(std::move(t));
    }
    for (std::size_t i = 0; i < temps.size(); ++i) {
        if (::rename(temps[i].tmp.c_str(), temps[i].dest.c_str()) != 0) {
            const int err = errno;
            for (std::size_t k = i; k < temps.size(); ++k)
                ::unlink(temps[k].tmp.c_str());
            return Status::Fail(temps[i].path + ": cannot write: " + Reason(err));
        }
    }
    return Status::Ok();
}

std::vector<std::string> SaveTargets(const GlyphFileNames& names, bool withIndex)
{
    if (withIndex)
        return {names.data, names.index};
    return {names.data};
}

std::vector<std::string> ExistingFiles(const std::vector<std::string>& paths)
{
    std::vector<std::string> existing;
    std::error_code ec;
    for (const std::string& path : paths)
        if (std::filesystem::exists(path, ec))
            existing.push_back(path);
    return existing;
}

Status SaveFile(const std::string& path, std::string_view bytes)
{
    return SaveFiles({{path, bytes}});
}

Result<std::string> ReadFileBytes(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return Status::Fail(path + ": is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Status::Fail(path + ": cannot read: " + std::strerror(errno));
    try {
        // Read in one piece: a large file is not copied while a buffer grows.
        std::string bytes;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec && size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            in.read(bytes.data(), static_cast<std::streamsize>(size));
            bytes.resize(static_cast<std::size_t>(in.gcount()));
            in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
        }
        // Whatever the size said (a pipe, a growing file), read to the end.
        bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad())
            return Status::Fail(path + ": cannot read: " + std::strerror(errno));
        return bytes;
    } catch (const std::bad_alloc&) {
        return Status::Fail(path + ": is too large to read into memory");
    }
}

Status SaveGlyphData(const GlyphFileNames& names, std::string_view dataBytes,
                     const std::string* indexBytes)
{
    if (Status s = SaveFile(names.data, dataBytes); !s)
        return s;  // the index file is not written after a failed data file
    if (indexBytes)
        return SaveFile(names.index, *indexBytes);
    return Status::Ok();
}

}  // namespace zorvane
