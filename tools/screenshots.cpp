// Makes the README's window pictures: the main window with 中文 at 16 x 16,
// the options dialog and the library dialog, grabbed from the real widgets.
// Run under Xvfb by scripts/docs-pictures so the fonts are the desktop's.
//   usage: zorvane_screenshots OUTPUT_FOLDER
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "app/Work1.h"
#include "library/Txt.h"
#include "options/Dialog_opt.h"

namespace {

bool Save(QWidget* w, const QString& path)
{
    QCoreApplication::processEvents();
    const bool ok = w->grab().save(path);
    if (!ok)
        std::fprintf(stderr, "zorvane_screenshots: %s: cannot write\n", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvane_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // A settings file of its own: the pictures show the first-start state.
    QTemporaryDir settings;
    TForm1 form(settings.filePath("zorvane.INI"));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.FormActivate();
    form.Edit1->setEditText(QStringLiteral("中文"));
    form.Edit1Change();
    form.Button2Click();
    bool ok = Save(&form, out + "/main-window.png");

    form.optbuttonClick();
    QTest::qWait(300);  // a few steps of the scan demonstration
    ok = Save(form.Form2, out + "/options.png") && ok;
    form.Form2->hide();

    form.Form6->show();
    form.Form6->txtmemo->setPlainText(QStringLiteral("欢迎使用点阵字库生成\n0123456789 ABCDEF"));
    ok = Save(form.Form6, out + "/library.png") && ok;
    form.Form6->hide();
    return ok ? 0 : 1;
}
