// The main window in graphics mode: the mode switches, the picture files,
// mouse editing on the panel and the glyph transforms.

#include "app/Work1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

#include "base/gbk.h"
#include "view/Dialog_new.h"
#include "view/LcdPanel.h"
#include "view/pixel_edit.h"

namespace {

QString PictureSizeText(const zorvane::Bitmap& b)
{
    return QStringLiteral("%1 X %2").arg(b.width()).arg(b.height());
}

QString Message(const zorvane::Status& status) { return QString::fromStdString(status.message()); }

// The platform's picture dialogs. Shown without their patterns, as
// "BMP图像文件(*.BMP)"; both spellings of the extension match.
QString ChoosePicture(QWidget* parent, bool save, const QString& current)
{
    QStringList filters = {QStringLiteral("BMP图像文件(*.BMP) (*.bmp *.BMP)")};
    if (!save)
        filters << QStringLiteral("所有文件(*.*) (*)");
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

}  // namespace

void TForm1::BuildGraphicsUi()
{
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
    connect(escShortcut_, &QShortcut::activated, this, [this] {
        if (shrinkbutton->isEnabled())
            shrinkbutton->click();
    });

    connect(Image1, &LcdPanel::mousePressed, this, &TForm1::Image1MouseDown);
    connect(Image1, &LcdPanel::mouseMoved, this, &TForm1::Image1MouseMove);
    connect(Image1, &LcdPanel::mouseReleased, this, &TForm1::Image1MouseUp);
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
    session.graphicsMode = false;
    for (QAction* a : {C1, V1, X2})
        a->setEnabled(false);
    N3->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{fontbox, widthbox, heightbox, scalbox,
                                                      abutton, bbutton, ubutton, Edit1})
        w->setEnabled(true);
    shrinkbutton->setEnabled(false);
    escShortcut_->setEnabled(false);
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
    pictureDoc = zorvane::PictureDoc{};
    Image1->resize(PanelBox(0, 0));
    glyphTable.cells[0].glyph.Reset(0, 0);
    BuildPanelGrid();
    ResetPanelImage();
    setWindowTitle(QStringLiteral("Zorvane-(字符模式)"));
}

void TForm1::G1Click()
{
    // Run again in graphics mode it drops the picture: offer to save it first.
    if (!ReleasePicture())
        return;
    EnterGraphicsMode();
}

void TForm1::EnterGraphicsMode()
{
    G1->setChecked(true);
    session.graphicsMode = true;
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
    ShowPictureSize();
    centerbutton->setEnabled(false);
    ResetPanelImage();
    setWindowTitle(QStringLiteral("Zorvane-(图形模式)"));
}

// ---------------------------------------------------------------------------
// Picture files

void TForm1::ShowPictureSize() { Label6->setText(PictureSizeText(glyphTable.cells[0].glyph)); }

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

bool TForm1::SaveCurrentPicture()
{
    QString file = QString::fromStdString(pictureDoc.path);
    if (file.isEmpty()) {
        const QString chosen = choosePictureToSave(QString());
        if (chosen.isEmpty())
            return false;
        file = QString::fromStdString(zorvane::PictureFileName(chosen.toStdString()));
        if (!ConfirmReplace(file))
            return false;
    }
    const zorvane::Status status = zorvane::SavePicture(glyphTable, pictureDoc, file.toStdString());
    if (!status) {
        showError(QStringLiteral("图像没有保存:\n%1").arg(Message(status)));
        return false;
    }
    return true;
}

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
        if (GraphicsMode())
            EnterGraphicsMode();
        return;
    }
    const auto [width, height] = *Form3->acceptedSize();
    EnterGraphicsMode();
    zorvane::StartNewPicture(glyphTable, pictureDoc, width, height);
    ShowPictureSize();
    RedrawPanel();
}

void TForm1::openbuttonClick()
{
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
    EnterGraphicsMode();
    session.TakePicture(std::move(*opened));
    ShowPictureSize();
    RedrawPanel();
}

void TForm1::savebuttonClick()
{
    if (CharacterMode())
        Button4Click();
    else
        SaveCurrentPicture();
}

void TForm1::othesavebuttonClick()
{
    const QString chosen = choosePictureToSave(QString::fromStdString(pictureDoc.path));
    if (chosen.isEmpty())
        return;
    const bool graphics = GraphicsMode();
    // The picture takes ".BMP" for its extension; the strip of glyphs gets it
    // added to the whole name.
    const std::string file = graphics ? zorvane::PictureFileName(chosen.toStdString())
                                      : zorvane::StripFileName(chosen.toStdString());
    if (!ConfirmReplace(QString::fromStdString(file)))
        return;
    const zorvane::Status status =
        graphics ? zorvane::SavePictureCopy(glyphTable, pictureDoc, file)
                 : zorvane::SaveGlyphStrip(glyphTable, file);
    if (!status)
        showError(QStringLiteral("图像没有保存:\n%1").arg(Message(status)));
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
    if (zorvane::WhitenPicture(glyphTable.cells[0].glyph))
        pictureDoc.pictureSaved = false;
    RedrawPanel();
}

// The clipboard items are never shown.
void TForm1::C1Click() {}
void TForm1::V1Click() {}
void TForm1::X2Click() {}

// ---------------------------------------------------------------------------
// Mouse editing

void TForm1::Image1MouseDown(Qt::MouseButton button, int X, int Y)
{
    if (CharacterMode())
        return;
    if (button == Qt::LeftButton)
        strokeState_ = StrokeState::Setting;
    else if (button == Qt::RightButton)
        strokeState_ = StrokeState::Clearing;
    else
        return;
    PaintStroke(X, Y);
}

void TForm1::Image1MouseMove(int X, int Y)
{
    if (strokeState_ == StrokeState::None)
        return;
    PaintStroke(X, Y);
}

void TForm1::Image1MouseUp(Qt::MouseButton, int, int)
{
    if (CharacterMode())
        return;
    strokeState_ = StrokeState::None;
}

void TForm1::PaintStroke(int X, int Y)
{
    if (CharacterMode() || glyphTable.count() < 1)
        return;
    const bool light = strokeState_ == StrokeState::Setting;
    const zorvane::CellHit hit = zorvane::CellUnderPointer(X, Y, lcdLook.lcdpix);
    zorvane::Bitmap& picture = glyphTable.cells[0].glyph;
    // Off the picture is off the panel: nothing to write, nothing to paint.
    if (!picture.Contains(hit.column, hit.row))
        return;
    if (zorvane::PaintDot(picture, hit.column, hit.row, light))
        pictureDoc.pictureSaved = false;
    Image1->FillCellInterior(hit.interior, light);
}

// ---------------------------------------------------------------------------
// Transforms and the picture's shift

void TForm1::TurnGlyphs(zorvane::GlyphTurn turn)
{
    zorvane::TransformGlyphs(glyphTable, turn);
    if (GraphicsMode()) {
        if (!glyphTable.cells[0].glyph.empty())
            pictureDoc.pictureSaved = false;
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
    if (zorvane::TrimBlankBorder(glyphTable.cells[0].glyph))
        pictureDoc.pictureSaved = false;
    ShowPictureSize();
    UpdateLabel8();
    RedrawPanel();
}

void TForm1::ShiftPicture(int dx, int dy)
{
    zorvane::Bitmap& picture = glyphTable.cells[0].glyph;
    zorvane::ShiftPicture(picture, dx, dy);
    if (!picture.empty())
        pictureDoc.pictureSaved = false;
    RedrawPanel();
}

void TForm1::RedrawPanelPerGlyph()
{
    // Every glyph whole at its own height; the panel only grows here.
    Image1->SetPanel(zorvane::PanelGeometry::ForGlyphsUncut(glyphTable, lcdLook, GraphicsMode(),
                                                            Image1->width(), Image1->height()));
}
