#include "app/Language.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt 6 asks for the file dialog's type names ("Folder", "Drive", ...) under
// a context its Chinese catalogue does not have yet; the catalogue holds the
// same texts under the file dialog's context, where Qt 5 asked for them.
class FileTypeNames : public QTranslator {
public:
    FileTypeNames(const QTranslator* qt, QObject* parent) : QTranslator(parent), qt_(qt) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return qt_->translate("QFileDialog", source, disambiguation, n);
    }

private:
    const QTranslator* qt_;
};

}  // namespace

bool InstallChineseInterface(QCoreApplication& app)
{
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);
    // Qt's own folder first; a copy beside the executable serves a build
    // that is run where Qt's translations are not installed.
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        auto* qt = new QTranslator(&app);
        if (qt->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(qt);
            QCoreApplication::installTranslator(new FileTypeNames(qt, &app));
            return true;
        }
        delete qt;
    }
    return false;
}

void InstallInterfaceFont()
{
    QFont font = QApplication::font();
    font.setFamilies({font.family(), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("WenQuanYi Zen Hei")});
    font.setPointSize(9);
    QApplication::setFont(font);
}
