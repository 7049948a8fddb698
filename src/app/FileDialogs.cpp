#include "app/FileDialogs.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A filter as the dialog shows it with HideNameFilterDetails: the text
// before the bracketed patterns, as Qt strips it.
QString ShownFilter(const QString& filter)
{
    static const QRegularExpression details(
        QStringLiteral("^(.*)\\(([a-zA-Z0-9_.,*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$"));
    const QRegularExpressionMatch m = details.match(filter);
    return (m.hasMatch() ? m.captured(1) : filter).simplified();
}

}  // namespace

int NameFilterIndex(const QStringList& filters, const QString& selected)
{
    // Qt returns the shown text from its own dialog and the whole filter
    // from a platform dialog; either names one entry.
    for (int i = 0; i < filters.size(); ++i)
        if (selected == filters[i] || selected.simplified() == ShownFilter(filters[i]))
            return i + 1;
    return 1;
}

std::optional<FileDialogChoice> RunFileDialog(QWidget* parent, const char* objectName, bool save,
                                              const QStringList& filters, const QString& start)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(objectName);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    dialog.setOptions(QFileDialog::HideNameFilterDetails | QFileDialog::DontConfirmOverwrite);
    // Qt's own dialog selects the folder itself when the name box is
    // emptied and then keeps Save disabled for a name typed afterwards that
    // names an existing file: an empty box selects nothing here.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (name && list)
        QObject::connect(name, &QLineEdit::textChanged, &dialog, [name, list] {
            if (name->text().isEmpty() && list->selectionModel())
                list->selectionModel()->clearSelection();
        });
    if (!start.isEmpty()) {
        const QFileInfo info(start);
        if (info.isDir()) {
            dialog.setDirectory(start);
        } else {
            dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileDialogChoice{dialog.selectedFiles().first(),
                            NameFilterIndex(filters, dialog.selectedNameFilter())};
}

bool AskReplaceFiles(QWidget* parent, const QString& title, const QStringList& files)
{
    QStringList names;
    for (const QString& f : files)
        names << QDir::toNativeSeparators(f);
    return QMessageBox::question(parent, title,
                                 QStringLiteral("以下文件已经存在，要替换吗?\n%1").arg(names.join(QLatin1Char('\n')))) ==
           QMessageBox::Yes;
}
