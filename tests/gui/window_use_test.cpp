// The main window as a user meets it: saving under any name, pasting,
// settings that come back, the options dialog beside the window, the number
// boxes, texts that fit, the interface language and copying the output.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>

#include "app/Language.h"
#include "app/About.h"
#include "app/UpDown.h"
#include "app/Work1.h"
#include "app/window_place.h"
#include "base/gbk.h"
#include "library/Txt.h"
#include "options/Dialog_opt.h"
#include "view/Dialog_new.h"
#include "support/file_dialog_driver.h"
#include "support/text_fit.h"
#include "support/test_form.h"

using zorvane::Gbk;

// Drives the main form and its companion dialogs with simulated keys, clipboard contents and
// direct calls of their handlers, then checks widgets, saved files and captured messages. Each
// test row starts with an empty temporary folder, and Open() builds a form on the settings file in
// it. A second Open() within one row therefore acts as a restart of the program with the settings
// the first form left. Hooks set on the form stand in for its message boxes and overwrite
// question, so a row runs unattended and can inspect what the user would have been told.
class WindowUseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Declared after dir_, so it is destroyed first: the form is gone before the folder with its
    // settings file is removed.
    std::unique_ptr<TForm1> form_;
    // Plain messages and errors land in this one list, so an empty list means that neither kind
    // appeared.
    QStringList messages_;

    // The path stays the same for the whole row, which is what lets a later Open() find the
    // settings an earlier form wrote.
    QString Ini() const { return dir_->filePath("zorvane.INI"); }

    // The reference, and pointers taken from the form, are valid only until the next Open() or
    // cleanup(), because both destroy the form.
    TForm1& Open()
    {
        // Assigning the new form directly would build it while the old one still existed, with
        // both working on the same settings file.
        form_.reset();
        form_ = zorvane::test::MakeTestForm(Ini());
        form_->showMessage = [this](const QString& t) { messages_ << t; };
        form_->showError = [this](const QString& t) { messages_ << t; };
        form_->confirmOverwrite = [](const QStringList&) { return true; };
        // Cleared last, so that whatever the previous form reported, even while being destroyed,
        // does not count against the new one.
        messages_.clear();
        return *form_;
    }
    // Finds a widget of the options dialog by object name and type. A wrong name ends the whole
    // test program through qFatal, since QVERIFY leaves with a plain return and cannot be used in
    // a function that returns a pointer.
    template <class T>
    static T* Option(TForm1& f, const char* name)
    {
        T* w = f.Form2->findChild<T*>(name);
        if (!w)
            qFatal("the options dialog has no %s", name);
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test calls this once before the first init(), so the translation and font are in
        // place before any form creates its texts.
        QVERIFY(InstallChineseInterface(*qApp));
        InstallInterfaceFont();
    }

    void init()
    {
        // init() runs before every data row, not just every test function. Assigning the new
        // folder deletes the previous one, so no row sees another row's files.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    // Runs after a failed row too, so the form is destroyed before the next init() removes its
    // folder.
    void cleanup() { form_.reset(); }

    // Every affix comes back as typed, although the library dialog and the
    // main window rewrite the settings file between the options' passes.
    void customAffixesComeBackByteForByte_data()
    {
        QTest::addColumn<QString>("affix");
        QTest::newRow("enclosed in quotes") << QStringLiteral("\"hello\"");
        QTest::newRow("quoted, blank inside") << QStringLiteral("\"DB \"");
        QTest::newRow("lone quote") << QStringLiteral("\"");
        // Two quotes are the edge case of quoting: a reader that strips one enclosing pair would
        // turn this affix into an empty one.
        QTest::newRow("two quotes") << QStringLiteral("\"\"");
        QTest::newRow("blanks at both ends") << QStringLiteral("  .byte ");
        QTest::newRow("trailing blank") << QStringLiteral("DB ");
        QTest::newRow("double-byte") << QStringLiteral("“注”，");
    }
    void customAffixesComeBackByteForByte()
    {
        QFETCH(QString, affix);
        const char* const edits[] = {"paraprefixbox", "parapostfixbox", "statprefixbox",
                                     "statpostfixbox", "numprefixbox",   "numpostfixbox",
                                     "lineprefixbox",  "linepostfixbox", "postfixbox"};
        {
            TForm1& f = Open();
            Option<QCheckBox>(f, "userdefinebox")->click();
            for (const char* edit : edits)
                Option<QLineEdit>(f, edit)->setText(affix);
            // The options dialog's handler runs before and after those of the library dialog and
            // the main window. An affix altered by any one of these passes would then be picked up
            // by the check after the restart.
            f.Form2->FormDeactivate();
            f.Form6->FormDeactivate();
            f.close();
            f.Form2->FormDeactivate();
        }
        // The second round reads the file after the first restart has loaded it and the library
        // dialog and main window have closed again, so a loss that needs a further load and save
        // also shows.
        for (int restart = 0; restart < 2; ++restart) {
            TForm1& f = Open();
            QVERIFY(Option<QCheckBox>(f, "userdefinebox")->isChecked());
            for (const char* edit : edits)
                QCOMPARE(Option<QLineEdit>(f, edit)->text(), affix);
            f.Form6->FormDeactivate();
            f.close();
        }
    }

    // "保存字模" through the real save dialog: the file type chosen decides
    // the name, and the overwrite question names the files written.
    void saveNamePerFileType_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("dataFile");
        QTest::addColumn<QString>("indexFile");
        QTest::newRow("text files, no extension") << 0 << "lcd" << "lcd.TXT" << "lcd_index.TXT";
        // The index name is built from the typed name with its extension, the data name is not:
        // typing lcd.txt gives lcd.TXT but lcd.txt_index.TXT.
        QTest::newRow("text files, .txt") << 0 << "lcd.txt" << "lcd.TXT" << "lcd.txt_index.TXT";
        QTest::newRow("all files, .h") << 1 << "lcd.h" << "lcd.h" << "lcd.h_index.TXT";
        QTest::newRow("all files, .inc") << 1 << "font.inc" << "font.inc" << "font.inc_index.TXT";
        QTest::newRow("all files, no extension") << 1 << "lcd" << "lcd" << "lcd_index.TXT";
    }
    void saveNamePerFileType()
    {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, dataFile);
        QFETCH(QString, indexFile);
        TForm1& f = Open();
        f.Edit1->setEditText(QStringLiteral("中文"));
        f.Button2Click();
        QStringList asked;
        // Replaces the silent yes from Open() with one that records the list. It still returns
        // true, so the second save goes through.
        f.confirmOverwrite = [&](const QStringList& files) {
            asked = files;
            return true;
        };
        const QString dir = dir_->path();
        const auto save = [&] {
            // The callback has to be registered before Button4Click(), which opens the dialog it
            // answers. A failing QVERIFY or QCOMPARE inside it leaves only the lambda; the failure
            // is recorded, but the test function runs on.
            zorvane::test::OnFileDialog("SaveDialog1", [&](QFileDialog& d) {
                QVERIFY(d.testOption(QFileDialog::HideNameFilterDetails));
                QCOMPARE(d.findChild<QLabel*>("fileTypeLabel")->text(), QStringLiteral("文件类型："));
                zorvane::test::ChooseInDialog(d, dir, filter, typed);
            });
            f.Button4Click();
        };
        save();
        QVERIFY(QFile::exists(dir + QLatin1Char('/') + dataFile));
        QVERIFY(QFile::exists(dir + QLatin1Char('/') + indexFile));
        // Exactly two files also means that neither opening the form nor generating has written
        // the settings file into this folder yet.
        QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 2);
        QVERIFY(asked.isEmpty());
        // Saving again asks about exactly the files it replaces.
        save();
        // The order counts as well: the data file comes first, then the index file, both with
        // their full path.
        QCOMPARE(asked, QStringList({dir + QLatin1Char('/') + dataFile, dir + QLatin1Char('/') + indexFile}));
        QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 2);
        QVERIFY(messages_.isEmpty());
    }

    // A line copied with its line end, or text with tabs, pastes as one line.
    void pastingDropsLineBreaksAndTabs_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        QTest::newRow("line with LF") << "" << "中文\n" << "中文" << 2;
        QTest::newRow("CR LF inside") << "" << "A\r\nB" << "AB" << 2;
        // U+2028 and U+2029 are Unicode's line and paragraph separators; they have to go just like
        // CR and LF.
        QTest::newRow("tabs and separators") << "" << "\t中\u2028文\u2029" << "中文" << 2;
        QTest::newRow("into typed text") << "XY" << "1\n2\n" << "XY12" << 4;
        QTest::newRow("only line breaks") << "Z" << "\r\n\r\n" << "Z" << 1;
    }
    void pastingDropsLineBreaksAndTabs()
    {
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, caret);
        TForm1& f = Open();
        QLineEdit* edit = f.Edit1->lineEdit();
        QTest::keyClicks(edit, before);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(f.Edit1->currentText(), after);
        QCOMPARE(edit->cursorPosition(), caret);
        // One glyph per character is expected, so a line break that vanished from the box but left
        // a glyph behind would fail here. size() counts UTF-16 units, which equals the characters
        // because no row uses any beyond the basic plane.
        QCOMPARE(f.glyphTable.count(), static_cast<int>(after.size()));
        // The generated text has its index and comment lines whole.
        f.Button2Click();
        const QStringList lines = f.Memo1->toPlainText().split(QLatin1Char('\n'));
        QVERIFY(lines[0].startsWith(QLatin1Char(' ')));
        // The first output line holds one opening bracket per character, two for 中文. A line break
        // that slipped into the text would split this line and leave the count short.
        QCOMPARE(lines[0].count(QLatin1Char('(')), after.size());
        QVERIFY(messages_.isEmpty());
    }

    void pastedTextKeepsTheLengthLimit()
    {
        TForm1& f = Open();
        // 49 two-byte characters and one A make 99 bytes in GBK. The two line breaks must be
        // dropped before the length is judged, since with them it would be 101.
        QGuiApplication::clipboard()->setText(QString(49, QChar(0x4E2D)) + QStringLiteral("\nA\n"));
        QTest::keySequence(f.Edit1->lineEdit(), QKeySequence::Paste);
        QCOMPARE(f.Edit1->currentText().size(), 50);  // 99 bytes: still allowed
        QCOMPARE(f.glyphTable.count(), 50);
        f.Button1Click();
        QGuiApplication::clipboard()->setText(QString(50, QChar(0x4E2D)) + QStringLiteral("\n"));
        QTest::keySequence(f.Edit1->lineEdit(), QKeySequence::Paste);
        QCOMPARE(f.Edit1->currentText(), QString());  // 100 bytes: the box's rule
        // This refusal is looked for at the start of the output area, not in messages_.
        QVERIFY(f.Memo1->toPlainText().startsWith(QString::fromUtf8(zorvane::kTooLongMessageUtf8)));
    }

    // The whole output area goes to the clipboard as a saved file holds it.
    void copyingTheOutput()
    {
        TForm1& f = Open();
        f.Edit1->setEditText(QStringLiteral("中文"));
        f.Button2Click();
        // Bypasses the file dialog. The choice 1 turns the typed name out into out.TXT, as the
        // text file type does in saveNamePerFileType.
        f.chooseSaveFile = [&](const QString&) {
            return std::optional<TForm1::SaveChoice>({dir_->filePath("out"), 1});
        };
        f.Button4Click();
        QFile saved(dir_->filePath("out.TXT"));
        // Opened without QIODevice::Text, so the CR LF pairs in the file survive for the
        // comparison with the clipboard.
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString fileText = QString::fromStdString(zorvane::GbkToUtf8(saved.readAll().toStdString()));
        // Guards the comparisons below: without CR LF in the file they would say nothing about
        // line ends, which toPlainText() gives as a bare LF.
        QVERIFY(fileText.contains(QStringLiteral("\r\n")));
        QClipboard* clipboard = QGuiApplication::clipboard();

        // Ctrl+C in the output area or the text box with nothing selected.
        for (QWidget* w : {static_cast<QWidget*>(f.Memo1), static_cast<QWidget*>(f.Edit1->lineEdit())}) {
            // Cleared in each round, so the text box cannot pass on what the output area copied
            // before it.
            clipboard->clear();
            // A selection in the text box would be copied in place of the whole output, so it has
            // to be removed first.
            if (w == f.Edit1->lineEdit())
                f.Edit1->lineEdit()->deselect();
            QTest::keySequence(w, QKeySequence::Copy);
            QCOMPARE(clipboard->text(), fileText);
        }
        // A selection is copied as usual.
        f.Edit1->lineEdit()->setSelection(0, 1);
        QTest::keySequence(f.Edit1->lineEdit(), QKeySequence::Copy);
        QCOMPARE(clipboard->text(), QStringLiteral("中"));
        QTextCursor c = f.Memo1->textCursor();
        c.setPosition(0);
        c.setPosition(3, QTextCursor::KeepAnchor);
        f.Memo1->setTextCursor(c);
        QTest::keySequence(f.Memo1, QKeySequence::Copy);
        // Matches as long as the first line is longer than three characters; past a line end the
        // file would be one character ahead, because it holds CR LF there.
        QCOMPARE(clipboard->text(), fileText.left(3));

        // The output area's context menu: "复制" takes all with nothing selected.
        c.clearSelection();
        f.Memo1->setTextCursor(c);
        clipboard->clear();
        bool seen = false;
        // Queued before the popup is opened, because Memo1ContextPopup() returns only after the
        // menu has closed; the timer fires while the menu is up. The flag seen proves that the
        // copy entry was really found, since a failure inside the lambda does not end the test
        // function.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String("edit-copy")) {
                    seen = true;
                    QVERIFY(a->isEnabled());
                    QVERIFY(a->text().startsWith(QStringLiteral("复制")));
                    menu->close();
                    a->trigger();
                }
            // Ends the popup when no copy entry was found; otherwise the call that opened it would
            // keep waiting.
            menu->close();
        });
        f.Memo1ContextPopup(QPoint(5, 5));
        QVERIFY(seen);
        QCOMPARE(clipboard->text(), fileText);
    }

    // The options dialog is a window of its own beside the main window.
    void optionsDialogIsAnIndependentWindow()
    {
        TForm1& f = Open();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        TForm2* d = f.Form2;
        // A parent would make window systems keep the dialog above the main window, and so would
        // the transient parent checked below. Both must be absent for the main window to come to
        // the front.
        QVERIFY(!d->parentWidget());
        QCOMPARE(d->windowFlags() & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(!d->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(!d->isModal());
        f.optbuttonClick();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // Checked only after the dialog has been shown, because windowHandle() can be null until
        // the native window exists.
        QVERIFY(!d->windowHandle()->transientParent());

        // At first start it leaves the text box and the buttons uncovered
        // when the screen has room for that, else it takes its default place.
        QWidget* textRow = f.Edit1->parentWidget();
        const QRect keepClear(textRow->mapToGlobal(QPoint(0, 0)), textRow->size());
        const QRect screen = f.screen()->availableGeometry();
        // Asks the placement function itself whether there is room, using the real frame sizes, so
        // the test holds on small and large screens. The result only selects which check applies;
        // its coordinates are not compared.
        const std::optional<zorvane::WindowRect> room = zorvane::PlaceClearOf(
            {screen.x(), screen.y(), screen.width(), screen.height()},
            {f.frameGeometry().x(), f.frameGeometry().y(), f.frameGeometry().width(), f.frameGeometry().height()},
            {keepClear.x(), keepClear.y(), keepClear.width(), keepClear.height()}, d->frameGeometry().width(),
            d->frameGeometry().height());
        if (room) {
            QVERIFY(!d->frameGeometry().intersects(keepClear));
            QVERIFY(screen.contains(d->frameGeometry()));
        } else {
            QCOMPARE(d->pos(), QPoint(190, 155));
        }
        // Clicking the main window brings it to the front.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(QApplication::activeWindow(), &f);
        QVERIFY(d->isVisible());

        // Its place is kept; the next start puts it there again.
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        // Differs from the default place of 190, 155, so finding the dialog here after the restart
        // cannot be mistaken for that fallback.
        d->move(400, 300);
        d->Button1Click();
        f.close();
        QVERIFY(!d->isVisible());
        // Destroys the first form along with its options dialog, so f and d must not be used from
        // here on.
        TForm1& again = Open();
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        again.optbuttonClick();
        QCOMPARE(again.Form2->pos(), QPoint(400, 300));
    }

    // A number box shows the value in effect once the user leaves it.
    void numberBoxesShowTheValueInEffect_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("点阵 0") << "digicountbox" << "0" << "16";
        QTest::newRow("点阵 abc") << "digicountbox" << "abc" << "16";
        // The count boxes return to 16 for a value they refuse, not to the last keystrokes they
        // could have taken: typing 99999 passes through 9 and still shows 16.
        QTest::newRow("点阵 99999") << "digicountbox" << "99999" << "16";
        QTest::newRow("点阵 blanks") << "digicountbox" << " 8 " << "8";
        QTest::newRow("点阵 12") << "digicountbox" << "12" << "12";
        QTest::newRow("索引 -3") << "indexcountbox" << "-3" << "16";
        QTest::newRow("索引 empty") << "indexcountbox" << "" << "16";
        QTest::newRow("margin x") << "leftblank" << "x" << "0";
        // Margins keep the last value accepted while typing: 6 and 60 are taken, 600 is refused,
        // so 60 comes back.
        QTest::newRow("margin 600: 60 was the last it took") << "leftblank" << "600" << "60";
        QTest::newRow("margin -5") << "leftblank" << "-5" << "-5";
        QTest::newRow("margin lone minus") << "leftblank" << "-" << "0";
        QTest::newRow("locked width abc") << "dotwidthbox" << "abc" << "0";
        // Locked sizes are cut to their upper bound instead: 999 becomes 256, although 99 was
        // typed on the way.
        QTest::newRow("locked width 999") << "dotwidthbox" << "999" << "256";
    }
    void numberBoxesShowTheValueInEffect()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TForm1& f = Open();
        if (box == QLatin1String("dotwidthbox"))
            f.locksizebutton->click();
        // The two count boxes belong to the options dialog, the others to the main window. The
        // owner must be shown and active, or the box could not gain and lose the keyboard focus
        // that the test relies on.
        QWidget* owner = box.endsWith(QLatin1String("countbox")) ? static_cast<QWidget*>(f.Form2) : &f;
        owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner));
        owner->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(owner));
        QWidget* w = owner->findChild<QWidget*>(box);
        QVERIFY(w);
        auto* combo = qobject_cast<QComboBox*>(w);
        // A box is either an editable combo box or a plain line edit; the keys go to the line edit
        // in both cases.
        QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(w);
        QVERIFY(edit);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        // Emptied by a separate key, because in the row that types nothing the selected old value
        // would otherwise stay in the box.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        // While the box has the focus the text must stay exactly as typed, even when it is no
        // valid number; correction waits until the user leaves.
        QCOMPARE(edit->text(), typed);
        // Leaving the box, as a click elsewhere does.
        QWidget* other = combo && owner == f.Form2 ? owner->findChild<QWidget*>("lcdpixbox")
                                                   : static_cast<QWidget*>(f.Memo1);
        other->setFocus();
        QTRY_VERIFY(!edit->hasFocus());
        QCOMPARE(edit->text(), shown);
        QVERIFY(messages_.isEmpty());
        // The number shown must also be the one used: after typing 99999 the box shows 16 and
        // digicount is 16.
        if (box == QLatin1String("digicountbox"))
            QCOMPARE(f.Form2->OptionsForGenerate().digicount, shown.toInt());
        if (box == QLatin1String("leftblank"))
            QCOMPARE(f.margins.left, shown.toInt());
    }

    // The first keystroke of a number is no typing error.
    void signAloneIsNoTypingError()
    {
        TForm1& f = Open();
        // Without this the two sizes are coupled, and typing a width would change the height as
        // well.
        f.scalbox->click();  // the boxes independent
        QTest::keyClick(f.widthbox->lineEdit(), Qt::Key_End);
        f.widthbox->lineEdit()->selectAll();
        QTest::keyClicks(f.widthbox->lineEdit(), QStringLiteral("-"));
        QCOMPARE(f.widthbox->currentText(), QStringLiteral("-"));
        QVERIFY(messages_.isEmpty());
        QCOMPARE(f.fontSpec.width, 8);  // the width in effect stays
        // The text is now -5, a complete number that is refused, so exactly one message appears.
        QTest::keyClicks(f.widthbox->lineEdit(), QStringLiteral("5"));
        QCOMPARE(messages_, QStringList(QStringLiteral("对不起~可是您打错了:P")));  // no size is negative
        f.heightbox->lineEdit()->selectAll();
        QTest::keyClicks(f.heightbox->lineEdit(), QStringLiteral("+"));
        QCOMPARE(messages_.size(), 1);
        // Continues after the sign, so the text is +12 and counts as 12.
        QTest::keyClicks(f.heightbox->lineEdit(), QStringLiteral("12"));
        QCOMPARE(f.fontSpec.height, 12);
    }

    // Every caption and value whole, at the designed size and larger, in the
    // states that make the texts longest; each window's picture is kept.
    void everyTextIsWhole_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("scale");
        // Eleven states at two scales give 22 rows. The first start state has no branch in the
        // test and shows the main window untouched.
        for (const char* state : {"first start", "largest sizes", "negative sizes", "locked", "graphics mode", "options", "options custom",
                                  "options longest preset",
                                  "new picture", "about", "library"}) {
            QTest::newRow(state) << QString::fromUtf8(state) << 1.0;
            QTest::newRow(QByteArray(state) + " larger") << QString::fromUtf8(state) << 1.4;
        }
    }
    void everyTextIsWhole()
    {
        QFETCH(QString, state);
        QFETCH(double, scale);
        TForm1& f = Open();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QWidget* window = &f;
        if (state == QLatin1String("largest sizes")) {
            // The longest face name the list has, the widest sizes.
            int longest = 0;
            // Compares widths in pixels in the box's own font, since the name with the most
            // characters need not be the widest.
            for (int i = 0; i < f.fontbox->count(); ++i)
                if (f.fontbox->fontMetrics().horizontalAdvance(f.fontbox->itemText(i)) >
                    f.fontbox->fontMetrics().horizontalAdvance(f.fontbox->itemText(longest)))
                    longest = i;
            f.fontbox->setCurrentIndex(longest);
            f.widthbox->setEditText(QStringLiteral("256"));
            for (UpDown* u : {f.leftupdown, f.upupdown, f.rightupdown, f.downupdown})
                u->setPosition(512);
            // 256 plus the two margins of 512 on each axis makes 1280. Setting the width alone is
            // enough, because the height follows it while the boxes are coupled.
            QCOMPARE(f.Label8->text(), QStringLiteral("1280 X 1280"));
        } else if (state == QLatin1String("negative sizes")) {
            // An empty width counts as 0 here, so the margins alone give 0 - 512 - 512 = -1024.
            f.widthbox->setEditText(QString());
            for (UpDown* u : {f.leftupdown, f.upupdown, f.rightupdown, f.downupdown})
                u->setPosition(-512);
            QCOMPARE(f.Label8->text(), QStringLiteral("-1024 X -1024"));
        } else if (state == QLatin1String("locked")) {
            f.locksizebutton->click();
            f.dotwidthbox->setEditText(QStringLiteral("256"));
            f.dotheightbox->setEditText(QStringLiteral("256"));
        } else if (state == QLatin1String("graphics mode")) {
            f.G1->trigger();
            // Stands in for running the new-picture dialog: it fills in the size and accepts at
            // once. It must be set before newbuttonClick(), which calls it.
            f.showNewImageDialog = [&f] {
                f.Form3->newwidth->setText(QStringLiteral("4096"));
                f.Form3->newheight->setText(QStringLiteral("4096"));
                f.Form3->okbuttonClick();
            };
            f.newbuttonClick();
            QCOMPARE(f.Label6->text(), QStringLiteral("4096 X 4096"));
        } else if (state == QLatin1String("options")) {
            window = f.Form2;
        } else if (state == QLatin1String("options custom")) {
            window = f.Form2;
            f.Form2->findChild<QCheckBox*>("userdefinebox")->click();
        } else if (state == QLatin1String("options longest preset")) {
            window = f.Form2;
            QComboBox* presets = f.Form2->findChild<QComboBox*>("ComboBox1");
            int longest = 0;
            for (int i = 0; i < presets->count(); ++i)
                if (presets->fontMetrics().horizontalAdvance(presets->itemText(i)) >
                    presets->fontMetrics().horizontalAdvance(presets->itemText(longest)))
                    longest = i;
            presets->setCurrentIndex(longest);
            f.Form2->findChild<QLineEdit*>("namebox")->setText(QStringLiteral("font"));
        } else if (state == QLatin1String("new picture")) {
            window = f.Form3;
            f.Form3->newwidth->setText(QStringLiteral("4096"));
            f.Form3->newheight->setText(QStringLiteral("4096"));
        } else if (state == QLatin1String("about")) {
            window = f.Form4;
        } else if (state == QLatin1String("library")) {
            window = f.Form6;
        }
        if (window != &f) {
            // Set before show(), because a change of modality has no effect on a window that is
            // already visible.
            window->setWindowModality(Qt::NonModal);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
        }
        // A window whose minimum and maximum size are equal cannot grow, so its larger row checks
        // the designed size again.
        if (scale > 1.0 && window->minimumSize() != window->maximumSize())
            window->resize((QSizeF(window->size()) * scale).toSize());
        // Lets the pending resize and layout events run; otherwise the picture and the check could
        // see the old geometry.
        QCoreApplication::processEvents();
        // replace() changes state itself, so this has to come after the comparisons above. The
        // state largest sizes at the larger scale gives largest-sizes-larger.png.
        const QString picture = QStringLiteral(ZORVANE_SCREENSHOT_DIR "/%1%2.png")
                                    .arg(state.replace(QLatin1Char(' '), QLatin1Char('-')),
                                         scale > 1.0 ? QStringLiteral("-larger") : QString());
        QDir().mkpath(QStringLiteral(ZORVANE_SCREENSHOT_DIR));
        // Saved before the texts are checked, so a row that fails still leaves its picture to look
        // at.
        QVERIFY(window->grab().save(picture));
        const QStringList cut = zorvane::test::CutTexts(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void qtTextsAreChinese()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("保存文件"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        // The type column of the file dialogs.
        QCOMPARE(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("文件夹"));
        TForm1& f = Open();
        for (QLineEdit* edit : {f.Edit1->lineEdit(), f.Form2->findChild<QLineEdit*>("lineprefixbox")}) {
            // createStandardContextMenu() hands the menu to the caller, who has to delete it.
            std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
            QStringList texts;
            for (const QAction* a : menu->actions())
                if (!a->isSeparator())
                    texts << a->text();
            // An entry left in English starts with a Latin letter or an ampersand, such as &Undo,
            // and would match. A translated one like 复制(&C) starts with a Chinese character and
            // does not.
            QVERIFY2(texts.filter(QRegularExpression("^[A-Za-z&]+\\b")).isEmpty(), qPrintable(texts.join(' ')));
            // The check above would also pass for an empty menu; this one demands a known entry,
            // including the shortcut after the tab.
            QVERIFY2(texts.contains(QStringLiteral("复制(&C)\tCtrl+C")), qPrintable(texts.join(' ')));
        }
    }

    void ownMessagesAreChinese()
    {
        TForm1& f = Open();
        // Key by key, as an input method commits them.
        for (const QString& ch : {QStringLiteral("中"), QStringLiteral("😀")})
            QTest::sendKeyEvent(QTest::Click, f.Edit1, Qt::Key_unknown, ch, Qt::NoModifier);
        // Only the emoji is refused. It takes two UTF-16 units but must give a single message with
        // its full code point, U+1F600.
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0], QStringLiteral("这个字符没有GBK编码，不能用于点阵文字:\n“😀”(U+1F600)"));
        QCOMPARE(f.Edit1->currentText(), QStringLiteral("中"));

        // A character the output area cannot save names its line and column.
        messages_.clear();
        f.Button2Click();
        // Appended as the last line, so the line number expected below is the block count. The ö
        // is the fourth character after the semicolon, the blank and the K.
        f.Memo1->appendPlainText(QStringLiteral("; Köln"));
        f.chooseSaveFile = [&](const QString&) {
            return std::optional<TForm1::SaveChoice>({dir_->filePath("out"), 1});
        };
        f.Button4Click();
        QCOMPARE(messages_.size(), 1);
        const int lines = f.Memo1->document()->blockCount();
        QCOMPARE(messages_[0], QStringLiteral("输出区中有GBK不能表示的字符，文件没有写入:\n第%1行第4列: “ö”(U+00F6)").arg(lines));
        // The whole save is refused: the good lines before the bad character must not end up in a
        // partial file.
        QVERIFY(!QFile::exists(dir_->filePath("out.TXT")));
    }
};

// Creates the QApplication and runs the private slots as tests. Because the Q_OBJECT class lives
// in this .cpp file, its moc output has to be included after it, or the program would not link.
QTEST_MAIN(WindowUseTest)
#include "window_use_test.moc"
