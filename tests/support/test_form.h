#pragma once
// A main window for GUI tests whose glyphs do not depend on the machine:
// "宋体" means the committed test font.

#include <QString>

#include <memory>

#include "app/Work1.h"

namespace zorvane::test {

inline std::unique_ptr<TForm1> MakeTestForm(const QString& settingsPath)
{
    auto form = std::make_unique<TForm1>(settingsPath);
    form->rasterizer().SetStandInFiles({ZORVANE_TEST_DATA "/zorvane-test.bdf"});
    form->Edit1Change();
    return form;
}

}  // namespace zorvane::test
