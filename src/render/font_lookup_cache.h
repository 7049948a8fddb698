#pragma once
// fontconfig's list of a family's faces, kept between runs in a small file, because
// loading fontconfig's configuration costs more than the rest of a short
// run. The file records every file and folder fontconfig's answer rests on,
// as stat saw it, and the environment that names them; one that differs in
// anything is not used: fontconfig is asked again and the file rewritten. A
// file that cannot be read, parsed or trusted is treated alike.

#include <fontconfig/fontconfig.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvane {

// One face fontconfig lists for a family: the values choosing among them
// reads, as fontconfig gave them (none where the pattern had no such value).
// What is kept is fontconfig's answer, not what this program made of it.
struct ListedFace {
    std::string file;
    std::optional<int> index;
    std::optional<int> weight;
    std::optional<int> slant;
    std::optional<int> width;
    std::optional<bool> scalable;
    std::optional<std::string> format;
    std::optional<double> onlyPixelSize;  // when PIXEL_SIZE has one value

    bool operator==(const ListedFace&) const = default;
};

// The faces fontconfig lists for a family under config (null: the current
// one, fontconfig started first); none when fontconfig cannot start.
using FamilyLookup = std::function<std::optional<std::vector<ListedFace>>(FcConfig* config,
                                                                          const std::string& family)>;

// What lookup gives for family under the current configuration: from the
// cache file when it holds the family and all it rests on is as it was.
// Otherwise lookup is asked, and the answers for family, alsoKeep and the
// families the file held are written to the file, when its folder is this
// user's own and can be written. Empty when fontconfig cannot start.
// Thread-safe.
std::vector<ListedFace> RememberedFamilyList(const std::string& family,
                                             const std::vector<std::string>& alsoKeep,
                                             const FamilyLookup& lookup);

// $XDG_CACHE_HOME/zorvane/font-faces (~/.cache/zorvane when it is not set);
// empty when neither names an absolute folder.
std::string FontLookupCachePath();

}  // namespace zorvane
