#pragma once
// The library dialog: collects the text of a library, four switches and the
// output file name. It runs nothing itself; the main window reads its
// controls once it has closed and performs the run.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

#include "base/status.h"
#include "library/charset_table.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// Where the copies of the character-set tables are kept: the "zorvane"
// folder of the user's data folder ($XDG_DATA_HOME or ~/.local/share).
QString DefaultTableFolder();

class TForm6 : public QDialog {
    Q_OBJECT
public:
    // Reads section "TXT" of the settings file; writes it back at every
    // deactivation.
    explicit TForm6(std::string settingsPath, QWidget* parent = nullptr);
    ~TForm6() override;

    // What the save dialog returned: the name as typed or picked and the
    // 1-based index of the filter entry chosen.
    struct FileChoice {
        QString fileName;
        int filterIndex = 1;
    };
    // The output file of the next run; empty when none was chosen.
    FileChoice SaveDialog1;
    // Where the save and open dialogs start: the folder of the file chosen
    // last in each (the working folder until then).
    QString saveFolder;
    QString openFolder;

    // Set when a table button has put a table into txtmemo; the next
    // activation empties txtmemo again.
    bool tableloaded = false;
    // Which table that was, for a run with slotbox.
    zorvane::CharsetTable loadedTable = zorvane::CharsetTable::Gb2312;
    // The folder of the table copies the table buttons read.
    QString tableFolder;

    // Replaceable so tests never meet a modal dialog. The filters are Qt
    // name filters; the first entry is index 1.
    std::function<std::optional<FileChoice>(const QStringList& filters)> chooseSaveFile;
    std::function<std::optional<QString>(const QStringList& filters)> chooseOpenFile;
    std::function<void(const QString& text)> showMessage;
    // Asked before a run replaces existing files; true to go on. The
    // question carries the dialog's own title.
    std::function<bool(const QStringList& existingFiles)> confirmOverwrite;
    // Told once per run that the settings file could not be written.
    std::function<void(const QString& text)> reportSaveFailure;

    // The library text: txtmemo's lines joined, GBK. Text loaded from a file
    // or a table and not edited since keeps its bytes exactly. Fails naming
    // a character that has no GBK code.
    zorvane::Result<std::string> LibraryText() const;
    // Why LibraryText fails: every character GBK lacks, with its line and
    // column in txtmemo.
    QString RefusedTextMessage() const;

    // Handlers; public so the main window and tests can drive them.
    void FormActivate();
    void FormDeactivate();
    void okbuttonClick();
    void browbuttonClick();
    void Button1Click();
    void BitBtn1Click();
    void Button2Click();
    // The tables beyond the two buttons: the one picked in tablebox.
    void tablebuttonClick();
    // slotbox goes with binary libraries only.
    void progboxClick();

    QLabel* Label1 = nullptr;
    QPlainTextEdit* txtmemo = nullptr;
    QPushButton* browbutton = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* optbox = nullptr;
    QCheckBox* indexbox = nullptr;
    QCheckBox* progbox = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* sortradio = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QPushButton* okbutton = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* slotbox = nullptr;
    QComboBox* tablebox = nullptr;
    QPushButton* tablebutton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildUi();
    void LoadSettings();
    void SetMemoGbk(const std::string& gbk);
    void LoadTable(zorvane::CharsetTable table);

    std::string settingsPath_;
    // The GBK bytes txtmemo was last filled with and the text that showed
    // them; the bytes are used while txtmemo still shows that text.
    std::string memoGbk_;
    QString memoShown_;
    bool saveFailureReported_ = false;
};
