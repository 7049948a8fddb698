// The library dialog and the run behind the main window's txtbutton, driven
// through their controls under the offscreen platform. Glyphs are drawn with
// the committed test font; file choosers and message boxes are replaced, so
// nothing here waits for a user.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

#include "app/Work1.h"
#include "support/test_form.h"
#include "base/settings.h"
#include "library/Txt.h"
#include "library/library_run.h"
#include "library/txt_files.h"
#include "library/txt_settings.h"
#include "options/Dialog_opt.h"
#include "base/gbk.h"

using zorvane::Gbk;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray AsBytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// The dialog's library text, or what went wrong.
std::string LibText(const TForm6& d)
{
    const zorvane::Result<std::string> text = d.LibraryText();
    return text.ok() ? *text : "failed: " + text.message();
}

// The x offset of slot j (kept out of the test class: moc reads the member's
// name as its keyword).
int XOffset(const TForm1& f, int j) { return f.glyphTable.cells[static_cast<std::size_t>(j)].xOffset; }

}  // namespace

class LibraryDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    QStringList messages_;        // the main window's messages and errors
    QStringList dialogMessages_;  // the library dialog's
    QStringList saveFilters_;     // the filters the last save dialog offered
    std::optional<TForm6::FileChoice> nextSave_;

    QString Path(const QString& name) const { return dir_->filePath(name); }

    TForm1& Open()
    {
        form_.reset();
        form_ = zorvane::test::MakeTestForm(Path("zorvane.INI"));
        TForm1& f = *form_;
        f.showMessage = [this](const QString& t) { messages_ << t; };
        f.showError = [this](const QString& t) { messages_ << t; };
        f.confirmOverwrite = [](const QStringList&) { return true; };
        f.Form6->confirmOverwrite = [](const QStringList&) { return true; };
        f.Form6->showMessage = [this](const QString& t) { dialogMessages_ << t; };
        f.Form6->chooseSaveFile = [this](const QStringList& filters) {
            saveFilters_ = filters;
            return nextSave_;
        };
        f.Form6->chooseOpenFile = [](const QStringList&) { return std::optional<QString>(); };
        f.Form6->tableFolder = Path("tables");
        messages_.clear();
        dialogMessages_.clear();
        return f;
    }

    // The name the next save dialog returns (filter 1 is its first entry).
    void SaveAs(const QString& name, int filter = 1)
    {
        nextSave_ = TForm6::FileChoice{Path(name), filter};
    }

    // txtbuttonClick with `inside` done while the dialog is open; the dialog
    // is closed with its title-bar button when `inside` leaves it open.
    static void WithDialog(TForm1& f, const std::function<void(TForm6&)>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, f.Form6, [&] {
            ran = true;
            inside(*f.Form6);
            if (f.Form6->isVisible())
                f.Form6->reject();
        });
        f.txtbuttonClick();
        QVERIFY(ran);
        QVERIFY(!f.Form6->isVisible());
    }
    // A run over text typed into the dialog, started with "开始生成".
    static void RunText(TForm1& f, const QString& text)
    {
        WithDialog(f, [&](TForm6& d) {
            d.txtmemo->setPlainText(text);
            d.okbutton->click();
        });
    }
    static void SetSwitches(TForm6& d, bool filter, bool sort, bool index, bool binary)
    {
        d.optbox->setChecked(filter);
        (sort ? d.sortradio : d.RadioButton2)->setChecked(true);
        d.indexbox->setChecked(index);
        d.progbox->setChecked(binary);
    }

    // The run left the window as before it: its own text rendered.
    void CheckMainTextBack(const TForm1& f, const std::vector<std::string>& chars)
    {
        QCOMPARE(f.txtmode, 0);
        QCOMPARE(f.glyphTable.texts, chars);
    }

    // The tables in a folder, as the build ships them; the two without a
    // button of their own hold what GB2312 and GBK begin with.
    void WriteTables(const QString& folder, const QByteArray& ascii, const QByteArray& gb)
    {
        QVERIFY(QDir().mkpath(folder));
        WriteAll(folder + "/ASC.ZRV", ascii);
        WriteAll(folder + "/GB2312.ZRV", gb);
        WriteAll(folder + "/GB2312ALL.ZRV", AsBytes(Gbk("　、\r\n") + gb.toStdString()));
        WriteAll(folder + "/GBK.ZRV", AsBytes("\x81\x40\x81\x41\r\n" + gb.toStdString()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The default table folder must never be the user's own.
        static QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        QCOMPARE(DefaultTableFolder(), home.path() + "/zorvane");
    }
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        nextSave_.reset();
        saveFilters_.clear();
    }
    void cleanup() { form_.reset(); }

    void dialogControlsAndSettings()
    {
        TForm1& f = Open();
        TForm6& d = *f.Form6;
        QCOMPARE(d.windowTitle(), QStringLiteral("生成字库"));
        QCOMPARE(d.size(), QSize(515, 418));
        QCOMPARE(d.pos(), QPoint(244, 193));
        QVERIFY(!d.optbox->isChecked() && !d.indexbox->isChecked() && !d.progbox->isChecked());
        QVERIFY(d.RadioButton2->isChecked() && !d.sortradio->isChecked());
        for (const char* name : {"Label1", "txtmemo", "browbutton", "Button1", "Label2", "GroupBox1",
                                 "optbox", "indexbox", "progbox", "GroupBox2", "sortradio",
                                 "RadioButton2", "okbutton", "BitBtn1", "Button2"})
            QVERIFY2(d.findChild<QWidget*>(name), name);
        QCOMPARE(d.Label2->text(), QStringLiteral("提示：生成的字模格式将采用您在主窗口和选项中的设定"));
        QCOMPARE(d.optbox->toolTip(), QStringLiteral("过滤掉所有的重复字符"));
        QCOMPARE(d.BitBtn1->text(), QStringLiteral("生成国标汉字库"));
        QCOMPARE(d.Button2->text(), QStringLiteral("生成英文点阵字库"));

        // Each deactivation writes section "TXT"; the next start reads it.
        SetSwitches(d, true, true, true, true);
        d.move(300, 200);
        d.FormDeactivate();
        zorvane::TxtSettings want{200, 300, true, true, true, false};
        QCOMPARE(zorvane::LoadTxtSettings(Path("zorvane.INI").toStdString()), want);
        const QByteArray ini = ReadAll(Path("zorvane.INI"));
        QVERIFY(ini.contains(AsBytes(Gbk("[TXT]\r\nTOP=200\r\nLEFT=300\r\n"))));
        QVERIFY(ini.contains(AsBytes(Gbk("输出顺序=0"))));
        TForm1& g = Open();
        QVERIFY(g.Form6->optbox->isChecked() && g.Form6->progbox->isChecked());
        QVERIFY(g.Form6->sortradio->isChecked());
        QCOMPARE(g.Form6->pos(), QPoint(300, 200));
    }

    // A text library of the C99 preset is one array named after its file.
    void c99LibraryIsNamedAfterItsFile()
    {
        TForm1& f = Open();
        auto* box = f.Form2->findChild<QComboBox*>("ComboBox1");
        box->setCurrentIndex(3);
        f.Form2->ComboBox1Change();
        f.FormActivate();
        SetSwitches(*f.Form6, false, false, false, false);
        SaveAs("my-lib");
        RunText(f, QStringLiteral("AI"));
        const QByteArray lib = ReadAll(Path("my-lib.TXT"));
        QVERIFY(lib.startsWith("const unsigned char my_lib[] = {\r\n"));
        QVERIFY(lib.endsWith("};\r\n"));
    }

    void slotBoxAndTheOtherTables()
    {
        TForm1& f = Open();
        TForm6& d = *f.Form6;
        for (const char* name : {"slotbox", "tablebox", "tablebutton"})
            QVERIFY2(d.findChild<QWidget*>(name), name);
        QCOMPARE(d.slotbox->text(), QStringLiteral("按编码位置排列"));
        QCOMPARE(d.tablebox->count(), 2);
        QCOMPARE(d.tablebox->itemText(0), QStringLiteral("GB2312全部字符"));
        QCOMPARE(d.tablebox->itemText(1), QStringLiteral("GBK全部字符"));
        QCOMPARE(d.tablebutton->text(), QStringLiteral("生成所选字符集字库"));
        // Slots are for binary libraries: the box follows progbox.
        QVERIFY(!d.slotbox->isChecked() && !d.slotbox->isEnabled());
        d.progbox->setChecked(true);
        QVERIFY(d.slotbox->isEnabled());
        d.slotbox->setChecked(true);
        d.FormDeactivate();
        QVERIFY(ReadAll(Path("zorvane.INI")).contains(AsBytes(Gbk("编码位置=1"))));
        QVERIFY(Open().Form6->slotbox->isChecked());
    }

    // With slotbox a table's binary library has a record for every code of
    // its rows: the record of hi lo lies where the firmware formula says.
    void slotRunsPutEachRecordAtItsCode_data()
    {
        QTest::addColumn<int>("button");  // 0 BitBtn1, 1 and 2 tablebox's items
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("zhong");   // the record of 中 (D6 D0)
        QTest::newRow("gb2312") << 0 << 6768 << (0xD6 - 0xB0) * 94 + (0xD0 - 0xA1);
        QTest::newRow("gb2312-all") << 1 << 8178 << (0xD6 - 0xA1) * 94 + (0xD0 - 0xA1);
        QTest::newRow("gbk") << 2 << 23940 << (0xD6 - 0x81) * 190 + (0xD0 - 0x40) - 1;
    }
    void slotRunsPutEachRecordAtItsCode()
    {
        QFETCH(int, button);
        QFETCH(int, records);
        QFETCH(int, zhong);
        const QString shipped = Path("shipped");
        WriteTables(shipped, "A\n", AsBytes(Gbk("中汉\r\n")));
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(shipped);
        TForm1& f = Open();
        f.StageCharsetTables();
        QDir::setCurrent(cwd);
        QCOMPARE(messages_, QStringList());
        SetSwitches(*f.Form6, false, false, true, true);
        f.Form6->slotbox->setChecked(true);
        SaveAs("slots");
        WithDialog(f, [&](TForm6& d) {
            if (button == 0) {
                d.BitBtn1->click();
            } else {
                d.tablebox->setCurrentIndex(button - 1);
                d.tablebutton->click();
            }
        });
        QCOMPARE(messages_, QStringList());
        const QByteArray lib = ReadAll(Path("slots.FON"));
        QCOMPARE(lib.size(), records * 32 + 2);

        // The same character alone, without slots, is the record to find.
        f.Form6->slotbox->setChecked(false);
        SaveAs("one");
        RunText(f, QStringLiteral("中"));
        const QByteArray one = ReadAll(Path("one.FON"));
        QCOMPARE(one.size(), 32 + 2);
        QCOMPARE(lib.mid(zhong * 32, 32), one.left(32));
        QVERIFY(one.left(32) != QByteArray(32, '\0'));
        // Its index names the records that hold a character.
        QVERIFY(ReadAll(Path("slots_index.TXT")).contains(AsBytes(Gbk(" 中(") + std::to_string(zhong) + ")")));
    }

    void unwritableSettingsAreReportedOnce()
    {
        // A settings path below a plain file cannot be written, even by root.
        WriteAll(Path("file"), "");
        TForm6 d(Path("file/zorvane.INI").toStdString());
        QStringList reports;
        d.reportSaveFailure = [&](const QString& t) { reports << t; };
        d.FormDeactivate();
        d.FormDeactivate();
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports[0].contains(Path("file/zorvane.INI")));
    }

    // Filter and sort through the binary index file, which is the library's
    // characters joined.
    void filterAndSort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<bool>("sort");
        QTest::addColumn<QString>("library");
        QTest::newRow("repeats kept") << "ABab" << false << false << "ABab";
        QTest::newRow("filter ignores case") << "ABab" << true << false << "AB";
        QTest::newRow("sorted") << "ba" << false << true << "ab";
        QTest::newRow("sorted drops repeats") << "aa" << false << true << "a";
        QTest::newRow("first space stays") << "中 文 中" << true << false << "中 文";
        QTest::newRow("lines joined") << "ab\nc" << false << false << "abc";
    }
    void filterAndSort()
    {
        QFETCH(QString, text);
        QFETCH(bool, filter);
        QFETCH(bool, sort);
        QFETCH(QString, library);
        TForm1& f = Open();
        SetSwitches(*f.Form6, filter, sort, true, true);
        SaveAs("lib");
        RunText(f, text);
        QCOMPARE(messages_, QStringList());
        const std::string want = Gbk(library.toStdString());
        QCOMPARE(ReadAll(Path("lib_index.TXT")), AsBytes(want + "\r\n"));
        // Every glyph of the test font is 8 x 16 or 16 x 16, 16 or 32 bytes.
        qsizetype records = 0;
        for (const std::string& ch : zorvane::SplitGbk(want))
            records += ch.size() == 2 ? 32 : 16;
        QCOMPARE(ReadAll(Path("lib.FON")).size(), records + 2);
    }

    void textRunMatchesTheCoreWithTheWindowsSettings()
    {
        TForm1& f = Open();
        f.Edit1->setEditText(QStringLiteral("汉"));
        f.bbutton->click();
        f.rightbuttonClick();  // slot 0 one dot right: every library glyph follows
        QCOMPARE(XOffset(f, 0), 1);
        auto* scan = f.Form2->findChild<zorvane::OptionRadioGroup*>("changeorder");
        scan->setItemIndex(3);  // 行列式
        f.Form2->findChild<QCheckBox*>("simpformatbox")->setChecked(false);
        f.Memo1->setPlainText(QStringLiteral("kept"));
        SetSwitches(*f.Form6, false, false, true, false);
        SaveAs("lib.txt");
        RunText(f, QStringLiteral("中A I\n汉g"));
        QCOMPARE(messages_, QStringList());
        CheckMainTextBack(f, {Gbk("汉")});
        QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("kept"));
        QCOMPARE(f.glyphOptions.changeorder, 3);
        QVERIFY(!f.glyphOptions.simpformat);
        for (int j : {1, 50, 99})
            QCOMPARE(XOffset(f, j), 1);

        // The same library through the core, drawn the way the window draws.
        zorvane::LibraryRequest request;
        request.text = Gbk("中A I汉g");
        request.index = true;
        request.options = f.glyphOptions;
        request.header.faceName = f.fontSpec.faceName;
        request.header.bold = true;
        auto table = std::make_unique<zorvane::GlyphTable>(f.glyphTable);
        zorvane::LibraryHooks hooks;
        hooks.render = [&](std::string_view chunk, zorvane::MonoGlyphTable& t) {
            return zorvane::RenderGlyphs(t, chunk, f.fontSpec, f.margins, nullptr, f.rasterizer());
        };
        zorvane::LibraryFiles files;
        QVERIFY(zorvane::BuildLibrary(request, *table, hooks, files).ok());
        const QByteArray data = ReadAll(Path("lib.TXT"));
        QCOMPARE(data, AsBytes(files.data));
        QCOMPARE(ReadAll(Path("lib.txt_index.TXT")), AsBytes(files.index));
        // Numbered over the library; the header names the face and the bold.
        const QString text = QString::fromStdString(zorvane::GbkToUtf8(AsBytes(files.data).toStdString()));
        QVERIFY(text.contains(QStringLiteral("\"中\",0")));
        QVERIFY(text.contains(QStringLiteral("\"g\",5")));
        QVERIFY(text.contains(QStringLiteral("宋体")));
        QVERIFY(ReadAll(Path("lib.txt_index.TXT")).startsWith(AsBytes(Gbk(" 中(0) A(1)"))));
    }

    void fileTypesAndNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("index");
        QTest::newRow("text, first type") << "out" << 1 << false << "out.TXT" << "out_index.TXT";
        QTest::newRow("extension replaced") << "out.txt" << 1 << false << "out.TXT" << "out.txt_index.TXT";
        QTest::newRow("binary, first type") << "out" << 1 << true << "out.FON" << "out_index.TXT";
        QTest::newRow("all files") << "out.dat" << 2 << false << "out.dat" << "out.dat_index.TXT";
    }
    void fileTypesAndNames()
    {
        QFETCH(QString, name);
        QFETCH(int, filter);
        QFETCH(bool, binary);
        QFETCH(QString, data);
        QFETCH(QString, index);
        TForm1& f = Open();
        SetSwitches(*f.Form6, false, false, true, binary);
        SaveAs(name, filter);
        RunText(f, QStringLiteral("A"));
        QCOMPARE(messages_, QStringList());
        QCOMPARE(saveFilters_.first().section(' ', 0, 0),
                 binary ? QStringLiteral("字库文件(*.fon)") : QStringLiteral("文本文件(*.TXT)"));
        QCOMPARE(QDir(dir_->path()).entryList({"out*"}, QDir::Files),
                 QStringList({data, index}));
    }

    void noFileChosenRunsNothing()
    {
        TForm1& f = Open();
        SaveAs("lib");
        RunText(f, QStringLiteral("A"));
        QVERIFY(QFile::exists(Path("lib.TXT")));
        QFile::remove(Path("lib.TXT"));
        // The save dialog cancelled keeps the dialog open; closing it then, and
        // closing it outright, forget the name chosen last time.
        nextSave_.reset();
        WithDialog(f, [](TForm6& d) {
            d.okbutton->click();
            QVERIFY(d.isVisible());
            QCOMPARE(d.txtmemo->toPlainText(), QStringLiteral("A"));
        });
        WithDialog(f, [](TForm6&) {});
        QVERIFY(!QFile::exists(Path("lib.TXT")));
        QCOMPARE(dialogMessages_ + messages_, QStringList());
    }

    void tableButtonRunsTheStagedTable()
    {
        // Start-up copies the tables found in the working directory, lines
        // ended by CR LF whatever they had.
        const QString shipped = Path("shipped");
        WriteTables(shipped, "ABCD\nabcd\n", AsBytes(Gbk("中汉\r\n")));
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(shipped);
        TForm1& f = Open();
        f.StageCharsetTables();
        QDir::setCurrent(cwd);
        QCOMPARE(messages_, QStringList());
        QCOMPARE(ReadAll(Path("tables/ASC.ZRV")), QByteArray("ABCD\r\nabcd\r\n"));

        // The binary filter is offered even for a text library; sorting drops
        // the lower-case letters.
        SetSwitches(*f.Form6, false, true, true, false);
        SaveAs("asc");
        WithDialog(f, [](TForm6& d) {
            d.txtmemo->setPlainText(QStringLiteral("my own text"));
            d.Button2->click();
        });
        QCOMPARE(saveFilters_.first().section(' ', 0, 0), QStringLiteral("字库文件(*.fon)"));
        QVERIFY(f.Form6->tableloaded);
        QVERIFY(QFile::exists(Path("asc.TXT")));
        QVERIFY(ReadAll(Path("asc_index.TXT")).startsWith(" A(0) B(1) C(2) D(3)\r\n"));
        CheckMainTextBack(f, {});

        // The next opening shows an empty text area again.
        WithDialog(f, [](TForm6& d) {
            QCOMPARE(d.txtmemo->toPlainText(), QString());
            QVERIFY(!d.tableloaded);
        });
        // A typed text is still there at the next opening.
        WithDialog(f, [](TForm6& d) { d.txtmemo->setPlainText(QStringLiteral("x")); });
        WithDialog(f, [](TForm6& d) { QCOMPARE(d.txtmemo->toPlainText(), QStringLiteral("x")); });
        QCOMPARE(dialogMessages_, QStringList());
    }

    void missingTableCopyStillRunsOverNothing()
    {
        TForm1& f = Open();
        f.Edit1->setEditText(QStringLiteral("中"));
        SetSwitches(*f.Form6, false, false, true, false);
        SaveAs("gb");
        WithDialog(f, [](TForm6& d) {
            d.txtmemo->setPlainText(QStringLiteral("lost"));
            d.BitBtn1->click();
        });
        QCOMPARE(dialogMessages_,
                 QStringList({QStringLiteral("打开文件GB2312.ZRV错误!请检查%1下是否包含该文件")
                                  .arg(Path("tables"))}));
        QCOMPARE(f.Form6->txtmemo->toPlainText(), QString());
        QVERIFY(QFile::exists(Path("gb.TXT")));
        QCOMPARE(ReadAll(Path("gb.TXT")), QByteArray(""));
        QCOMPARE(ReadAll(Path("gb_index.TXT")), QByteArray("\r\n"));
        CheckMainTextBack(f, {Gbk("中")});

        // Binary: the data file is CR LF alone, and so is its index.
        dialogMessages_.clear();
        f.Form6->progbox->setChecked(true);
        WithDialog(f, [](TForm6& d) { d.Button2->click(); });
        QCOMPARE(dialogMessages_.size(), 1);
        QVERIFY(dialogMessages_[0].startsWith(QStringLiteral("打开文件ASC.ZRV错误!")));
        QCOMPARE(ReadAll(Path("gb.FON")), QByteArray("\r\n"));
        QCOMPARE(ReadAll(Path("gb_index.TXT")), QByteArray("\r\n"));
    }

    void stagingKeepsTheOldCopyWhenNoTableIsFound()
    {
        const std::filesystem::path copies = Path("tables").toStdString();
        WriteTables(Path("shipped"), "AB\n", "");
        QVERIFY(zorvane::StageTableCopy(zorvane::CharsetTable::Ascii,
                                        {Path("none").toStdString(), Path("shipped").toStdString()},
                                        copies));
        QCOMPARE(ReadAll(Path("tables/ASC.ZRV")), QByteArray("AB\r\n"));
        const zorvane::Status missing = zorvane::StageTableCopy(
            zorvane::CharsetTable::Gb2312, {Path("none").toStdString()}, copies);
        QCOMPARE(QString::fromStdString(missing.message()),
                 QStringLiteral("GB2312.ZRV打开错误，请检查该文件"));
        QFile::remove(Path("shipped/ASC.ZRV"));
        QVERIFY(!zorvane::StageTableCopy(zorvane::CharsetTable::Ascii,
                                         {Path("shipped").toStdString()}, copies));
        QCOMPARE(ReadAll(Path("tables/ASC.ZRV")), QByteArray("AB\r\n"));
    }

    void textFileIsReadAsGbkOrUtf8()
    {
        TForm1& f = Open();
        TForm6& d = *f.Form6;
        QString chosen;
        d.chooseOpenFile = [&](const QStringList& filters) {
            if (!filters.first().startsWith(QStringLiteral("文本文件(*.TXT)")))
                qFatal("wrong filter");
            return std::optional<QString>(chosen);
        };
        // UTF-8 with a byte-order mark: converted, the lines kept for display.
        chosen = Path("utf8.txt");
        WriteAll(chosen, "\xEF\xBB\xBF" + QStringLiteral("中文\r\nab").toUtf8());
        d.browbutton->click();
        QCOMPARE(d.txtmemo->toPlainText(), QStringLiteral("中文\nab"));
        QCOMPARE(LibText(d), Gbk("中文ab"));
        // Edited text is taken from the area itself.
        d.txtmemo->appendPlainText(QStringLiteral("b"));
        QCOMPARE(LibText(d), Gbk("中文abb"));
        // GBK ending in a lone lead byte: the byte reaches the library as is,
        // until an edit leaves only its stand-in, which has no GBK code.
        chosen = Path("gbk.txt");
        WriteAll(chosen, AsBytes(Gbk("汉") + "a\xD6"));
        d.browbutton->click();
        QCOMPARE(LibText(d), Gbk("汉") + "a\xD6");
        d.txtmemo->appendPlainText(QStringLiteral("b"));
        QVERIFY(!d.LibraryText().ok());
        // A file that cannot be read leaves the area as it was.
        d.txtmemo->setPlainText(QStringLiteral("keep"));
        chosen = Path("missing.txt");
        d.browbutton->click();
        QCOMPARE(dialogMessages_.size(), 1);
        QVERIFY(dialogMessages_[0].contains(chosen));
        QCOMPARE(d.txtmemo->toPlainText(), QStringLiteral("keep"));
        d.Button1->click();
        QCOMPARE(d.txtmemo->toPlainText(), QString());
        QCOMPARE(LibText(d), std::string());
    }

    void failedRunsRestoreTheWindow()
    {
        TForm1& f = Open();
        f.Edit1->setEditText(QStringLiteral("Ag"));
        SetSwitches(*f.Form6, false, false, true, false);
        // A data file that is a folder: neither file is written.
        QVERIFY(QDir().mkpath(Path("lib")));
        SaveAs("lib", 2);
        RunText(f, QStringLiteral("中"));
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_[0].contains(Path("lib")));
        QVERIFY(!QFile::exists(Path("lib_index.TXT")));
        QCOMPARE(QDir(dir_->path()).entryList({".*tmp"}, QDir::Files | QDir::Hidden), QStringList());
        CheckMainTextBack(f, {"A", "g"});

        // A character without a GBK code: said so by the dialog, nothing run.
        messages_.clear();
        SaveAs("out");
        RunText(f, QStringLiteral("A😀"));
        QCOMPARE(dialogMessages_.size(), 1);
        QVERIFY(messages_.isEmpty());
        QVERIFY(!QFile::exists(Path("out.TXT")));
        CheckMainTextBack(f, {"A", "g"});

        // Refusing to replace existing files runs nothing.
        messages_.clear();
        WriteAll(Path("out.TXT"), "old");
        QStringList asked;
        f.Form6->confirmOverwrite = [&](const QStringList& files) {
            asked = files;
            return false;
        };
        RunText(f, QStringLiteral("A"));
        QCOMPARE(asked, QStringList({Path("out.TXT")}));
        QCOMPARE(ReadAll(Path("out.TXT")), QByteArray("old"));
        QVERIFY(!QFile::exists(Path("out_index.TXT")));
        QCOMPARE(messages_, QStringList());
    }

    void longRunShowsProgressAndCancels()
    {
        TForm1& f = Open();
        f.Edit1->setEditText(QStringLiteral("I"));
        f.libraryProgressDelayMs = 0;
        SetSwitches(*f.Form6, false, false, true, false);
        SaveAs("big");
        QStringList labels;
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, [&] {
            auto* progress = f.findChild<QProgressDialog*>("libraryprogress");
            if (!progress || !progress->isVisible() || labels.contains(progress->labelText()))
                return;
            labels << progress->labelText();
            if (progress->value() >= 100)
                progress->cancel();
        });
        watcher.start();
        RunText(f, QString(300, QLatin1Char('A')));
        watcher.stop();
        QCOMPARE(labels.last(), QStringLiteral("正在生成字库: 已完成 100 / 300 个字符"));
        QVERIFY(!QFile::exists(Path("big.TXT")) && !QFile::exists(Path("big_index.TXT")));
        QVERIFY(!f.findChild<QProgressDialog*>("libraryprogress"));
        CheckMainTextBack(f, {"I"});
        QCOMPARE(messages_, QStringList());

        // Without a cancel the same run completes.
        RunText(f, QString(300, QLatin1Char('A')));
        QVERIFY(QFile::exists(Path("big.TXT")));
        CheckMainTextBack(f, {"I"});
    }
};

QTEST_MAIN(LibraryDialogTest)
#include "library_dialog_test.moc"
