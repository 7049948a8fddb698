/*
 * A modal dialog that gathers what a character library is built from: the text, the output options
 * and the file to save to. The text comes from typing, from a text file or from a ready character
 * table, and the memo is paired with the GBK bytes that last filled it, so that unedited text is
 * never converted back. Both ways out, the typed text and a table, ask for a file name first, keep
 * it in SaveDialog1 and then call accept(). Showing the dialog drops the earlier name and any
 * table text, while hiding it or losing activation to another window of the program writes the
 * settings.
 */
#include "library/Txt.h"

#include "app/QtGbk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/FileDialogs.h"
#include "app/Icons.h"
#include "library/library_text.h"
#include "library/txt_files.h"
#include "library/txt_settings.h"
#include "base/gbk.h"

namespace {

// Shown as "字库文件(*.fon)" / "文本文件(*.TXT)" and "所有文件": the dialog hides
// the patterns in the last brackets.
const QStringList& FonFilters()
{
    // Built on the first call and kept, so the returned reference stays valid. Both letter cases
    // are listed because file names may be matched case-sensitively.
    static const QStringList filters = {QStringLiteral("字库文件(*.fon) (*.fon *.FON)"),
                                        QStringLiteral("所有文件 (*)")};
    return filters;
}

const QStringList& TxtFilters()
{
    static const QStringList filters = {QStringLiteral("文本文件(*.TXT) (*.txt *.TXT)"),
                                        QStringLiteral("所有文件 (*)")};
    return filters;
}

QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The starting value of tableFolder, which LoadTable hands to ReadTableCopy. It lies under the
// user's shared data folder rather than beside the program.
QString DefaultTableFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/zorvane");
}

TForm6::TForm6(std::string settingsPath, QWidget* parent)
    : QDialog(parent), tableFolder(DefaultTableFolder()), settingsPath_(std::move(settingsPath))
{
    setObjectName("TForm6");
    // The hooks capture this and read saveFolder or openFolder at the time of the call, so each
    // file dialog starts from the folder last stored there.
    chooseSaveFile = [this](const QStringList& f) -> std::optional<FileChoice> {
        const std::optional<FileDialogChoice> c = RunFileDialog(this, "SaveDialog1", true, f, saveFolder);
        if (!c)
            return std::nullopt;
        return FileChoice{c->file, c->filter};
    };
    chooseOpenFile = [this](const QStringList& f) -> std::optional<QString> {
        const std::optional<FileDialogChoice> c = RunFileDialog(this, "OpenDialog1", false, f, openFolder);
        if (!c)
            return std::nullopt;
        return c->file;
    };
    showMessage = [this](const QString& text) {
        QMessageBox::information(this, QStringLiteral("Zorvane"), text);
    };
    confirmOverwrite = [this](const QStringList& files) {
        // The run asks once the dialog has closed: over the main window.
        return AskReplaceFiles(isVisible() ? this : parentWidget(), windowTitle(), files);
    };
    reportSaveFailure = [this](const QString& text) {
        // Not modal: the dialog may be closing when this comes.
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok,
                                    parentWidget());
        // show() returns at once and no pointer to the box is kept, so it has to free itself when
        // closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    };
    BuildUi();
    // The settings go into the widgets, so these must exist by now. The signals are connected only
    // afterwards, so restoring the check boxes runs no handler.
    LoadSettings();

    connect(okbutton, &QPushButton::clicked, this, &TForm6::okbuttonClick);
    connect(browbutton, &QPushButton::clicked, this, &TForm6::browbuttonClick);
    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm6::BitBtn1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);
    connect(tablebutton, &QPushButton::clicked, this, &TForm6::tablebuttonClick);
    connect(progbox, &QCheckBox::toggled, this, &TForm6::progboxClick);
}

TForm6::~TForm6() = default;

// Creates the widgets, then arranges them. Each widget gets a parent here and each nested layout
// is added to an outer one, so Qt deletes them all with the dialog.
void TForm6::BuildUi()
{
    setWindowTitle(QStringLiteral("生成字库"));
    setModal(true);
    setSizeGripEnabled(true);
    resize(515, 418);

    // Hints are passed as UTF-8 char literals and decoded here. Without a hint the widget gets
    // only its object name.
    const auto named = [](QWidget* w, const char* name, const char* hint = nullptr) {
        w->setObjectName(name);
        if (hint)
            w->setToolTip(QString::fromUtf8(hint));
    };

    Label1 = new QLabel(QStringLiteral("文本编辑区:"), this);
    named(Label1, "Label1");
    txtmemo = new QPlainTextEdit(this);
    named(txtmemo, "txtmemo");
    txtmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtmemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtmemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono = txtmemo->font();
    // The families are tried in this order. The style hint and fixed pitch below steer the choice
    // when none of them is installed.
    mono.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                      QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Sans Mono CJK SC")});
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    txtmemo->setFont(mono);
    Label1->setBuddy(txtmemo);

    browbutton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                 QStringLiteral("打开文本文件"), this);
    named(browbutton, "browbutton");
    Button1 = new QPushButton(QStringLiteral("清除文本区"), this);
    named(Button1, "Button1");
    Label2 = new QLabel(QStringLiteral("提示：生成的字模格式将采用您在主窗口和选项中的设定"), this);
    named(Label2, "Label2");
    QFont italic = Label2->font();
    italic.setItalic(true);
    Label2->setFont(italic);

    GroupBox1 = new QGroupBox(QStringLiteral("输出文件"), this);
    named(GroupBox1, "GroupBox1");
    optbox = new QCheckBox(QStringLiteral("过滤掉空格和重复字符"), GroupBox1);
    named(optbox, "optbox", "过滤掉所有的重复字符");
    indexbox = new QCheckBox(QStringLiteral("生成索引文件"), GroupBox1);
    named(indexbox, "indexbox", "生成包含所有文字的文本文件以方便找到您需要的字符数据");
    progbox = new QCheckBox(QStringLiteral("生成二进制字库文件"), GroupBox1);
    named(progbox, "progbox",
          "二进制的字库文件可以在您的程序中使用，通过在程序中计算文字偏移量来得到点阵数据");
    slotbox = new QCheckBox(QStringLiteral("按编码位置排列"), GroupBox1);
    named(slotbox, "slotbox",
          "字符集字库的每个编码都有一个字模，没有字的编码写空白字模，"
          "程序可直接由编码算出偏移量（只用于二进制的字符集字库）");
    auto* files = new QVBoxLayout(GroupBox1);
    files->setContentsMargins(8, 2, 8, 4);
    files->setSpacing(2);
    files->addWidget(optbox);
    files->addWidget(indexbox);
    files->addWidget(progbox);
    auto* slotRow = new QHBoxLayout;
    // The left indent shows slotbox as a sub-option of progbox, which also enables and disables
    // it.
    slotRow->setContentsMargins(18, 0, 0, 0);
    slotRow->addWidget(slotbox);
    files->addLayout(slotRow);

    GroupBox2 = new QGroupBox(QStringLiteral("输出顺序"), this);
    named(GroupBox2, "GroupBox2", "文字是否排序");
    // Both radio buttons share GroupBox2 as parent, which makes them exclusive: checking one
    // clears the other, and LoadSettings relies on that.
    sortradio = new QRadioButton(QStringLiteral("自动按升序排列"), GroupBox2);
    named(sortradio, "sortradio");
    RadioButton2 = new QRadioButton(QStringLiteral("保持原始顺序"), GroupBox2);
    named(RadioButton2, "RadioButton2");
    auto* order = new QVBoxLayout(GroupBox2);
    order->setContentsMargins(8, 2, 8, 4);
    order->setSpacing(2);
    order->addWidget(sortradio);
    order->addWidget(RadioButton2);
    order->addStretch(1);

    okbutton = new QPushButton(QStringLiteral("开始生成"), this);
    named(okbutton, "okbutton");
    BitBtn1 = new QPushButton(MakeIcon(IconKind::Library), QStringLiteral("生成国标汉字库"), this);
    named(BitBtn1, "BitBtn1");
    Button2 = new QPushButton(QStringLiteral("生成英文点阵字库"), this);
    named(Button2, "Button2");
    tablebox = new QComboBox(this);
    named(tablebox, "tablebox", "其他字符集");
    // The enum value travels as the item's data, and tablebuttonClick casts it back. The entries
    // can therefore be reordered or reworded freely, but one added without data would read as 0.
    tablebox->addItem(QStringLiteral("GB2312全部字符"), static_cast<int>(zorvane::CharsetTable::Gb2312All));
    tablebox->addItem(QStringLiteral("GBK全部字符"), static_cast<int>(zorvane::CharsetTable::Gbk));
    tablebutton = new QPushButton(QStringLiteral("生成所选字符集字库"), this);
    named(tablebutton, "tablebutton",
          "GB2312全部字符: A1-F7区的符号、全角字符、假名、希腊和俄文字母及汉字; "
          "GBK全部字符: 代码页936的所有双字节字符");
    // Enter belongs to the text area; no button is pressed by it.
    for (QPushButton* b : {browbutton, Button1, okbutton, BitBtn1, Button2, tablebutton})
        b->setAutoDefault(false);

    auto* textButtons = new QHBoxLayout;
    textButtons->addWidget(browbutton);
    textButtons->addWidget(Button1);
    textButtons->addStretch(1);

    auto* options = new QHBoxLayout;
    options->addWidget(GroupBox1, 3);
    options->addWidget(GroupBox2, 2);

    auto* tables = new QHBoxLayout;
    tables->addStretch(1);
    tables->addWidget(tablebox);
    tables->addWidget(tablebutton);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(okbutton);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    // The only stretch in the outer layout, so the text area takes the extra height when the
    // dialog grows.
    layout->addWidget(txtmemo, 1);
    layout->addLayout(textButtons);
    layout->addLayout(options);
    layout->addWidget(Label2);
    layout->addLayout(tables);
    layout->addLayout(bottom);
}

void TForm6::LoadSettings()
{
    const zorvane::TxtSettings s = zorvane::LoadTxtSettings(settingsPath_);
    // A place left on a screen that is gone would put the dialog out of reach.
    if (QGuiApplication::screenAt(QPoint(s.left, s.top)))
        move(s.left, s.top);
    else
        move(zorvane::TxtSettings{}.left, zorvane::TxtSettings{}.top);
    optbox->setChecked(s.filter);
    indexbox->setChecked(s.index);
    progbox->setChecked(s.binary);
    (s.keepOrder ? RadioButton2 : sortradio)->setChecked(true);
    slotbox->setChecked(s.codeSlots);
    // Called directly because the signal is not connected yet during construction, and toggled
    // would not come anyway when the stored value equals the current one.
    progboxClick();
}

// ---------------------------------------------------------------------------
// Window events

void TForm6::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is only ever shown modally, so each showing is one
    // activation; coming back from its own file dialogs and message boxes is
    // not, or a table run would lose the name just chosen.
    if (!event->spontaneous())
        FormActivate();
}

// accept() and a cancel both hide the dialog and end here, so the settings are written however it
// closes. A hide that comes from the window system, such as minimising, is spontaneous and
// skipped.
void TForm6::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormDeactivate();
}

void TForm6::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Another window of the program taking over is a deactivation; another
    // program is not.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
        QApplication::activeWindow())
        FormDeactivate();
}

// ---------------------------------------------------------------------------
// Handlers

void TForm6::FormActivate()
{
    // Without this, a showing that ends in a cancel would still carry the file name of the one
    // before.
    SaveDialog1 = {};
    // The flag outlives accept(), so the table's text and loadedTable can still be read after the
    // dialog has closed. It is undone only here, at the next showing, and only for a table: typed
    // text stays.
    if (tableloaded) {
        Button1Click();
        tableloaded = false;
    }
}

void TForm6::FormDeactivate()
{
    zorvane::TxtSettings s;
    // x() and y() include the window frame, as does move() in LoadSettings, so the dialog does not
    // creep across the screen from one saving to the next.
    s.top = y();
    s.left = x();
    s.filter = optbox->isChecked();
    s.index = indexbox->isChecked();
    s.binary = progbox->isChecked();
    s.keepOrder = RadioButton2->isChecked();
    s.codeSlots = slotbox->isChecked();
    const zorvane::Status saved = zorvane::SaveTxtSettings(settingsPath_, s);
    // Every deactivation writes; one warning per run is enough.
    if (!saved && !saveFailureReported_) {
        // Set before the report, since the window that opens can itself cause another deactivation
        // and bring control back here.
        saveFailureReported_ = true;
        reportSaveFailure(QStringLiteral("生成字库的设置未能保存:\n%1").arg(FromUtf8(saved.message())));
    }
}

void TForm6::okbuttonClick()
{
    // A text that cannot become a library is refused before a name is
    // asked for, naming every character GBK lacks where it stands.
    if (!LibraryText()) {
        showMessage(RefusedTextMessage());
        return;
    }
    // The filter follows progbox: library files for binary output, text files otherwise. A cancel
    // or an empty name leaves the dialog open with nothing changed.
    const std::optional<FileChoice> choice =
        chooseSaveFile(progbox->isChecked() ? FonFilters() : TxtFilters());
    if (!choice || choice->fileName.isEmpty())
        return;
    // Must be stored before accept(), which closes the dialog. The chosen filter is kept with the
    // name.
    SaveDialog1 = *choice;
    saveFolder = QFileInfo(choice->fileName).absolutePath();
    accept();
}

void TForm6::browbuttonClick()
{
    const std::optional<QString> path = chooseOpenFile(TxtFilters());
    if (!path || path->isEmpty())
        return;
    // Remembered before the file is read, so the next dialog opens in this folder even when the
    // reading fails.
    openFolder = QFileInfo(*path).absolutePath();
    const zorvane::Result<std::string> text = zorvane::ReadLibraryTextLines(path->toStdString());
    if (!text) {
        // The text area keeps what it had.
        showMessage(QStringLiteral("文本文件打不开:\n%1").arg(FromUtf8(text.message())));
        return;
    }
    SetMemoGbk(*text);
}

// Goes through SetMemoGbk rather than clearing the widget, so that memoGbk_ and memoShown_ are
// emptied with it.
void TForm6::Button1Click() { SetMemoGbk(std::string()); }

void TForm6::BitBtn1Click() { LoadTable(zorvane::CharsetTable::Gb2312); }

void TForm6::Button2Click() { LoadTable(zorvane::CharsetTable::Ascii); }

void TForm6::tablebuttonClick()
{
    LoadTable(static_cast<zorvane::CharsetTable>(tablebox->currentData().toInt()));
}

void TForm6::progboxClick() { slotbox->setEnabled(progbox->isChecked()); }

// Fills the text area from a ready table and closes the dialog in one step. The name is asked for
// first, so a cancel leaves the user's text untouched.
void TForm6::LoadTable(zorvane::CharsetTable table)
{
    // The binary library's filter, whatever progbox says.
    const std::optional<FileChoice> choice = chooseSaveFile(FonFilters());
    if (!choice || choice->fileName.isEmpty())
        return;
    SaveDialog1 = *choice;
    saveFolder = QFileInfo(choice->fileName).absolutePath();
    // Cleared before the reading, so that a table that fails to load does not leave the earlier
    // text to be used in its place.
    Button1Click();
    const auto lines = zorvane::ReadTableCopy(table, tableFolder.toStdString());
    if (!lines) {
        // The run still follows, over the empty text area.
        showMessage(FromUtf8(lines.message()));
    } else {
        std::string text;
        // The line break goes before every line but the first: the lines A and B give "A\nB", with
        // no break at the end.
        for (std::size_t i = 0; i < lines->size(); ++i)
            text += (i ? "\n" : "") + (*lines)[i];
        SetMemoGbk(text);
    }
    // Set after a failed reading too, so the run counts as a table run either way and the next
    // showing clears the area.
    tableloaded = true;
    loadedTable = table;
    accept();
}

// Every text the program itself puts in the memo passes through here, which keeps three things in
// step: the bytes, the widget and the snapshot LibraryText compares with.
void TForm6::SetMemoGbk(const std::string& gbk)
{
    memoGbk_ = gbk;
    txtmemo->setPlainText(zorvane::FromGbk(gbk));
    // Taken back from the document rather than from the converted string, because the document
    // holds U+2029 where the string had a line feed. The two would differ for any text of several
    // lines.
    memoShown_ = txtmemo->document()->toRawText();
}

QString TForm6::RefusedTextMessage() const
{
    // toRawText leaves no-break spaces as they are, where toPlainText would turn them into
    // ordinary spaces and hide them from the check. In return it gives U+2029 and U+2028 for line
    // ends, which become line feeds so that the characters can be placed by line.
    QString lines = txtmemo->document()->toRawText();
    lines.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    lines.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return QStringLiteral("文本区中有GBK不能表示的字符，不能生成字库:\n%1")
        .arg(zorvane::CharsWithoutGbkText(lines, true));
}

// The memo's characters as GBK without line breaks, or the failed status when one has no GBK form.
// okbuttonClick uses it purely as a test and drops the string.
zorvane::Result<std::string> TForm6::LibraryText() const
{
    // Bytes that form no GBK character (a lone lead byte) show as U+FFFD and
    // would not survive the way back; unedited text needs no way back.
    QString text = txtmemo->document()->toRawText();
    // Compares content, not a modified flag, so an edit that was typed and then undone still takes
    // the stored bytes.
    if (text == memoShown_)
        return zorvane::JoinTextLines(memoGbk_);
    // Line ends are layout, not characters of the library: 中 and 文 on two lines become 中文, which
    // is four GBK bytes.
    text.remove(QChar::ParagraphSeparator);
    text.remove(QChar::LineSeparator);
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    zorvane::Result<std::string> gbk = zorvane::Utf8ToGbk(text.toStdString());
    if (!gbk)
        return gbk.status();
    return std::move(*gbk);
}
