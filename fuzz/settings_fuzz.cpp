// Fuzz target of the settings file as the three windows read it: the input
// is the whole file. Every value read must be one the window can show, and saving a
// section must give back what was read, leaving the other sections alone.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/form_settings.h"
#include "base/settings.h"
#include "fuzz/fuzz_util.h"
#include "library/txt_settings.h"
#include "options/option_settings.h"

namespace {

using zorvane::fuzz::Check;

// Compares field by field, so a field added to OptionSettings must be added here as well;
// otherwise a save that loses it goes unnoticed.
bool SameOptions(const zorvane::OptionSettings& a, const zorvane::OptionSettings& b)
{
    return a.top == b.top && a.left == b.left && a.mirrordot == b.mirrordot &&
           a.changeorder == b.changeorder && a.orderdot == b.orderdot && a.hexdecdot == b.hexdecdot &&
           a.digicount == b.digicount && a.indexcount == b.indexcount && a.indexfile == b.indexfile &&
           a.simpformat == b.simpformat && a.shortformat == b.shortformat && a.litcolor == b.litcolor &&
           a.darkcolor == b.darkcolor && a.lcdpixIndex == b.lcdpixIndex && a.userdefine == b.userdefine &&
           a.affixes == b.affixes && a.formatIndex == b.formatIndex;
}

// Holds for whatever bytes the file contained, so the loader has to replace or limit a bad value
// rather than pass it on.
void CheckRanges(const zorvane::OptionSettings& s)
{
    Check(s.mirrordot >= 0 && s.mirrordot <= 1, "mirrordot out of range");
    Check(s.changeorder >= 0 && s.changeorder <= 3, "changeorder out of range");
    Check(s.orderdot >= 0 && s.orderdot <= 1, "orderdot out of range");
    Check(s.hexdecdot >= 0 && s.hexdecdot <= 1, "hexdecdot out of range");
    Check(s.digicount >= 1 && s.digicount <= zorvane::kMaxCount, "digicount out of range");
    Check(s.indexcount >= 1 && s.indexcount <= zorvane::kMaxCount, "indexcount out of range");
    Check(s.litcolor <= 0xFFFFFF && s.darkcolor <= 0xFFFFFF, "a colour has a high byte");
    // The item is a zero-based index, so the highest one allowed is kLcdpixItems - 1.
    Check(s.lcdpixIndex >= 0 && s.lcdpixIndex < zorvane::kLcdpixItems, "lcdpix item out of range");
    Check(s.formatIndex >= 0 && s.formatIndex <= 1, "format item out of range");
    // The counts are tested again after the conversion, because the converted options are what the
    // glyph data layout works with.
    const zorvane::GlyphDataOptions o = s.ToGlyphDataOptions();
    Check(o.digicount >= 1 && o.indexcount >= 1, "a count the layout would divide by");
}

}  // namespace

// Loads the three groups of settings from the input, then saves them one after another into a
// single copy and reloads after each save. The values first loaded are the reference throughout,
// not the bytes of the file, since loading may already have changed what an odd entry said.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view carries its length, so zero bytes inside the input reach the file too.
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::string path = zorvane::fuzz::WriteScratch("zorvane.INI", file);

    const zorvane::OptionSettings options = zorvane::LoadOptionSettings(path);
    CheckRanges(options);
    const zorvane::FormSettings form = zorvane::LoadFormSettings(path);
    const zorvane::TxtSettings txt = zorvane::LoadTxtSettings(path);

    // The options window saves its section: it reads back the same, and the
    // main window's section is untouched.
    const std::string copy = zorvane::fuzz::WriteScratch("copy.INI", file);
    // The copy still holds the raw input here, so this save has to work on a file with broken
    // lines or odd sections, not just on one the program wrote.
    Check(zorvane::SaveOptionSettings(copy, options).ok(), "saving the options failed");
    Check(SameOptions(zorvane::LoadOptionSettings(copy), options), "the options do not read back");
    Check(zorvane::LoadFormSettings(copy) == form, "saving the options changed section Form");

    Check(zorvane::LoadTxtSettings(copy) == txt, "saving the options changed section TXT");

    // Writes into the same copy, on top of the saved options, so this also shows that one
    // section's save survives the next.
    Check(zorvane::SaveFormSettings(copy, form).ok(), "saving section Form failed");
    Check(zorvane::LoadFormSettings(copy) == form, "section Form does not read back");
    Check(SameOptions(zorvane::LoadOptionSettings(copy), options), "saving section Form changed the options");

    Check(zorvane::SaveTxtSettings(copy, txt).ok(), "saving section TXT failed");
    Check(zorvane::LoadTxtSettings(copy) == txt, "section TXT does not read back");
    Check(zorvane::LoadFormSettings(copy) == form, "saving section TXT changed section Form");

    // A store saved untouched keeps every value.
    Check(zorvane::SettingsStore(copy).Save().ok(), "saving the store failed");
    // By now the copy has been through all three savers; loading and writing it back without a
    // change must not alter any of the three groups.
    Check(SameOptions(zorvane::LoadOptionSettings(copy), options), "a plain save changed the options");
    Check(zorvane::LoadFormSettings(copy) == form, "a plain save changed section Form");
    Check(zorvane::LoadTxtSettings(copy) == txt, "a plain save changed section TXT");
    return 0;
}
