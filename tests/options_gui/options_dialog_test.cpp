// The options dialog driven the way a user drives it: through its controls,
// its activation and its buttons. Every test has its own settings file.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

#include "base/settings.h"
#include "options/Dialog_opt.h"
#include "options/option_settings.h"
#include "base/gbk.h"

using zorvane::OptionRadioGroup;
using zorvane::OptionSwatch;

namespace {

// An RGB32 pixel in the middle of a demonstration cell, as 0x00BBGGRR.
std::uint32_t CellColour(const TForm2& form, int column, int row)
{
    const auto* view = form.findChild<zorvane::ScanDemoView*>("demoimage");
    // Cells are 8 pixels wide, so the offset of 4 lands inside the cell, clear of its black
    // outline: cell (0, 7) is read at pixel (4, 60).
    const QRgb p = view->image().pixel(column * 8 + 4, row * 8 + 4);
    // Red goes into the lowest byte, so the result can be compared directly with the swatch
    // colours without swapping them first.
    return static_cast<std::uint32_t>(qRed(p)) | static_cast<std::uint32_t>(qGreen(p)) << 8 |
           static_cast<std::uint32_t>(qBlue(p)) << 16;
}

// The cells of the grid that are not in the dark colour.
std::vector<std::pair<int, int>> LitCells(const TForm2& form, std::uint32_t darkBgr)
{
    // Collected row by row, left to right inside a row. The tests compare the list as a whole or
    // take its last element, so they depend on this order and not on the order in which the cells
    // were lit.
    std::vector<std::pair<int, int>> lit;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (CellColour(form, c, r) != darkBgr)
                lit.emplace_back(c, r);
    return lit;
}

}  // namespace

// Each test builds its own TForm2 on the path in ini_ and works it through the helpers below.
// Building a second form on the same path stands for a restart of the program: what the first one
// saved in FormDeactivate is what the second one loads.
class OptionsDialogTest : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run and is deleted with the test object; the separation between
    // tests comes from init(), which removes the settings file.
    QTemporaryDir dir_;
    QString ini_;

    // Finds a control by its object name, hidden or not. qFatal ends the run on a missing name or
    // a wrong type, so callers can use the result without a null check.
    template <class T>
    static T* Get(const QWidget& form, const char* name)
    {
        T* w = form.findChild<T*>(name);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    static QString Text(const QWidget& form, const char* edit)
    {
        return Get<QLineEdit>(form, edit)->text();
    }
    // The item number indexes the group's radio buttons in the order findChildren returns them, so
    // it matches itemIndex() as long as the buttons are created in item order.
    static void Pick(const QWidget& form, const char* radioGroup, int item)
    {
        // A click as the user makes it, so the group's handler runs.
        Get<OptionRadioGroup>(form, radioGroup)->findChildren<QRadioButton*>().at(item)->click();
    }
    // Changing the index from code does not make Qt emit activated, which is reserved for a choice
    // by the user. The signal is therefore emitted by hand, after the index is set, so that a
    // handler reading the box finds the new item.
    static void ChooseFormat(const QWidget& form, int item)
    {
        auto* box = Get<QComboBox>(form, "ComboBox1");
        box->setCurrentIndex(item);
        Q_EMIT box->activated(item);
    }
    static int Item(const QWidget& form, const char* radioGroup)
    {
        return Get<OptionRadioGroup>(form, radioGroup)->itemIndex();
    }
    std::string Path() const { return ini_.toStdString(); }
    void WriteSettings(const zorvane::OptionSettings& s) const
    {
        QVERIFY(zorvane::SaveOptionSettings(Path(), s).ok());
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a row never
    // sees the settings that the previous row saved.
    void init()
    {
        QVERIFY(dir_.isValid());
        ini_ = dir_.filePath("zorvane.INI");
        QFile::remove(ini_);
    }

    void firstStartWithoutSettingsFile()
    {
        TForm2 form(Path());
        QCOMPARE(form.windowTitle(), QString("字模选项"));
        // The classic 597 x 325, wider by what the longer preset names need.
        QCOMPARE(form.height(), 325);
        QVERIFY(form.width() >= 597);
        QVERIFY(!form.isModal());
        QCOMPARE(Item(form, "mirrordot"), 0);
        QCOMPARE(Item(form, "orderdot"), 1);
        QCOMPARE(Item(form, "changeorder"), 0);
        QCOMPARE(Item(form, "hexdecdot"), 0);
        QCOMPARE(Get<QComboBox>(form, "ComboBox1")->currentText(), QString("A51格式"));
        QVERIFY(!Get<QCheckBox>(form, "userdefinebox")->isChecked());
        // isHidden() is used because the form is not shown here: isVisible() would be false for
        // all of its controls, while isHidden() tells which ones were hidden explicitly.
        QVERIFY(Get<QLineEdit>(form, "numpostfixbox")->isHidden());
        QCOMPARE(Text(form, "statprefixbox"), QString("\""));
        QCOMPARE(Text(form, "statpostfixbox"), QString("\","));
        QCOMPARE(Text(form, "numprefixbox"), QString());
        QCOMPARE(Text(form, "numpostfixbox"), QString("H,"));
        QCOMPARE(Text(form, "lineprefixbox"), QString("DB "));
        QCOMPARE(Text(form, "linepostfixbox"), QString(";"));
        QCOMPARE(Get<QComboBox>(form, "digicountbox")->currentText(), QString("16"));
        QCOMPARE(Get<QComboBox>(form, "indexcountbox")->currentText(), QString("16"));
        // 49 is not among the listed counts, though it can be typed; countText relies on that for
        // its typed value.
        QCOMPARE(Get<QComboBox>(form, "indexcountbox")->findText("49"), -1);
        QVERIFY(Get<QCheckBox>(form, "indexbox")->isChecked());
        QVERIFY(Get<QCheckBox>(form, "simpformatbox")->isChecked());
        QVERIFY(!Get<QCheckBox>(form, "shortbox")->isChecked());
        QCOMPARE(Get<OptionSwatch>(form, "Image1")->colour(), 0xEFE09Cu);
        QCOMPARE(Get<OptionSwatch>(form, "Image2")->colour(), 0x285049u);
        QCOMPARE(Get<QComboBox>(form, "lcdpixbox")->currentText(), QString("8"));
        // Before the first activation Memo1 is on view although orderdot 1 belongs to Memo2.
        // Activating the form brings up the matching memo, which the demonstration test checks.
        QVERIFY(!Get<QTextEdit>(form, "Memo1")->isHidden());
        QVERIFY(Get<QTextEdit>(form, "Memo2")->isHidden());
        QVERIFY(!Get<QTimer>(form, "Timer1")->isActive());

        // What the main window gets is the first-start record.
        const zorvane::GlyphDataOptions defaults;
        // No data file name is passed, and the default format names no array, so the record can be
        // compared with a default-constructed one field by field.
        const zorvane::GlyphDataOptions o = form.OptionsForGenerate();
        QCOMPARE(o.mirrordot, defaults.mirrordot);
        QCOMPARE(o.orderdot, defaults.orderdot);
        QCOMPARE(o.changeorder, defaults.changeorder);
        QCOMPARE(o.hexdecdot, defaults.hexdecdot);
        QVERIFY(o.affixes == defaults.affixes);
        const TForm2::Activation a = form.ActivationValues();
        QCOMPARE(a.postfix, std::string());
        QCOMPARE(a.digicount, 16);
        QCOMPARE(a.indexcount, 16);
        QCOMPARE(a.look.litcolor, 0xEFE09Cu);
        QCOMPARE(a.look.darkcolor, 0x285049u);
        QCOMPARE(a.look.lcdpix, 8);
        QVERIFY(form.SimpFormatChecked() && !form.ShortFormatChecked() && form.IndexFileChecked());
    }

    void presetAndNumberBase()
    {
        TForm2 form(Path());
        ChooseFormat(form, 1);  // C51格式
        QCOMPARE(Text(form, "lineprefixbox"), QString("{"));
        QCOMPARE(Text(form, "statprefixbox"), QString("/*\""));
        QCOMPARE(Text(form, "postfixbox"), QString("*/"));
        QCOMPARE(Text(form, "numprefixbox"), QString("0x"));
        // Decimal numbers need neither the 0x in front nor a base mark behind, so the prefix
        // becomes empty and the comma alone separates the values. Going back to hex must bring the
        // prefix back.
        Pick(form, "hexdecdot", 1);
        QCOMPARE(Text(form, "numprefixbox"), QString());
        QCOMPARE(Text(form, "numpostfixbox"), QString(","));
        Pick(form, "hexdecdot", 0);
        QCOMPARE(Text(form, "numprefixbox"), QString("0x"));

        // With the user's own format the base changes no edit...
        Get<QCheckBox>(form, "userdefinebox")->click();
        QVERIFY(!Get<QLineEdit>(form, "numprefixbox")->isHidden());
        Pick(form, "hexdecdot", 1);
        QCOMPARE(Text(form, "numprefixbox"), QString("0x"));
        // ...and picking a format loads it without the base's adjustment.
        ChooseFormat(form, 0);
        // Decimal is still picked here, so an adjusted postfix would be a bare comma. "H " is the
        // preset's own text, and it also differs from the "H," that a fresh form shows with hex
        // picked.
        QCOMPARE(Text(form, "numpostfixbox"), QString("H "));
        QCOMPARE(Text(form, "lineprefixbox"), QString("DB "));
        QCOMPARE(form.OptionsForGenerate().affixes.numpostfix, std::string("H "));

        // Turning it off hides the edits but keeps what they supply.
        Get<QCheckBox>(form, "userdefinebox")->click();
        QVERIFY(Get<QLineEdit>(form, "numpostfixbox")->isHidden());
        QCOMPARE(form.OptionsForGenerate().affixes.numpostfix, std::string("H "));
    }

    void toolchainPresetsFollowTheBoxTheNameAndTheBase()
    {
        TForm2 form(Path());
        auto* box = Get<QComboBox>(form, "ComboBox1");
        QCOMPARE(box->count(), 5);
        const QStringList captions = {"A51格式", "C51格式", "as31格式", "C99格式", "sdas8051格式"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(box->itemText(i), captions[i]);
        auto* name = Get<QLineEdit>(form, "namebox");
        // The name box is usable just for formats whose text declares a name; the same box is
        // checked again after each switch that should change this.
        QVERIFY(!name->isEnabled());  // A51格式 names nothing

        ChooseFormat(form, 2);  // as31格式
        QCOMPARE(Text(form, "lineprefixbox"), QString("    .db "));
        QCOMPARE(Text(form, "numprefixbox"), QString("0"));
        QCOMPARE(Text(form, "numpostfixbox"), QString("H,"));
        QCOMPARE(Text(form, "indexprefixbox"), QString(";"));
        // This format marks hex on both sides of the number, 0 in front and H behind, so the
        // decimal base has to remove both marks and keep the comma.
        Pick(form, "hexdecdot", 1);
        QCOMPARE(Text(form, "numprefixbox"), QString());
        QCOMPARE(Text(form, "numpostfixbox"), QString(","));
        // The base touches the number affixes and not the frame: with decimal picked the frame
        // still equals the preset's.
        QCOMPARE(form.OptionsForGenerate().frame, zorvane::PresetFrameOf(zorvane::Preset::As31));
        Pick(form, "hexdecdot", 0);

        ChooseFormat(form, 3);  // C99格式
        QVERIFY(name->isEnabled());
        QCOMPARE(Text(form, "paraprefixbox"), QString("const unsigned char font[] = {"));
        QCOMPARE(Text(form, "indexpostfixbox"), QString(" */"));
        // Only an identifier can be typed; the declaration follows it.
        QTest::keyClicks(name, "9lcd-16");
        QCOMPARE(name->text(), QString("lcd16"));
        QCOMPARE(Text(form, "paraprefixbox"), QString("const unsigned char lcd16[] = {"));
        // A typed name wins over the data file: the path would have given glyphs, but the array
        // stays lcd16.
        QCOMPARE(form.OptionsForGenerate("out/glyphs.h").affixes.paraprefix,
                 std::string("const unsigned char lcd16[] = {"));
        // Without a name the data file names the array, else font.
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        QCOMPARE(Text(form, "paraprefixbox"), QString("const unsigned char font[] = {"));
        // The name comes from the path without its folder and extension, so out/glyphs.h gives
        // glyphs. The edit above still shows font, since the dialog learns the path just for this
        // call.
        QCOMPARE(form.OptionsForGenerate("out/glyphs.h").affixes.paraprefix,
                 std::string("const unsigned char glyphs[] = {"));
        QCOMPARE(form.OptionsForGenerate().affixes.paraprefix, std::string("const unsigned char font[] = {"));

        ChooseFormat(form, 4);  // sdas8051格式
        QTest::keyClicks(name, "lcd");
        const zorvane::GlyphDataOptions o = form.OptionsForGenerate();
        // The typed name has to reach two places, the label in the paragraph prefix and the .globl
        // line of the prologue, both with the leading underscore; if they differed, the exported
        // symbol would have no definition.
        QCOMPARE(o.affixes.paraprefix, std::string("_lcd:"));
        QCOMPARE(o.frame.prologue, std::string("    .area CONST (CODE)\r\n    .globl _lcd\r\n"));
        // Custom affixes name nothing.
        Get<QCheckBox>(form, "userdefinebox")->click();
        QVERIFY(!name->isEnabled());
        QVERIFY(!Get<QLineEdit>(form, "indexprefixbox")->isHidden());
        QCOMPARE(form.OptionsForGenerate().frame, zorvane::CustomFrame());
    }

    void presetNameAndIndexAffixesSurviveARestartAndACancel()
    {
        {
            TForm2 form(Path());
            ChooseFormat(form, 3);
            QTest::keyClicks(Get<QLineEdit>(form, "namebox"), "lcd");
            // Deactivation is what writes the settings file. It is called before the scope ends,
            // so the file is complete when the next form is built.
            form.FormDeactivate();
        }
        // The file is read as raw bytes and compared with GBK text. A round trip through the
        // program's own loader would not notice a changed key or encoding, because writer and
        // reader would change together.
        const QByteArray ini = [&] {
            QFile f(ini_);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QVERIFY(ini.contains(QByteArray::fromStdString(zorvane::Gbk("输出格式=3"))));
        QVERIFY(ini.contains(QByteArray::fromStdString(zorvane::Gbk("数组名=lcd"))));
        TForm2 form(Path());
        QCOMPARE(Get<QComboBox>(form, "ComboBox1")->currentIndex(), 3);
        QCOMPARE(Text(form, "namebox"), QString("lcd"));
        QCOMPARE(Text(form, "paraprefixbox"), QString("const unsigned char lcd[] = {"));

        // A cancel gives back the name and the index affixes of the activation.
        form.FormActivate();
        Get<QCheckBox>(form, "userdefinebox")->click();
        Get<QLineEdit>(form, "indexprefixbox")->setText("//");
        Get<QLineEdit>(form, "namebox")->setText("other");
        form.Button2Click();
        QCOMPARE(Text(form, "namebox"), QString("lcd"));
        QCOMPARE(Text(form, "indexprefixbox"), QString("/*"));
        QVERIFY(!Get<QCheckBox>(form, "userdefinebox")->isChecked());
        QVERIFY(Get<QLineEdit>(form, "namebox")->isEnabled());
    }

    // Loading a stored format gives the edits that picking it gives, and the
    // record "生成字模" gets is the one the settings file describes (as the
    // command line reads it).
    void storedFormatLoadsAsPickingIt_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("base");
        // The first number is the item in ComboBox1, the second the item in hexdecdot, where 0 is
        // hex and 1 is decimal.
        QTest::newRow("A51 hex") << 0 << 0;
        QTest::newRow("A51 decimal") << 0 << 1;
        QTest::newRow("C51 hex") << 1 << 0;
        QTest::newRow("C51 decimal") << 1 << 1;
        QTest::newRow("as31 hex") << 2 << 0;
        QTest::newRow("C99 decimal") << 3 << 1;
        QTest::newRow("sdas8051 hex") << 4 << 0;
    }
    void storedFormatLoadsAsPickingIt()
    {
        QFETCH(int, format);
        QFETCH(int, base);
        zorvane::OptionSettings stored;
        stored.formatIndex = format;
        stored.hexdecdot = base;
        stored.changeorder = 2;
        WriteSettings(stored);
        TForm2 loaded(Path());
        // The file is removed between the two forms. The first has already loaded the stored
        // format; the second must start from first-start values and reach the same edits by
        // picking alone, or the comparison would prove nothing.
        QFile::remove(ini_);
        TForm2 picked(Path());
        ChooseFormat(picked, format);
        Pick(picked, "hexdecdot", base);
        for (const char* edit : {"paraprefixbox", "parapostfixbox", "statprefixbox", "statpostfixbox",
                                 "numprefixbox", "numpostfixbox", "lineprefixbox", "linepostfixbox",
                                 "postfixbox", "indexprefixbox", "indexpostfixbox"})
            QCOMPARE(Text(loaded, edit), Text(picked, edit));
        // Written again because the file was removed above, and the loader now needs it to build
        // the record that the dialog's own record is compared with.
        WriteSettings(stored);
        const zorvane::GlyphDataOptions file = zorvane::LoadOptionSettings(Path()).ToGlyphDataOptions();
        const zorvane::GlyphDataOptions dialog = loaded.OptionsForGenerate();
        QVERIFY(dialog.affixes == file.affixes);
        QVERIFY(dialog.frame == file.frame);
        // The stored value 2 differs from the first-start 0, so it can have come from nowhere but
        // the file.
        QCOMPARE(dialog.changeorder, 2);
    }

    void cancelAndCloseRestoreTheSnapshot_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("取消 button") << 0;
        QTest::newRow("window close") << 1;
        QTest::newRow("escape") << 2;
    }
    void cancelAndCloseRestoreTheSnapshot()
    {
        QFETCH(int, how);
        TForm2 form(Path());
        // Stands in for the colour dialog, which would otherwise wait for a user. In the swatches'
        // byte order 0x0000FF is red.
        form.SetColourChooser([](std::uint32_t) { return std::optional<std::uint32_t>(0x0000FF); });
        form.show();
        // Called directly so that the snapshot exists even where the platform does not activate
        // the window after show(). The changes below cover the kinds of control: radio groups,
        // format box, check boxes, edits, typed and listed combo values, and a swatch.
        form.FormActivate();

        Pick(form, "mirrordot", 1);
        Pick(form, "changeorder", 2);
        Pick(form, "hexdecdot", 1);  // changes numpostfixbox to ","
        ChooseFormat(form, 1);
        Get<QCheckBox>(form, "userdefinebox")->click();
        Get<QLineEdit>(form, "lineprefixbox")->setText("XX");
        Get<QComboBox>(form, "digicountbox")->setEditText("8");
        Get<QComboBox>(form, "lcdpixbox")->setCurrentIndex(0);
        Get<QCheckBox>(form, "shortbox")->click();
        form.Image2Click();
        QCOMPARE(Get<OptionSwatch>(form, "Image2")->colour(), 0x0000FFu);

        // The three ways of leaving share the checks that follow, so a close by the window frame
        // or the Escape key must restore as much as the button does.
        if (how == 0)
            Get<QPushButton>(form, "Button2")->click();
        else if (how == 1)
            form.close();
        else
            QTest::keyClick(&form, Qt::Key_Escape);

        QVERIFY(form.isHidden());
        QVERIFY(!Get<QTimer>(form, "Timer1")->isActive());
        QCOMPARE(Item(form, "mirrordot"), 0);
        QCOMPARE(Item(form, "changeorder"), 0);
        QCOMPARE(Item(form, "hexdecdot"), 0);
        QCOMPARE(Get<QComboBox>(form, "ComboBox1")->currentIndex(), 0);
        QVERIFY(!Get<QCheckBox>(form, "userdefinebox")->isChecked());
        QVERIFY(Get<QLineEdit>(form, "lineprefixbox")->isHidden());
        // Hidden edits still supply their text to the record, so the edit being hidden is not
        // enough. Equality with default affixes shows that "XX" and the changed preset are really
        // gone.
        QVERIFY(form.OptionsForGenerate().affixes == zorvane::Affixes{});
        QCOMPARE(Get<QComboBox>(form, "digicountbox")->currentText(), QString("16"));
        QCOMPARE(Get<QComboBox>(form, "lcdpixbox")->currentText(), QString("8"));
        QVERIFY(!Get<QCheckBox>(form, "shortbox")->isChecked());
        QCOMPARE(Get<OptionSwatch>(form, "Image2")->colour(), 0x285049u);
        // The memo has to follow the restored selections: changeorder 0 with orderdot 1 is Memo2
        // again, after changeorder 2 had moved it elsewhere.
        QVERIFY(!Get<QTextEdit>(form, "Memo2")->isHidden());

        // Leaving the dialog wrote the restored values.
        const zorvane::OptionSettings s = zorvane::LoadOptionSettings(Path());
        QCOMPARE(s.mirrordot, 0);
        QCOMPARE(s.changeorder, 0);
        QCOMPARE(s.hexdecdot, 0);
        QCOMPARE(s.darkcolor, 0x285049u);
        QVERIFY(!s.userdefine);
        QVERIFY(!s.shortformat);
    }

    void okKeepsTheValuesAndStopsTheDemonstration()
    {
        TForm2 form(Path());
        form.show();
        form.FormActivate();
        QCOMPARE(Get<QTimer>(form, "Timer1")->interval(), 70);
        QVERIFY(Get<QTimer>(form, "Timer1")->isActive());
        Pick(form, "mirrordot", 1);
        // One more tick moves the demonstration past its first cell, so the position 0 checked
        // after the button shows a rewind and not an untouched start.
        form.Timer1Timer();
        Get<QPushButton>(form, "Button1")->click();
        QVERIFY(form.isHidden());
        QVERIFY(!Get<QTimer>(form, "Timer1")->isActive());
        QCOMPARE(form.demoPosition(), 0);
        QCOMPARE(Item(form, "mirrordot"), 1);
        QCOMPARE(zorvane::LoadOptionSettings(Path()).mirrordot, 1);
    }

    // Leaving for another window counts as accepting: it saves, and coming back takes a new
    // snapshot. The cancel at the end therefore undoes just the orderdot change made since the
    // return, and mirrordot keeps 1 both in the dialog and in the file.
    void changeKeptAfterSwitchingWindows()
    {
        TForm2 form(Path());
        form.show();
        form.FormActivate();
        Pick(form, "mirrordot", 1);
        form.FormDeactivate();  // the user clicks into the main window
        QCOMPARE(zorvane::LoadOptionSettings(Path()).mirrordot, 1);
        form.FormActivate();    // and comes back
        Pick(form, "orderdot", 0);
        Get<QPushButton>(form, "Button2")->click();
        QCOMPARE(Item(form, "mirrordot"), 1);
        QCOMPARE(Item(form, "orderdot"), 1);
        const zorvane::OptionSettings s = zorvane::LoadOptionSettings(Path());
        QCOMPARE(s.mirrordot, 1);
        QCOMPARE(s.orderdot, 1);
    }

    // The other tests call FormActivate and FormDeactivate themselves; this one checks that real
    // window switches reach them. A second window is needed because the form can lose its
    // activation only to something else.
    void windowActivationRunsTheHandlers()
    {
        QWidget mainWindow;
        mainWindow.resize(200, 100);
        mainWindow.show();
        TForm2 form(Path());
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            QSKIP("this platform does not activate windows");
        QVERIFY(Get<QTimer>(form, "Timer1")->isActive());
        Pick(form, "hexdecdot", 1);
        mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        QCOMPARE(zorvane::LoadOptionSettings(Path()).hexdecdot, 1);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Pick(form, "hexdecdot", 0);
        QTest::keyClick(&form, Qt::Key_Escape);
        // The return to the form took a snapshot with hexdecdot 1, so Escape goes back to 1 and
        // not to the 0 of the first start.
        QCOMPARE(Item(form, "hexdecdot"), 1);
        QCOMPARE(zorvane::LoadOptionSettings(Path()).hexdecdot, 1);
    }

    void customAffixesSurviveARestart()
    {
        {
            TForm2 form(Path());
            Get<QCheckBox>(form, "userdefinebox")->click();
            // The texts are ones a settings file easily loses: blanks at both ends, quotes that
            // belong to the value, characters outside ASCII, and an empty text that must not turn
            // back into the default.
            Get<QLineEdit>(form, "lineprefixbox")->setText("  .byte ");
            Get<QLineEdit>(form, "numprefixbox")->setText("\"$\"");
            Get<QLineEdit>(form, "postfixbox")->setText("；注");
            Get<QLineEdit>(form, "statpostfixbox")->setText(QString());
            Get<QLineEdit>(form, "indexprefixbox")->setText("; ");
            form.FormDeactivate();
        }
        TForm2 form(Path());
        QVERIFY(Get<QCheckBox>(form, "userdefinebox")->isChecked());
        QVERIFY(!Get<QLineEdit>(form, "lineprefixbox")->isHidden());
        QCOMPARE(Text(form, "lineprefixbox"), QString("  .byte "));
        QCOMPARE(Text(form, "numprefixbox"), QString("\"$\""));
        QCOMPARE(Text(form, "postfixbox"), QString("；注"));
        QCOMPARE(Text(form, "statpostfixbox"), QString());
        QCOMPARE(Text(form, "numpostfixbox"), QString("H,"));
        QCOMPARE(Text(form, "indexprefixbox"), QString("; "));
        QCOMPARE(Text(form, "indexpostfixbox"), QString());
        // The edit holds Unicode, but the value handed out is GBK bytes, so the expected text is
        // converted before the comparison.
        QCOMPARE(form.ActivationValues().postfix, zorvane::Gbk("；注"));
    }

    // What the dialog has no control for is written back as it was read,
    // and reaches the record 生成字模 gets.
    void valuesWithoutAControlSurviveTheDialog()
    {
        zorvane::OptionSettings stored;
        // With custom affixes the stored index prefix counts rather than a preset's, and the name
        // box is disabled, so the stored name has to pass through without being edited.
        stored.userdefine = true;
        stored.name = "glyphs";
        stored.affixes.indexprefix = ";";
        WriteSettings(stored);
        {
            TForm2 form(Path());
            // Changed so that the file read back must be a rewritten one: changeorder 3 shows that
            // the save took place, and that name and prefix were written again instead of merely
            // left alone.
            Pick(form, "changeorder", 3);
            QCOMPARE(form.OptionsForGenerate().affixes.indexprefix, std::string(";"));
            form.FormDeactivate();
        }
        const zorvane::OptionSettings read = zorvane::LoadOptionSettings(Path());
        QCOMPARE(read.changeorder, 3);
        QCOMPARE(read.name, std::string("glyphs"));
        QCOMPARE(read.affixes.indexprefix, std::string(";"));
    }

    void affixEditsRefuseCharactersWithoutGbkCode()
    {
        TForm2 form(Path());
        auto* edit = Get<QLineEdit>(form, "lineprefixbox");
        edit->clear();
        // Puts the text into the key event itself, so that characters without a key of their own,
        // or several characters at once, arrive as a single input.
        const auto type = [&](const QString& text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
            QApplication::sendEvent(edit, &press);
        };
        type("DB");
        type(QString::fromUtf8("\xF0\x9F\x98\x80"));  // an emoji has no GBK code
        type("汉");
        // The emoji is dropped without disturbing its neighbours: the text before it stays and the
        // edit goes on accepting text after it.
        QCOMPARE(edit->text(), QString("DB汉"));
    }

    void affixEditsStopAtTheAffixLimit()
    {
        TForm2 form(Path());
        auto* edit = Get<QLineEdit>(form, "numprefixbox");
        edit->clear();
        const auto type = [&](const QString& text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
            QApplication::sendEvent(edit, &press);
        };
        // 127 double-byte characters are 254 bytes; one more would be 256.
        type(QString(127, QChar(0x6C49)));
        type("汉");
        QCOMPARE(edit->text().size(), 127);
        // The limit is counted in GBK bytes, not characters: 254 + 1 = 255 still fits, although
        // the two-byte character was refused a moment ago.
        type("x");
        QCOMPARE(edit->text(), QString(127, QChar(0x6C49)) + "x");
        // A pasted megabyte is refused whole.
        edit->clear();
        edit->insert(QString(1 << 20, 'x'));
        // Nothing is cut to fit: the result is empty and not the first 255 characters.
        QCOMPARE(edit->text(), QString());
    }

    void storedPixelSize_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        // The stored number is a list position, not a size: 0 is the entry 3 and 11 the entry 14.
        // Positions 12 and -1 lie just outside the list and fall back to the first-start size 8.
        QTest::newRow("0") << 0 << "3";
        QTest::newRow("11") << 11 << "14";
        QTest::newRow("12") << 12 << "8";
        QTest::newRow("-1") << -1 << "8";
    }
    void storedPixelSize()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        zorvane::OptionSettings s;
        s.lcdpixIndex = stored;
        WriteSettings(s);
        TForm2 form(Path());
        QCOMPARE(Get<QComboBox>(form, "lcdpixbox")->currentText(), shown);
        // The activation hands out the size itself: a stored 11 arrives as 14.
        QCOMPARE(form.ActivationValues().look.lcdpix, shown.toInt());
    }

    void countText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("listed") << "32" << 32;
        QTest::newRow("typed 49") << "49" << 49;
        // The last accepted count. One more, as well as zero, a negative number or text that is no
        // number, gives the default 16 instead of the nearest valid value.
        QTest::newRow("largest") << "9999" << 9999;
        QTest::newRow("too large") << "10000" << 16;
        QTest::newRow("zero") << "0" << 16;
        QTest::newRow("negative") << "-8" << 16;
        QTest::newRow("not a number") << "ab" << 16;
        QTest::newRow("empty") << "" << 16;
    }
    void countText()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        TForm2 form(Path());
        Get<QComboBox>(form, "digicountbox")->setEditText(text);
        Get<QComboBox>(form, "indexcountbox")->setEditText(text);
        const TForm2::Activation a = form.ActivationValues();
        QCOMPARE(a.digicount, count);
        QCOMPARE(a.indexcount, count);
        QCOMPARE(form.OptionsForGenerate().digicount, count);
        form.FormDeactivate();
        const zorvane::SettingsStore ini(Path());
        // The file receives the resolved count, so "ab" is saved as 16. The fallback of -1 makes a
        // missing key fail the test, since it equals none of the expected counts.
        QCOMPARE(ini.GetInt("Option", "每行显示数据", -1), long(count));
        QCOMPARE(ini.GetInt("Option", "每行显示索引", -1), long(count));
    }

    void swatchColourDialogStartsFromTheLastPick()
    {
        TForm2 form(Path());
        std::vector<std::uint32_t> starts;
        std::optional<std::uint32_t> answer = 0x123456;
        // Captures by reference, so the test can change the answer between clicks and read
        // afterwards which colour each dialog was opened with.
        form.SetColourChooser([&](std::uint32_t initial) {
            starts.push_back(initial);
            return answer;
        });
        form.show();
        form.FormActivate();
        form.Image1Click();
        QCOMPARE(Get<OptionSwatch>(form, "Image1")->colour(), 0x123456u);
        answer = std::nullopt;  // cancelled: nothing changes
        form.Image2Click();
        QCOMPARE(Get<OptionSwatch>(form, "Image2")->colour(), 0x285049u);
        answer = 0x00FF00;
        form.Image2Click();
        QCOMPARE(Get<OptionSwatch>(form, "Image2")->colour(), 0x00FF00u);
        // The starting colour is one memory shared by both swatches, not the colour of the swatch
        // clicked. It begins at 0, becomes 0x123456 after the first pick, and keeps that value
        // through the cancelled second dialog.
        QCOMPARE(starts, (std::vector<std::uint32_t>{0x000000, 0x123456, 0x123456}));
        QCOMPARE(form.ActivationValues().look.darkcolor, 0x00FF00u);
        QCOMPARE(form.ActivationValues().look.litcolor, 0x123456u);
    }

    void demonstrationFollowsTheSelectionsAndTheTicks()
    {
        // Not shown, so the only activation is this one.
        TForm2 form(Path());
        form.FormActivate();
        const std::uint32_t dark = 0x285049, lit = 0xEFE09C;
        using Cells = std::vector<std::pair<int, int>>;
        QVERIFY(!Get<QTextEdit>(form, "Memo2")->isHidden());
        QCOMPARE(LitCells(form, dark), (Cells{{0, 7}}));
        // Activation lights the first cell at once, without waiting for the timer. That is tick 1,
        // which is why the loop below starts at 2.
        QCOMPARE(form.demoPosition(), 1);
        for (int tick = 2; tick <= 256; ++tick)
            form.Timer1Timer();
        QCOMPARE(LitCells(form, dark).size(), std::size_t(256));
        form.Timer1Timer();  // tick 257: all dark, nothing lit
        QVERIFY(LitCells(form, dark).empty());
        QCOMPARE(form.demoPosition(), 0);
        form.Timer1Timer();  // tick 258: the first cell again
        QCOMPARE(LitCells(form, dark), (Cells{{0, 7}}));
        QCOMPARE(CellColour(form, 0, 7), lit);

        // Selecting 行列式 mid-cycle shows its memo and starts over.
        for (int tick = 0; tick < 20; ++tick)
            form.Timer1Timer();
        Pick(form, "changeorder", 3);
        QVERIFY(!Get<QTextEdit>(form, "Memo8")->isHidden());
        QVERIFY(Get<QTextEdit>(form, "Memo1")->isHidden());
        // Picking a mode restarts at once as well: the cells lit so far are dark again and the new
        // order's first cell is lit before another tick comes.
        QCOMPARE(LitCells(form, dark), (Cells{{7, 0}}));
        Pick(form, "orderdot", 0);
        QVERIFY(!Get<QTextEdit>(form, "Memo7")->isHidden());
        QCOMPARE(LitCells(form, dark), (Cells{{0, 0}}));
        for (int tick = 2; tick <= 9; ++tick)
            form.Timer1Timer();
        // Eight further ticks make nine cells: eight along row 0, then the first of row 1. Being
        // in the lowest row lit, that one is last in the list.
        QCOMPARE(LitCells(form, dark).back(), std::make_pair(0, 1));

        // A new dark colour darkens the grid; the animation goes on.
        form.SetColourChooser([](std::uint32_t) { return std::optional<std::uint32_t>(0x404040); });
        form.Image2Click();
        // The new colour wipes the nine cells lit before and the demonstration takes its next
        // step. The tenth cell is index 9 = 8 * 1 + 1, so row 1, column 1.
        QCOMPARE(LitCells(form, 0x404040), (Cells{{1, 1}}));
        QCOMPARE(form.demoPosition(), 10);

        // Coming back from the main window continues on a dark grid.
        form.FormDeactivate();
        form.FormActivate();
        QCOMPARE(LitCells(form, 0x404040), (Cells{{2, 1}}));
        // The position runs on from 10 to 11, so a window switch does not rewind the cycle;
        // leaving by the OK button does.
        QCOMPARE(form.demoPosition(), 11);
    }

    void settingsWriteFailureIsReportedOnce()
    {
        // Missing folders are made; a file in the way of one cannot be.
        QFile blocker(dir_.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The path needs a folder where a plain file already stands, so creating it fails on any
        // platform and does not depend on access rights.
        TForm2 form(dir_.filePath("blocker/folder/zorvane.INI").toStdString());
        QStringList reports;
        form.SetSaveFailureReporter([&](const QString& m) { reports << m; });
        form.FormDeactivate();
        // The second save fails in the same way but must stay silent; otherwise the user would get
        // a message at every switch between windows.
        form.FormDeactivate();
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports[0].contains("zorvane.INI"));
    }
};

// The test class is declared in a source file and not in a header, so the moc output has to be
// included after it; without that the Q_OBJECT members would have no definition.
QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
