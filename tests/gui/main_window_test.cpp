// Drives the real main window by its control names under the offscreen
// platform. Glyph dots come from the font rasterizer, so the checks here are
// about sizes, labels, the output text and the panel's pixels as the core
// painter defines them, never about how a system font looks.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "app/About.h"
#include "app/UpDown.h"
#include "app/Work1.h"
#include "support/allocation_limit.h"
#include "support/cli_run.h"
#include "support/test_form.h"
#include "encode/layout.h"
#include "options/Dialog_opt.h"
#include "base/gbk.h"
#include "view/LcdPanel.h"


using zorvane::Gbk;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a test that expects
// empty contents has to check with QFile::exists() that the file is there.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // Without QIODevice::Text no line ends are translated, so the \r\n in the expected bytes is
    // compared as it stands on disk.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The length is passed along, so a zero byte inside the string does not cut it short. The bytes
// are copied, so a temporary string may be given.
QByteArray AsBytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// Slot j of the window's table (kept out of the test class: moc reads the
// member's name as its keyword).
zorvane::GlyphSlot& Slot(TForm1& f, int j) { return f.glyphTable.cells[static_cast<std::size_t>(j)]; }

}  // namespace

// Qt Test runs init(), one test slot and cleanup() in turn, and does so again for each row of a
// _data() slot. A test gets its window from Open() or Shown(), which replace the one in form_, so
// a reference from an earlier call is dead afterwards.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Declared after dir_, so it is destroyed before it: the window goes while the folder of its
    // settings file still exists.
    std::unique_ptr<TForm1> form_;
    // Filled by the hooks that Open() installs and emptied there too, so the sizes the tests
    // compare count from the opening of the current window.
    QStringList messages_;
    QStringList errors_;

    // The path stays the same within one test, so a second Open() reads what the first window
    // wrote when it closed.
    QString Ini() const { return dir_->filePath("zorvane.INI"); }

    // A fresh window with message boxes recorded instead of shown.
    TForm1& Open()
    {
        // The old window goes first. Assigning alone would build the new one while the old still
        // lived, and two windows would share one settings file for a moment.
        form_.reset();
        form_ = zorvane::test::MakeTestForm(Ini());
        // The hooks are set only after the window is built, and the lists are cleared after that,
        // so nothing reported during construction is counted.
        form_->showMessage = [this](const QString& t) { messages_ << t; };
        form_->showError = [this](const QString& t) { errors_ << t; };
        // Replacing files is agreed to unless a test installs its own answer, as savingEdgeCases()
        // does to decline.
        form_->confirmOverwrite = [](const QStringList&) { return true; };
        messages_.clear();
        errors_.clear();
        return *form_;
    }
    // For tests that need real geometry, focus or painting. Tests that use only Open() have a
    // window that was never shown and must ask isVisibleTo() instead of isVisible().
    TForm1& Shown()
    {
        TForm1& f = Open();
        f.show();
        // A window that is not exposed gives only a warning here; the test goes on and its own
        // checks decide.
        if (!QTest::qWaitForWindowExposed(&f))
            qWarning("window not exposed");
        // Delivers the events that showing the window has queued, so that sizes are settled before
        // a test reads them.
        QCoreApplication::processEvents();
        return f;
    }

    // Key by key, as a user (or an input method committing) types.
    static void Type(TForm1& f, const QString& text)
    {
        // The line edit inserts the text of the event, so the key code does not matter and
        // characters without a key, such as 中, work too. The change handler runs once per
        // character. A character outside the 16-bit range would arrive as two halves, so it cannot
        // be typed this way.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, f.Edit1, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
    }
    static QSize GlyphSize(TForm1& f, int j)
    {
        const zorvane::Bitmap& b = Slot(f, j).glyph;
        return {b.width(), b.height()};
    }
    // Puts the whole text in at once, in the list or not, so the window's handler sees "24" and
    // never the "2" that typing would pass through.
    static void SetBox(QComboBox* box, const QString& text) { box->setEditText(text); }
    // The four margins are applied one after the other, so the window goes through three mixed
    // states; only the state after the last call is meant to be checked.
    static void SetMargins(TForm1& f, int l, int t, int r, int b)
    {
        f.leftupdown->setPosition(l);
        f.upupdown->setPosition(t);
        f.rightupdown->setPosition(r);
        f.downupdown->setPosition(b);
    }
    // The options dialog's controls, as a user would set them.
    template <class T>
    static T* Option(TForm1& f, const char* name)
    {
        // The lookup goes by widget type and object name together. A miss ends the whole run
        // through qFatal(), so callers use the result without a null check.
        T* w = f.Form2->findChild<T*>(name);
        if (!w)
            qFatal("the options dialog has no %s", name);
        return w;
    }
    // Changes only the dialog's controls; the window takes them over in FormActivate(), which the
    // caller must run next. Colours have red in the lowest byte: 0x0000FF comes out as qRgb(255,
    // 0, 0).
    static void SetLook(TForm1& f, std::uint32_t lit, std::uint32_t dark, int pix)
    {
        Option<zorvane::OptionSwatch>(f, "Image1")->setColour(lit);
        Option<zorvane::OptionSwatch>(f, "Image2")->setColour(dark);
        // The list starts at 3, so a size of 5 is item 2 and 12 is item 9.
        Option<QComboBox>(f, "lcdpixbox")->setCurrentIndex(pix - 3);  // items "3".."14"
    }
    // The count reaches glyphOptions only through FormActivate(), so the call is part of the
    // helper and the new value holds for the next save.
    static void SetIndexCount(TForm1& f, const QString& count)
    {
        Option<QComboBox>(f, "indexcountbox")->setEditText(count);
        f.FormActivate();
    }
    // What the core makes of the window's table with the same options.
    static QString CoreOutput(TForm1& f)
    {
        // The header gets the face name and nothing else. The options are read from the window as
        // they are now, so this gives a fair comparison only after Button2Click() has taken them
        // from the dialog.
        zorvane::HeaderInfo h;
        h.faceName = f.fontSpec.faceName;
        std::string text;
        for (const std::string& line : zorvane::EncodeGlyphs(f.glyphTable, f.glyphOptions, h))
            text += line + "\n";  // the area holds each line with its line break
        // The core works in GBK bytes, the text area in Unicode; without the conversion the
        // Chinese characters would not compare equal.
        return QString::fromStdString(zorvane::GbkToUtf8(text));
    }

private Q_SLOTS:
    // A new folder for each run means that no settings file is left from the test before, so
    // Open() starts from the defaults unless the test writes one. If the check fails, Qt Test
    // skips the test itself.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    // The window is dropped here, before the next init() replaces dir_ and with it removes the
    // folder.
    void cleanup() { form_.reset(); }

    void firstStartWithoutSettings()
    {
        // The folder holds no settings file yet, so the values below are the built-in defaults.
        // The window is not shown, so no window system has moved it from its starting position.
        TForm1& f = Open();
        QCOMPARE(f.pos(), QPoint(193, 110));
        QVERIFY(!(f.windowState() & Qt::WindowMaximized));
        QVERIFY(f.W1->isChecked());
        QCOMPARE(f.windowTitle(), QStringLiteral("Zorvane-(字符模式)"));
        QVERIFY(!f.locksizebutton->isChecked());
        QVERIFY(f.scalbox->isChecked());
        QCOMPARE(f.widthbox->currentText(), QStringLiteral("16"));
        QCOMPARE(f.heightbox->currentText(), QStringLiteral("16"));
        QCOMPARE(f.Label5->text(), QStringLiteral("8 X 16"));
        QCOMPARE(f.Label12->text(), QStringLiteral("对应英文点阵大小:8 X 16"));
        QCOMPARE(f.fontSpec.faceName, Gbk("宋体"));
        QCOMPARE(f.fontSpec.height, 16);
        // Half of the 16 in widthbox: the font width is that of a single-byte character, which is
        // also the 8 in Label5.
        QCOMPARE(f.fontSpec.width, 8);
        QCOMPARE(f.lcdLook.lcdpix, 5);
        // 宋体 is chosen when the list has it, else nothing is.
        QCOMPARE(f.fontbox->currentIndex(), f.fontbox->findText(QStringLiteral("宋体")));
        // Every control the other windows and tests rely on carries its name.
        for (const char* name : {"newbutton", "openbutton", "savebutton", "othesavebutton",
                                 "delbutton", "txtbutton", "optbutton", "helpbutton", "fontbox",
                                 "widthbox", "heightbox", "scalbox", "bbutton", "abutton", "ubutton",
                                 "lbutton", "rbutton", "hbutton", "vbutton", "upbutton",
                                 "downbutton", "leftbutton", "rightbutton", "centerbutton",
                                 "shrinkbutton", "leftblank", "upblank", "rightblank", "downblank",
                                 "leftupdown", "upupdown", "rightupdown", "downupdown", "Button3",
                                 "locksizebutton", "dotwidthbox", "dotheightbox", "Panel1",
                                 "ScrollBox1", "Image1", "Edit1", "Button2", "Button4", "Button1",
                                 "Memo1", "Edit2", "Label3", "Label5", "Label6", "Label8",
                                 "Label11", "Label12"})
            QVERIFY2(f.findChild<QWidget*>(name), name);
        QCOMPARE(f.findChild<QToolButton*>("newbutton")->toolTip(), QStringLiteral("新建一幅BMP图像"));
        QCOMPARE(f.Button2->text(), QStringLiteral("生成字模"));
        // Checked before the lines below go through the Form2 pointer.
        QVERIFY(f.Form2 && f.Form3 && f.Form4 && f.Form6);
        QCOMPARE(f.Form2->objectName(), QStringLiteral("TForm2"));
        QCOMPARE(f.Form2->windowTitle(), QStringLiteral("字模选项"));
    }

    void settingsRoundTrip()
    {
        // Graphics mode, locked, maximised: all come back on the next start.
        {
            // The braces end the life of this reference before Open() destroys the window it
            // refers to.
            TForm1& f = Shown();
            f.G1->trigger();
            QCOMPARE(f.windowTitle(), QStringLiteral("Zorvane-(图形模式)"));
            f.locksizebutton->setChecked(true);
            f.scalbox->setChecked(false);
            f.showMaximized();
            // Maximising may take effect only after some events, so the check is repeated until it
            // holds. Closing earlier could store the window as not maximised.
            QTRY_VERIFY(f.isMaximized());
            // Closing is what writes the settings file that is read next.
            f.close();
        }
        const QByteArray ini = ReadAll(Ini());
        // The file is GBK with \r\n line ends, so the search is for raw bytes; including the line
        // end makes sure that the value is exactly 1.
        QVERIFY(ini.contains(AsBytes(Gbk("最大化=1\r\n"))));
        QVERIFY(ini.contains(AsBytes(Gbk("字符模式=0\r\n"))));
        TForm1& f = Open();
        QVERIFY(f.windowState() & Qt::WindowMaximized);
        QVERIFY(f.G1->isChecked());
        QCOMPARE(f.windowTitle(), QStringLiteral("Zorvane-(图形模式)"));
        QVERIFY(!f.Edit1->isEnabled());
        QVERIFY(f.locksizebutton->isChecked());
        // This second window is never shown, so isVisible() would be false for all its controls.
        // isVisibleTo() tells whether the control would show along with the window.
        QVERIFY(f.dotwidthbox->isVisibleTo(&f));
        QVERIFY(!f.scalbox->isChecked());
        // Starting in graphics mode keeps the unnamed picture's entry.
        QCOMPARE(f.glyphTable.count(), 1);
        QCOMPARE(f.glyphTable.texts[0], Gbk("未命名文件"));
    }

    void unwritableSettingsDoNotBlockClosing()
    {
        // A settings path below a plain file cannot be written, even by root.
        QFile blocker(dir_->filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Built without Open(), so none of the recording hooks is installed; what is tested is
        // that close() is still accepted when the settings cannot be written.
        form_ = std::make_unique<TForm1>(dir_->filePath("file/zorvane.INI"));
        form_->show();
        QVERIFY(form_->close());
        QVERIFY(!form_->isVisible());
    }

    void generateMatchesTheCore()
    {
        TForm1& f = Shown();
        Type(f, QStringLiteral("中文"));
        QCOMPARE(f.glyphTable.count(), 2);
        // A two-byte character is 16 dots wide and a single-byte one 8 in the default size.
        QCOMPARE(GlyphSize(f, 0), QSize(16, 16));
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        const QString out = f.Memo1->toPlainText();
        // The index comes first, and each entry is a space, the character and its slot number
        // counted from 0.
        QVERIFY(out.startsWith(QStringLiteral(" 中(0) 文(1)")));
        QCOMPARE(out, CoreOutput(f));
        // Twice: one copy in the area, the text twice in the history.
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        // Generating replaces the contents of the area instead of adding to them.
        QCOMPARE(f.Memo1->toPlainText(), out);
        // The history does not filter repeats: the same text generated twice is two entries, and
        // Enter below makes it three.
        QCOMPARE(f.Edit1->count(), 2);
        QCOMPARE(f.Edit1->itemText(1), QStringLiteral("中文"));
        // Enter does the same as the button.
        f.Memo1->clear();
        // The area was emptied first, so the text found afterwards can only come from this key
        // press.
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        QCOMPARE(f.Memo1->toPlainText(), out);
        QCOMPARE(f.Edit1->count(), 3);
        QCOMPARE(f.Edit1->currentText(), QStringLiteral("中文"));
        // The options of the dialog reach the output.
        Option<QComboBox>(f, "ComboBox1")->setCurrentIndex(1);  // C51格式
        // Applies the preset, whose line prefix "{" is read back below. setCurrentIndex() emits no
        // activated() signal, so the handler is called here directly.
        f.Form2->ComboBox1Change();
        Option<zorvane::OptionRadioGroup>(f, "hexdecdot")->setItemIndex(1);
        Option<QCheckBox>(f, "simpformatbox")->setChecked(false);
        // The dialog's fields are copied into glyphOptions during this call, which is why they are
        // checked only afterwards.
        f.Button2Click();
        QCOMPARE(f.glyphOptions.hexdecdot, 1);
        QCOMPARE(f.glyphOptions.affixes.lineprefix, std::string("{"));
        // With the short format switched off, a glyph's data carries a comment with its size and
        // face name.
        QVERIFY(f.Memo1->toPlainText().contains(QStringLiteral("/* (16 X 16 , 宋体 ) */")));
    }

    // A toolchain preset's output as the window shows it: index lines and
    // the declaration of the named array around the data.
    void toolchainPresetReachesTheOutputArea()
    {
        TForm1& f = Shown();
        // In the index line the "*" is followed by "(1)", so it cannot join a slash and end the
        // comment early.
        Type(f, QStringLiteral("A*"));
        Option<QComboBox>(f, "ComboBox1")->setCurrentIndex(3);  // C99格式
        f.Form2->ComboBox1Change();
        Option<QLineEdit>(f, "namebox")->setText(QStringLiteral("lcd"));
        f.FormActivate();  // the comment's end is taken here
        f.Button2Click();
        const QStringList lines = f.Memo1->toPlainText().split('\n');
        // value() returns an empty string for a line that does not exist, so output that is too
        // short fails the comparison instead of stopping the program.
        QCOMPARE(lines.value(0), QStringLiteral("/* A(0) *(1) */"));
        QCOMPARE(lines.value(1), QStringLiteral("const unsigned char lcd[] = {"));
        // Only the indent and the start of the first number are checked, since the bytes
        // themselves depend on the font.
        QVERIFY(lines.value(2).startsWith(QStringLiteral("    0x")));
        QVERIFY(lines.contains(QStringLiteral("};")));
        QCOMPARE(f.glyphOptions.frame, zorvane::PresetFrameOf(zorvane::Preset::C99, "lcd"));
    }

    // The scan options and eight affixes are taken at "生成字模"; postfix and
    // the counts only when the main window becomes active.
    void optionFieldsAreTakenAtTheirMoments()
    {
        TForm1& f = Shown();
        // Takes the dialog's starting values first. What is changed below then stays in the dialog
        // until the second FormActivate(), and the two moments can be told apart.
        f.FormActivate();
        Type(f, QStringLiteral("A"));
        Option<zorvane::OptionRadioGroup>(f, "mirrordot")->setItemIndex(1);
        Option<QCheckBox>(f, "userdefinebox")->setChecked(true);
        Option<QLineEdit>(f, "lineprefixbox")->setText(QStringLiteral(".db "));
        Option<QLineEdit>(f, "postfixbox")->setText(QStringLiteral("!"));
        Option<QComboBox>(f, "digicountbox")->setEditText(QStringLiteral("4"));
        // Generating takes mirrordot and the line prefix, but leaves the postfix empty and the
        // count at 16, although the dialog already says "!" and 4.
        f.Button2Click();
        QCOMPARE(f.glyphOptions.mirrordot, 1);
        QCOMPARE(f.glyphOptions.affixes.lineprefix, std::string(".db "));
        QCOMPARE(f.glyphOptions.affixes.postfix, std::string());
        QCOMPARE(f.glyphOptions.digicount, 16);
        // The line break directly after the 0 shows that no postfix was added; the same line ends
        // in "0!" after the next activation.
        QVERIFY(f.Memo1->toPlainText().contains(QStringLiteral(";\"A\",0\n")));
        f.FormActivate();
        f.Button2Click();
        QCOMPARE(f.glyphOptions.affixes.postfix, std::string("!"));
        QCOMPARE(f.glyphOptions.digicount, 4);
        QVERIFY(f.Memo1->toPlainText().contains(QStringLiteral(";\"A\",0!\n")));
        QCOMPARE(f.Memo1->toPlainText().count(QStringLiteral(".db ")), 4);  // 16 bytes, 4 a line
    }

    // Hovering a dot tells where it lands; the tip follows the dialog's
    // current scan mode without any other change to the window.
    void dotInspectorNamesByteAndBit()
    {
        TForm1& f = Shown();
        f.FormActivate();
        Type(f, QStringLiteral("A中"));
        // Pixels per dot. Positions below are a dot number times p plus 1, which lands inside the
        // dot and not on its edge.
        const int p = f.Image1->panel().pix();
        // Dot (3, 2) of glyph 1 (中, after the 8-wide A): 逐列式, 16 rows = 2 bytes a column.
        const QString tip = f.DescribeDot((8 + 3) * p + 1, 2 * p + 1);
        QVERIFY2(tip.startsWith(QStringLiteral("\"中\" (1)\n列 3, 行 2")), qPrintable(tip));
        // Counted from 0, column 3 starts at byte 3 * 2 = 6, and row 2 lies in the first of its
        // two bytes. With the high bit on top that is 0x80 >> 2 = 0x20. The whole glyph is 16 * 16
        // / 8 = 32 bytes.
        QVERIFY2(tip.contains(QStringLiteral("第 6 字节 (共 32), 位 0x20")), qPrintable(tip));
        Option<zorvane::OptionRadioGroup>(f, "changeorder")->setItemIndex(1);  // 逐行式
        Option<zorvane::OptionRadioGroup>(f, "orderdot")->setItemIndex(0);     // low bit first
        // Now row 2 starts at byte 2 * 2 = 4, and column 3 with the low bit first is 1 << 3 =
        // 0x08. No FormActivate() came between, so the tip reads the dialog itself.
        QVERIFY(f.DescribeDot((8 + 3) * p + 1, 2 * p + 1).contains(QStringLiteral("第 4 字节 (共 32), 位 0x08")));
        // Right of the last glyph there is only grid, and no dot to describe.
        QVERIFY(f.DescribeDot(f.Image1->panel().dotsWidth() + 2, 1).isEmpty());
        // Asking for tips must not generate anything.
        QVERIFY(f.Memo1->toPlainText().isEmpty());
    }

    void clearDataEmptiesEverything()
    {
        TForm1& f = Shown();
        Type(f, QStringLiteral("AB"));
        f.Button2Click();
        QVERIFY(!f.Memo1->toPlainText().isEmpty());
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QVERIFY(f.Memo1->toPlainText().isEmpty());
        QVERIFY(f.Edit1->currentText().isEmpty());
        QCOMPARE(f.glyphTable.count(), 0);
        QCOMPARE(f.Image1->panel().dotsWidth(), 0);
        // With no glyphs the panel does not shrink to nothing; in character mode it fills the
        // scroll box with grid.
        QCOMPARE(f.Image1->size(), f.ScrollBox1->viewport()->size());
    }

    void textWithoutGbkCodeIsRefused()
    {
        TForm1& f = Shown();
        Type(f, QStringLiteral("a"));
        // Inserted in one piece, because Type() would send the two halves of the surrogate pair as
        // separate keys.
        f.Edit1->lineEdit()->insert(QString::fromUtf8("\xF0\x9F\x98\x80"));  // U+1F600
        // The refused character is taken out again and the text before it stays, together with its
        // glyph.
        QCOMPARE(f.Edit1->currentText(), QStringLiteral("a"));
        QCOMPARE(f.glyphTable.count(), 1);
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_[0].contains(QStringLiteral("U+1F600")));
    }

    // The limit counts GBK bytes, not characters: up to 99 bytes are taken and 100 are refused. So
    // 49 two-byte characters and one single are 49 * 2 + 1 = 99 bytes and give 50 glyphs, while 50
    // two-byte characters are 100 bytes and give none.
    void lengthGuard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("glyphs");
        QTest::newRow("99 single-byte") << QString(99, 'x') << 99;
        QTest::newRow("100 single-byte") << QString(100, 'x') << 0;
        QTest::newRow("49 double + 1 single") << QString(49, QChar(0x6C49)) + "x" << 50;
        QTest::newRow("50 double") << QString(50, QChar(0x6C49)) << 0;
    }
    void lengthGuard()
    {
        QFETCH(QString, text);
        QFETCH(int, glyphs);
        TForm1& f = Open();
        // Stands in the area beforehand, so the test sees that a refusal replaces old data with
        // the notice.
        f.Memo1->setPlainText(QStringLiteral("old data"));
        // Set as a whole, so the guard judges the complete text once. Typed key by key, it would
        // already act while the text was growing.
        f.Edit1->lineEdit()->setText(text);
        QCOMPARE(f.glyphTable.count(), glyphs);
        // A refusal empties the input line as well as the table.
        if (glyphs == 0) {
            QVERIFY(f.Edit1->currentText().isEmpty());
            QCOMPARE(f.Memo1->toPlainText(),
                     QStringLiteral("超出最大字符长度,请使用导入文本生成按钮来完成您的工作...\n"));
        } else {
            QCOMPARE(f.Edit1->currentText(), text);
        }
    }

    void sizeLabels_data()
    {
        QTest::addColumn<bool>("scaled");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        // The order is that of SetMargins(): left, top, right, bottom.
        QTest::addColumn<QList<int>>("lrtb");
        QTest::addColumn<QString>("label5");
        QTest::addColumn<QString>("label8");
        QTest::addColumn<QSize>("single");
        QTest::addColumn<QSize>("twoByte");
        // An empty height in the rows below means that the box is left alone; in scaled mode it
        // follows the width by itself.
        const QList<int> none{0, 0, 0, 0};
        QTest::newRow("scaled 24") << true << "24" << "" << none << "12 X 24" << "24 X 24"
                                   << QSize(12, 24) << QSize(24, 24);
        QTest::newRow("free 20 x 12") << false << "20" << "12" << none << "10 X 12" << "20 X 12"
                                      << QSize(10, 12) << QSize(20, 12);
        // Half of 15 is rounded down to 7, and the two-byte glyph is twice that, 14 dots wide,
        // although Label8 shows 15.
        QTest::newRow("odd 15") << true << "15" << "" << none << "7 X 15" << "15 X 15"
                                << QSize(7, 15) << QSize(14, 15);
        // The side margins add to both kinds of glyph: 8 + 2 + 1 = 11 and 16 + 2 + 1 = 19. Label5
        // stays at the bare font size.
        QTest::newRow("margins 2 and 1") << true << "16" << "" << QList<int>{2, 0, 1, 0} << "8 X 16"
                                         << "19 X 16" << QSize(11, 16) << QSize(19, 16);
        // A negative margin cuts dots off: 8 - 4 = 4 and 16 - 4 = 12 wide. The height is 16 + 3 +
        // 1 = 20.
        QTest::newRow("margins all round") << true << "16" << "" << QList<int>{-4, 3, 0, 1}
                                           << "8 X 16" << "12 X 20" << QSize(4, 20) << QSize(12, 20);
        // The label shows the plain sum 8 - 512 = -504, while the glyph's width stops at 0 and its
        // height remains 8.
        QTest::newRow("margins past zero") << true << "8" << "" << QList<int>{-512, 0, 0, 0}
                                           << "4 X 8" << "-504 X 8" << QSize(0, 8) << QSize(0, 8);
    }
    void sizeLabels()
    {
        QFETCH(bool, scaled);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QList<int>, lrtb);
        TForm1& f = Open();
        Type(f, QStringLiteral("A中"));
        // Done before the sizes are set, since the box decides whether the height follows the
        // width. It is clicked only if its state differs from the row's.
        if (f.scalbox->isChecked() != scaled)
            QTest::mouseClick(f.scalbox, Qt::LeftButton);
        SetBox(f.widthbox, width);
        if (!height.isEmpty())
            SetBox(f.heightbox, height);
        SetMargins(f, lrtb[0], lrtb[1], lrtb[2], lrtb[3]);
        QTEST(f.Label5->text(), "label5");
        QTEST(f.Label8->text(), "label8");
        QTEST(GlyphSize(f, 0), "single");
        QTEST(GlyphSize(f, 1), "twoByte");
        if (scaled)
            QCOMPARE(f.heightbox->currentText(), width);
        // None of these sizes, not even the one past zero, may count as a typing mistake.
        QVERIFY(messages_.isEmpty());
    }

    void badSizeTextIsReported()
    {
        TForm1& f = Open();
        Type(f, QStringLiteral("中"));
        QTest::mouseClick(f.scalbox, Qt::LeftButton);  // unchecked: the boxes are independent
        SetBox(f.heightbox, QStringLiteral("20"));
        SetBox(f.widthbox, QStringLiteral("2x"));
        // Comparing the whole list also proves that the valid height before it raised no message.
        QCOMPARE(messages_, QStringList{QStringLiteral("对不起~可是您打错了:P")});
        QCOMPARE(f.fontSpec.height, 20);  // set before the bad width
        QCOMPARE(f.fontSpec.width, 8);
        // The width is still that of the old font width, 2 * 8, and the height is already the new
        // one.
        QCOMPARE(GlyphSize(f, 0), QSize(16, 20));
        SetBox(f.widthbox, QString());  // empty is 0, not an error
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(f.fontSpec.width, 0);
        SetBox(f.widthbox, QStringLiteral("9999"));  // far beyond any list entry
        QCOMPARE(messages_.size(), 2);
        // A refused width leaves the last accepted one in place, which here is the 0 from the
        // empty box.
        QCOMPARE(f.fontSpec.width, 0);
    }

    void marginBoxesTakeTypedNumbersOnly()
    {
        TForm1& f = Open();
        Type(f, QStringLiteral("中"));
        f.leftblank->setText(QStringLiteral("3"));
        QCOMPARE(f.margins.left, 3);
        f.leftblank->setText(QStringLiteral("x"));
        QCOMPARE(f.margins.left, 3);
        // Above the limit of 512, so it is ignored just like text that is no number.
        f.leftblank->setText(QStringLiteral("600"));
        QCOMPARE(f.margins.left, 3);
        // The step starts from the last accepted margin, 3, and not from the refused 600 in the
        // box.
        QTest::mouseClick(f.leftupdown->upButton(), Qt::LeftButton);
        QCOMPARE(f.margins.left, 4);
        QCOMPARE(f.leftblank->text(), QStringLiteral("4"));
        f.leftupdown->setPosition(512);
        QTest::mouseClick(f.leftupdown->upButton(), Qt::LeftButton);
        QCOMPARE(f.margins.left, 512);  // no wrap-around
        QTest::mouseClick(f.Button3, Qt::LeftButton);
        QCOMPARE(f.margins.left, 0);
        QCOMPARE(f.leftblank->text(), QStringLiteral("0"));
        QCOMPARE(GlyphSize(f, 0), QSize(16, 16));
    }

    void lockResetsMarginsAndSizesByLock()
    {
        TForm1& f = Open();
        Type(f, QStringLiteral("A汉"));
        SetMargins(f, 2, 1, 3, 4);
        // Left 2 and right 3 make 16 + 5 = 21 dots across, top 1 and bottom 4 the same 21 down.
        QCOMPARE(GlyphSize(f, 1), QSize(21, 21));
        // Locking swaps one set of controls for the other: the margins go to zero and their boxes
        // hide, and the dot size boxes take over.
        QTest::mouseClick(f.locksizebutton, Qt::LeftButton);
        QVERIFY(f.locksizebutton->isChecked());
        QCOMPARE(f.margins.left, 0);
        QCOMPARE(f.margins.bottom, 0);
        QVERIFY(!f.leftblank->isVisibleTo(&f));
        QVERIFY(!f.Label8->isVisibleTo(&f));
        QVERIFY(f.dotwidthbox->isVisibleTo(&f));
        QVERIFY(f.Label12->isVisibleTo(&f));
        // The size now comes from the dot size boxes, with half the width for a single-byte
        // character.
        QCOMPARE(GlyphSize(f, 0), QSize(8, 16));
        QCOMPARE(GlyphSize(f, 1), QSize(16, 16));

        SetBox(f.dotwidthbox, QStringLiteral("24"));
        SetBox(f.dotheightbox, QStringLiteral("24"));
        QCOMPARE(GlyphSize(f, 0), QSize(12, 24));
        QCOMPARE(GlyphSize(f, 1), QSize(24, 24));
        QCOMPARE(f.Label12->text(), QStringLiteral("对应英文点阵大小:12 X 24"));
        SetBox(f.dotwidthbox, QStringLiteral("15"));
        // 15 / 2 is rounded down to 7, but the two-byte glyph keeps the full 15, as the check
        // after the next change shows. Without the lock a width of 15 gives 14.
        QCOMPARE(GlyphSize(f, 0), QSize(7, 24));
        QCOMPARE(f.Label12->text(), QStringLiteral("对应英文点阵大小:7 X 24"));
        SetBox(f.dotheightbox, QStringLiteral("abc"));
        // Text that is no number counts as 0 here instead of keeping the height of 24.
        QCOMPARE(GlyphSize(f, 1), QSize(15, 0));
        QCOMPARE(f.Label12->text(), QStringLiteral("对应英文点阵大小:7 X 0"));

        // Unlocking brings the margins back at zero; the font size rules again.
        QTest::mouseClick(f.locksizebutton, Qt::LeftButton);
        QVERIFY(f.leftblank->isVisibleTo(&f));
        QVERIFY(!f.dotwidthbox->isVisibleTo(&f));
        QCOMPARE(GlyphSize(f, 1), QSize(16, 16));
        QCOMPARE(f.lockedSize.width, 15);  // kept for the next lock
    }

    void shiftButtonsWrapAround()
    {
        TForm1& f = Open();
        Type(f, QStringLiteral("中A"));
        QList<int> seen;
        for (int i = 1; i <= 18; ++i) {
            QTest::mouseClick(f.leftbutton, Qt::LeftButton);
            // Element i holds the offset after i + 1 clicks, so seen[15] is the state after the
            // 16th.
            seen << Slot(f, 0).xOffset;
        }
        QCOMPARE(seen[15], -16);
        // An offset runs from minus the glyph's size to plus its size. One step beyond -16 comes
        // back in at the other end, 16, and goes on from there to 15.
        QCOMPARE(seen[16], 16);
        QCOMPARE(seen[17], 15);
        // The 9th click wraps to 8, and the nine after it lead down to 8 - 9 = -1.
        QCOMPARE(Slot(f, 1).xOffset, -1);  // 8 wide: wraps to 8 at the 9th click
        for (int i = 0; i < 17; ++i)
            QTest::mouseClick(f.downbutton, Qt::LeftButton);
        // 16 clicks reach the lower end at 16, and the 17th wraps to -16. One click up from there
        // wraps back.
        QCOMPARE(Slot(f, 0).yOffset, -16);
        QTest::mouseClick(f.upbutton, Qt::LeftButton);
        QCOMPARE(Slot(f, 0).yOffset, 16);
        QTest::mouseClick(f.rightbutton, Qt::LeftButton);
        // The 18 clicks to the left had ended at 15, so the first click gives 16 and the second
        // wraps.
        QCOMPARE(Slot(f, 0).xOffset, 16);
        QTest::mouseClick(f.rightbutton, Qt::LeftButton);
        QCOMPARE(Slot(f, 0).xOffset, -16);
        // Offsets belong to the slot: a new text keeps them.
        f.Edit1->setEditText(QStringLiteral("文字"));
        QCOMPARE(Slot(f, 0).xOffset, -16);
        QTest::mouseClick(f.centerbutton, Qt::LeftButton);
        for (int j = 0; j < 2; ++j) {
            QCOMPARE(Slot(f, j).xOffset, 0);
            QCOMPARE(Slot(f, j).yOffset, 0);
        }
    }

    void shiftButtonsMoveThePictureInGraphicsMode()
    {
        TForm1& f = Open();
        f.G1Click();
        // A reference to the slot's own bitmap, so what is drawn here is the window's picture, and
        // each shift shows up in it.
        zorvane::Bitmap& pic = Slot(f, 0).glyph;
        pic.Reset(6, 3, zorvane::kBlack);
        // A pixel that is neither black nor white, in the last column: it must leave the picture
        // on the first step and not come in again on the left.
        pic.Set(5, 0, 0x123456);
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(f.rightbutton, Qt::LeftButton);
        // Four steps to the right empty columns 0 to 3, which turn white. The black columns 0 and
        // 1 now are 4 and 5.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                QCOMPARE(pic.Get(x, y), x < 4 ? zorvane::kWhite : zorvane::kBlack);
        // In graphics mode the pixels themselves move and the slot's offset is not used.
        QCOMPARE(Slot(f, 0).xOffset, 0);
        QTest::mouseClick(f.upbutton, Qt::LeftButton);
        // One step up leaves the bottom row, 2, white, while row 1 holds what was in row 2.
        QCOMPARE(pic.Get(5, 2), zorvane::kWhite);
        QCOMPARE(pic.Get(5, 1), zorvane::kBlack);
        // The picture stays when the window is resized or activated.
        f.FormActivate();
        f.FormResize();
        QCOMPARE(pic.width(), 6);
        QCOMPARE(f.glyphTable.count(), 1);
    }

    void modeSwitchEmptiesTheTable()
    {
        TForm1& f = Shown();
        Type(f, QStringLiteral("中文"));
        f.G1->trigger();
        QVERIFY(f.Edit1->currentText().isEmpty());
        QVERIFY(!f.fontbox->isEnabled());
        QVERIFY(!f.GroupBox2->isEnabled());
        QVERIFY(f.shrinkbutton->isEnabled());
        QVERIFY(!f.txtbutton->isVisibleTo(&f));
        QVERIFY(f.Label11->isVisibleTo(&f));
        // Without a picture the panel has no size at all in graphics mode, unlike the empty panel
        // of character mode, which fills the scroll box.
        QCOMPARE(f.Image1->size(), QSize(0, 0));
        f.W1->trigger();
        QCOMPARE(f.windowTitle(), QStringLiteral("Zorvane-(字符模式)"));
        QCOMPARE(f.glyphTable.count(), 0);
        QVERIFY(f.Edit1->isEnabled());
        QVERIFY(!f.Label11->isVisibleTo(&f));
        QCOMPARE(f.Image1->size(), f.ScrollBox1->viewport()->size());
    }

    // Filter 1 puts .TXT in place of the typed extension, and filter 2 keeps the name as typed.
    // The index name is the complete typed name with _index.TXT added, so "lcd.txt" gives
    // "lcd.txt_index.TXT".
    void saving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("dataFile");
        QTest::addColumn<QString>("indexFile");
        QTest::newRow("text, no extension") << "lcd" << 1 << "lcd.TXT" << "lcd_index.TXT";
        QTest::newRow("text, .txt") << "lcd.txt" << 1 << "lcd.TXT" << "lcd.txt_index.TXT";
        QTest::newRow("all files, .h") << "lcd.h" << 2 << "lcd.h" << "lcd.h_index.TXT";
    }
    void saving()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        TForm1& f = Open();
        // Three entries a line, so the four characters below need a second index line.
        SetIndexCount(f, QStringLiteral("3"));
        Type(f, QStringLiteral("中文AB"));
        f.Button2Click();
        QString offered;
        f.chooseSaveFile = [&](const QString& last) {
            offered = last;
            return TForm1::SaveChoice{dir_->filePath(typed), filter};
        };
        f.Button4Click();
        // Nothing has been saved by this window yet, so there is no earlier name to offer.
        QVERIFY(offered.isEmpty());
        QFETCH(QString, dataFile);
        QFETCH(QString, indexFile);
        const QByteArray saved = ReadAll(dir_->filePath(dataFile));
        // The file is compared byte for byte with the core's own text for the same table and
        // options; the lambda only fills in the face name.
        QCOMPARE(saved, AsBytes(zorvane::EncodeGlyphsText(f.glyphTable, f.glyphOptions, [&] {
                     zorvane::HeaderInfo h;
                     h.faceName = f.fontSpec.faceName;
                     return h;
                 }())));
        QCOMPARE(ReadAll(dir_->filePath(indexFile)), AsBytes(Gbk(" 中(0) 文(1) A(2)\r\n B(3)\r\n")));
        // The next save offers the name chosen last.
        f.Button4Click();
        QCOMPARE(offered, dir_->filePath(typed));
        QVERIFY(errors_.isEmpty());
    }

    void savingEdgeCases()
    {
        TForm1& f = Open();
        SetIndexCount(f, QStringLiteral("3"));
        Type(f, QStringLiteral("ABCDEF"));
        f.Button2Click();
        const QString base = dir_->filePath("six");

        // Cancelling writes nothing.
        f.chooseSaveFile = [](const QString&) { return std::optional<TForm1::SaveChoice>(); };
        // An empty optional stands for a cancelled dialog.
        f.Button4Click();
        QVERIFY(!QFile::exists(base + ".TXT"));
        QVERIFY(!QFile::exists(base + "_index.TXT"));

        // Six characters, three a line: two full lines and an empty third.
        f.chooseSaveFile = [&](const QString&) { return TForm1::SaveChoice{base, 1}; };
        f.Button4Click();
        // A line is closed after its third entry and the last line once more at the end, so a
        // multiple of three leaves an empty line.
        QCOMPARE(ReadAll(base + "_index.TXT"), QByteArray(" A(0) B(1) C(2)\r\n D(3) E(4) F(5)\r\n\r\n"));

        // The index follows the table now; the data file holds the area's
        // text, edits included; declining to replace keeps both files.
        f.Edit1->setEditText(QStringLiteral("XY"));
        f.Memo1->setPlainText(QStringLiteral("手改的\n"));
        // Says no only if both files are listed in one question. If just one were listed, the
        // answer would be yes, and the check after the save would find the files replaced.
        f.confirmOverwrite = [](const QStringList& files) { return files.size() != 2; };
        f.Button4Click();
        QVERIFY(ReadAll(base + "_index.TXT").startsWith(" A(0)"));
        f.confirmOverwrite = [](const QStringList&) { return true; };
        f.Button4Click();
        // The \n of the area is written as \r\n.
        QCOMPARE(ReadAll(base + ".TXT"), AsBytes(Gbk("手改的\r\n")));
        QCOMPARE(ReadAll(base + "_index.TXT"), QByteArray(" X(0) Y(1)\r\n"));

        // Index file off: only the data file. An empty area is an empty file.
        Option<QCheckBox>(f, "indexbox")->setChecked(false);
        f.Memo1->clear();
        f.chooseSaveFile = [&](const QString&) { return TForm1::SaveChoice{base + "2", 1}; };
        f.Button4Click();
        // Checked first, since ReadAll() also returns an empty array for a file that does not
        // exist.
        QVERIFY(QFile::exists(base + "2.TXT"));
        QCOMPARE(ReadAll(base + "2.TXT"), QByteArray());
        QVERIFY(!QFile::exists(base + "2_index.TXT"));

        // A folder that cannot take the file: the message names the path.
        f.chooseSaveFile = [&](const QString&) {
            // six.TXT is a plain file by now, so no file can be made below it.
            return TForm1::SaveChoice{dir_->filePath("six.TXT/inside"), 1};
        };
        f.Button4Click();
        QCOMPARE(errors_.size(), 1);
        QVERIFY(errors_[0].contains(dir_->filePath("six.TXT/inside")));
        // The failed save has not touched the file that was in the way.
        QCOMPARE(ReadAll(base + ".TXT"), AsBytes(Gbk("手改的\r\n")));
    }

    // The data file and its index are replaced together or not at all.
    void savingIsAllOrNone()
    {
        TForm1& f = Open();
        Type(f, QStringLiteral("AB"));
        f.Button2Click();
        const QString base = dir_->filePath("pair");
        QFile old(base + ".TXT");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old data");
        old.close();
        // The index cannot be written where a folder has its name.
        QVERIFY(QDir(dir_->path()).mkdir("pair_index.TXT"));
        f.chooseSaveFile = [&](const QString&) { return TForm1::SaveChoice{base, 1}; };
        f.Button4Click();
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(base + "_index.TXT"), qPrintable(errors_[0]));
        // This file could have been written on its own; it keeps its old contents because the
        // index failed.
        QCOMPARE(ReadAll(base + ".TXT"), QByteArray("old data"));
        // Hidden files are listed too, so a temporary file left over from the attempt would show
        // up. The folder with the index's name is left out by QDir::Files.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pair.TXT"});
    }

    // Memory running out in a handler: a message, the window stays as it was
    // and works again once there is memory.
    void runningOutOfMemoryIsAMessage()
    {
        TForm1& f = Shown();
        // The width of 256 makes single-byte glyphs 128 dots wide. The 39 characters, and the 40th
        // below, stay well under the length limit.
        SetBox(f.widthbox, QStringLiteral("256"));
        SetBox(f.heightbox, QStringLiteral("256"));
        Type(f, QString(39, QLatin1Char('A')));
        errors_.clear();

        // Rendering: the 40th glyph of 128 x 256 dots needs 128 KB of its
        // own; the table is emptied.
        {
            // 64u << 10 is 65536 bytes, while the glyph's 128 * 256 dots need 131072, which is 4
            // bytes for each dot. The block ends the limit before the checks, which need memory
            // themselves.
            const zorvane::test::AllocationLimit limit(64u << 10);
            Type(f, QStringLiteral("A"));
        }
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].startsWith("not enough memory for 40 glyphs of up to 128 x 256 dots"),
                 qPrintable(errors_[0]));
        // The 39 glyphs that had been rendered go as well, so the table never holds only part of
        // the text.
        QCOMPARE(f.glyphTable.count(), 0);
        errors_.clear();
        // The text is still in the input line, so running the handler again is enough to bring all
        // 40 glyphs back.
        f.Edit1Change();
        QCOMPARE(f.glyphTable.count(), 40);

        // Generating: 40 glyphs of 128 x 256 dots make about 700 KB of text.
        {
            // 256 KB is well below the 700 KB or so of text, so generating cannot finish.
            const zorvane::test::AllocationLimit limit(256u << 10);
            f.Button2Click();
        }
        QCOMPARE(errors_, QStringList{QStringLiteral("内存不足:字模数据太大,没有生成。")});
        QVERIFY(f.Memo1->toPlainText().isEmpty());
        QVERIFY(f.isVisible());

        // Saving: the area's text does not fit in GBK; nothing is written.
        errors_.clear();
        // Generated again without a limit, so that the saving below has a large text to convert.
        f.Button2Click();
        QVERIFY(!f.Memo1->toPlainText().isEmpty());
        f.chooseSaveFile = [&](const QString&) { return TForm1::SaveChoice{dir_->filePath("big"), 1}; };
        {
            const zorvane::test::AllocationLimit limit(256u << 10);
            f.Button4Click();
        }
        QCOMPARE(errors_, QStringList{QStringLiteral("内存不足:输出区的文字太大,文件没有写入。")});
        QVERIFY(!QFile::exists(dir_->filePath("big.TXT")));

        // With memory again, everything works.
        errors_.clear();
        // The same text is saved without generating again, which shows that the failed save left
        // the area intact.
        f.Button4Click();
        QVERIFY(QFile::exists(dir_->filePath("big.TXT")));
        QVERIFY(errors_.isEmpty());
    }

    // The widget shows exactly what the core painter defines, at P = 3 and 5.
    void panelPixels_data()
    {
        QTest::addColumn<int>("pix");
        QTest::newRow("P=3") << 3;
        QTest::newRow("P=5") << 5;
    }
    void panelPixels()
    {
        QFETCH(int, pix);
        TForm1& f = Shown();
        SetLook(f, 0xEFE09C, 0x285049, pix);
        // The look must be taken over before the text is typed, so that the panel is laid out with
        // the new dot size.
        f.FormActivate();
        Type(f, QStringLiteral("中文"));
        // Light a few dots by hand, as mouse editing would.
        Slot(f, 0).glyph.Set(0, 0, zorvane::kBlack);
        Slot(f, 1).glyph.Set(5, 9, zorvane::kBlack);
        // The dots were set in the bitmaps directly, which the widget does not notice by itself.
        f.Image1->update();
        // In this format a pixel is one 32-bit word, so a row can be compared with the painter's
        // words directly.
        const QImage shot = f.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), f.Image1->size());
        QVERIFY(f.Image1->width() >= f.ScrollBox1->viewport()->width());

        const zorvane::PanelGeometry& g = f.Image1->panel();
        // One word per pixel, row after row, so pixel (x, y) is at y * g.width() + x.
        const std::vector<std::uint32_t> expected = zorvane::PaintWholePanel(g, f.glyphTable);
        for (int y = 0; y < shot.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(shot.constScanLine(y));
            for (int x = 0; x < shot.width(); ++x)
                if (row[x] != expected[static_cast<std::size_t>(y) * g.width() + x])
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
        }
        const QRgb yellow = qRgb(255, 255, 0);
        // 0xEFE09C with red in the lowest byte: 0x9C is 156, 0xE0 is 224 and 0xEF is 239. In the
        // same way 0x285049 gives 73, 80, 40.
        const QRgb lit = qRgb(156, 224, 239);
        const QRgb dark = qRgb(73, 80, 40);
        const int p = pix;
        // Glyph 1 starts at 16P; its frame spans x 16P .. 32P, y 1 .. 16P - 1.
        QCOMPARE(shot.pixel(16 * p, 1), yellow);
        // The right edge of the frame lies at the end of glyph 1, dot 16 + 16 = 32.
        QCOMPARE(shot.pixel(32 * p, 8 * p), yellow);
        QCOMPARE(shot.pixel(32 * p + 1, 8 * p), qRgb(0, 0, 0));  // grid ring
        // Glyph 1 starts at dot 16, so its column 5 is column 21 of the panel. The dot was lit by
        // hand above and does not depend on the font.
        QCOMPARE(shot.pixel(21 * p + 1, 9 * p + 1), lit);  // dot (5,9) of glyph 1
        QCOMPARE(shot.pixel(3 * p + 1, 5 * p + 1), dark);
        QCOMPARE(shot.pixel(40 * p + 1, 3 * p + 1), dark);  // grid right of the dots
    }

    void optionsReachThePanelOnActivation()
    {
        TForm1& f = Shown();
        Type(f, QStringLiteral("中"));
        SetLook(f, 0x0000FF, 0x00FF00, 12);
        f.FormActivate();
        QCOMPARE(f.Image1->panel().pix(), 12);
        // One 16-dot glyph at 12 pixels a dot; the grid to its right is not counted.
        QCOMPARE(f.Image1->panel().dotsWidth(), 16 * 12);
        const QImage shot = f.Image1->grab().toImage();
        // Every dot of the glyph shows in the new colours.
        const zorvane::Bitmap& g = Slot(f, 0).glyph;
        // Each dot is sampled near the middle of its 12 pixels, away from the lines between the
        // dots. 0x0000FF is red and 0x00FF00 green, with red in the lowest byte.
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                QCOMPARE(shot.pixel(x * 12 + 6, y * 12 + 5),
                         g.IsLit(x, y) ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
        // No pixel size chosen, counts that are no numbers: 8 and 16.
        Option<QComboBox>(f, "lcdpixbox")->setCurrentIndex(-1);
        Option<QComboBox>(f, "digicountbox")->setEditText(QStringLiteral("x"));
        // A negative count is treated like text that is no number and gives the default of 16.
        Option<QComboBox>(f, "indexcountbox")->setEditText(QStringLiteral("-3"));
        f.FormActivate();
        QCOMPARE(f.lcdLook.lcdpix, 8);
        QCOMPARE(f.glyphOptions.digicount, 16);
        QCOMPARE(f.glyphOptions.indexcount, 16);
    }

    void resizingFillsTheBoxWithGrid()
    {
        TForm1& f = Shown();
        Type(f, QStringLiteral("中"));
        const QSize before = f.Image1->size();
        f.resize(f.width() + 200, f.height() + 100);
        // The layout follows the new size only as events are handled, so the comparison is
        // repeated until it holds.
        QTRY_COMPARE(f.Image1->size(), f.ScrollBox1->viewport()->size());
        QVERIFY(f.Image1->width() > before.width());
        QCOMPARE(GlyphSize(f, 0), QSize(16, 16));
        // Dots wider than the box: a scroll bar, no grid beyond them.
        f.Edit1->setEditText(QString(40, QChar(0x6C49)));
        // 40 two-byte characters are 80 bytes, within the length limit. At the default 5 pixels a
        // dot they need 40 * 16 * 5 = 3200 pixels.
        QCOMPARE(f.Image1->width(), 40 * 16 * f.lcdLook.lcdpix);
        // The scroll bar takes some of the viewport's height, and the panel follows once the
        // events have been handled.
        QTRY_COMPARE(f.Image1->height(), f.ScrollBox1->viewport()->height());
    }

    // The window and zorvane-cli are callers of one session: the same state
    // gives the same files.
    void savedFilesAreTheCommandLinesBytes()
    {
        const std::string ini = Ini().toStdString();
        {
            QFile file(Ini());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Written before Open(), so the window starts with these options; the command line
            // below reads the same file through --settings.
            file.write(AsBytes(Gbk("[Option]\r\n输出格式=1\r\n输出数制=1\r\n取模方式=1\r\n精简格式=0\r\n"
                                   "每行显示数据=5\r\n每行显示索引=1\r\n")));
        }
        TForm1& f = Open();
        // A font file that comes with the tests, so the result does not depend on the fonts
        // installed. The command line is given the same one.
        f.fontSpec.fontFile = ZORVANE_TEST_DATA "/zorvane-test.bdf";
        f.FormActivate();
        // The same left, top, right and bottom as "1,0,2,1" in the --margins argument.
        SetMargins(f, 1, 0, 2, 1);
        f.bbutton->click();
        Type(f, QStringLiteral("中A"));
        // Two clicks to the right and one up are the "2,-1" of --offset: up counts as negative.
        f.rightbutton->click();
        f.rightbutton->click();
        f.upbutton->click();
        f.Button2Click();
        f.chooseSaveFile = [&](const QString&) { return TForm1::SaveChoice{dir_->filePath("gui"), 1}; };
        f.Button4Click();
        QVERIFY(errors_.isEmpty());

        const std::string cli = dir_->filePath("cli.TXT").toStdString();
        const std::string index = dir_->filePath("cli_index.TXT").toStdString();
        const zorvane::test::CliRun r = zorvane::test::Cli(
            {"--settings", ini, "glyphs", "--font-file", ZORVANE_TEST_DATA "/zorvane-test.bdf", "--margins",
             "1,0,2,1", "--bold", "--offset", "2,-1", "-o", cli, "--index", index, "中A"});
        QCOMPARE(r.code, 0);
        const QByteArray saved = ReadAll(dir_->filePath("gui.TXT"));
        // Also makes sure that the file has contents; ReadAll() gives an empty array for a missing
        // file, and two missing files would compare equal.
        QVERIFY(saved.contains("{"));  // the dialog's C51 preset
        QCOMPARE(saved, ReadAll(QString::fromStdString(cli)));
        QCOMPARE(ReadAll(dir_->filePath("gui_index.TXT")), ReadAll(QString::fromStdString(index)));
    }

    void aboutShowsProductAndLibraries()
    {
        TForm1& f = Open();
        QCOMPARE(f.Form4->objectName(), QStringLiteral("TForm4"));
        QCOMPARE(f.Form4->ProductName->text(), QStringLiteral("Zorvane"));
        QVERIFY(f.Form4->Version->text().contains(QStringLiteral(ZORVANE_VERSION)));
        // The name is passed as the message too, so a failure tells which library is not listed.
        for (const char* lib : {"Qt 6", "FreeType", "Fontconfig", "SimpleIni", "ICU", "libpng"})
            QVERIFY2(f.Form4->Libraries->text().contains(QString::fromUtf8(lib)), lib);
        // Used for testing only, so it has no place among the libraries of the program.
        QVERIFY(!f.Form4->Libraries->text().contains(QStringLiteral("GoogleTest")));
    }
};

// Creates the QApplication that widgets need and runs the test slots. The .moc file has to be
// included below because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
