/*
 * Keeps one live mapping per path string: a process-wide table of weak pointers finds a mapping
 * still in use, and the last holder's release unmaps it.
 */
#include "render/font_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <unordered_map>

namespace zorvane {

MappedFontFile::~MappedFontFile()
{
    munmap(const_cast<unsigned char*>(data_), size_);
}

std::shared_ptr<const MappedFontFile> MapFontFile(const std::string& path)
{
    static std::mutex mutex;
    // Weak, so the table keeps no file mapped; an expired entry stays until its path is mapped
    // again.
    static std::unordered_map<std::string, std::weak_ptr<const MappedFontFile>> mapped;
    // Held through the mapping too, so two threads asking for one path cannot both map it.
    const std::lock_guard lock(mutex);
    if (auto it = mapped.find(path); it != mapped.end())
        if (auto file = it->second.lock())
            return file;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st{};
    void* data = MAP_FAILED;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        data = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);  // the mapping stays
    if (data == MAP_FAILED)
        return nullptr;
    auto file = std::make_shared<const MappedFontFile>(static_cast<const unsigned char*>(data),
                                                       static_cast<std::size_t>(st.st_size));
    mapped[path] = file;
    return file;
}

}  // namespace zorvane
