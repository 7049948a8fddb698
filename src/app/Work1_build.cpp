// The main window's controls, menus and connections: built once, in code.
#include "app/Work1.h"

#include "app/QtGbk.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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
#include <QValidator>
#include <QWindow>

#include <algorithm>

#include "app/About.h"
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

// Makes a square, icon-only button of side pixels with an icon of iconSide pixels inside it. The
// tooltip is its only wording, so the hint has to say what the button does. The button is not
// positioned here; each caller moves it. The toolbar uses 41 and 30, the cross of GroupBox1 uses
// 19 with an icon of 13 or 15.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& hint, IconKind icon,
                        int side, int iconSide)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(MakeIcon(icon));
    b->setIconSize(QSize(iconSide, iconSide));
    b->setFixedSize(side, side);
    b->setAutoRaise(true);
    // Without focus on click, the keyboard stays in the box the user was typing in. A click here
    // therefore does not end an edit in progress there.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Sets no geometry: callers move the label and call adjustSize, or give it a rectangle. An empty
// text is normal, for labels that carry a pixmap or are filled in later.
QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// An editable list of the numbers from and to inclusive, step apart: 8, 256, 8 gives the 32
// entries 8, 16, ... 256. No validator is set, so the range limits only what is offered. Handlers
// of the text can meet an empty box, letters or a number outside the list.
QComboBox* SizeList(QWidget* parent, const char* name, int from, int to, int step,
                    const QString& hint)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    // The list is a menu of sizes: typing must neither grow it nor complete
    // a number the user did not type.
    c->setInsertPolicy(QComboBox::NoInsert);
    // Has to follow setEditable, which is what creates the line edit and its default completer.
    // With that completer left in, typing 1 in a list from 3 to 256 would be filled up to 10.
    c->setCompleter(nullptr);
    c->setMaxVisibleItems(16);
    for (int v = from; v <= to; v += step)
        c->addItem(QString::number(v));
    c->setToolTip(hint);
    return c;
}

// The text box is one line: line breaks and tabs that come with pasted or
// dropped text are dropped, as the box could not show them and every one
// would become a glyph of its own.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Repairs the input instead of refusing it: the line edit passes text and cursor by reference
    // and takes over what is left in them. The result is always Acceptable, even for empty text,
    // so the box never holds back returnPressed because of its content.
    State validate(QString& input, int& pos) const override
    {
        // Spaces are kept. A CR LF pair counts as two characters, and both go.
        const auto breaks = [](QChar c) {
            return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') ||
                   c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        };
        QString kept;
        kept.reserve(input.size());
        // The cursor moves back only for characters dropped before it. For "a", tab, "b", line
        // feed, "c" with pos 4, the drops at 1 and 3 both lie before the cursor, so the text
        // becomes "abc" and pos 2, still between b and c.
        int keptPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (!breaks(input[i]))
                kept += input[i];
            else if (i < pos)
                --keptPos;
        }
        input = kept;
        pos = keptPos;
        return Acceptable;
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Building the window

void TForm1::BuildUi()
{
    setWindowIcon(MakeIcon(IconKind::AppIcon));
    // The menus come first because the height of the menu bar, which depends on its entries, goes
    // into the window size at the end of this method.
    BuildMenus();

    auto* central = new QWidget(this);
    central->setObjectName("ClientArea");
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(BuildTopBand());

    Panel1 = new QFrame(central);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::NoFrame);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(2, 0, 2, 0);
    ScrollBox1 = new QScrollArea(Panel1);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setFrameShape(QFrame::StyledPanel);
    ScrollBox1->setFrameShadow(QFrame::Sunken);
    // The panel keeps its own size and the area scrolls when it is larger. If the widget were
    // resizable, the area would stretch it to the viewport, and its pixel size would no longer be
    // its own.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Created without a parent; setWidget below hands it to the scroll area, which owns it from
    // then on.
    Image1 = new LcdPanel(glyphTable);
    Image1->setObjectName("Image1");
    // The callback asks DescribeDot at the moment a text is wanted, so the tip follows the current
    // options rather than those at start-up.
    new DotTip(Image1, [this](int x, int y) { return DescribeDot(x, y); });
    ScrollBox1->setWidget(Image1);
    panelLayout->addWidget(ScrollBox1);
    // The only row with a stretch factor, so all extra height goes to the panel. The other rows
    // are fixed at 88, 31 and 189 pixels, which leaves the panel 525 - 308 = 217 at the minimum
    // client height.
    column->addWidget(Panel1, 1);

    auto* textRow = new QWidget(central);
    textRow->setObjectName("TextRow");
    textRow->setFixedHeight(31);
    auto* row = new QHBoxLayout(textRow);
    row->setContentsMargins(2, 3, 2, 3);
    row->setSpacing(4);
    Edit1 = new QComboBox(textRow);
    Edit1->setObjectName("Edit1");
    Edit1->setEditable(true);
    Edit1->setInsertPolicy(QComboBox::NoInsert);
    Edit1->setCompleter(nullptr);
    // Needs the line edit that setEditable made, as the combo box passes the validator on to it.
    // Edit1 is the validator's parent and deletes it.
    Edit1->setValidator(new OneLineValidator(Edit1));
    Edit1->setToolTip(QStringLiteral("请在这里输入文字"));
    Edit1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(Edit1, 1);
    // Takes the member pointer by reference and fills it in. The buttons line up in the order of
    // the calls, to the right of the text box, which takes the remaining width.
    const auto button = [&](QPushButton*& b, const char* name, const QString& text,
                            const QString& hint) {
        b = new QPushButton(text, textRow);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        b->setFixedWidth(82);
        row->addWidget(b);
    };
    button(Button2, "Button2", QStringLiteral("生成字模"), QStringLiteral("生成点阵数据"));
    button(Button4, "Button4", QStringLiteral("保存字模"), QStringLiteral("保存已转换的点阵数据"));
    button(Button1, "Button1", QStringLiteral("清除数据"), QStringLiteral("清除所有生成的数据"));
    column->addWidget(textRow);

    Memo1 = new QPlainTextEdit(central);
    Memo1->setObjectName("Memo1");
    Memo1->setToolTip(QStringLiteral("点阵数据输出区"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Scroll bars that are always there keep the visible text area the same size however long or
    // wide the output gets.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The families are tried in order: the same Chinese face under its Chinese and its English
    // name, then two CJK faces common on Linux, then the generic fixed-width one. The style hint
    // and fixed pitch steer the choice when none is installed, so that columns of data still line
    // up.
    QFont mono;
    mono.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("AR PL UMing CN"),
                      QStringLiteral("monospace")});
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    mono.setPointSize(10);
    Memo1->setFont(mono);
    Memo1->setFixedHeight(189);
    // Turns a right click into the customContextMenuRequested signal, which ConnectHandlers sends
    // to Memo1ContextPopup. With the default policy the editor would show its own menu instead.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(Memo1);

    // A hidden box that takes the keyboard when nothing else should.
    Edit2 = new QLineEdit(QStringLiteral("热键区"), central);
    Edit2->setObjectName("Edit2");
    Edit2->setReadOnly(true);
    Edit2->hide();

    setCentralWidget(central);
    // The layout is designed for this client area; it may grow, never shrink.
    central->setMinimumSize(728, 525);
    // The menu bar takes its height from the window, so it is added to give the central widget its
    // full 525 pixels.
    resize(728, 525 + menuBar()->sizeHint().height());
    setWindowTitle(QStringLiteral("Zorvane-(字符模式)"));
}

void TForm1::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // Adds an entry at the end of the menu, which owns it, and stores it in the member passed by
    // reference. The order of the calls is therefore the order on screen.
    const auto item = [this](QMenu* menu, QAction*& a, const char* name, const QString& text) {
        a = menu->addAction(text);
        a->setObjectName(name);
    };
    N1 = bar->addMenu(QStringLiteral("文件(&F)"));
    N1->setObjectName("N1");
    item(N1, N2, "N2", QStringLiteral("新建(&N)"));
    item(N1, O1, "O1", QStringLiteral("打开(&O)"));
    item(N1, S1, "S1", QStringLiteral("保存图像或点阵(&S)"));
    item(N1, N5, "N5", QStringLiteral("另存为...(&O)"));
    N1->addSeparator();
    item(N1, X1, "X1", QStringLiteral("退出(&Q)"));

    N3 = bar->addMenu(QStringLiteral("编辑(&E)"));
    N3->setObjectName("N3");
    item(N3, C1, "C1", QStringLiteral("复制图像(&C)"));
    item(N3, V1, "V1", QStringLiteral("粘贴图像(&V)"));
    item(N3, X2, "X2", QStringLiteral("剪贴图像(&X)"));
    // The picture commands start hidden because the window starts in character mode. They are
    // connected like the others, so showing them is enough to make them work.
    for (QAction* a : {C1, V1, X2})
        a->setVisible(false);
    item(N3, N6, "N6", QStringLiteral("删除(&D)"));

    N4 = bar->addMenu(QStringLiteral("模式(&C)"));
    N4->setObjectName("N4");
    ModeGroup = new QActionGroup(this);
    ModeGroup->setObjectName("ModeGroup");
    // Checking one mode unchecks the other, and the checked one cannot be switched off by choosing
    // it again. Choosing it still emits triggered, so W1Click and G1Click can be called for the
    // mode already in effect.
    ModeGroup->setExclusive(true);
    item(N4, W1, "W1", QStringLiteral("字符模式(&W)"));
    item(N4, G1, "G1", QStringLiteral("图形模式(&G)"));
    for (QAction* a : {W1, G1}) {
        a->setCheckable(true);
        ModeGroup->addAction(a);
    }
    // Checking from code emits toggled but not triggered, so this marks the starting mode without
    // running W1Click. The window title set in BuildUi names the same mode.
    W1->setChecked(true);

    // An action placed directly on the bar, not a menu: one click on it triggers the options
    // handler.
    O2 = bar->addAction(QStringLiteral("选项(&O)"));
    O2->setObjectName("O2");

    H1 = bar->addMenu(QStringLiteral("帮助(&H)"));
    H1->setObjectName("H1");
    item(H1, A1, "A1", QStringLiteral("关于(&A)"));
}

QWidget* TForm1::BuildTopBand()
{
    // Has no parent until BuildUi adds it to the column layout, which gives it to the central
    // widget. The caller must place the returned widget, or nothing owns it.
    auto* band = new QWidget;
    band->setObjectName("TopBand");
    band->setFixedHeight(88);
    // Toggle buttons must show plainly whether they are down.
    band->setStyleSheet(QStringLiteral(
        "QToolButton:checked { background: #c7dcf2; border: 1px solid #4a7fb8; border-radius: 2px; }"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 2, 0);
    row->setSpacing(2);

    // Left: toolbar, label row and font row, placed like a designed form.
    auto* left = new QWidget(band);
    left->setObjectName("FontArea");
    // The children are placed by hand inside this fixed area. Together with the two groups it
    // takes 440 + 94 + 186 = 720 of the 728 pixels of minimum width, which leaves 8 for the margin
    // and gaps. Widening one part means taking from another or raising the minimum in BuildUi.
    left->setFixedSize(440, 88);
    row->addWidget(left);
    row->addStretch(1);

    // Holds the address of the member pointer, so the loop below can fill in the member itself.
    // The order of the table is the order on the toolbar.
    struct Tool {
        QToolButton** button;
        const char* name;
        const char* hint;
        IconKind icon;
    };
    const Tool tools[] = {
        {&newbutton, "newbutton", "新建一幅BMP图像", IconKind::NewImage},
        {&openbutton, "openbutton", "打开一个BMP图像", IconKind::OpenImage},
        {&savebutton, "savebutton", "保存修改图像或文字点阵数据", IconKind::Save},
        {&othesavebutton, "othesavebutton", "另取名保存BMP图像", IconKind::SaveAs},
        {&delbutton, "delbutton", "清空当前画布或输出区", IconKind::Clear},
        {&txtbutton, "txtbutton", "导入大量文本或一个文本文件生成字库", IconKind::Library},
        {&optbutton, "optbutton", "字模生成和液晶面板选项", IconKind::Options},
        {&helpbutton, "helpbutton", "使用帮助", IconKind::Help},
    };
    int x = 2;
    for (const Tool& t : tools) {
        *t.button = ToolButton(left, t.name, QString::fromUtf8(t.hint), t.icon, 41, 30);
        (*t.button)->move(x, 2);
        // The buttons touch: the first starts at 2, the eighth at 2 + 7 * 41 = 289 and ends at
        // 330, inside the 440 of the area.
        x += 41;
    }

    Label1 = Label(left, "Label1", QStringLiteral("请选择字体:"));
    Label1->move(4, 46);
    Label2 = Label(left, "Label2", QStringLiteral("字宽:"));
    Label2->move(174, 46);
    Label4 = Label(left, "Label4", QStringLiteral("字高"));
    Label4->move(226, 46);
    Label3 = Label(left, "Label3", QStringLiteral("对应英文长宽比:"));
    Label3->move(280, 46);
    Label5 = Label(left, "Label5", QStringLiteral("8 X 16"));
    Label11 = Label(left, "Label11", QStringLiteral("图像大小:"));
    Label11->move(280, 46);
    Label6 = Label(left, "Label6", QString());
    // Must come before the two setGeometry calls below, which start where Label3 and Label11 end.
    // If Label3 is 90 wide, Label5 starts at 280 + 90 + 2 = 372 and gets 440 - 280 - 90 - 2 = 68
    // pixels, up to the edge of the area.
    for (QLabel* l : {Label1, Label2, Label4, Label3, Label11})
        l->adjustSize();
    // The sizes reach the area's right edge: "128 X 256", "4096 X 4096".
    Label5->setGeometry(Label3->x() + Label3->width() + 2, 46, left->width() - Label3->x() - Label3->width() - 2,
                        Label3->height());
    Label6->setGeometry(Label11->x() + Label11->width() + 2, 46,
                        left->width() - Label11->x() - Label11->width() - 2, Label11->height());
    // Label11 and Label6 share their place with Label3 and Label5, so only one pair may be shown
    // at a time. The picture size is the hidden one at the start.
    Label11->hide();
    Label6->hide();

    // Shared by all controls of the font row. The row ends at 63 + 23 = 86, just inside the area's
    // height of 88.
    const int fy = 63;
    const int fh = 23;
    fontbox = new QComboBox(left);
    fontbox->setObjectName("fontbox");
    fontbox->setToolTip(QStringLiteral("选择文字字体"));
    // Wide enough for the usual face names; the list shows every name whole.
    fontbox->setGeometry(4, fy, 166, fh);
    fontbox->setMaxVisibleItems(20);
    widthbox = SizeList(left, "widthbox", 3, 256, 1,
                        QStringLiteral("调节文字的宽度(以汉字为标准，英文和数字的宽度为汉字的一半 )"));
    widthbox->setGeometry(174, fy, 48, fh);
    heightbox = SizeList(left, "heightbox", 3, 256, 1, QStringLiteral("调节文字的高度"));
    heightbox->setGeometry(226, fy, 48, fh);
    scalbox = new QCheckBox(QStringLiteral("等比缩放"), left);
    scalbox->setObjectName("scalbox");
    scalbox->setToolTip(QStringLiteral("使文字的宽和高始终保持相等"));
    scalbox->setGeometry(280, fy, 76, fh);

    // A button that stays down, used for the three font styles. Its checked state is the setting,
    // and the style sheet of the band makes that state visible.
    const auto style = [&](QToolButton*& b, const char* name, const QString& text,
                           const QString& hint, int bx) {
        b = new QToolButton(left);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(true);
        b->setGeometry(bx, fy, 22, fh);
        b->setFocusPolicy(Qt::NoFocus);
    };
    style(bbutton, "bbutton", QStringLiteral("B"), QStringLiteral("文字加粗"), 357);
    style(abutton, "abutton", QStringLiteral("I"), QStringLiteral("文字倾斜"), 380);
    // The ampersand gives this button a keyboard mnemonic, which the other two do not have.
    style(ubutton, "ubutton", QStringLiteral("&U"), QStringLiteral("文字加下划线"), 403);
    // Each button's label shows its own style. The font is read again from each button in turn, so
    // the bold of the first does not carry over to the others.
    QFont f = bbutton->font();
    f.setBold(true);
    bbutton->setFont(f);
    f = abutton->font();
    f.setItalic(true);
    f.setFamilies({QStringLiteral("serif")});
    abutton->setFont(f);
    f = ubutton->font();
    f.setUnderline(true);
    ubutton->setFont(f);

    // Group "调整像素位置": a cross of shift buttons around "R", the turns and
    // flips, and the trim.
    GroupBox1 = new QGroupBox(QStringLiteral("调整像素位置"), band);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setFixedSize(94, 86);
    row->addWidget(GroupBox1, 0, Qt::AlignTop);
    // The arrows repeat while held; the turns and flips sit in the cross's
    // corners: the font row has no room left for them once every face name
    // and size shows whole.
    enum class Held { Repeats, Once };
    // Places a button on a grid with columns at 6, 26 and 46 and rows at 19, 39 and 59. With a
    // side of 19 that leaves one pixel between neighbours. Arrows get the smaller icon of 13, the
    // turns and flips 15.
    const auto place = [&](QToolButton*& b, const char* name, const QString& hint, IconKind icon,
                           int bx, int by, Held held) {
        b = ToolButton(GroupBox1, name, hint, icon, 19, held == Held::Repeats ? 13 : 15);
        b->setAutoRaise(false);
        // While a repeating button is held, Qt emits clicked again and again, so one press can run
        // a shift handler many times. A turn or flip runs once per press, since repeating would
        // leave the final position to chance.
        b->setAutoRepeat(held == Held::Repeats);
        b->move(bx, by);
    };
    place(upbutton, "upbutton", QStringLiteral("向上移动一格"), IconKind::ArrowUp, 26, 19, Held::Repeats);
    place(leftbutton, "leftbutton", QStringLiteral("向左移动一格"),
          IconKind::ArrowLeft, 6, 39, Held::Repeats);
    place(rightbutton, "rightbutton", QStringLiteral("向右移动一格"),
          IconKind::ArrowRight, 46, 39, Held::Repeats);
    place(downbutton, "downbutton", QStringLiteral("向下移动一格"),
          IconKind::ArrowDown, 26, 59, Held::Repeats);
    // Built by hand because it shows a letter, while ToolButton makes icon buttons. It sits in the
    // middle cell of the grid.
    centerbutton = new QToolButton(GroupBox1);
    centerbutton->setObjectName("centerbutton");
    centerbutton->setText(QStringLiteral("R"));
    centerbutton->setToolTip(QStringLiteral("文字坐标回到原点"));
    centerbutton->setGeometry(26, 39, 19, 19);
    centerbutton->setFocusPolicy(Qt::NoFocus);
    // A colour from a style sheet also applies to the disabled state, so that state needs its own
    // grey rule to look disabled.
    centerbutton->setStyleSheet(QStringLiteral("QToolButton { color: #d01010; font-weight: bold; }"
                                               "QToolButton:disabled { color: #a8a8a8; }"));
    place(lbutton, "lbutton", QStringLiteral("文字左旋90度"), IconKind::RotateLeft, 6, 19, Held::Once);
    place(rbutton, "rbutton", QStringLiteral("文字右旋90度"), IconKind::RotateRight, 46, 19, Held::Once);
    place(hbutton, "hbutton", QStringLiteral("文字水平翻转"),
          IconKind::FlipHorizontal, 6, 59, Held::Once);
    place(vbutton, "vbutton", QStringLiteral("文字垂直翻转"), IconKind::FlipVertical, 46, 59, Held::Once);
    shrinkbutton = ToolButton(GroupBox1, "shrinkbutton", QStringLiteral("压缩图像周围的空白"),
                              IconKind::Shrink, 24, 20);
    shrinkbutton->setAutoRaise(false);
    shrinkbutton->move(67, 57);
    // Starts disabled. Its enabled state also governs the Esc key, so code that changes it
    // switches both.
    shrinkbutton->setEnabled(false);

    // Group "修改点阵大小": margins or, while locked, the locked size.
    GroupBox2 = new QGroupBox(QStringLiteral("修改点阵大小"), band);
    GroupBox2->setObjectName("GroupBox2");
    // Wide enough for "当前汉字点阵大小:-1024 X -1024".
    GroupBox2->setFixedSize(186, 86);
    row->addWidget(GroupBox2, 0, Qt::AlignTop);
    // One row describes a margin: its picture, edit box and spinner, each given as the address of
    // the member to fill, and the top left corner of the trio.
    struct MarginControls {
        QLabel** picture;
        const char* pictureName;
        IconKind icon;
        QLineEdit** box;
        const char* boxName;
        UpDown** spinner;
        const char* spinnerName;
        const char* hint;
        int mx;
        int my;
    };
    // Creation order is also the order of the Tab key: left, right, top, bottom. Each trio is 60
    // wide (picture up to 11, box from 12 to 47, spinner 13 more), so the columns at 4 and 68 end
    // at 64 and 128, before the buttons at 132.
    const MarginControls marginControls[] = {
        {&Image2, "Image2", IconKind::MarginLeft, &leftblank, "leftblank", &leftupdown, "leftupdown",
         "在左边增加一行空白", 4, 18},
        {&Image4, "Image4", IconKind::MarginRight, &rightblank, "rightblank", &rightupdown,
         "rightupdown", "在右边增加一行空白", 68, 18},
        {&Image3, "Image3", IconKind::MarginTop, &upblank, "upblank", &upupdown, "upupdown",
         "在上边增加一行空白", 4, 40},
        {&Image5, "Image5", IconKind::MarginBottom, &downblank, "downblank", &downupdown,
         "downupdown", "在下边增加一行空白", 68, 40},
    };
    // The box has to exist before its spinner, which is built around it. The spinner's range is
    // symmetric about zero, so a margin may be negative.
    for (const MarginControls& m : marginControls) {
        const QString hint = QString::fromUtf8(m.hint);
        *m.picture = Label(GroupBox2, m.pictureName, QString());
        (*m.picture)->setPixmap(MakeIcon(m.icon).pixmap(11, 11));
        (*m.picture)->setGeometry(m.mx, m.my + 5, 11, 11);
        (*m.picture)->setToolTip(hint);
        *m.box = new QLineEdit(GroupBox2);
        (*m.box)->setObjectName(m.boxName);
        (*m.box)->setToolTip(hint);
        (*m.box)->setGeometry(m.mx + 12, m.my, 35, 21);
        (*m.box)->setAlignment(Qt::AlignRight);
        *m.spinner = new UpDown(*m.box, -zorvane::kMarginLimit, zorvane::kMarginLimit, GroupBox2);
        (*m.spinner)->setObjectName(m.spinnerName);
        (*m.spinner)->setToolTip(hint);
        (*m.spinner)->setGeometry(m.mx + 47, m.my, 13, 21);
    }
    Button3 = new QPushButton(QStringLiteral("复位"), GroupBox2);
    Button3->setObjectName("Button3");
    Button3->setToolTip(QStringLiteral("空白行数清零"));
    Button3->setGeometry(132, 17, 48, 22);
    Button3->setAutoDefault(false);
    locksizebutton = new QToolButton(GroupBox2);
    locksizebutton->setObjectName("locksizebutton");
    locksizebutton->setText(QStringLiteral("锁定"));
    locksizebutton->setToolTip(QStringLiteral("将文字输出点阵锁定在一个特定的数值(一般建议为8的倍数)"));
    locksizebutton->setCheckable(true);
    locksizebutton->setGeometry(132, 40, 48, 22);
    locksizebutton->setFocusPolicy(Qt::NoFocus);

    // The locked size boxes lie over the place of the margin controls. Only one of the two sets
    // may be visible; these start hidden at the end of this method, as the lock button starts up.
    dotwidthbox = SizeList(GroupBox2, "dotwidthbox", 8, 256, 8,
                           QStringLiteral("输出点阵宽度(以汉字为标准,英文则为此数字的一半宽度，建议用8的倍数）"));
    dotwidthbox->setGeometry(6, 18, 58, 21);
    Label10 = Label(GroupBox2, "Label10", QStringLiteral("宽"));
    Label10->move(68, 21);
    dotheightbox = SizeList(GroupBox2, "dotheightbox", 8, 256, 8,
                            QStringLiteral("输出点阵高度（建议用8的倍数）"));
    dotheightbox->setGeometry(6, 41, 58, 21);
    Label9 = Label(GroupBox2, "Label9", QStringLiteral("高"));
    Label9->move(68, 44);
    // The index means 16 only while both lists start at 8 in steps of 8 (8 + 1 * 8). Changing
    // either number in the SizeList calls moves this default too.
    for (QComboBox* c : {dotwidthbox, dotheightbox})
        c->setCurrentIndex(1);  // "16"

    Label7 = Label(GroupBox2, "Label7", QStringLiteral("当前汉字点阵大小:"));
    Label7->adjustSize();
    Label7->move(5, 65);
    Label8 = Label(GroupBox2, "Label8", QStringLiteral("16 X 16"));
    // Label8 fills the line from the end of Label7 to 3 pixels before the group's edge. If Label7
    // is 100 wide, it starts at 106 and is 186 - 3 - 5 - 100 - 1 = 77 wide, ending at 183. Label7
    // must have been sized before this.
    Label8->setGeometry(Label7->x() + Label7->width() + 1, 65,
                        GroupBox2->width() - 3 - Label7->x() - Label7->width() - 1, Label7->height());
    Label12 = Label(GroupBox2, "Label12", QString());
    // Uses the same line as Label7 and Label8 but all of its width, 5 + 178 = 183, so it must not
    // be shown together with them.
    Label12->setGeometry(5, 65, GroupBox2->width() - 8, Label7->height());
    // The casts give the list one element type, which a braced list of mixed widget pointers
    // cannot deduce.
    for (QWidget* w : {static_cast<QWidget*>(dotwidthbox), static_cast<QWidget*>(dotheightbox),
                       static_cast<QWidget*>(Label9), static_cast<QWidget*>(Label10),
                       static_cast<QWidget*>(Label12)})
        w->hide();
    return band;
}

void TForm1::ConnectHandlers()
{
    // Runs after the controls are built, since it reaches into their line edits, and only once: a
    // second call would run every handler twice per signal. Values set before it reach no handler.
    // Toolbar buttons and menu entries for the same command share one handler.
    connect(newbutton, &QToolButton::clicked, this, &TForm1::newbuttonClick);
    connect(N2, &QAction::triggered, this, &TForm1::newbuttonClick);
    connect(openbutton, &QToolButton::clicked, this, &TForm1::openbuttonClick);
    connect(O1, &QAction::triggered, this, &TForm1::openbuttonClick);
    connect(savebutton, &QToolButton::clicked, this, &TForm1::savebuttonClick);
    connect(S1, &QAction::triggered, this, &TForm1::savebuttonClick);
    connect(othesavebutton, &QToolButton::clicked, this, &TForm1::othesavebuttonClick);
    connect(N5, &QAction::triggered, this, &TForm1::othesavebuttonClick);
    connect(delbutton, &QToolButton::clicked, this, &TForm1::delbuttonClick);
    connect(N6, &QAction::triggered, this, &TForm1::delbuttonClick);
    connect(txtbutton, &QToolButton::clicked, this, &TForm1::txtbuttonClick);
    connect(optbutton, &QToolButton::clicked, this, &TForm1::optbuttonClick);
    connect(O2, &QAction::triggered, this, &TForm1::optbuttonClick);
    connect(helpbutton, &QToolButton::clicked, this, &TForm1::A1Click);
    connect(A1, &QAction::triggered, this, &TForm1::A1Click);
    connect(X1, &QAction::triggered, this, &TForm1::X1Click);
    connect(C1, &QAction::triggered, this, &TForm1::C1Click);
    connect(V1, &QAction::triggered, this, &TForm1::V1Click);
    connect(X2, &QAction::triggered, this, &TForm1::X2Click);
    connect(W1, &QAction::triggered, this, &TForm1::W1Click);
    connect(G1, &QAction::triggered, this, &TForm1::G1Click);

    // Also fires when code changes the index, including when the first face is added to an empty
    // list. Code that fills the list without wanting a render has to block the signal.
    connect(fontbox, &QComboBox::currentIndexChanged, this, &TForm1::fontboxChange);
    // Reports typing, picking from the list and text set by code alike. A handler that writes into
    // the other size box therefore triggers that box's handler too, unless it blocks the signal.
    connect(widthbox, &QComboBox::editTextChanged, this, &TForm1::widthboxChange);
    connect(heightbox, &QComboBox::editTextChanged, this, &TForm1::heightboxChange);
    // clicked comes from the user, not from setChecked, so code can restore this box and the
    // toggle buttons without running their handlers.
    connect(scalbox, &QCheckBox::clicked, this, &TForm1::scalboxClick);
    connect(bbutton, &QToolButton::clicked, this, &TForm1::bbuttonClick);
    connect(abutton, &QToolButton::clicked, this, &TForm1::abuttonClick);
    connect(ubutton, &QToolButton::clicked, this, &TForm1::ubuttonClick);
    connect(lbutton, &QToolButton::clicked, this, &TForm1::leftup);
    connect(rbutton, &QToolButton::clicked, this, &TForm1::rbuttonClick);
    connect(hbutton, &QToolButton::clicked, this, &TForm1::hbuttonClick);
    connect(vbutton, &QToolButton::clicked, this, &TForm1::vbuttonClick);

    // textChanged, unlike textEdited, also reports text set by code, so a margin written into the
    // box is handled like a typed one. Setting the text it already has emits nothing.
    connect(leftblank, &QLineEdit::textChanged, this, &TForm1::leftblankChange);
    connect(upblank, &QLineEdit::textChanged, this, &TForm1::upblankChange);
    connect(rightblank, &QLineEdit::textChanged, this, &TForm1::rightblankChange);
    connect(downblank, &QLineEdit::textChanged, this, &TForm1::downblankChange);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(locksizebutton, &QToolButton::clicked, this, &TForm1::locksizebuttonClick);
    connect(dotwidthbox, &QComboBox::editTextChanged, this, &TForm1::dotwidthboxChange);
    connect(dotheightbox, &QComboBox::editTextChanged, this, &TForm1::dotheightboxChange);
    // A locked size box shows the size in effect once the user leaves it.
    for (QComboBox* box : {dotwidthbox, dotheightbox}) {
        // Comes on Enter or when the box loses focus. The lambda keeps the box pointer by value
        // but reads lockedSize when it runs. With a width of 16 in effect, a box left empty or
        // reading "016" is put back to "16", as the comparison is by text.
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] {
            const QString inEffect =
                QString::number(box == dotwidthbox ? lockedSize.width : lockedSize.height);
            if (box->currentText() != inEffect)
                box->setEditText(inEffect);
        });
    }
    connect(leftbutton, &QToolButton::clicked, this, &TForm1::leftbuttonClick);
    connect(rightbutton, &QToolButton::clicked, this, &TForm1::rightbuttonClick);
    connect(upbutton, &QToolButton::clicked, this, &TForm1::upbuttonClick);
    connect(downbutton, &QToolButton::clicked, this, &TForm1::downbuttonClick);
    connect(centerbutton, &QToolButton::clicked, this, &TForm1::centerbuttonClick);
    connect(shrinkbutton, &QToolButton::clicked, this, &TForm1::shrinkbuttonClick);

    connect(Edit1, &QComboBox::editTextChanged, this, &TForm1::Edit1TextEdited);
    // Enter arrives as a signal and is passed on as the carriage return character that
    // Edit1KeyPress takes as its key.
    connect(Edit1->lineEdit(), &QLineEdit::returnPressed, this, [this] { Edit1KeyPress('\r'); });
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Memo1, &QPlainTextEdit::customContextMenuRequested, this, &TForm1::Memo1ContextPopup);
    Memo1->installEventFilter(this);
    // Keys typed into an editable combo box go to its line edit, so the filter sits there and not
    // on Edit1. Making the box non-editable would destroy that line edit, and the filter and
    // connections with it.
    Edit1->lineEdit()->installEventFilter(this);

    // The third object watched by the one eventFilter of the window, which has to tell them apart
    // by its watched argument.
    ScrollBox1->installEventFilter(this);
    // This signal belongs to the whole application: it fires for each of its windows, and with a
    // null pointer when none of them has the focus. Naming the window as receiver ends the
    // connection when the window is destroyed.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TForm1::FocusWindowChanged);
}

