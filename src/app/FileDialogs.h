#pragma once
// The file dialogs of the windows. Their filters are Qt name filters whose
// patterns in the last brackets stay hidden, so that
// "文本文件(*.TXT) (*.txt *.TXT)" shows as "文本文件(*.TXT)" and matches both
// spellings of the extension.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

struct FileDialogChoice {
    QString file;    // as typed or picked, absolute
    int filter = 1;  // 1-based index of the filter chosen
};

// Runs a modal open or save dialog named objectName. start is a file to
// offer (its folder is where the dialog opens) or a folder; empty means the
// working folder. A save dialog never asks about replacing a file: the
// name written often differs from the name typed, so the caller asks.
std::optional<FileDialogChoice> RunFileDialog(QWidget* parent, const char* objectName, bool save,
                                              const QStringList& filters, const QString& start);

// The 1-based index of selected among filters. selected may be a filter in
// full or as a dialog shows it, without its patterns; 1 when none matches.
int NameFilterIndex(const QStringList& filters, const QString& selected);

// Asks whether the files, which exist, may be replaced: a question titled
// title naming each file. True for "是".
bool AskReplaceFiles(QWidget* parent, const QString& title, const QStringList& files);
