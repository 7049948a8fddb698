#include "options/Dialog_opt.h"

#include "app/QtGbk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

#include "base/settings.h"
#include "options/option_settings.h"
#include "base/gbk.h"

namespace zorvane {
namespace {

// The edits refuse characters without a GBK code, so this cannot fail for
// their texts.
std::string ToGbk(const QString& text)
{
    Result<std::string> gbk = Utf8ToGbk(text.toStdString());
    return gbk ? *gbk : std::string();
}

// Affixes are GBK byte strings: a character the code page lacks could not be
// written to the output or the settings file, and a text past the affix
// limit would be refused when read back.
class GbkValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        const Result<std::string> gbk = Utf8ToGbk(input.toStdString());
        return gbk && gbk->size() <= kMaxAffixBytes ? Acceptable : Invalid;
    }
};

QStringList CountItems()
{
    // 49 is not offered; any text may still be typed.
    QStringList items;
    for (int n = 1; n <= 80; ++n)
        if (n != 49)
            items << QString::number(n);
    return items;
}

}  // namespace

}  // namespace zorvane

using zorvane::Affixes;
using zorvane::OptionSettings;
using zorvane::Preset;

namespace {

// The affix each of the eleven edits holds, in the order of affixEdits_.
std::string Affixes::* const kEditFields[11] = {
    &Affixes::paraprefix,  &Affixes::parapostfix, &Affixes::statprefix,
    &Affixes::statpostfix, &Affixes::numprefix,   &Affixes::numpostfix,
    &Affixes::lineprefix,  &Affixes::linepostfix, &Affixes::postfix,
    &Affixes::indexprefix, &Affixes::indexpostfix,
};

}  // namespace

// ---- TForm2 ----

TForm2::TForm2(QWidget* parent)
    : TForm2(zorvane::SettingsPathFor(QCoreApplication::applicationFilePath().toStdString()), parent)
{
}

TForm2::TForm2(std::string settingsPath, QWidget* parent)
    : QDialog(parent), settingsPath_(std::move(settingsPath))
{
    setObjectName("TForm2");
    BuildUi();
    LoadSettings();
    // Until the first activation a cancel returns to the values just read.
    snapshot_ = ReadControls();
}

TForm2::~TForm2() { FormDestroy(); }

void TForm2::BuildUi()
{
    setWindowTitle("字模选项");
    // A window of its own, not a dialog kept above the main window: the
    // main window comes to the front when clicked, as it must to generate.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Closing it never ends the program; closing the main window does.
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);
    QFont font;
    font.setFamilies({"宋体", "SimSun", "NSimSun", "Noto Serif CJK SC", "AR PL UMing CN",
                      "Noto Sans CJK SC"});
    font.setPixelSize(12);
    setFont(font);

    const auto named = [](QWidget* w, const char* name, const char* hint = nullptr) {
        w->setObjectName(name);
        if (hint)
            w->setToolTip(hint);
        return w;
    };
    int labelNumber = 0;
    const auto label = [&](const char* text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString("Label%1").arg(++labelNumber));
        return l;
    };
    int groupNumber = 0;
    const auto group = [&](const char* caption) {
        auto* g = new QGroupBox(caption, this);
        g->setObjectName(QString("GroupBox%1").arg(++groupNumber));
        return g;
    };

    mirrordot = new zorvane::OptionRadioGroup("点阵格式", {"阴码", "阳码"}, this);
    named(mirrordot, "mirrordot", "阴码亮点为1,阳码亮点为0");
    orderdot = new zorvane::OptionRadioGroup(
        "取模走向", {"逆向（低位在前）", "顺向（高位在前）"}, this);
    named(orderdot, "orderdot", "见右侧取模说明");
    changeorder = new zorvane::OptionRadioGroup(
        "取模方式", {"逐列式", "逐行式", "列行式", "行列式"}, this);
    named(changeorder, "changeorder", "见右侧取模说明");
    hexdecdot = new zorvane::OptionRadioGroup("输出数制", {"十六进制数", "十进制数"}, this);
    named(hexdecdot, "hexdecdot", "输出点阵数据进制选择");

    // Left column: 点阵格式, 取模方式, the counts and the buttons.
    auto* counts = group("每行显示数据:");
    digicountbox = new QComboBox(this);
    named(digicountbox, "digicountbox", "每行显示的点阵数据个数");
    indexcountbox = new QComboBox(this);
    named(indexcountbox, "indexcountbox", "每行现实的索引个数");
    for (QComboBox* box : {digicountbox, indexcountbox}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(zorvane::CountItems());
        box->setMaxVisibleItems(16);
        // Text that is no count from 1 to 9999 counts as 16: once the user
        // leaves the box it says so, instead of showing what was typed.
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [box] {
            const QString inEffect = QString::number(zorvane::CountFromText(box->currentText().toStdString()));
            if (box->currentText() != inEffect)
                box->setEditText(inEffect);
        });
    }
    auto* countsLayout = new QGridLayout(counts);
    countsLayout->setContentsMargins(6, 4, 6, 4);
    countsLayout->setVerticalSpacing(3);
    countsLayout->addWidget(label("点阵:"), 0, 0);
    countsLayout->addWidget(digicountbox, 0, 1);
    countsLayout->addWidget(label("索引:"), 1, 0);
    countsLayout->addWidget(indexcountbox, 1, 1);
    countsLayout->setColumnStretch(1, 1);

    Button1 = new QPushButton("确    定", this);
    named(Button1, "Button1");
    Button2 = new QPushButton("取    消", this);
    named(Button2, "Button2");
    // Enter in an affix edit must not close the dialog.
    for (QPushButton* b : {Button1, Button2})
        b->setAutoDefault(false);

    auto* column1 = new QVBoxLayout;
    column1->addWidget(mirrordot);
    column1->addWidget(changeorder);
    column1->addWidget(counts);
    column1->addStretch(1);
    column1->addWidget(Button1);
    column1->addWidget(Button2);

    // Second column: 取模走向, 输出数制, 输出选项 and 液晶面板仿真.
    auto* output = group("输出选项");
    indexbox = new QCheckBox("输出索引文件", this);
    named(indexbox, "indexbox", "保存字模时同时生成i索引文件");
    simpformatbox = new QCheckBox("输出精简格式", this);
    named(simpformatbox, "simpformatbox", "输出数据不包含点阵大小，字体，字样等信息");
    shortbox = new QCheckBox("输出紧凑格式", this);
    named(shortbox, "shortbox", "去掉每个字之间的空白行");
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->setContentsMargins(6, 2, 4, 2);
    outputLayout->setSpacing(0);
    outputLayout->addWidget(indexbox);
    outputLayout->addWidget(simpformatbox);
    outputLayout->addWidget(shortbox);

    auto* lcd = group("液晶面板仿真");
    Image1 = new zorvane::OptionSwatch(this);
    named(Image1, "Image1", "仿真液晶亮点色");
    Image2 = new zorvane::OptionSwatch(this);
    named(Image2, "Image2", "仿真液晶暗点色");
    lcdpixbox = new QComboBox(this);
    named(lcdpixbox, "lcdpixbox", "液晶面板每个像素点大小");
    for (int i = 0; i < zorvane::kLcdpixItems; ++i)
        lcdpixbox->addItem(QString::number(zorvane::LcdpixFromIndex(i)));
    lcdpixbox->setMaxVisibleItems(zorvane::kLcdpixItems);
    auto* lcdLayout = new QGridLayout(lcd);
    lcdLayout->setContentsMargins(6, 4, 6, 4);
    lcdLayout->setVerticalSpacing(3);
    lcdLayout->addWidget(label("液晶色彩:"), 0, 0);
    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(6);
    swatches->addWidget(Image1);
    swatches->addWidget(Image2);
    swatches->addStretch(1);
    lcdLayout->addLayout(swatches, 0, 1);
    lcdLayout->addWidget(label("像素大小:"), 1, 0);
    lcdLayout->addWidget(lcdpixbox, 1, 1);
    lcdLayout->setColumnStretch(1, 1);

    auto* column2 = new QVBoxLayout;
    column2->addWidget(orderdot);
    column2->addWidget(hexdecdot);
    column2->addWidget(output);
    column2->addWidget(lcd);
    column2->addStretch(1);

    // Third column: the output syntax and its nine affixes.
    auto* custom = group("自定义格式");
    ComboBox1 = new QComboBox(this);
    named(ComboBox1, "ComboBox1", "输出数据格式");
    // As wide as its longest name needs; the column and the dialog grow by
    // what that takes beyond A51格式 and C51格式, so 自定义格式 and the edits
    // keep their room.
    ComboBox1->addItems({zorvane::PresetCaption(Preset::A51), zorvane::PresetCaption(Preset::C51)});
    const int classicWidth = ComboBox1->sizeHint().width();
    const auto widestName = [this](int from) {
        int widest = 0;
        for (int i = from; i < ComboBox1->count(); ++i)
            widest = std::max(widest, ComboBox1->fontMetrics().horizontalAdvance(ComboBox1->itemText(i)));
        return widest;
    };
    const int classicName = widestName(0);
    for (int i = 2; i < zorvane::kPresetCount; ++i)
        ComboBox1->addItem(zorvane::PresetCaption(static_cast<Preset>(i)));
    const int presetRoom = std::max(0, widestName(0) - classicName);
    ComboBox1->setFixedWidth(classicWidth + presetRoom);
    ComboBox1->view()->setMinimumWidth(ComboBox1->view()->sizeHintForColumn(0) + 8);
    userdefinebox = new QCheckBox("自定义格式", this);
    named(userdefinebox, "userdefinebox");
    auto* customLayout = new QGridLayout(custom);
    customLayout->setContentsMargins(6, 4, 6, 4);
    customLayout->setVerticalSpacing(3);
    customLayout->setHorizontalSpacing(4);
    namebox = new QLineEdit(this);
    named(namebox, "namebox",
          "C99格式和sdas8051格式的数组名(C标识符); 不填时用字库文件名, 没有文件名时用 font");
    namebox->setValidator(
        new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[A-Za-z_][A-Za-z0-9_]{0,%1}").arg(zorvane::kMaxDataNameLength - 1)),
            namebox));
    namebox->setPlaceholderText(zorvane::kDefaultDataName);
    customLayout->addWidget(ComboBox1, 0, 0);
    customLayout->addWidget(userdefinebox, 0, 1);
    customLayout->addWidget(label("数组名:"), 1, 0);
    customLayout->addWidget(namebox, 1, 1);
    const struct {
        const char* caption;
        const char* name;
        QLineEdit** edit;
    } affixRows[11] = {
        {"段前缀:", "paraprefixbox", &paraprefixbox},
        {"段后缀:", "parapostfixbox", &parapostfixbox},
        {"注释前缀:", "statprefixbox", &statprefixbox},
        {"注释后缀:", "statpostfixbox", &statpostfixbox},
        {"数据前缀:", "numprefixbox", &numprefixbox},
        {"数据后缀:", "numpostfixbox", &numpostfixbox},
        {"行前缀:", "lineprefixbox", &lineprefixbox},
        {"行后缀:", "linepostfixbox", &linepostfixbox},
        {"行尾缀:", "postfixbox", &postfixbox},
        {"索引前缀:", "indexprefixbox", &indexprefixbox},
        {"索引后缀:", "indexpostfixbox", &indexpostfixbox},
    };
    for (std::size_t i = 0; i < std::size(kEditFields); ++i) {
        auto* edit = new QLineEdit(this);
        named(edit, affixRows[i].name);
        edit->setValidator(new zorvane::GbkValidator(edit));
        *affixRows[i].edit = edit;
        affixEdits_[i] = edit;
        affixLabels_[i] = label(affixRows[i].caption);
        customLayout->addWidget(affixLabels_[i], static_cast<int>(i) + 2, 0);
        customLayout->addWidget(edit, static_cast<int>(i) + 2, 1);
    }
    customLayout->setRowStretch(static_cast<int>(std::size(kEditFields)) + 2, 1);
    customLayout->setColumnStretch(1, 1);

    // Right column: the explanation and the demonstration.
    auto* explanation = group("取模说明");
    auto* memoLayout = new QGridLayout(explanation);
    memoLayout->setContentsMargins(4, 0, 2, 1);
    QPalette memoPalette = palette();
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Window));
    for (int k = 0; k < 8; ++k) {
        auto* memo = new QTextEdit(this);
        memo->setObjectName(QString("Memo%1").arg(k + 1));
        memo->setReadOnly(true);
        memo->setFrameShape(QFrame::NoFrame);
        memo->setLineWrapMode(QTextEdit::NoWrap);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setPalette(memoPalette);
        memo->setFocusPolicy(Qt::NoFocus);
        memo->document()->setDocumentMargin(1);
        QStringList lines;
        for (const std::string& line : zorvane::ScanMemoLines(k))
            lines << zorvane::FromGbk(line);
        memo->setPlainText(lines.join('\n'));
        // Eleven lines fit only at the line pitch of a 12-pixel bitmap font.
        QTextCursor cursor(memo->document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat pitch;
        pitch.setLineHeight(12, QTextBlockFormat::FixedHeight);
        cursor.mergeBlockFormat(pitch);
        memo->setVisible(k == 0);
        memos_[static_cast<std::size_t>(k)] = memo;
        memoLayout->addWidget(memo, 0, 0);
    }

    auto* demo = group("取模演示(从低位到高位)");
    demoimage = new zorvane::ScanDemoView(this);
    named(demoimage, "demoimage", "总是先从低位开始");
    auto* demoLayout = new QVBoxLayout(demo);
    demoLayout->setContentsMargins(4, 0, 4, 2);
    demoLayout->addWidget(demoimage, 0, Qt::AlignCenter);

    auto* column4 = new QVBoxLayout;
    column4->addWidget(explanation, 1);
    column4->addWidget(demo);

    for (QVBoxLayout* column : {column1, column2, column4})
        column->setSpacing(3);
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(6, 3, 6, 4);
    columns->setSpacing(6);
    const auto fixedWidth = [&](QLayout* column, int width) {
        auto* holder = new QWidget(this);
        holder->setFixedWidth(width);
        column->setContentsMargins(0, 0, 0, 0);
        holder->setLayout(column);
        columns->addWidget(holder);
    };
    fixedWidth(column1, 94);
    fixedWidth(column2, 134);
    custom->setFixedWidth(179 + presetRoom);
    setFixedSize(597 + presetRoom, 325);
    columns->addWidget(custom);
    fixedWidth(column4, 156);

    // The dialog has the room of a classic 12-pixel form; the style's default
    // control heights would not fit it, and one pixel less would cut the
    // descent of the CJK face's digits.
    for (QComboBox* w : findChildren<QComboBox*>())
        w->setFixedHeight(22);
    for (QLineEdit* w : findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(w->parentWidget()))  // a combo box sizes its own
            w->setFixedHeight(22);
    for (QAbstractButton* w : findChildren<QAbstractButton*>())
        w->setFixedHeight(qobject_cast<QPushButton*>(w) ? 23 : 17);

    // The first-start selections, set before the handlers are connected: the
    // settings then run a handler only for a value that differs.
    mirrordot->setItemIndex(0);
    orderdot->setItemIndex(1);
    changeorder->setItemIndex(0);
    hexdecdot->setItemIndex(0);
    ComboBox1->setCurrentIndex(0);
    lcdpixbox->setCurrentIndex(zorvane::kDefaultLcdpixIndex);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(70);

    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    // A preset loads only when the user picks a format, not when code sets one.
    connect(ComboBox1, &QComboBox::activated, this, &TForm2::ComboBox1Change);
    connect(hexdecdot, &zorvane::OptionRadioGroup::itemIndexChanged, this, &TForm2::hexdecdotClick);
    connect(orderdot, &zorvane::OptionRadioGroup::itemIndexChanged, this, &TForm2::orderdotClick);
    connect(changeorder, &zorvane::OptionRadioGroup::itemIndexChanged, this,
            &TForm2::changeorderClick);
    connect(userdefinebox, &QCheckBox::toggled, this, &TForm2::userdefineboxClick);
    connect(namebox, &QLineEdit::textEdited, this, &TForm2::nameboxChange);
    connect(Image1, &zorvane::OptionSwatch::clicked, this, &TForm2::Image1Click);
    connect(Image2, &zorvane::OptionSwatch::clicked, this, &TForm2::Image2Click);
}

void TForm2::LoadSettings()
{
    const OptionSettings s = zorvane::LoadOptionSettings(settingsPath_);
    loaded_ = s;
    // A position left over from a screen that is gone would hide the dialog.
    if (QGuiApplication::screenAt(QPoint(s.left, s.top)))
        move(s.left, s.top);
    positionStored_ = s.positionStored;
    // Without 自定义格式 the record's affixes are the format's preset in the
    // number base, as picking the format would load them.
    WriteControls(ValuesOf(s));
}

// ---- Values for the main window ----

zorvane::GlyphDataOptions TForm2::OptionsForGenerate(std::string_view dataFile) const
{
    return SettingsOf(ReadControls()).ToGlyphDataOptions(dataFile);
}

TForm2::Activation TForm2::ActivationValues() const
{
    Activation a;
    a.postfix = zorvane::ToGbk(postfixbox->text());
    a.digicount = zorvane::CountFromText(digicountbox->currentText().toStdString());
    a.indexcount = zorvane::CountFromText(indexcountbox->currentText().toStdString());
    const int item = lcdpixbox->currentIndex();
    a.look = {Image1->colour(), Image2->colour(),
              zorvane::LcdpixFromIndex(item >= 0 ? item : zorvane::kDefaultLcdpixIndex)};
    return a;
}

bool TForm2::SimpFormatChecked() const { return simpformatbox->isChecked(); }
bool TForm2::ShortFormatChecked() const { return shortbox->isChecked(); }
bool TForm2::IndexFileChecked() const { return indexbox->isChecked(); }

void TForm2::SetColourChooser(ColourChooser chooser) { colourChooser_ = std::move(chooser); }

void TForm2::SetSaveFailureReporter(SaveFailureReporter reporter)
{
    saveFailureReporter_ = std::move(reporter);
}

// ---- Window events ----

void TForm2::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Switching to another program is no deactivation: coming back must not
    // take a new snapshot, or a cancel would undo less than the user expects.
    if (isActiveWindow()) {
        if (!formActive_)
            FormActivate();
    } else if (formActive_ && QApplication::activeWindow()) {
        FormDeactivate();
    }
}

void TForm2::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (formActive_)
        FormDeactivate();
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // QDialog would call reject() from here; closing is handled in full below.
    FormClose();
    event->accept();
}

void TForm2::reject() { Button2Click(); }

// ---- Handlers ----

void TForm2::FormActivate()
{
    formActive_ = true;
    snapshot_ = ReadControls();
    Image1->update();
    Image2->update();
    ShowScanMemo();
    DrawDemoGrid();
    demoLitColour_ = Image1->colour();
    Timer1->start();
    Timer1Timer();
}

void TForm2::FormDeactivate()
{
    formActive_ = false;
    const OptionSettings s = SettingsOf(ReadControls());
    const zorvane::Status saved = zorvane::SaveOptionSettings(settingsPath_, s);
    // Every deactivation writes; one warning per run is enough.
    if (!saved && !saveFailureReported_) {
        saveFailureReported_ = true;
        const QString message =
            QString("选项未能保存:\n%1").arg(QString::fromStdString(saved.message()));
        if (saveFailureReporter_) {
            saveFailureReporter_(message);
        } else {
            auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), message,
                                        QMessageBox::Ok, parentWidget());
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->show();
        }
    }
}

void TForm2::FormClose()
{
    WriteControls(snapshot_);
    StopDemo();
}

void TForm2::FormDestroy()
{
    WriteControls(snapshot_);
    StopDemo();
}

void TForm2::Button1Click()
{
    StopDemo();
    hide();
}

void TForm2::Button2Click()
{
    WriteControls(snapshot_);
    close();
}

void TForm2::ComboBox1Change()
{
    SetAffixEdits(zorvane::FormatPresetAffixes(CurrentPreset(), EditName()));
    if (!userdefinebox->isChecked())
        hexdecdotClick();
    userdefineboxClick();
}

void TForm2::nameboxChange()
{
    // The name is part of the preset's declaration; custom affixes are the
    // user's own.
    if (userdefinebox->isChecked() || !zorvane::PresetUsesName(CurrentPreset()))
        return;
    paraprefixbox->setText(zorvane::FromGbk(
        zorvane::PresetAffixes(CurrentPreset(), hexdecdot->itemIndex(), EditName()).paraprefix));
}

void TForm2::hexdecdotClick()
{
    if (userdefinebox->isChecked())
        return;
    Affixes a = AffixesFromEdits();
    zorvane::ApplyNumberBase(a, CurrentPreset(), hexdecdot->itemIndex());
    numprefixbox->setText(zorvane::FromGbk(a.numprefix));
    numpostfixbox->setText(zorvane::FromGbk(a.numpostfix));
}

void TForm2::userdefineboxClick()
{
    // Hidden edits keep their texts and still supply the affixes.
    const bool on = userdefinebox->isChecked();
    for (std::size_t i = 0; i < std::size(kEditFields); ++i) {
        affixLabels_[i]->setVisible(on);
        affixEdits_[i]->setVisible(on);
    }
    // Only C99 and sdas8051 name their data, and custom affixes have no name.
    namebox->setEnabled(!on && zorvane::PresetUsesName(CurrentPreset()));
}

void TForm2::Image1Click() { SwatchClick(Image1); }

void TForm2::Image2Click() { SwatchClick(Image2); }

void TForm2::SwatchClick(zorvane::OptionSwatch* swatch)
{
    std::optional<std::uint32_t> picked;
    if (colourChooser_) {
        picked = colourChooser_(lastPickedColour_);
    } else {
        const QColor c = QColorDialog::getColor(zorvane::ColourFromBgr(lastPickedColour_), this);
        if (c.isValid())
            picked = zorvane::BgrFromColour(c);
    }
    if (!picked)
        return;
    lastPickedColour_ = *picked & 0xFFFFFFu;
    swatch->setColour(lastPickedColour_);
    DrawDemoGrid();
    demoLitColour_ = Image1->colour();
    Timer1Timer();
}

void TForm2::orderdotClick()
{
    demo_.SetOrder(orderdot->itemIndex());
    RestartDemo();
}

void TForm2::changeorderClick()
{
    demo_.SetMode(changeorder->itemIndex());
    RestartDemo();
}

// ---- The scan-order demonstration ----

void TForm2::DrawDemoGrid()
{
    demoGrid_ = zorvane::DrawDemoGrid(Image2->colour());
    demoimage->SetGrid(demoGrid_);
}

void TForm2::ShowScanMemo()
{
    const int k = zorvane::ScanMemoIndex(changeorder->itemIndex(), orderdot->itemIndex());
    for (int i = 0; i < 8; ++i)
        memos_[static_cast<std::size_t>(i)]->setVisible(i == k);
}

void TForm2::Timer1Timer()
{
    if (const std::optional<zorvane::DemoCell> cell = demo_.Advance()) {
        zorvane::PaintDemoCell(demoGrid_, *cell, demoLitColour_);
        demoimage->ShowCell(demoGrid_, *cell);
    } else {
        DrawDemoGrid();
    }
}

void TForm2::StopDemo()
{
    Timer1->stop();
    demo_.Rewind();
}

void TForm2::RestartDemo()
{
    demo_.Rewind();
    ShowScanMemo();
    DrawDemoGrid();
    Timer1Timer();
}

// ---- Snapshot and affixes ----

TForm2::ControlValues TForm2::ReadControls() const
{
    ControlValues v;
    v.record = loaded_;
    OptionSettings& r = v.record;
    r.mirrordot = mirrordot->itemIndex();
    r.orderdot = orderdot->itemIndex();
    r.changeorder = changeorder->itemIndex();
    r.hexdecdot = hexdecdot->itemIndex();
    r.formatIndex = ComboBox1->currentIndex();
    r.userdefine = userdefinebox->isChecked();
    r.lcdpixIndex = lcdpixbox->currentIndex();
    r.litcolor = Image1->colour();
    r.darkcolor = Image2->colour();
    r.indexfile = indexbox->isChecked();
    r.simpformat = simpformatbox->isChecked();
    r.shortformat = shortbox->isChecked();
    r.name = namebox->text().toStdString();
    for (std::size_t i = 0; i < std::size(kEditFields); ++i)
        v.affixes[i] = affixEdits_[i]->text();
    v.digicount = digicountbox->currentText();
    v.indexcount = indexcountbox->currentText();
    return v;
}

void TForm2::WriteControls(const ControlValues& v)
{
    // Radio groups first: their click handlers may touch an affix, which the
    // affix texts written last then put back. Setting the format loads no
    // preset; only a user's pick does.
    const OptionSettings& r = v.record;
    mirrordot->setItemIndex(r.mirrordot);
    orderdot->setItemIndex(r.orderdot);
    changeorder->setItemIndex(r.changeorder);
    hexdecdot->setItemIndex(r.hexdecdot);
    ComboBox1->setCurrentIndex(r.formatIndex);
    userdefinebox->setChecked(r.userdefine);
    userdefineboxClick();
    digicountbox->setEditText(v.digicount);
    indexcountbox->setEditText(v.indexcount);
    lcdpixbox->setCurrentIndex(r.lcdpixIndex);
    Image1->setColour(r.litcolor);
    Image2->setColour(r.darkcolor);
    indexbox->setChecked(r.indexfile);
    simpformatbox->setChecked(r.simpformat);
    shortbox->setChecked(r.shortformat);
    namebox->setText(QString::fromStdString(r.name));
    for (std::size_t i = 0; i < std::size(kEditFields); ++i)
        affixEdits_[i]->setText(v.affixes[i]);
    userdefineboxClick();
}

OptionSettings TForm2::SettingsOf(const ControlValues& v) const
{
    OptionSettings s = v.record;
    s.top = y();
    s.left = x();
    s.digicount = zorvane::CountFromText(v.digicount.toStdString());
    s.indexcount = zorvane::CountFromText(v.indexcount.toStdString());
    for (std::size_t i = 0; i < std::size(kEditFields); ++i)
        s.affixes.*kEditFields[i] = zorvane::ToGbk(v.affixes[i]);
    return s;
}

TForm2::ControlValues TForm2::ValuesOf(const OptionSettings& s)
{
    ControlValues v;
    v.record = s;
    for (std::size_t i = 0; i < std::size(kEditFields); ++i)
        v.affixes[i] = zorvane::FromGbk(s.affixes.*kEditFields[i]);
    v.digicount = QString::number(s.digicount);
    v.indexcount = QString::number(s.indexcount);
    return v;
}

Affixes TForm2::AffixesFromEdits() const
{
    Affixes a;
    for (std::size_t i = 0; i < std::size(kEditFields); ++i)
        a.*kEditFields[i] = zorvane::ToGbk(affixEdits_[i]->text());
    return a;
}

void TForm2::SetAffixEdits(const Affixes& a)
{
    for (std::size_t i = 0; i < std::size(kEditFields); ++i)
        affixEdits_[i]->setText(zorvane::FromGbk(a.*kEditFields[i]));
}

Preset TForm2::CurrentPreset() const { return zorvane::PresetOfItem(ComboBox1->currentIndex()); }

std::string TForm2::EditName() const
{
    const std::string name = namebox->text().toStdString();
    return zorvane::IsCIdentifier(name) ? name : zorvane::kDefaultDataName;
}
