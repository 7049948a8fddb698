#pragma once
// Finding installed faces through fontconfig, and the program's own stand-ins
// for 宋体: fontconfig would hand out a sans face for that name, so it never
// gets to resolve it. Names here are UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

struct FaceFile {
    std::string path;
    int index = 0;  // face of a collection (fontconfig's FC_INDEX)
    bool scalable = true;
    // A PCF file's strike, as fontconfig read it from the file: its
    // PIXEL_SIZE, the pixel size FreeType gives the strike. 0 when not known.
    int pcfPixelSize = 0;
};

// The installed faces of a family, matched by any of its names (case and
// blanks ignored, no substitution). One scalable face in the most regular
// style, or every bitmap file of that style (each holds other strikes).
// Empty when no such family is installed.
std::vector<FaceFile> FindFamilyFaces(std::string_view family);

// "宋体", "新宋体", "SimSun", "NSimSun" (GBK, Latin case ignored).
bool IsSongName(std::string_view gbkName);

// One stand-in for 宋体 and what it draws; tried per character in order.
struct StandInRule {
    std::string family;
    // Its single-byte letters are no half-width design: they come from the
    // next stand-ins.
    bool doubleByteOnly = false;
    // Only its bitmap strikes, at their own sizes; other sizes come from the
    // next stand-ins. Bitmap-only families draw no other way.
    bool strikesOnly = false;
};
const std::vector<StandInRule>& SongStandIns();

// The families of the stand-ins, each once, in order.
const std::vector<std::string>& SongStandInFamilies();

// The family name a font chooser shows for each installed font: the Chinese
// (zh-cn, else another zh) name, else the first one. Only names that have a
// GBK form of at most 31 bytes, since a face name cannot hold others. "宋体"
// is added when one of its stand-ins is installed. Sorted (Latin case
// ignored), unique.
std::vector<std::string> ListInstalledFamilies();

}  // namespace zorvane
