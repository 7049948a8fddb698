#include "app/Work1.h"

#include "app/QtGbk.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QKeyEvent>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <new>

#include "app/About.h"
#include "app/FileDialogs.h"
#include "app/Icons.h"
#include "app/UpDown.h"
#include "app/form_settings.h"
#include "base/settings.h"
#include "encode/layout.h"
#include "base/save.h"
#include "library/Txt.h"
#include "options/Dialog_opt.h"
#include "options/option_settings.h"
#include "base/gbk.h"
#include "view/Dialog_new.h"
#include "view/DotTip.h"
#include "view/LcdPanel.h"


namespace {

// The sizes the width and height boxes accept; the lists offer 3 to 256.
constexpr int kMaxCharSize = 256;
const char* const kTypingError = "对不起~可是您打错了:P";

using zorvane::FromGbk;

// A box's text as a whole number; an empty box is 0 where the empty rule applies.
std::optional<int> WholeNumber(const QString& text, bool emptyIsZero)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return emptyIsZero ? std::optional<int>(0) : std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// A character width or height as the FontSpec takes it: empty is 0, and a
// size no list offers is a typing error like any other bad text.
std::optional<int> CharSize(const QString& text)
{
    const std::optional<int> v = WholeNumber(text, true);
    if (!v || *v < 0 || *v > kMaxCharSize)
        return std::nullopt;
    return v;
}

QString SizeText(int w, int h) { return QStringLiteral("%1 X %2").arg(w).arg(h); }

std::optional<TForm1::SaveChoice> DefaultChooseSaveFile(QWidget* parent, const QString& lastName)
{
    // Shown without their patterns: "文本文件(*.TXT)" and "所有文件(*.*)".
    const QStringList filters = {QStringLiteral("文本文件(*.TXT) (*.txt *.TXT)"),
                                 QStringLiteral("所有文件(*.*) (*)")};
    const std::optional<FileDialogChoice> choice =
        RunFileDialog(parent, "SaveDialog1", true, filters, lastName);
    if (!choice)
        return std::nullopt;
    return TForm1::SaveChoice{choice->file, choice->filter};
}

}  // namespace

TForm1::TForm1(const QString& settingsPath, QWidget* parent)
    : QMainWindow(parent), rasterizer_(std::make_unique<zorvane::FontRasterizer>())
{
    setObjectName("TForm1");
    settingsPath_ = settingsPath.isEmpty()
                        ? QString::fromStdString(zorvane::SettingsPathFor(
                              QCoreApplication::applicationFilePath().toStdString()))
                        : settingsPath;
    chooseSaveFile = [this](const QString& last) { return DefaultChooseSaveFile(this, last); };
    confirmOverwrite = [this](const QStringList& files) {
        return AskReplaceFiles(this, QStringLiteral("保存字模"), files);
    };
    showMessage = [this](const QString& text) {
        QMessageBox::information(this, QStringLiteral("Zorvane"), text);
    };
    showError = [this](const QString& text) {
        QMessageBox::critical(this, QStringLiteral("Zorvane"), text);
    };

    BuildUi();
    BuildGraphicsUi();
    LoadFormSettings();
    FormCreate();

    // The other windows, in start-up order.
    Form2 = new TForm2(settingsPath_.toStdString(), this);
    Form3 = new TForm3(this);
    Form4 = new TForm4(this);
    Form6 = new TForm6(settingsPath_.toStdString(), this);

    ConnectHandlers();
    // Typing text is what the window is for.
    if (CharacterMode())
        Edit1->setFocus();
    created_ = true;
}

TForm1::~TForm1() = default;

bool TForm1::CharacterMode() const { return W1->isChecked(); }

void TForm1::TakeSizeBoxes()
{
    if (const std::optional<int> h = CharSize(heightbox->currentText()))
        fontSpec.height = *h;
    if (const std::optional<int> w = CharSize(widthbox->currentText()))
        session.SetBoxWidth(*w);
}

// ---------------------------------------------------------------------------
// Life cycle

void TForm1::LoadFormSettings()
{
    const zorvane::FormSettings s = zorvane::LoadFormSettings(settingsPath_.toStdString());
    // A place left on a screen that is gone would put the window out of reach.
    const QPoint place(s.left, s.top);
    bool visible = false;
    for (const QScreen* screen : QGuiApplication::screens())
        visible = visible || screen->availableGeometry().contains(place);
    if (visible)
        move(place);
    else
        move(zorvane::FormSettings{}.left, zorvane::FormSettings{}.top);
    if (s.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (s.characterMode) {
        W1->setChecked(true);
        W1Click();
    } else {
        G1->setChecked(true);
        G1Click();
    }
    {
        const QSignalBlocker b1(locksizebutton);
        const QSignalBlocker b2(scalbox);
        locksizebutton->setChecked(s.locked);
        scalbox->setChecked(s.scaled);
    }
    session.locked = s.locked;
}

void TForm1::FormCreate()
{
    {
        const QSignalBlocker blocker(fontbox);
        for (const std::string& face : zorvane::ListFaceNames()) {
            // The FontSpec holds GBK names; a face without one cannot be chosen.
            if (zorvane::Utf8ToGbk(face))
                fontbox->addItem(QString::fromStdString(face));
        }
        fontbox->setCurrentIndex(fontbox->findText(QStringLiteral("宋体")));
    }
    {
        const QSignalBlocker b1(widthbox);
        const QSignalBlocker b2(heightbox);
        widthbox->setCurrentIndex(13);
        heightbox->setCurrentIndex(13);
    }
    Label5->setText(QStringLiteral("8 X 16"));
    UpdateLabel12(QString::number(lockedSize.height));
    BuildPanelGrid();
    for (UpDown* u : {leftupdown, upupdown, rightupdown, downupdown})
        u->setPosition(0);
    locksizebuttonClick();
    scalboxClick();
}

void TForm1::FormActivate()
{
    const TForm2::Activation a = Form2->ActivationValues();
    glyphOptions.affixes.postfix = a.postfix;
    // Counts and dot sizes that make no sense must not stop the activation.
    glyphOptions.indexcount = zorvane::SaneCount(a.indexcount);
    glyphOptions.digicount = zorvane::SaneCount(a.digicount);
    lcdLook = {a.look.litcolor, a.look.darkcolor, a.look.lcdpix};
    if (lcdLook.lcdpix < 3 || lcdLook.lcdpix > 14)
        lcdLook.lcdpix = 8;
    RebuildZoomBox();
    BuildPanelGrid();
    if (CharacterMode())
        Edit1Change();
    else
        RedrawPanel();
}

void TForm1::FocusWindowChanged(QWindow* window)
{
    // Menus and tooltips take the focus for a moment; they are not windows.
    if (window && (window->type() == Qt::Popup || window->type() == Qt::ToolTip))
        return;
    // Coming back from one of the program's own windows (or being shown for
    // the first time) is an activation; coming back from another program is not.
    if (window && window == windowHandle() && (!everActivated_ || lastFocusWindow_)) {
        everActivated_ = true;
        FormActivate();
    }
    lastFocusWindow_ = window;
}

void TForm1::FormResize()
{
    if (CharacterMode())
        Edit1Change();
    else
        RedrawPanel();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ScrollBox1 && event->type() == QEvent::Resize && created_)
        FormResize();
    // Ctrl+C with nothing selected copies the whole output area.
    if ((watched == Memo1 || watched == Edit1->lineEdit()) && CopyKeyWithoutSelection(watched, event))
        return true;
    // Ctrl+wheel zooms the picture instead of scrolling it.
    if (watched == ScrollBox1->viewport() && WheelZoom(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The first activation may come before the window is fully placed.
    if (created_)
        FormResize();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Unsaved picture changes are offered for saving; Cancel keeps the window.
    if (!ReleasePicture()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    zorvane::FormSettings s;
    s.top = y();
    s.left = x();
    s.maximized = isMaximized();
    s.characterMode = W1->isChecked();
    s.locked = locksizebutton->isChecked();
    s.scaled = scalbox->isChecked();
    // Not being able to remember the window is no reason to keep it open.
    (void)zorvane::SaveFormSettings(settingsPath_.toStdString(), s);
}

void TForm1::FormKeyDown() {}

void TForm1::X1Click() { close(); }

// ---------------------------------------------------------------------------
// Text, rendering and output

void TForm1::SetEdit1Text(const QString& text)
{
    const QSignalBlocker blocker(Edit1);
    Edit1->setEditText(text);
    edit1Text_ = text;
    zorvane::Result<std::string> gbk = zorvane::Utf8ToGbk(text.toStdString());
    edit1Gbk_ = gbk ? std::move(*gbk) : std::string();
}

void TForm1::Edit1TextEdited(const QString& text)
{
    zorvane::Result<std::string> gbk = zorvane::Utf8ToGbk(text.toStdString());
    if (!gbk) {
        // Refuse the character instead of turning it into '?': the text stays
        // as it was and the caret where the typing began.
        const int cursor = Edit1->lineEdit()->cursorPosition();
        const int added = static_cast<int>(text.size() - edit1Text_.size());
        SetEdit1Text(edit1Text_);
        Edit1->lineEdit()->setCursorPosition(std::max(0, cursor - std::max(added, 0)));
        showMessage(QStringLiteral("这个字符没有GBK编码，不能用于点阵文字:\n%1")
                        .arg(zorvane::CharsWithoutGbkText(text, false)));
        return;
    }
    edit1Text_ = text;
    edit1Gbk_ = std::move(*gbk);
    Edit1Change();
}

void TForm1::Edit1Change()
{
    if (!zorvane::FitsInputBox(edit1Gbk_)) {
        SetEdit1Text(QString());
        Memo1->setPlainText(QString::fromUtf8(zorvane::kTooLongMessageUtf8) + QLatin1Char('\n'));
    }
    // A picture is never re-rendered: keep it, whatever the text box says.
    if (GraphicsMode() && !txtmode) {
        RedrawPanel();
        return;
    }
    const std::string& source = txtmode ? txtchunk : edit1Gbk_;
    renderStatus = session.Render(source, *rasterizer_);
    if (txtmode)
        return;
    RedrawPanel();
    if (!renderStatus)
        showError(QString::fromStdString(renderStatus.message()));
}

void TForm1::Edit1KeyPress(int key)
{
    if (key == '\r')
        Button2Click();
}

void TForm1::Button1Click()
{
    Memo1->clear();
    SetEdit1Text(QString());
    Edit1Change();
}

// Handlers whose work grows with the glyphs or the text end with a message
// when memory runs out; the window stays as it was before.
void TForm1::Button2Click()
try {
    session.TakeEncodingOptions(Form2->OptionsForGenerate(), Form2->SimpFormatChecked(),
                                Form2->ShortFormatChecked());
    {
        const QSignalBlocker blocker(Edit1);
        Edit1->addItem(Edit1->currentText());
    }
    if (glyphOptions.changeorder < 0 || glyphOptions.changeorder > 3) {
        Memo1->clear();
        return;
    }
    // Every line keeps its line break, as a saved file has it; the empty
    // line after the last break is not a line of its own.
    std::string text = session.EncodeText();
    std::erase(text, '\r');
    // setPlainText replaces the old text itself: no clear() before it.
    Memo1->setPlainText(FromGbk(text));
} catch (const std::bad_alloc&) {
    Memo1->clear();
    showError(QStringLiteral("内存不足:字模数据太大,没有生成。"));
}

QString TForm1::OutputFileText() const
{
    QString text = Memo1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString crlf;
    for (const QString& line : lines)
        crlf += line + QStringLiteral("\r\n");
    return crlf;
}

void TForm1::CopyOutputArea()
{
    QGuiApplication::clipboard()->setText(OutputFileText());
}

void TForm1::Memo1ContextPopup(const QPoint& pos)
{
    // The usual menu; with nothing selected its "复制" takes the whole area.
    std::unique_ptr<QMenu> menu(Memo1->createStandardContextMenu(pos));
    if (!Memo1->textCursor().hasSelection()) {
        for (QAction* a : menu->actions()) {
            if (a->objectName() == QLatin1String("edit-copy")) {
                a->setEnabled(!Memo1->document()->isEmpty());
                connect(a, &QAction::triggered, this, &TForm1::CopyOutputArea);
            }
        }
    }
    menu->exec(Memo1->viewport()->mapToGlobal(pos));
}

bool TForm1::CopyKeyWithoutSelection(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!key->matches(QKeySequence::Copy))
        return false;
    const bool selected = watched == Memo1 ? Memo1->textCursor().hasSelection()
                                           : Edit1->lineEdit()->hasSelectedText();
    if (selected)
        return false;
    // Claimed at the override, done at the press.
    if (event->type() == QEvent::KeyPress)
        CopyOutputArea();
    event->accept();
    return true;
}

void TForm1::Button4Click()
try {
    const std::optional<SaveChoice> choice = chooseSaveFile(lastSaveName_);
    if (!choice || choice->name.isEmpty())
        return;
    lastSaveName_ = choice->name;
    const zorvane::GlyphFileNames names = zorvane::GlyphDataFileNames(
        choice->name.toStdString(),
        choice->filter == 2 ? zorvane::SaveFilter::AllFiles : zorvane::SaveFilter::TextFiles);

    // The output area as lines, each ended by CR LF, in GBK.
    const QString crlf = OutputFileText();
    const zorvane::Result<std::string> data = zorvane::Utf8ToGbk(crlf.toStdString());
    if (!data) {
        showError(QStringLiteral("输出区中有GBK不能表示的字符，文件没有写入:\n%1")
                      .arg(zorvane::CharsWithoutGbkText(crlf, true)));
        return;
    }

    const bool withIndex = Form2->IndexFileChecked();
    const std::string index = withIndex ? session.IndexText() : std::string();
    if (!ConfirmReplaceFiles(zorvane::SaveTargets(names, withIndex)))
        return;

    const zorvane::Status status =
        zorvane::SaveGlyphData(names, *data, withIndex ? &index : nullptr);
    if (!status)
        showError(QStringLiteral("保存失败:\n%1").arg(QString::fromStdString(status.message())));
} catch (const std::bad_alloc&) {
    showError(QStringLiteral("内存不足:输出区的文字太大,文件没有写入。"));
}

bool TForm1::ConfirmReplaceFiles(const std::vector<std::string>& paths)
{
    QStringList existing;
    for (const std::string& path : zorvane::ExistingFiles(paths))
        existing << QString::fromStdString(path);
    return existing.isEmpty() || confirmOverwrite(existing);
}

void TForm1::optbuttonClick()
{
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

void TForm1::A1Click() { Form4->exec(); }

// ---------------------------------------------------------------------------
// Font, size, margins, lock and offsets

void TForm1::fontboxChange()
{
    const QString face = fontbox->currentText();
    if (!face.isEmpty()) {
        if (zorvane::Result<std::string> gbk = zorvane::Utf8ToGbk(face.toStdString()))
            zorvane::SetFaceName(fontSpec, *gbk);
    }
    Edit1Change();
}

void TForm1::widthboxChange() { SizeBoxChanged(widthbox, heightbox); }

void TForm1::heightboxChange() { SizeBoxChanged(heightbox, widthbox); }

void TForm1::SizeBoxChanged(QComboBox* typed, QComboBox* follower)
{
    // The FontSpec fields set before a failed conversion keep their new values.
    const bool ok = [&] {
        if (scalbox->isChecked()) {
            const QSignalBlocker blocker(follower);
            follower->setEditText(typed->currentText());
        }
        const std::optional<int> h = CharSize(heightbox->currentText());
        if (!h)
            return false;
        fontSpec.height = *h;
        const std::optional<int> w = CharSize(widthbox->currentText());
        if (!w)
            return false;
        session.SetBoxWidth(*w);
        Label5->setText(QStringLiteral("%1 X %2").arg(fontSpec.width).arg(heightbox->currentText()));
        return true;
    }();
    if (!ok)
        showMessage(QString::fromUtf8(kTypingError));
    Edit1Change();
    UpdateLabel8();
}

void TForm1::scalboxClick()
{
    if (scalbox->isChecked()) {
        const QSignalBlocker blocker(heightbox);
        heightbox->setEditText(widthbox->currentText());
    }
    // Bad text keeps the sizes in effect; widthboxChange reports it.
    TakeSizeBoxes();
    widthboxChange();
    Edit1Change();
    UpdateLabel8();
}

void TForm1::bbuttonClick()
{
    fontSpec.weight = bbutton->isChecked() ? 700 : 400;
    TakeSizeBoxes();
    Edit1Change();
}

void TForm1::abuttonClick()
{
    fontSpec.italic = fontSpec.italic ? 0 : 1;
    TakeSizeBoxes();
    Edit1Change();
}

void TForm1::ubuttonClick()
{
    fontSpec.underline = fontSpec.underline ? 0 : 1;
    TakeSizeBoxes();
    Edit1Change();
}

void TForm1::ReadMargins()
{
    margins.left = leftupdown->position();
    margins.top = upupdown->position();
    margins.bottom = downupdown->position();
    margins.right = rightupdown->position();
    Edit1Change();
    UpdateLabel8();
}

void TForm1::leftblankChange() { ReadMargins(); }
void TForm1::upblankChange() { ReadMargins(); }
void TForm1::rightblankChange() { ReadMargins(); }
void TForm1::downblankChange() { ReadMargins(); }

void TForm1::UpdateLabel8()
{
    // The double-byte glyph size as the boxes state it; left as it was while
    // a box holds no number.
    const std::optional<int> w = WholeNumber(widthbox->currentText(), true);
    const std::optional<int> h = WholeNumber(heightbox->currentText(), true);
    if (w && h)
        Label8->setText(SizeText(*w + margins.left + margins.right, *h + margins.top + margins.bottom));
}

void TForm1::UpdateLabel12(const QString& heightText)
{
    Label12->setText(QStringLiteral("对应英文点阵大小:%1 X %2").arg(zorvane::SingleByteWidth(lockedSize.width)).arg(heightText));
}

void TForm1::Button3Click()
{
    for (UpDown* u : {leftupdown, upupdown, rightupdown, downupdown})
        u->setPosition(0);
}

void TForm1::locksizebuttonClick()
{
    const bool locked = locksizebutton->isChecked();
    session.locked = locked;
    for (QWidget* w : std::initializer_list<QWidget*>{
             Button3, leftblank, upblank, rightblank, downblank, leftupdown, upupdown, rightupdown,
             downupdown, Label7, Label8, Image2, Image3, Image4, Image5})
        w->setVisible(!locked);
    for (QWidget* w : std::initializer_list<QWidget*>{dotwidthbox, dotheightbox, Label9, Label10,
                                                      Label12})
        w->setVisible(locked);
    Button3Click();
    Edit1Change();
}

namespace {
// A locked size: empty or bad text is 0; beyond the list's range it is cut
// to the range, so a typo cannot ask for a giant bitmap.
int LockedValue(const QString& text)
{
    return std::clamp(WholeNumber(text, true).value_or(0), 0, kMaxCharSize);
}
}  // namespace

void TForm1::dotwidthboxChange()
{
    lockedSize.width = LockedValue(dotwidthbox->currentText());
    Edit1Change();
    UpdateLabel12(dotheightbox->currentText());
}

void TForm1::dotheightboxChange()
{
    lockedSize.height = LockedValue(dotheightbox->currentText());
    Edit1Change();
    UpdateLabel12(QString::number(lockedSize.height));
}

void TForm1::ShiftGlyphs(int dx, int dy)
{
    session.ShiftGlyphs(dx, dy);
    Edit1Change();
}

void TForm1::leftbuttonClick()
{
    if (CharacterMode())
        ShiftGlyphs(-1, 0);
    else
        ShiftPicture(-1, 0);
}

void TForm1::rightbuttonClick()
{
    if (CharacterMode())
        ShiftGlyphs(1, 0);
    else
        ShiftPicture(1, 0);
}

void TForm1::upbuttonClick()
{
    if (CharacterMode())
        ShiftGlyphs(0, -1);
    else
        ShiftPicture(0, -1);
}

void TForm1::downbuttonClick()
{
    if (CharacterMode())
        ShiftGlyphs(0, 1);
    else
        ShiftPicture(0, 1);
}

void TForm1::centerbuttonClick()
{
    session.CenterGlyphs();
    Edit1Change();
}

// ---------------------------------------------------------------------------
// Modes and picture files

// Mode switches, picture files, mouse editing and transforms are in
// Work1_graphics.cpp.

// ---------------------------------------------------------------------------
// The panel

QSize TForm1::PanelBox(int dotsWidth, int dotsHeight) const
{
    // The visible area of the scroll box once the scroll bars that the dots
    // call for are shown; the grid fills exactly this, so no bar appears
    // unless the dots need it.
    const QSize full = ScrollBox1->maximumViewportSize();
    const int bar = ScrollBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                     ScrollBox1->verticalScrollBar());
    bool needH = dotsWidth > full.width();
    const bool needV = dotsHeight > full.height() - (needH ? bar : 0);
    if (needV && !needH)
        needH = dotsWidth > full.width() - bar;
    return {std::max(full.width() - (needV ? bar : 0), 0),
            std::max(full.height() - (needH ? bar : 0), 0)};
}

void TForm1::BuildPanelGrid()
{
    Image1->SetPanel(zorvane::PanelGeometry::GridOnly(PanelLook(), Image1->width(), Image1->height()));
}

void TForm1::ResetPanelImage()
{
    int w = Image1->width();
    int h = Image1->height();
    const zorvane::LcdLook look = PanelLook();
    if (GraphicsMode()) {
        const zorvane::Bitmap& picture = glyphTable.cells[0].glyph;
        w = picture.width() * std::max(look.lcdpix, 1);
        h = picture.height() * std::max(look.lcdpix, 1);
    }
    Image1->SetPanel(zorvane::PanelGeometry::GridOnly(look, w, h));
}

void TForm1::RedrawPanel()
{
    const bool graphics = GraphicsMode();
    const zorvane::LcdLook look = PanelLook();
    const zorvane::PanelGeometry dots = zorvane::PanelGeometry::ForGlyphs(glyphTable, look, graphics, 0, 0);
    const QSize box = PanelBox(dots.dotsWidth(), dots.dotsHeight());
    Image1->SetPanel(
        zorvane::PanelGeometry::ForGlyphs(glyphTable, look, graphics, box.width(), box.height()));
}
