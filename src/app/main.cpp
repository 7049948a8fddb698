#include <QApplication>
#include <QFont>
#include <QMessageBox>

#include <new>

#include "app/Work1.h"

namespace {

// The handlers that grow with their input catch memory running out
// themselves; this is the net under every other one, so the program reports
// it and goes on instead of ending.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc&) {
            QMessageBox::critical(activeWindow(), QStringLiteral("Zorvane"),
                                  QStringLiteral("内存不足,操作没有完成。"));
            return false;
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    QApplication::setApplicationName("zorvane");
    QApplication::setApplicationVersion(ZORVANE_VERSION);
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
