#pragma once
// The faces found for a family, kept between runs in a small file, because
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

#include "render/font_faces.h"

namespace zorvane {

// The faces of a family under a configuration; none when fontconfig cannot
// start (config null: the current one, fontconfig started first).
using FamilyLookup = std::function<std::optional<std::vector<FaceFile>>(FcConfig* config,
                                                                        const std::string& family)>;

// What lookup gives for family under the current configuration: from the
// cache file when it holds the family and all it rests on is as it was.
// Otherwise lookup is asked, and the answers for family, alsoKeep and the
// families the file held are written to the file, when its folder is this
// user's own and can be written. Thread-safe.
std::vector<FaceFile> RememberedFamilyFaces(const std::string& family,
                                            const std::vector<std::string>& alsoKeep,
                                            const FamilyLookup& lookup);

// $XDG_CACHE_HOME/zorvane/font-faces (~/.cache/zorvane when it is not set);
// empty when neither names an absolute folder.
std::string FontLookupCachePath();

}  // namespace zorvane
