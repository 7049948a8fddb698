#include "options/glyph_options.h"

namespace zorvane {

Affixes PresetAffixes(Preset preset, int hexdecdot)
{
    const bool hex = hexdecdot == 0;
    Affixes a;
    a.paraprefix.clear();
    a.parapostfix.clear();
    a.statpostfix = "\",";
    if (preset == Preset::A51) {
        a.statprefix = "\"";
        a.numprefix.clear();
        a.numpostfix = hex ? "H," : ",";
        a.lineprefix = "DB ";
        a.linepostfix = ";";
        a.postfix.clear();
    } else {
        a.statprefix = "/*\"";
        a.numprefix = hex ? "0x" : "";
        a.numpostfix = ",";
        a.lineprefix = "{";
        a.linepostfix = "},";
        a.postfix = "*/";
    }
    return a;
}

int SaneCount(int count) { return count < 1 ? 16 : count; }

}  // namespace zorvane
