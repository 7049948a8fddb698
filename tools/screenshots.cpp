// Makes the README's window pictures: the main window with 中文 at 16 x 16,
// graphics mode with a picture drawn by mouse, the options dialog and the
// library dialog, grabbed from the real widgets.
// Run under Xvfb by scripts/docs-pictures so the fonts are the desktop's.
//   usage: zorvane_screenshots OUTPUT_FOLDER
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>

#include "app/Language.h"
#include "app/Work1.h"
#include "library/Txt.h"
#include "options/Dialog_opt.h"
#include "view/Dialog_new.h"
#include "view/LcdPanel.h"

namespace {

bool Save(QWidget* w, const QString& path)
{
    QCoreApplication::processEvents();
    const bool ok = w->grab().save(path);
    if (!ok)
        std::fprintf(stderr, "zorvane_screenshots: %s: cannot write\n", qPrintable(path));
    return ok;
}

// A new 64 x 24 picture with a face drawn on it, stroke by stroke, as a user
// would with the left mouse button.
void DrawPicture(TForm1& form)
{
    form.showNewImageDialog = [&form] {
        form.Form3->newwidth->setText(QStringLiteral("64"));
        form.Form3->newheight->setText(QStringLiteral("24"));
        form.Form3->okbuttonClick();
    };
    form.newbuttonClick();
    const int p = form.lcdLook.lcdpix;
    const auto at = [p](double x, double y) {
        return QPoint(static_cast<int>(std::lround(x)) * p + p / 2,
                      static_cast<int>(std::lround(y)) * p + p / 2);
    };
    const auto stroke = [&](auto point, int steps) {
        QTest::mousePress(form.Image1, Qt::LeftButton, {}, point(0));
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(form.Image1, point(i));
        QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, point(steps));
    };
    constexpr double kPi = 3.14159265358979;
    // The head, the smile, then the two eyes.
    const int n = 96;
    stroke([&](int i) {
        const double a = 2 * kPi * i / n;
        return at(32 + 10 * std::cos(a), 12 + 10 * std::sin(a));
    }, n);
    stroke([&](int i) {
        const double a = kPi * (0.15 + 0.7 * i / 24.0);
        return at(32 + 6 * std::cos(a), 13 + 5 * std::sin(a));
    }, 24);
    for (const double ex : {28.0, 36.0})
        stroke([&](int i) { return at(ex + (i % 2), 8 + (i / 2)); }, 3);
    // A frame with the rectangle tool, then back to the pen.
    form.SetDrawTool(zorvane::DrawTool::Rectangle);
    stroke([&](int i) { return i ? at(62, 22) : at(1, 1); }, 1);
    form.SetDrawTool(zorvane::DrawTool::Pen);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The windows as the program shows them: its face and its language.
    InstallChineseInterface(app);
    InstallInterfaceFont();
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

    DrawPicture(form);
    form.Button2Click();
    ok = Save(&form, out + "/graphics-mode.png") && ok;
    // Back to the text, with nothing left to offer for saving.
    form.pictureDoc.pictureSaved = true;
    form.W1Click();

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
