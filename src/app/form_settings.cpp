/*
 * Carries FormSettings to and from the "Form" section through a SettingsStore, one key per field,
 * and returns the status of the final Save() to the caller.
 */
#include "app/form_settings.h"

#include "base/settings.h"

namespace zorvane {
namespace {

constexpr const char* kSection = "Form";

}  // namespace

FormSettings LoadFormSettings(const std::string& iniPath)
{
    const SettingsStore ini(iniPath);
    FormSettings s;
    // The field's own initial value is the fallback: s.top is still 110 here.
    s.top = ini.GetInt32(kSection, "TOP", s.top);
    s.left = ini.GetInt32(kSection, "LEFT", s.left);
    s.maximized = ini.GetBool(kSection, "最大化", s.maximized);
    s.characterMode = ini.GetBool(kSection, "字符模式", s.characterMode);
    s.locked = ini.GetBool(kSection, "锁定点阵", s.locked);
    s.scaled = ini.GetBool(kSection, "等比缩放", s.scaled);
    return s;
}

Status SaveFormSettings(const std::string& iniPath, const FormSettings& s)
{
    SettingsStore ini(iniPath);
    // Keys must match those in LoadFormSettings exactly, or a saved value is not found again.
    ini.SetInt(kSection, "TOP", s.top);
    ini.SetInt(kSection, "LEFT", s.left);
    ini.SetBool(kSection, "最大化", s.maximized);
    ini.SetBool(kSection, "字符模式", s.characterMode);
    ini.SetBool(kSection, "锁定点阵", s.locked);
    ini.SetBool(kSection, "等比缩放", s.scaled);
    return ini.Save();
}

}  // namespace zorvane
