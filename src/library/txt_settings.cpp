/*
 * Carries the dialog's values to and from one section of the settings file. Loading and saving
 * spell each key separately, so a key renamed on one side only would come back as its default.
 */
#include "library/txt_settings.h"

#include "base/settings.h"

namespace zorvane {
namespace {

constexpr const char* kSection = "TXT";

}  // namespace

TxtSettings LoadTxtSettings(const std::string& iniPath)
{
    const SettingsStore ini(iniPath);
    TxtSettings s;
    // The field's initial value serves as the fallback: without a TOP key, top stays 193.
    s.top = ini.GetInt32(kSection, "TOP", s.top);
    s.left = ini.GetInt32(kSection, "LEFT", s.left);
    s.filter = ini.GetBool(kSection, "过滤", s.filter);
    s.index = ini.GetBool(kSection, "索引", s.index);
    s.binary = ini.GetBool(kSection, "二进制", s.binary);
    s.keepOrder = ini.GetBool(kSection, "输出顺序", s.keepOrder);
    s.codeSlots = ini.GetBool(kSection, "编码位置", s.codeSlots);
    return s;
}

Status SaveTxtSettings(const std::string& iniPath, const TxtSettings& s)
{
    SettingsStore ini(iniPath);
    ini.SetInt(kSection, "TOP", s.top);
    ini.SetInt(kSection, "LEFT", s.left);
    ini.SetBool(kSection, "过滤", s.filter);
    ini.SetBool(kSection, "索引", s.index);
    ini.SetBool(kSection, "二进制", s.binary);
    ini.SetBool(kSection, "输出顺序", s.keepOrder);
    ini.SetBool(kSection, "编码位置", s.codeSlots);
    return ini.Save();
}

}  // namespace zorvane
