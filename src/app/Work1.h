#pragma once
// The main window. Built in code; every control carries its fixed name as
// member name and objectName so tests and the other windows can find it. The
// window owns the program-level state: the session (glyph table, font and
// size settings, options record, picture) and the look of the panel. Its
// handlers read the controls into the session, call it and show the result.

#include "base/status.h"
#include "options/glyph_options.h"
#include "render/font_rasterizer.h"
#include "render/glyph_table.h"
#include "session/session.h"
#include "view/draw_tools.h"
#include "view/panel_geometry.h"
#include "view/picture_doc.h"
#include "view/picture_history.h"
#include "view/transforms.h"

#include <QMainWindow>
#include <QMessageBox>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QShortcut;
class QToolButton;
class QWindow;
class LcdPanel;
class UpDown;
class TForm2;
class TForm3;
class TForm4;
class TForm6;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // settingsPath: the settings file; empty means the one beside the executable.
    explicit TForm1(const QString& settingsPath = QString(), QWidget* parent = nullptr);
    ~TForm1() override;

    // Program-level state: the document the command line works on too, and
    // its parts under the names the window's code uses.
    zorvane::Session session;
    zorvane::GlyphTable& glyphTable = session.table;
    zorvane::FontSpec& fontSpec = session.font;
    zorvane::GlyphMargins& margins = session.margins;
    zorvane::LockedSize& lockedSize = session.lockedSize;
    zorvane::GlyphDataOptions& glyphOptions = session.options;
    zorvane::LcdLook lcdLook{0xEFE09C, 0x285049, 5};  // 5 until the first activation
    // Hand-over from the library run: while txtmode is 1, Edit1Change renders
    // txtchunk (GBK) and leaves the panel alone.
    int txtmode = 0;
    std::string txtchunk;
    // Outcome of the last render (a font file FreeType could not use).
    zorvane::Status renderStatus;

    // What the save dialog returns: the name as typed or picked and the
    // 1-based filter index (1 text files, 2 all files).
    struct SaveChoice {
        QString name;
        int filter = 1;
    };
    // Replaceable so tests and scripts never meet a modal dialog.
    std::function<std::optional<SaveChoice>(const QString& lastName)> chooseSaveFile;
    std::function<bool(const QStringList& existingFiles)> confirmOverwrite;
    std::function<void(const QString& text)> showMessage;
    std::function<void(const QString& text)> showError;

    // Graphics mode: how the picture in slot 0 is stored, its file and
    // whether it has changes that are not saved yet.
    zorvane::PictureDoc& pictureDoc = session.picture;
    // Every change of the picture, for undo and redo; emptied on leaving
    // graphics mode.
    zorvane::PictureHistory pictureHistory;
    // The picture dialogs and questions, replaceable like the above. The
    // choosers get the picture's file (empty while unnamed) and return the
    // chosen name, empty when cancelled.
    std::function<QString(const QString& current)> choosePictureToOpen;
    std::function<QString(const QString& current)> choosePictureToSave;
    std::function<QMessageBox::StandardButton(const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::Icon icon)>
        askQuestion;
    // Shows the new-image dialog Form3 modally.
    std::function<void()> showNewImageDialog;

    // The other windows, created after this one and alive as long as it is.
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TForm6* Form6 = nullptr;

    // Life cycle.
    void FormCreate();
    void FormActivate();
    void FormResize();
    void FormClose();
    void FormKeyDown();

    // Rendering, output and saving.
    void Edit1Change();
    void Edit1KeyPress(int key);
    void Button1Click();
    void Button2Click();
    void Button4Click();
    // Puts the whole output area on the clipboard as the text a saved file
    // holds (every line ended by CR LF). The output area's "复制" with nothing
    // selected, and Ctrl+C there or in the text box with nothing selected.
    void CopyOutputArea();
    // The output area's context menu at pos (viewport coordinates).
    void Memo1ContextPopup(const QPoint& pos);
    void optbuttonClick();
    void A1Click();
    void X1Click();

    // Font, size, margin, lock and offset controls.
    void fontboxChange();
    void widthboxChange();
    void heightboxChange();
    void scalboxClick();
    void bbuttonClick();
    void abuttonClick();
    void ubuttonClick();
    void leftblankChange();
    void upblankChange();
    void rightblankChange();
    void downblankChange();
    void Button3Click();
    void locksizebuttonClick();
    void dotwidthboxChange();
    void dotheightboxChange();
    void leftbuttonClick();
    void rightbuttonClick();
    void upbuttonClick();
    void downbuttonClick();
    void centerbuttonClick();

    // Modes and picture files.
    void W1Click();
    void G1Click();
    void newbuttonClick();
    void openbuttonClick();
    void savebuttonClick();
    void othesavebuttonClick();
    void delbuttonClick();
    void C1Click();
    void V1Click();
    void X2Click();
    void U1Click();
    void R1Click();

    // The drawing tool of graphics mode (the free dot pen by default) and
    // the zoom, in screen pixels a dot (0: the LCD look's dot size).
    void SetDrawTool(zorvane::DrawTool tool);
    zorvane::DrawTool drawTool() const { return drawTool_; }
    void SetZoom(int pix);
    void ZoomToFitWindow();
    int zoomPix() const;
    // The look the panel is drawn with: the LCD look, at the zoom's dot size
    // in graphics mode.
    zorvane::LcdLook PanelLook() const;

    // The font library (Work1_library.cpp). Copies the character-set tables
    // into the library dialog's table folder; the program does this once at
    // start-up.
    void StageCharsetTables();
    void txtbuttonClick();
    // A library run taking longer than this shows its progress.
    int libraryProgressDelayMs = 500;

    // Transforms.
    void leftup();
    void rbuttonClick();
    void hbuttonClick();
    void vbuttonClick();
    void shrinkbuttonClick();

    // Mouse editing on the panel (graphics mode only); X and Y in panel pixels.
    void Image1MouseDown(Qt::MouseButton button, int X, int Y);
    void Image1MouseMove(int X, int Y);
    void Image1MouseUp(Qt::MouseButton button, int X, int Y);

    // The panel.
    void RedrawPanel();
    void RedrawPanelPerGlyph();
    void BuildPanelGrid();
    void ResetPanelImage();

    bool CharacterMode() const;
    bool GraphicsMode() const { return !CharacterMode(); }
    // The tooltip over panel pixel (x, y): the dot's glyph, column, row, byte
    // and bit under the options dialog's current scan options.
    QString DescribeDot(int x, int y) const;
    const QString& settingsPath() const { return settingsPath_; }

    // Menus and their items.
    QMenu* N1 = nullptr;  // 文件
    QAction* N2 = nullptr;
    QAction* O1 = nullptr;
    QAction* S1 = nullptr;
    QAction* N5 = nullptr;
    QAction* X1 = nullptr;
    QMenu* N3 = nullptr;  // 编辑
    QAction* C1 = nullptr;
    QAction* V1 = nullptr;
    QAction* X2 = nullptr;
    QAction* N6 = nullptr;
    QAction* U1 = nullptr;  // 撤销
    QAction* R1 = nullptr;  // 重做
    QMenu* N4 = nullptr;  // 模式
    QActionGroup* ModeGroup = nullptr;
    QAction* W1 = nullptr;
    QAction* G1 = nullptr;
    QAction* O2 = nullptr;  // 选项
    QMenu* H1 = nullptr;    // 帮助
    QAction* A1 = nullptr;

    // Toolbar.
    QToolButton* newbutton = nullptr;
    QToolButton* openbutton = nullptr;
    QToolButton* savebutton = nullptr;
    QToolButton* othesavebutton = nullptr;
    QToolButton* delbutton = nullptr;
    QToolButton* txtbutton = nullptr;
    QToolButton* optbutton = nullptr;
    QToolButton* helpbutton = nullptr;
    // Graphics mode only: the drawing tools and the zoom.
    QToolButton* penbutton = nullptr;
    QToolButton* linebutton = nullptr;
    QToolButton* rectbutton = nullptr;
    QToolButton* fillrectbutton = nullptr;
    QToolButton* invertbutton = nullptr;
    QComboBox* zoombox = nullptr;

    // Group "调整像素位置".
    QGroupBox* GroupBox1 = nullptr;
    QToolButton* upbutton = nullptr;
    QToolButton* downbutton = nullptr;
    QToolButton* leftbutton = nullptr;
    QToolButton* rightbutton = nullptr;
    QToolButton* centerbutton = nullptr;
    QToolButton* shrinkbutton = nullptr;

    // Group "修改点阵大小".
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    QLabel* Image5 = nullptr;
    QLineEdit* leftblank = nullptr;
    QLineEdit* upblank = nullptr;
    QLineEdit* rightblank = nullptr;
    QLineEdit* downblank = nullptr;
    UpDown* leftupdown = nullptr;
    UpDown* upupdown = nullptr;
    UpDown* rightupdown = nullptr;
    UpDown* downupdown = nullptr;
    QPushButton* Button3 = nullptr;
    QToolButton* locksizebutton = nullptr;
    QComboBox* dotwidthbox = nullptr;
    QComboBox* dotheightbox = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label12 = nullptr;

    // Label row and font row.
    QLabel* Label1 = nullptr;  // 请选择字体:
    QLabel* Label2 = nullptr;  // 字宽:
    QLabel* Label4 = nullptr;  // 字高
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* fontbox = nullptr;
    QComboBox* widthbox = nullptr;
    QComboBox* heightbox = nullptr;
    QCheckBox* scalbox = nullptr;
    QToolButton* bbutton = nullptr;
    QToolButton* abutton = nullptr;
    QToolButton* ubutton = nullptr;
    QToolButton* lbutton = nullptr;
    QToolButton* rbutton = nullptr;
    QToolButton* hbutton = nullptr;
    QToolButton* vbutton = nullptr;

    // Panel, text row and output area.
    QFrame* Panel1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    LcdPanel* Image1 = nullptr;
    QComboBox* Edit1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* Edit2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildUi();
    void BuildMenus();
    QWidget* BuildTopBand();
    void ConnectHandlers();
    void LoadFormSettings();
    void Edit1TextEdited(const QString& text);
    void SetEdit1Text(const QString& text);
    QString OutputFileText() const;
    bool CopyKeyWithoutSelection(QObject* watched, QEvent* event);
    void ReadMargins();
    // widthboxChange and heightboxChange: the typed box leads, the other follows.
    void SizeBoxChanged(QComboBox* typed, QComboBox* follower);
    void UpdateLabel8();
    void UpdateLabel12(const QString& heightText);
    void ShiftGlyphs(int dx, int dy);
    void ShiftPicture(int dx, int dy);
    // Graphics mode (Work1_graphics.cpp).
    void BuildGraphicsUi();
    void EnterGraphicsMode();
    bool ReleasePicture();
    bool SaveCurrentPicture();
    bool ConfirmReplace(const QString& file);
    // Asks before replacing those of paths that exist; true when none does
    // or the user agrees.
    bool ConfirmReplaceFiles(const std::vector<std::string>& paths);
    void PaintStroke(int X, int Y);
    void FinishStroke();
    void DragTool(int X, int Y);
    void TurnGlyphs(zorvane::GlyphTurn turn);
    // Around every change of the picture: the state before it is kept for
    // undo; EndPictureEdit drops it when nothing changed.
    void BeginPictureEdit();
    void EndPictureEdit(bool changed);
    void EndNewPicture();
    void UpdateEditItems();
    void ShowGraphicsTools(bool shown);
    void RebuildZoomBox();
    void ZoomAround(int pix, QPoint viewportPos);
    bool WheelZoom(QEvent* event);
    void ShowPictureSize();
    void FocusWindowChanged(QWindow* window);
    QSize PanelBox(int dotsWidth, int dotsHeight) const;
    // The 字宽 and 字高 boxes into the font where they hold a size; bad text
    // keeps the size in effect.
    void TakeSizeBoxes();

    QString settingsPath_;
    std::unique_ptr<zorvane::FontRasterizer> rasterizer_;

public:
    // The rasterizer every render uses; tests point its stand-ins at their fonts.
    zorvane::FontRasterizer& rasterizer() { return *rasterizer_; }

private:
    QString edit1Text_;      // the text of Edit1 as last accepted
    std::string edit1Gbk_;   // the same in GBK
    QString lastSaveName_;
    bool created_ = false;
    QWindow* lastFocusWindow_ = nullptr;
    bool everActivated_ = false;
    enum class StrokeState { None, Setting, Clearing };
    StrokeState strokeState_ = StrokeState::None;
    bool strokeChanged_ = false;  // a dot of the current stroke changed
    zorvane::DrawTool drawTool_ = zorvane::DrawTool::Pen;
    std::optional<zorvane::ToolDrag> toolDrag_;  // a shape being dragged
    int zoomPix_ = 0;                            // 0: follow the LCD look
    // A shift button held down repeats; its clicks are one undo step.
    QToolButton* shiftRun_ = nullptr;
    QShortcut* escShortcut_ = nullptr;  // Esc runs shrinkbutton while it is enabled
};
