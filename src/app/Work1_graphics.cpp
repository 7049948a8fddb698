// The main window in graphics mode: the mode switches, the picture files,
// mouse editing on the panel and the glyph transforms.

#include "app/Work1.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWheelEvent>

#include <new>

#include "app/Icons.h"
#include "base/gbk.h"
#include "view/Dialog_new.h"
#include "view/LcdPanel.h"
#include "view/panel_zoom.h"
#include "view/pixel_edit.h"

namespace {

QString PictureSizeText(const zorvane::Bitmap& b)
{
    return QStringLiteral("%1 X %2").arg(b.width()).arg(b.height());
}

QString Message(const zorvane::Status& status) { return QString::fromStdString(status.message()); }

// The platform's picture dialogs. Shown without their patterns, as
// "BMP图像文件(*.BMP)"; both spellings of the extension match. Pictures
// are opened from BMP, PNG, GIF and JPEG files but always saved as BMP.
QString ChoosePicture(QWidget* parent, bool save, const QString& current)
{
    QStringList filters;
    // The combined pattern is added first so that an open dialog starts on it. When saving, this
    // block and the later one are skipped, which leaves BMP as the single choice.
    if (!save)
        filters << QStringLiteral("图像文件(*.BMP;*.PNG;*.GIF;*.JPG) "
                                  "(*.bmp *.BMP *.png *.PNG *.gif *.GIF *.jpg *.JPG *.jpeg *.JPEG)");
    filters << QStringLiteral("BMP图像文件(*.BMP) (*.bmp *.BMP)");
    if (!save)
        filters << QStringLiteral("PNG图像文件(*.PNG) (*.png *.PNG)")
                << QStringLiteral("GIF图像文件(*.GIF) (*.gif *.GIF)")
                << QStringLiteral("JPEG图像文件(*.JPG) (*.jpg *.JPG *.jpeg *.JPEG)")
                << QStringLiteral("所有文件(*.*) (*)");
    QFileDialog dialog(parent);
    dialog.setObjectName(save ? "SavePictureDialog1" : "OpenPictureDialog1");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // The file written is not always the name typed (".BMP" is put on), so
    // the window asks about the real file itself.
    dialog.setOptions(QFileDialog::HideNameFilterDetails | QFileDialog::DontConfirmOverwrite);
    if (!current.isEmpty())
        dialog.selectFile(current);
    // Cancelling and accepting with nothing selected both give an empty string, and the callers
    // test for that with isEmpty() before doing anything else.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

}  // namespace

// Needs the widgets, menu items and Form3 to exist already, because it connects and positions
// against them. It fills in the dialog callbacks, builds the undo actions, tool buttons and zoom
// box, and ends with the graphics tools hidden.
void TForm1::BuildGraphicsUi()
{
    // The handlers below reach the file dialogs, the question box and the new-picture dialog
    // through these callable members. A replacement has to keep the contract: an empty string
    // means cancelled, and showNewImageDialog returns after the dialog has closed.
    choosePictureToOpen = [this](const QString& current) { return ChoosePicture(this, false, current); };
    choosePictureToSave = [this](const QString& current) { return ChoosePicture(this, true, current); };
    askQuestion = [this](const QString& title, const QString& text,
                         QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
        QMessageBox box(icon, title, text, buttons, this);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    showNewImageDialog = [this] { Form3->exec(); };

    // shrinkbutton is the window's cancel button: Esc trims while it is
    // enabled. Outside graphics mode the key is left to the other controls.
    escShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escShortcut_->setObjectName("EscShortcut");
    escShortcut_->setEnabled(false);
    // click() goes through the button's own clicked signal, so the key takes the same route as the
    // mouse.
    connect(escShortcut_, &QShortcut::activated, this, [this] {
        if (shrinkbutton->isEnabled())
            shrinkbutton->click();
    });

    connect(Image1, &LcdPanel::mousePressed, this, &TForm1::Image1MouseDown);
    connect(Image1, &LcdPanel::mouseMoved, this, &TForm1::Image1MouseMove);
    connect(Image1, &LcdPanel::mouseReleased, this, &TForm1::Image1MouseUp);

    // Undo and redo lead the edit menu; the clipboard items get their keys.
    U1 = new QAction(QStringLiteral("撤销(&U)"), this);
    U1->setObjectName("U1");
    U1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    R1 = new QAction(QStringLiteral("重做(&R)"), this);
    R1->setObjectName("R1");
    R1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Each insertion lands directly before C1, so the call order is the menu order: U1, R1,
    // separator, C1.
    N3->insertAction(C1, U1);
    N3->insertAction(C1, R1);
    N3->insertSeparator(C1);
    C1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    V1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    X2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(U1, &QAction::triggered, this, &TForm1::U1Click);
    connect(R1, &QAction::triggered, this, &TForm1::R1Click);

    // The drawing tools and the zoom, right of the toolbar; shown in
    // graphics mode only.
    QWidget* area = newbutton->parentWidget();
    auto* tools = new QButtonGroup(this);
    tools->setObjectName("DrawTools");
    tools->setExclusive(true);
    // The button field points at the window's member pointer, not at a button: the members get
    // their value in the loop below, when the button is created.
    struct Tool {
        QToolButton** button;
        const char* name;
        const char* hint;
        IconKind icon;
        zorvane::DrawTool tool;
    };
    const Tool list[] = {
        {&penbutton, "penbutton", "画点(左键点亮，右键熄灭)", IconKind::ToolPen, zorvane::DrawTool::Pen},
        {&linebutton, "linebutton", "画直线", IconKind::ToolLine, zorvane::DrawTool::Line},
        {&rectbutton, "rectbutton", "画矩形框", IconKind::ToolRectangle, zorvane::DrawTool::Rectangle},
        {&fillrectbutton, "fillrectbutton", "画实心矩形", IconKind::ToolFilledRectangle,
         zorvane::DrawTool::FilledRectangle},
        {&invertbutton, "invertbutton", "反色一个矩形区域", IconKind::ToolInvert, zorvane::DrawTool::Invert},
    };
    // Buttons are 25 wide and placed every 26, so they start at 336, 362, 388, 414 and 440. The
    // last ends at 465, the same right edge as the zoom box below them (336 + 129). Another tool
    // or a new width means adjusting both.
    int x = 336;
    for (const Tool& t : list) {
        auto* b = new QToolButton(area);
        b->setObjectName(t.name);
        b->setToolTip(QString::fromUtf8(t.hint));
        b->setIcon(MakeIcon(t.icon));
        b->setIconSize(QSize(16, 16));
        b->setCheckable(true);
        b->setAutoRaise(true);
        // Without focus on click, the keyboard stays with whatever had it, so choosing a tool does
        // not take key presses away from the picture.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(x, 2, 25, 21);
        x += 26;
        tools->addButton(b);
        *t.button = b;
        // Copied by value because t refers to an entry of the local list, which is gone by the
        // time the button is clicked.
        const zorvane::DrawTool tool = t.tool;
        connect(b, &QToolButton::clicked, this, [this, tool] { SetDrawTool(tool); });
    }
    // setChecked() emits no clicked signal, so SetDrawTool() does not run here.
    penbutton->setChecked(true);
    zoombox = new QComboBox(area);
    zoombox->setObjectName("zoombox");
    zoombox->setToolTip(QStringLiteral("缩放图像(Ctrl+滚轮)，液晶点大小不变"));
    zoombox->setGeometry(336, 24, 129, 20);
    zoombox->setFocusPolicy(Qt::NoFocus);
    // activated comes from a user's choice, not from setCurrentIndex(), so rebuilding the box does
    // not zoom again. The size is read before SetZoom(), which clears and refills the items. Data
    // 0 marks the fit-to-window entry.
    connect(zoombox, &QComboBox::activated, this, [this](int index) {
        const int pix = zoombox->itemData(index).toInt();
        if (pix > 0)
            SetZoom(pix);
        else
            ZoomToFitWindow();
    });
    RebuildZoomBox();
    // Wheel events over the scrolled area are delivered to its viewport, so the filter has to sit
    // there to see them before the area scrolls.
    ScrollBox1->viewport()->installEventFilter(this);
    ShowGraphicsTools(false);
}

// Handles visibility and the picture's focus policy. Enabling the actions and controls is separate
// work, done by W1Click() and EnterGraphicsMode(), so a new graphics control usually needs an
// entry in both places.
void TForm1::ShowGraphicsTools(bool shown)
{
    for (QWidget* w : std::initializer_list<QWidget*>{penbutton, linebutton, rectbutton, fillrectbutton,
                                                      invertbutton, zoombox})
        w->setVisible(shown);
    for (QAction* a : {C1, V1, X2})
        a->setVisible(shown);
    // Clicking the picture takes the keyboard, so Ctrl+Z undoes its edits;
    // in character mode typing stays in the text box.
    Image1->setFocusPolicy(shown ? Qt::ClickFocus : Qt::NoFocus);
}

// ---------------------------------------------------------------------------
// Modes

void TForm1::W1Click()
{
    if (!pictureDoc.pictureSaved) {
        // Still the picture's mode until its changes are saved or let go.
        G1->setChecked(true);
        if (!ReleasePicture())
            return;
    }
    W1->setChecked(true);
    session.graphicsMode = false;  // the table holds no picture from here on
    // With graphicsMode already false, the begin and end calls inside FinishStroke() leave the
    // history alone. An open drag or stroke is closed here without becoming an undo step.
    FinishStroke();
    for (QAction* a : {C1, V1, X2})
        a->setEnabled(false);
    N3->setEnabled(false);
    pictureHistory.Clear();
    ShowGraphicsTools(false);
    for (QWidget* w : std::initializer_list<QWidget*>{fontbox, widthbox, heightbox, scalbox,
                                                      abutton, bbutton, ubutton, Edit1})
        w->setEnabled(true);
    shrinkbutton->setEnabled(false);
    escShortcut_->setEnabled(false);
    // Cell 0 served as the picture, so its offsets, and further down its bitmap, are put back to
    // nothing before character mode uses the table.
    glyphTable.cells[0].xOffset = 0;
    glyphTable.cells[0].yOffset = 0;
    centerbutton->setEnabled(true);
    GroupBox2->setEnabled(true);
    Label11->hide();
    Label6->hide();
    Label3->show();
    Label5->show();
    txtbutton->show();
    glyphTable.texts.clear();
    // A fresh document drops the old file name, so a later picture is not written over that file
    // by a plain save.
    pictureDoc = zorvane::PictureDoc{};
    Image1->resize(PanelBox(0, 0));
    glyphTable.cells[0].glyph.Reset(0, 0);
    BuildPanelGrid();
    ResetPanelImage();
    // Comes after pictureHistory.Clear(), so both undo and redo end up disabled.
    UpdateEditItems();
    setWindowTitle(QStringLiteral("Zorvane-(字符模式)"));
}

void TForm1::G1Click()
{
    // Run again in graphics mode it drops the picture: offer to save it first.
    if (!ReleasePicture())
        return;
    // The bracket used wherever the whole picture is replaced: BeginPictureEdit() first, as
    // EnterGraphicsMode() empties the table and the old picture could not be recorded afterwards,
    // then EndNewPicture() once the new content is in place.
    BeginPictureEdit();
    EnterGraphicsMode();
    EndNewPicture();
}

// Replaces the table's content with an empty picture and does not ask. Callers obtain consent
// through ReleasePicture() and open the undo step beforehand, and load their own pixels
// afterwards, since anything loaded earlier would be wiped here.
void TForm1::EnterGraphicsMode()
{
    FinishStroke();
    G1->setChecked(true);
    session.graphicsMode = true;
    ShowGraphicsTools(true);
    SetEdit1Text(QString());
    Label5->setText(QString());
    for (QAction* a : {C1, V1, X2})
        a->setEnabled(true);
    N3->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{fontbox, widthbox, heightbox, scalbox,
                                                      abutton, bbutton, ubutton, Edit1})
        w->setEnabled(false);
    shrinkbutton->setEnabled(true);
    escShortcut_->setEnabled(true);
    GroupBox2->setEnabled(false);
    Label11->show();
    Label6->show();
    Label3->hide();
    Label5->hide();
    txtbutton->hide();
    zorvane::StartEmptyPicture(glyphTable, pictureDoc);
    // Reads cell 0, so it has to follow StartEmptyPicture(). Callers that then load a picture call
    // it again for the real size.
    ShowPictureSize();
    centerbutton->setEnabled(false);
    ResetPanelImage();
    setWindowTitle(QStringLiteral("Zorvane-(图形模式)"));
}

// ---------------------------------------------------------------------------
// Picture files

void TForm1::ShowPictureSize() { Label6->setText(PictureSizeText(glyphTable.cells[0].glyph)); }

// True means the caller may discard the current picture. It asks only in graphics mode with
// unsaved changes. Yes gives the result of the save, No gives true, and Cancel, like any other
// answer, gives false.
bool TForm1::ReleasePicture()
{
    if (CharacterMode() || pictureDoc.pictureSaved)
        return true;
    const QMessageBox::StandardButton answer =
        askQuestion(QStringLiteral("保存文件"), QStringLiteral("您要保存原来的数据吗?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    QMessageBox::Information);
    // A save that was cancelled or failed keeps the picture.
    if (answer == QMessageBox::Yes)
        return SaveCurrentPicture();
    return answer == QMessageBox::No;
}

bool TForm1::ConfirmReplace(const QString& file) { return ConfirmReplaceFiles({file.toStdString()}); }

// Returns true only after the file has been written. Running out of memory at any point is caught
// for the whole body and returns false, so ReleasePicture() then keeps the picture.
bool TForm1::SaveCurrentPicture()
try {
    QString file = QString::fromStdString(pictureDoc.path);
    // A picture that already has a path is written there directly, with neither the file dialog
    // nor the replace question.
    if (file.isEmpty()) {
        // An imported picture is offered its own name as a BMP file.
        const QString chosen = choosePictureToSave(QString::fromStdString(pictureDoc.suggestedPath));
        if (chosen.isEmpty())
            return false;
        // The name is completed before ConfirmReplace(), so the question concerns the file that
        // will really be written and not the text typed.
        file = QString::fromStdString(zorvane::PictureFileName(chosen.toStdString()));
        if (!ConfirmReplace(file))
            return false;
    }
    const zorvane::Status status = zorvane::SavePicture(glyphTable, pictureDoc, file.toStdString());
    if (!status) {
        showError(QStringLiteral("图像没有保存:\n%1").arg(Message(status)));
        return false;
    }
    // Reached only after a successful write; a failed one must not be reported to the history as
    // saved.
    pictureHistory.Saved(glyphTable, pictureDoc);
    return true;
} catch (const std::bad_alloc&) {
    showError(QStringLiteral("内存不足:图像太大,没有保存。"));
    return false;
}

// Consent comes before the dialog because two of its outcomes drop the picture: an accepted size
// replaces it, and cancelling in graphics mode leaves an empty one.
void TForm1::newbuttonClick()
{
    if (!ReleasePicture())
        return;
    showNewImageDialog();
    const TForm3::Outcome outcome = Form3->outcome();
    // A refused size has been reported by the dialog; nothing changes.
    if (outcome == TForm3::Outcome::Refused)
        return;
    if (outcome == TForm3::Outcome::Cancelled) {
        // Cancelled in graphics mode: an empty, unnamed picture remains.
        if (GraphicsMode()) {
            BeginPictureEdit();
            EnterGraphicsMode();
            EndNewPicture();
        }
        return;
    }
    // acceptedSize() is dereferenced without a test, so it must hold a value whenever the outcome
    // is neither Refused nor Cancelled.
    const auto [width, height] = *Form3->acceptedSize();
    BeginPictureEdit();
    EnterGraphicsMode();
    // Must follow EnterGraphicsMode(), which resets the table to an empty picture and would throw
    // the new size away.
    zorvane::StartNewPicture(glyphTable, pictureDoc, width, height);
    EndNewPicture();
    ShowPictureSize();
    RedrawPanel();
}

// Runs in the order choose, read, ask, replace. Cancelling, a refused file or a withheld consent
// each return before BeginPictureEdit(), with the window still in its old mode.
void TForm1::openbuttonClick()
try {
    const QString chosen = choosePictureToOpen(QString::fromStdString(pictureDoc.path));
    if (chosen.isEmpty())
        return;
    // Read first: a file that is refused leaves the current picture as it was.
    zorvane::Result<zorvane::OpenedPicture> opened = zorvane::ReadPicture(chosen.toStdString());
    if (!opened) {
        showError(QStringLiteral("不能打开这个图像文件:\n%1").arg(Message(opened.status())));
        return;
    }
    if (!ReleasePicture())
        return;
    BeginPictureEdit();
    EnterGraphicsMode();
    // The opened picture is moved out here, so opened must not be read after this line.
    session.TakePicture(std::move(*opened));
    EndNewPicture();
    ShowPictureSize();
    RedrawPanel();
} catch (const std::bad_alloc&) {
    showError(QStringLiteral("内存不足:图像太大,没有打开。"));
}

void TForm1::savebuttonClick()
{
    if (CharacterMode())
        Button4Click();
    else
        SaveCurrentPicture();
}

void TForm1::othesavebuttonClick()
try {
    const QString chosen = choosePictureToSave(QString::fromStdString(pictureDoc.path));
    if (chosen.isEmpty())
        return;
    // Taken once, so that the file name rule and the writer chosen below agree on the mode.
    const bool graphics = GraphicsMode();
    // The picture takes ".BMP" for its extension; the strip of glyphs gets it
    // added to the whole name.
    const std::string file = graphics ? zorvane::PictureFileName(chosen.toStdString())
                                      : zorvane::StripFileName(chosen.toStdString());
    if (!ConfirmReplace(QString::fromStdString(file)))
        return;
    // Unlike SaveCurrentPicture(), neither branch reports to pictureHistory.
    const zorvane::Status status =
        graphics ? zorvane::SavePictureCopy(glyphTable, pictureDoc, file)
                 : zorvane::SaveGlyphStrip(glyphTable, file);
    if (!status)
        showError(QStringLiteral("图像没有保存:\n%1").arg(Message(status)));
} catch (const std::bad_alloc&) {
    showError(QStringLiteral("内存不足:图像太大,没有保存。"));
}

void TForm1::delbuttonClick()
{
    if (CharacterMode()) {
        Button1Click();
        SetEdit1Text(QString());
        return;
    }
    if (askQuestion(QStringLiteral("确认操作"), QStringLiteral("您真的要全部清除吗？"),
                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning) != QMessageBox::Ok)
        return;
    BeginPictureEdit();
    // The undo step is opened before the argument is evaluated. The returned flag says whether any
    // dot changed, and goes to the history with the commit.
    EndPictureEdit(zorvane::WhitenPicture(glyphTable.cells[0].glyph));
    RedrawPanel();
}

// ---------------------------------------------------------------------------
// The clipboard and undo

void TForm1::C1Click()
{
    if (CharacterMode() || glyphTable.count() < 1)
        return;
    const zorvane::Bitmap& picture = glyphTable.cells[0].glyph;
    // An empty picture returns before the clipboard is touched, so its earlier content stays.
    if (picture.empty())
        return;
    // Black dots on white, by the panel's rule, whatever colours it holds.
    QImage image(picture.width(), picture.height(), QImage::Format_Mono);
    // Format_Mono stores palette indexes: 0 is white and 1 is black. A lit dot therefore gets
    // index 1 in the loop below.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            image.setPixel(x, y, picture.IsLit(x, y) ? 1 : 0);
    QGuiApplication::clipboard()->setImage(image);
}

void TForm1::V1Click()
{
    QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) {
        showMessage(QStringLiteral("剪贴板中没有图像。"));
        return;
    }
    // The size is checked before the image is converted (which allocates).
    if (const zorvane::Status s = zorvane::CheckPictureSize(image.width(), image.height()); !s) {
        showError(QStringLiteral("不能粘贴这个图像:\n%1").arg(Message(s)));
        return;
    }
    // ARGB32 holds one 32-bit value per pixel, which the cast below relies on. The stride is
    // passed in pixels, not bytes: a row of 10 pixels takes 40 bytes, and 40 / 4 = 10.
    image = image.convertToFormat(QImage::Format_ARGB32);
    zorvane::Result<zorvane::Picture> picture = zorvane::BlackAndWhitePicture(
        image.width(), image.height(), reinterpret_cast<const std::uint32_t*>(image.constBits()),
        image.bytesPerLine() / 4);
    if (!picture) {
        showError(QStringLiteral("不能粘贴这个图像:\n%1").arg(Message(picture.status())));
        return;
    }
    // Asked only once the clipboard image has been converted, so a paste that is refused never
    // brings up the save question.
    if (!ReleasePicture())
        return;
    BeginPictureEdit();
    EnterGraphicsMode();
    zorvane::TakeUnnamedPicture(glyphTable, pictureDoc, std::move(*picture));
    EndNewPicture();
    ShowPictureSize();
    RedrawPanel();
}

void TForm1::X2Click()
{
    if (CharacterMode() || glyphTable.cells[0].glyph.empty())
        return;
    // The copy has to be made before the dots are whitened, or the clipboard would receive a blank
    // picture.
    C1Click();
    BeginPictureEdit();
    EndPictureEdit(zorvane::WhitenPicture(glyphTable.cells[0].glyph));
    RedrawPanel();
}

void TForm1::U1Click()
{
    // An unfinished stroke or drag is closed first and becomes a step of its own, which Undo() can
    // then take back. Otherwise the picture would change underneath an open step.
    FinishStroke();
    if (CharacterMode() || !pictureHistory.Undo(glyphTable, pictureDoc))
        return;
    UpdateEditItems();
    // An undone step may have rotated, trimmed or replaced the picture, so its size is shown
    // again.
    ShowPictureSize();
    RedrawPanel();
}

void TForm1::R1Click()
{
    FinishStroke();
    if (CharacterMode() || !pictureHistory.Redo(glyphTable, pictureDoc))
        return;
    UpdateEditItems();
    ShowPictureSize();
    RedrawPanel();
}

// Must run before the picture is modified, because it hands the old state to the history. Clearing
// shiftRun_ also ends a run of repeated shifts, so the next shift after any other edit gets its
// own undo step.
void TForm1::BeginPictureEdit()
{
    shiftRun_ = nullptr;
    // Character mode's glyphs are no picture to go back to.
    if (session.graphicsMode)
        pictureHistory.Begin(glyphTable, pictureDoc);
}

// Closes the step opened by BeginPictureEdit(). Both test graphicsMode, so the mode must not
// change between them; where it does, EndNewPicture() closes the step instead.
void TForm1::EndPictureEdit(bool changed)
{
    if (session.graphicsMode)
        pictureHistory.Commit(pictureDoc, changed);
    UpdateEditItems();
}

// Commits without testing the mode. Coming from character mode, BeginPictureEdit() recorded
// nothing, so this can run with no earlier picture behind it.
void TForm1::EndNewPicture()
{
    pictureHistory.CommitNewPicture(pictureDoc);
    UpdateEditItems();
}

void TForm1::UpdateEditItems()
{
    U1->setEnabled(GraphicsMode() && pictureHistory.CanUndo());
    R1->setEnabled(GraphicsMode() && pictureHistory.CanRedo());
}

// ---------------------------------------------------------------------------
// Mouse editing

void TForm1::Image1MouseDown(Qt::MouseButton button, int X, int Y)
{
    if (CharacterMode())
        return;
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    const bool light = button == Qt::LeftButton;
    // The pen writes dots as the pointer moves. The other tools only keep toolDrag_ and show a
    // preview; the picture stays untouched until FinishStroke() applies the drag.
    if (drawTool_ != zorvane::DrawTool::Pen) {
        // The other button during a drag turns it into the other kind.
        if (toolDrag_) {
            toolDrag_->light = light;
            Image1->SetPreview(toolDrag_);
            return;
        }
        const zorvane::CellHit hit = zorvane::CellUnderPointer(X, Y, PanelLook().lcdpix);
        // A drag has to start on the picture, though DragTool() lets its other end leave it.
        if (glyphTable.count() < 1 || !glyphTable.cells[0].glyph.Contains(hit.column, hit.row))
            return;
        const zorvane::DotPoint at{hit.column, hit.row};
        // Both ends start on the same dot, so a press released in place is a drag over a single
        // dot.
        toolDrag_ = zorvane::ToolDrag{drawTool_, at, at, light};
        Image1->SetPreview(toolDrag_);
        return;
    }
    // A stroke, however many presses it takes, is one undo step.
    if (strokeState_ == StrokeState::None) {
        BeginPictureEdit();
        strokeChanged_ = false;
    }
    // Set before painting, because PaintStroke() takes the light or dark choice from strokeState_.
    // Pressing the other button mid-stroke changes the choice and stays within the same step.
    strokeState_ = light ? StrokeState::Setting : StrokeState::Clearing;
    PaintStroke(X, Y);
}

void TForm1::Image1MouseMove(int X, int Y)
{
    if (toolDrag_) {
        DragTool(X, Y);
        return;
    }
    if (strokeState_ == StrokeState::None)
        return;
    PaintStroke(X, Y);
}

void TForm1::Image1MouseUp(Qt::MouseButton, int X, int Y)
{
    if (CharacterMode())
        return;
    // The release position counts as the end point even if no move event reported it. The button
    // is not looked at: releasing either one ends the stroke.
    if (toolDrag_)
        DragTool(X, Y);
    FinishStroke();
}

// Closes whatever mouse edit is open and does nothing when there is none. Undo, transforms, tool
// changes and mode switches call it first, so that their own change does not land inside a
// half-finished step.
void TForm1::FinishStroke()
{
    if (toolDrag_) {
        // Copied because reset() destroys the stored drag. Both it and the preview are gone before
        // the panel is redrawn with the real dots.
        const zorvane::ToolDrag drag = *toolDrag_;
        toolDrag_.reset();
        Image1->SetPreview(std::nullopt);
        BeginPictureEdit();
        EndPictureEdit(zorvane::ApplyDrag(glyphTable.cells[0].glyph, drag));
        RedrawPanel();
    }
    if (strokeState_ != StrokeState::None) {
        strokeState_ = StrokeState::None;
        // Pen dots are already in the picture, so only the undo step is left to close.
        // strokeChanged_ is true if any dot of the stroke really changed.
        EndPictureEdit(strokeChanged_);
    }
}

// toolDrag_ must hold a value; both callers test it first.
void TForm1::DragTool(int X, int Y)
{
    const zorvane::CellHit hit = zorvane::CellUnderPointer(X, Y, PanelLook().lcdpix);
    toolDrag_->to = zorvane::ClampDragPoint({hit.column, hit.row});
    Image1->SetPreview(toolDrag_);
}

void TForm1::PaintStroke(int X, int Y)
{
    if (CharacterMode() || glyphTable.count() < 1)
        return;
    const bool light = strokeState_ == StrokeState::Setting;
    const zorvane::CellHit hit = zorvane::CellUnderPointer(X, Y, PanelLook().lcdpix);
    zorvane::Bitmap& picture = glyphTable.cells[0].glyph;
    // Off the picture is off the panel: nothing to write, nothing to paint.
    if (!picture.Contains(hit.column, hit.row))
        return;
    // A dot that already has the wanted state does not mark the picture unsaved or the stroke as
    // changed. The cell is filled either way, without redrawing the whole panel.
    if (zorvane::PaintDot(picture, hit.column, hit.row, light)) {
        pictureDoc.pictureSaved = false;
        strokeChanged_ = true;
    }
    Image1->FillCellInterior(hit.interior, light);
}

void TForm1::SetDrawTool(zorvane::DrawTool tool)
{
    // Closes an open pen stroke or drag before the tool changes, so the next mouse event does not
    // continue it under another tool.
    FinishStroke();
    drawTool_ = tool;
    const std::pair<zorvane::DrawTool, QToolButton*> buttons[] = {
        {zorvane::DrawTool::Pen, penbutton},
        {zorvane::DrawTool::Line, linebutton},
        {zorvane::DrawTool::Rectangle, rectbutton},
        {zorvane::DrawTool::FilledRectangle, fillrectbutton},
        {zorvane::DrawTool::Invert, invertbutton},
    };
    // Keeps the buttons right when the tool is set from code. setChecked() emits no clicked
    // signal, so this does not call back into SetDrawTool().
    for (const auto& [t, b] : buttons)
        if (t == tool)
            b->setChecked(true);
}

// ---------------------------------------------------------------------------
// Zoom

int TForm1::zoomPix() const { return zoomPix_ > 0 ? zoomPix_ : lcdLook.lcdpix; }

// The look as drawn: a copy of lcdLook whose dot size is replaced by the zoom in graphics mode.
// Hit testing and drawing both have to use it; with lcdLook.lcdpix instead, a zoomed picture would
// get its dots in the wrong cells.
zorvane::LcdLook TForm1::PanelLook() const
{
    zorvane::LcdLook look = lcdLook;
    if (GraphicsMode())
        look.lcdpix = zoomPix();
    return look;
}

// The percentages are relative to lcdLook.lcdpix, so the list has to be rebuilt when that changes
// as well as after each zoom.
void TForm1::RebuildZoomBox()
{
    const QSignalBlocker blocker(zoombox);
    zoombox->clear();
    zoombox->addItem(QStringLiteral("适合窗口"), 0);
    const int look = lcdLook.lcdpix;
    // Has no end condition of its own: it stops when ZoomIn() returns the size it was given. The
    // test follows addItem(), so the largest size is listed too.
    for (int pix = zorvane::kMinZoomPix;; pix = zorvane::ZoomIn(pix, look)) {
        zoombox->addItem(QStringLiteral("%1%").arg(zorvane::ZoomPercent(pix, look)), pix);
        if (zorvane::ZoomIn(pix, look) == pix)
            break;
    }
    // findData() gives -1 for a size that is not in the list, and max() turns that into entry 0.
    zoombox->setCurrentIndex(std::max(zoombox->findData(zoomPix()), 0));
}

void TForm1::SetZoom(int pix)
{
    ZoomAround(pix, QPoint(ScrollBox1->viewport()->width() / 2, ScrollBox1->viewport()->height() / 2));
}

void TForm1::ZoomToFitWindow()
{
    const zorvane::Bitmap& picture = glyphTable.cells[0].glyph;
    // This is the viewport size as if the scroll bars were hidden, so the result does not depend
    // on whether they are showing now.
    const QSize box = ScrollBox1->maximumViewportSize();
    SetZoom(zorvane::ZoomToFit(picture.width(), picture.height(), box.width(), box.height(),
                               lcdLook.lcdpix));
}

void TForm1::ZoomAround(int pix, QPoint viewportPos)
{
    pix = std::clamp(pix, zorvane::kMinZoomPix, zorvane::kMaxZoomPix);
    // Read before zoomPix_ changes, as the scroll positions still belong to the old size. The
    // minimum of 1 keeps the divisions below from dividing by zero.
    const int old = std::max(PanelLook().lcdpix, 1);
    // The LCD look's own size means following it when the options change.
    zoomPix_ = pix == lcdLook.lcdpix ? 0 : pix;
    RebuildZoomBox();
    if (CharacterMode())
        return;
    // Keep the dot under viewportPos where it is.
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    // Example: scrolled to 100 with the pointer at 60 and 8 pixels per dot, the pointer is on dot
    // (100 + 60) / 8 = 20. At 16 pixels per dot the new scroll value is 20 * 16 - 60 = 260, which
    // puts dot 20 under the pointer again.
    const double dotX = (h->value() + viewportPos.x()) / static_cast<double>(old);
    const double dotY = (v->value() + viewportPos.y()) / static_cast<double>(old);
    // The redraw at the new dot size comes before the scroll values, because a scroll bar clamps
    // setValue() to its current range.
    RedrawPanel();
    h->setValue(static_cast<int>(dotX * pix) - viewportPos.x());
    v->setValue(static_cast<int>(dotY * pix) - viewportPos.y());
}

// True means the event was used for zooming. False covers plain scrolling, sideways wheel movement
// and character mode.
bool TForm1::WheelZoom(QEvent* event)
{
    if (event->type() != QEvent::Wheel || CharacterMode())
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0)
        return false;
    const int pix = PanelLook().lcdpix;
    // One event is one zoom step, however large its delta. At the end of the range the size stays
    // the same and the event still counts as used.
    const int next = wheel->angleDelta().y() > 0 ? zorvane::ZoomIn(pix, lcdLook.lcdpix)
                                                 : zorvane::ZoomOut(pix, lcdLook.lcdpix);
    ZoomAround(next, wheel->position().toPoint());
    return true;
}

// ---------------------------------------------------------------------------
// Transforms and the picture's shift

void TForm1::TurnGlyphs(zorvane::GlyphTurn turn)
{
    // Serves both modes. In character mode every glyph of the table is handed over and no undo
    // step is recorded. Redrawing is left to the callers, which differ: rotations use
    // RedrawPanelPerGlyph(), flips use RedrawPanel().
    FinishStroke();
    BeginPictureEdit();
    zorvane::TransformGlyphs(glyphTable, turn);
    if (GraphicsMode()) {
        // Any picture with dots counts as changed, even if the turn happens to give the same
        // image.
        EndPictureEdit(!glyphTable.cells[0].glyph.empty());
        ShowPictureSize();
    }
}

void TForm1::leftup()
{
    TurnGlyphs(zorvane::GlyphTurn::RotateLeft);
    RedrawPanelPerGlyph();
}

void TForm1::rbuttonClick()
{
    TurnGlyphs(zorvane::GlyphTurn::RotateRight);
    RedrawPanelPerGlyph();
}

void TForm1::hbuttonClick()
{
    TurnGlyphs(zorvane::GlyphTurn::FlipHorizontal);
    RedrawPanel();
}

void TForm1::vbuttonClick()
{
    TurnGlyphs(zorvane::GlyphTurn::FlipVertical);
    RedrawPanel();
}

void TForm1::shrinkbuttonClick()
{
    // Trimming is for the picture; the button is disabled in character mode.
    if (CharacterMode())
        return;
    FinishStroke();
    BeginPictureEdit();
    EndPictureEdit(zorvane::TrimBlankBorder(glyphTable.cells[0].glyph));
    // Trimming can change the size, so the labels are refreshed as well as the panel.
    ShowPictureSize();
    UpdateLabel8();
    RedrawPanel();
}

void TForm1::ShiftPicture(int dx, int dy)
{
    FinishStroke();
    zorvane::Bitmap& picture = glyphTable.cells[0].glyph;
    // A button held down repeats its clicks; the whole run is one undo
    // step. While it repeats the button is down; its last click is not.
    QToolButton* button = dx < 0 ? leftbutton : dx > 0 ? rightbutton : dy < 0 ? upbutton : downbutton;
    // Two conditions: the previous shift came from this same button while it was held, and the
    // history can still amend its latest step.
    const bool continuing = shiftRun_ == button && pictureHistory.CanAmend(pictureDoc);
    if (!continuing)
        BeginPictureEdit();
    // The qualifier is needed, as the bare name would find this method.
    zorvane::ShiftPicture(picture, dx, dy);
    if (continuing)
        pictureHistory.Amend(pictureDoc);
    else
        EndPictureEdit(!picture.empty());
    // For a held button, the first call opens a step and stores the button, and the repeats amend
    // that step. The final click finds the button up, amends once more and stores null, so the
    // next press starts a new step.
    shiftRun_ = button->isDown() ? button : nullptr;
    RedrawPanel();
}

void TForm1::RedrawPanelPerGlyph()
{
    // Every glyph whole at its own height; the panel only grows here.
    Image1->SetPanel(zorvane::PanelGeometry::ForGlyphsUncut(glyphTable, PanelLook(), GraphicsMode(),
                                                            Image1->width(), Image1->height()));
}
