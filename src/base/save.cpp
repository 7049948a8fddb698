#include "base/save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <utility>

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

namespace fs = std::filesystem;

std::string Reason(int err) { return std::strerror(err); }

Status CannotWrite(const std::string& path, int err)
{
    return Status::Fail(path + ": cannot write: " + Reason(err));
}

// The name a write goes to: a link (a chain of links, a dangling one too) is
// followed to the name it points at, so the link itself stays.
Result<fs::path> FollowLinks(const std::string& path)
{
    fs::path p(path);
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return p;  // a new file, or a folder that is missing (open says so)
            return CannotWrite(path, errno);
        }
        if (!S_ISLNK(st.st_mode))
            return p;
        if (hops == 40)
            return CannotWrite(path, ELOOP);
        std::error_code ec;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec)
            return Status::Fail(path + ": cannot write: " + ec.message());
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
}

fs::path FolderOf(const fs::path& file)
{
    const fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// Temporary names are "." + the target's name + "." + 16 hex digits + ".tmp",
// the target's name cut so the whole stays within the folder's name limit.
constexpr std::size_t kTempExtra = 22;
constexpr std::size_t kTempRandom = 16;

std::string TempStem(const fs::path& dir, const std::string& name)
{
    long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    const std::size_t room = static_cast<std::size_t>(limit) > kTempExtra ? static_cast<std::size_t>(limit) - kTempExtra : 0;
    return "." + name.substr(0, room) + ".";
}

std::string TempName(const std::string& stem)
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    char random[kTempRandom + 1];
    std::snprintf(random, sizeof random, "%016llx", static_cast<unsigned long long>(rng()));
    return stem + random + ".tmp";
}

bool IsTempName(const std::string& name, const std::string& stem)
{
    if (name.size() != stem.size() + kTempRandom + 4 || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
        return false;
    for (std::size_t i = stem.size(); i < stem.size() + kTempRandom; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// An exclusive lock on each folder, held while one run names and renames its
// temporary files: two runs writing the same files then take turns, and the
// files of one run are never left beside those of the other. Advisory and
// best effort: a folder that cannot be opened or locked is written unlocked.
class FolderLocks {
public:
    explicit FolderLocks(const std::vector<fs::path>& dirs)
    {
        struct Held {
            dev_t dev;
            ino_t ino;
            int fd;
        };
        std::vector<Held> held;
        for (const fs::path& dir : dirs) {
            const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat st;
            const bool known = ::fstat(fd, &st) == 0 &&
                               std::none_of(held.begin(), held.end(), [&](const Held& h) {
                                   return h.dev == st.st_dev && h.ino == st.st_ino;
                               });
            if (!known) {
                ::close(fd);
                continue;
            }
            held.push_back({st.st_dev, st.st_ino, fd});
        }
        // One order for every run, so two runs never wait for each other's folder.
        std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
            return a.dev != b.dev ? a.dev < b.dev : a.ino < b.ino;
        });
        for (const Held& h : held) {
            while (::flock(h.fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            fds_.push_back(h.fd);
        }
    }
    ~FolderLocks()
    {
        for (const int fd : fds_)
            ::close(fd);  // releases the lock
    }
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

private:
    std::vector<int> fds_;
};

// Temporary files of the target that an earlier run left when it was killed.
// A live run keeps its temporary file locked from the moment it has a name,
// and names it only under the folder lock the caller holds, so a file whose
// lock is free has no writer left.
void RemoveStaleTemps(const fs::path& dir, const std::string& stem)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!IsTempName(name, stem))
            continue;
        const int fd = ::openat(::dirfd(d), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(d), name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(d);
}

}  // namespace

PendingFile::~PendingFile() { Discard(); }

PendingFile::PendingFile(PendingFile&& other) noexcept { *this = std::move(other); }

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        path_ = std::move(other.path_);
        dest_ = std::move(other.dest_);
        tmp_ = std::move(other.tmp_);
        fd_ = std::exchange(other.fd_, -1);
        named_ = std::exchange(other.named_, false);
        keepMode_ = other.keepMode_;
        mode_ = other.mode_;
    }
    return *this;
}

void PendingFile::Discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (named_)
        ::unlink(tmp_.c_str());
    named_ = false;
    tmp_.clear();
}

Result<PendingFile> PendingFile::Create(const std::string& path, std::optional<unsigned> fixedMode)
{
    if (path.empty())
        return Status::Fail("no file name given");
    Result<fs::path> target = FollowLinks(path);
    if (!target)
        return target.status();
    struct stat st;
    const bool existed = ::stat(target->c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode))
        return Status::Fail(path + ": is a folder");
    // Renaming onto a device or a pipe would replace it, not write to it.
    if (existed && !S_ISREG(st.st_mode))
        return Status::Fail(path + ": is not a regular file");

    PendingFile f;
    f.path_ = path;
    f.dest_ = target->string();
    f.keepMode_ = existed || fixedMode;
    f.mode_ = fixedMode ? (*fixedMode & 07777) : existed ? (st.st_mode & 07777) : 0;
    const fs::path dir = FolderOf(*target);
    // New files get 0666 less the umask; a replaced file keeps its mode.
    const mode_t mode = existed || fixedMode ? 0600 : 0666;
    // Unnamed until it is complete: a run killed before then leaves nothing.
    f.fd_ = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (f.fd_ >= 0) {
        ::flock(f.fd_, LOCK_EX);
        return f;
    }
    // EOPNOTSUPP: the file system has no unnamed files; EISDIR, EINVAL: the kernel.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return CannotWrite(path, errno);
    const std::string stem = TempStem(dir, target->filename().string());
    // Named and locked under the folder lock, so no other run takes it for stale.
    const FolderLocks lock({dir});
    for (int attempt = 0; attempt < 16 && f.fd_ < 0; ++attempt) {
        f.tmp_ = (dir / TempName(stem)).string();
        f.fd_ = ::open(f.tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (f.fd_ < 0 && errno != EEXIST)
            return CannotWrite(path, errno);
    }
    if (f.fd_ < 0)
        return Status::Fail(path + ": cannot create a temporary file");
    f.named_ = true;
    ::flock(f.fd_, LOCK_EX);
    return f;
}

Status PendingFile::Write(std::string_view bytes)
{
    if (fd_ < 0)
        return Status::Fail(path_ + ": cannot write: the file is not open");
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            Discard();
            return CannotWrite(path_, err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return Status::Ok();
}

Status PendingFile::Commit()
{
    std::vector<PendingFile> one;
    one.push_back(std::move(*this));
    return CommitAll(one);
}

Status PendingFile::CommitAll(std::vector<PendingFile>& files)
{
    const auto fail = [&](const PendingFile& f, int err) {
        const Status s = CannotWrite(f.path_, err);
        for (PendingFile& g : files)
            g.Discard();
        return s;
    };
    for (PendingFile& f : files) {
        if (f.fd_ < 0)
            return fail(f, EBADF);
        if (f.keepMode_ && ::fchmod(f.fd_, static_cast<mode_t>(f.mode_)) != 0)
            return fail(f, errno);
        // A full disk may only show at fsync on some file systems.
        if (::fsync(f.fd_) != 0 && errno != EINVAL && errno != EROFS)
            return fail(f, errno);
    }
    std::vector<fs::path> dirs;
    for (const PendingFile& f : files)
        dirs.push_back(FolderOf(f.dest_));
    const FolderLocks lock(dirs);
    for (const PendingFile& f : files)
        RemoveStaleTemps(FolderOf(f.dest_), TempStem(FolderOf(f.dest_), fs::path(f.dest_).filename().string()));
    // Every file gets its temporary name before the first rename, so a failure
    // here still replaces none of them.
    for (PendingFile& f : files) {
        if (f.named_)
            continue;
        const fs::path dir = FolderOf(f.dest_);
        const std::string stem = TempStem(dir, fs::path(f.dest_).filename().string());
        const std::string self = "/proc/self/fd/" + std::to_string(f.fd_);
        int err = EEXIST;
        for (int attempt = 0; attempt < 16 && err == EEXIST; ++attempt) {
            const std::string tmp = (dir / TempName(stem)).string();
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                (errno == ENOENT && ::linkat(f.fd_, "", AT_FDCWD, tmp.c_str(), AT_EMPTY_PATH) == 0)) {
                f.tmp_ = tmp;
                f.named_ = true;
                err = 0;
            } else {
                err = errno;
            }
        }
        if (err != 0)
            return fail(f, err);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        PendingFile& f = files[i];
        if (::rename(f.tmp_.c_str(), f.dest_.c_str()) != 0)
            return fail(f, errno);  // the files before it are in place already
        f.named_ = false;
        f.Discard();
    }
    return Status::Ok();
}

// Two names of one file: the second rename would silently replace the first
// file's new contents.
bool SameFile(const std::string& a, const std::string& b)
{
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
        if (fs::exists(path, ec))
            existing.push_back(path);
    return existing;
}

Status SaveFiles(const std::vector<FileToSave>& files)
{
    std::vector<PendingFile> pending;
    for (const FileToSave& f : files) {
        Result<PendingFile> p = PendingFile::Create(f.path);
        if (!p)
            return p.status();
        pending.push_back(std::move(*p));
    }
    // Checked on the names links lead to, before anything is written.
    for (std::size_t i = 0; i < pending.size(); ++i)
        for (std::size_t k = i + 1; k < pending.size(); ++k)
            if (SameFile(pending[i].target(), pending[k].target()))
                return Status::Fail(files[k].path + ": is also the file " + files[i].path +
                                    "; each file can be written only once");
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (Status s = pending[i].Write(files[i].bytes); !s)
            return s;
    return PendingFile::CommitAll(pending);
}

Status SaveFile(const std::string& path, std::string_view bytes, std::optional<unsigned> mode)
{
    if (!mode)
        return SaveFiles({{path, bytes}});
    Result<PendingFile> f = PendingFile::Create(path, mode);
    if (!f)
        return f.status();
    if (Status s = f->Write(bytes); !s)
        return s;
    return f->Commit();
}

std::string SizeText(std::uintmax_t bytes)
{
    for (const auto& [shift, unit] : {std::pair{30, " GiB"}, {20, " MiB"}, {10, " KiB"}})
        if (bytes >= (std::uintmax_t{1} << shift) && bytes % (std::uintmax_t{1} << shift) == 0)
            return std::to_string(bytes >> shift) + unit;
    return std::to_string(bytes) + " bytes";
}

Result<std::string> ReadFileBytes(const std::string& path, std::uintmax_t maxBytes, std::string_view what)
{
    // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Status::Fail(path + ": cannot read: " + Reason(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return Status::Fail(path + ": cannot read: " + Reason(errno));
    if (S_ISDIR(st.st_mode))
        return Status::Fail(path + ": is a folder, not a file");
    // A device or a pipe may never end.
    if (!S_ISREG(st.st_mode))
        return Status::Fail(path + ": is not a regular file");
    const auto tooLarge = [&](std::uintmax_t size) {
        return Status::Fail(path + ": is " + std::to_string(size) + " bytes, more than the " + SizeText(maxBytes) +
                            " " + std::string(what) + " may have");
    };
    const std::uintmax_t size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes)
        return tooLarge(size);
    try {
        // Read in one piece: a large file is not copied while a buffer grows.
        std::string bytes(static_cast<std::size_t>(size), '\0');
        std::size_t have = 0;
        // A read that a signal cut short is tried again.
        const auto readSome = [&](char* into, std::size_t count) {
            ssize_t n;
            do
                n = ::read(fd, into, count);
            while (n < 0 && errno == EINTR);
            return n;
        };
        while (true) {
            if (have == bytes.size()) {
                // The size said it all unless the file grows while it is read:
                // look for more before making room for it.
                char probe[4096];
                const ssize_t n = readSome(probe, sizeof probe);
                if (n == 0)
                    break;
                if (n < 0)
                    return Status::Fail(path + ": cannot read: " + Reason(errno));
                if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
                    return tooLarge(bytes.size() + static_cast<std::size_t>(n));
                const std::uintmax_t grown = bytes.size() + std::max<std::uintmax_t>(1u << 16, bytes.size() / 2);
                bytes.resize(static_cast<std::size_t>(std::min(grown, maxBytes)));
                std::memcpy(bytes.data() + have, probe, static_cast<std::size_t>(n));
                have += static_cast<std::size_t>(n);
                continue;
            }
            const ssize_t n = readSome(bytes.data() + have, bytes.size() - have);
            if (n == 0)
                break;
            if (n < 0)
                return Status::Fail(path + ": cannot read: " + Reason(errno));
            have += static_cast<std::size_t>(n);
        }
        bytes.resize(have);
        return bytes;
    } catch (const std::bad_alloc&) {
        return Status::Fail(path + ": is too large to read into memory");
    }
}

Status SaveGlyphData(const GlyphFileNames& names, std::string_view dataBytes,
                     const std::string* indexBytes)
{
    std::vector<FileToSave> files{{names.data, dataBytes}};
    if (indexBytes)
        files.push_back({names.index, *indexBytes});
    return SaveFiles(files);
}

}  // namespace zorvane
