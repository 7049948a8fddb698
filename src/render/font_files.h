#pragma once
// Font files mapped into memory once per process and shared by every
// rasterizer that opens them, so the worker threads of a library run read
// one copy of a 20 MB font instead of a mapping each.

#include <cstddef>
#include <memory>
#include <string>

namespace zorvane {

class MappedFontFile {
public:
    MappedFontFile(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    ~MappedFontFile();
    MappedFontFile(const MappedFontFile&) = delete;
    MappedFontFile& operator=(const MappedFontFile&) = delete;

    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    const unsigned char* data_;
    std::size_t size_;
};

// The file's bytes, read-only, shared while anyone holds them; nullptr when
// the file cannot be opened or mapped (or is empty): the caller then opens it
// the ordinary way and reports that error. Thread-safe.
std::shared_ptr<const MappedFontFile> MapFontFile(const std::string& path);

}  // namespace zorvane
