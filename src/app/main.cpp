#include <QFont>

#include "app/GuardedApplication.h"
#include "app/Language.h"
#include "app/Work1.h"

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName("zorvane");
    QApplication::setApplicationVersion(ZORVANE_VERSION);
    // Without the translation files the standard dialogs speak English;
    // nothing else depends on them.
    InstallChineseInterface(app);
    // The forms are laid out for a 9-point face with Chinese glyphs; prefer
    // the desktop's own face for Latin text and a CJK face for the rest.
    QFont font = QApplication::font();
    font.setFamilies({font.family(), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei")});
    font.setPointSize(9);
    QApplication::setFont(font);
    TForm1 form;
    form.StageCharsetTables();
    form.show();
    return QApplication::exec();
}
