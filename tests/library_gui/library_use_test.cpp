// The library dialog as a user meets it: its file dialogs, the order of its
// checks, where its windows appear.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

#include "app/Language.h"
#include "app/Work1.h"
#include "library/Txt.h"
#include "support/file_dialog_driver.h"
#include "support/test_form.h"

// Each test queues its steps with a zero-delay timer and then calls txtbuttonClick. That call
// returns only when the Form6 dialog has closed, so the steps have to be queued first; they run
// inside the dialog's event loop. Locals captured by reference stay alive for the same reason. A
// path that leaves the dialog open must end with reject(), or the test never gets past
// txtbuttonClick.
class LibraryUseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    // Fed by the main form and by Form6 alike, so an empty list means that neither had anything to
    // report.
    QStringList messages_;

    // Needs dir_, so it can be called only after init() has run.
    TForm1& Open()
    {
        // Destroys the old form before the next is built. The assignment alone would let both
        // exist while MakeTestForm runs.
        form_.reset();
        form_ = zorvane::test::MakeTestForm(dir_->filePath("zorvane.INI"));
        form_->showMessage = [this](const QString& t) { messages_ << t; };
        form_->showError = [this](const QString& t) { messages_ << t; };
        form_->confirmOverwrite = [](const QStringList&) { return true; };
        form_->Form6->showMessage = [this](const QString& t) { messages_ << t; };
        // Qt Test runs all test functions on one object, so texts of an earlier test would
        // otherwise still be in the list.
        messages_.clear();
        return *form_;
    }

private Q_SLOTS:
    // If this check fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(InstallChineseInterface(*qApp)); }
    // Runs before every data row too, so each row starts with an empty folder and its files can be
    // counted.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    // Runs after a failed test as well. The form is gone before init() replaces the folder its INI
    // path points into.
    void cleanup() { form_.reset(); }

    // "开始生成" through the real save dialog: the file type chosen decides
    // the data file's name.
    void saveNamePerFileType_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("dataFile");
        QTest::newRow("text library, first type") << false << 0 << "lib" << "lib.TXT";
        QTest::newRow("text library, all files, .h") << false << 1 << "lib.h" << "lib.h";
        // The first file type swaps the typed extension for its own, lib.bin to lib.FON; the
        // second type keeps the name as typed.
        QTest::newRow("binary library, first type") << true << 0 << "lib.bin" << "lib.FON";
        QTest::newRow("binary library, all files") << true << 1 << "lib.bin" << "lib.bin";
    }
    void saveNamePerFileType()
    {
        QFETCH(bool, binary);
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, dataFile);
        TForm1& f = Open();
        f.Form6->progbox->setChecked(binary);
        f.Form6->indexbox->setChecked(true);
        QTimer::singleShot(0, f.Form6, [&] {
            f.Form6->txtmemo->setPlainText(QStringLiteral("中文AB"));
            // Has to be set up before okbuttonClick, which opens the dialog this callback fills
            // in.
            zorvane::test::OnFileDialog("SaveDialog1", [&](QFileDialog& d) {
                zorvane::test::ChooseInDialog(d, dir_->path(), filter, typed);
            });
            f.Form6->okbuttonClick();
        });
        f.txtbuttonClick();
        QVERIFY(messages_.isEmpty());
        QVERIFY(QFile::exists(dir_->filePath(dataFile)));
        // The index file's name is built on the typed name, not on the data file's: typing lib.bin
        // gives lib.FON and lib.bin_index.TXT.
        QVERIFY(QFile::exists(dir_->filePath(typed + QStringLiteral("_index.TXT"))));
        // Exactly two files: a stray lib.bin beside lib.FON would make three. The pattern lib*
        // leaves zorvane.INI out of the count.
        QCOMPARE(QDir(dir_->path()).entryList({QStringLiteral("lib*")}, QDir::Files).size(), 2);
    }

    // Text with characters GBK lacks is refused before a name is asked for,
    // naming each one where it stands; the dialog stays open.
    void textIsCheckedBeforeTheName()
    {
        TForm1& f = Open();
        int asked = 0;
        f.Form6->chooseSaveFile = [&](const QStringList&) {
            ++asked;
            return std::optional<TForm6::FileChoice>();
        };
        bool stillOpen = false;
        QTimer::singleShot(0, f.Form6, [&] {
            f.Form6->txtmemo->setPlainText(QStringLiteral("a😀b\n中ö文한"));
            f.Form6->okbuttonClick();
            // Read before reject(), which hides the dialog in any case.
            stillOpen = f.Form6->isVisible();
            f.Form6->reject();
        });
        f.txtbuttonClick();
        QVERIFY(stillOpen);
        QCOMPARE(asked, 0);
        QCOMPARE(messages_, QStringList(QStringLiteral(
                                "文本区中有GBK不能表示的字符，不能生成字库:\n"
                                "第1行第2列: “😀”(U+1F600)\n第2行第2列: “ö”(U+00F6)\n第2行第4列: “한”(U+D55C)")));
    }

    // The progress window appears over the middle of the main window.
    void progressIsCentredOnTheMainWindow()
    {
        TForm1& f = Open();
        f.move(300, 200);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // With a delay, a quick run could end before the window was ever shown.
        f.libraryProgressDelayMs = 0;
        f.Form6->chooseSaveFile = [&](const QStringList&) {
            return std::optional<TForm6::FileChoice>({dir_->filePath("big"), 1});
        };
        QRect seen;
        QTimer poll;
        // The progress window exists only during the run, so its last visible frame is copied
        // while the run handles events.
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* p = f.findChild<QProgressDialog*>("libraryprogress"); p && p->isVisible())
                seen = p->frameGeometry();
        });
        poll.start(0);
        QTimer::singleShot(0, f.Form6, [&] {
            f.Form6->txtmemo->setPlainText(QString(3000, QChar(0x4E2D)));
            f.Form6->okbuttonClick();
        });
        f.txtbuttonClick();
        QVERIFY(messages_.isEmpty());
        // Without a sighting the rectangle is still empty and the offset below would mean nothing.
        QVERIFY(!seen.isEmpty());
        const QPoint offset = seen.center() - f.frameGeometry().center();
        // The limit is on the sum of both distances: 25 across and 10 down passes with 35, 30 and
        // 15 fails with 45.
        QVERIFY2(offset.manhattanLength() <= 40, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    // Replacing the files of a library run is asked under the dialog's own title.
    void overwriteQuestionHasTheDialogsTitle()
    {
        TForm1& f = Open();
        QFile old(dir_->filePath("lib.TXT"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        f.Form6->chooseSaveFile = [&](const QStringList&) {
            return std::optional<TForm6::FileChoice>({dir_->filePath("lib"), 1});
        };
        QString title;
        QString text;
        QTimer poll;
        // The question box blocks the code that opened it, so a timer has to answer it. Title and
        // text are read before the click closes the box.
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                box->button(QMessageBox::No)->click();
            }
        });
        poll.start(10);
        QTimer::singleShot(0, f.Form6, [&] {
            f.Form6->txtmemo->setPlainText(QStringLiteral("中文"));
            f.Form6->okbuttonClick();
        });
        f.txtbuttonClick();
        // The title stays empty if no box came up, so this also proves that the question was
        // asked.
        QCOMPARE(title, QStringLiteral("生成字库"));
        QVERIFY(text.contains(QDir::toNativeSeparators(dir_->filePath("lib.TXT"))));
        QFile kept(dir_->filePath("lib.TXT"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // After the answer No the old content must still be there, byte for byte.
        QCOMPARE(kept.readAll(), QByteArray("old"));
    }

    // The save and open dialogs start in the folder used last.
    void fileDialogsStartInTheFolderUsedLast()
    {
        TForm1& f = Open();
        QVERIFY(QDir(dir_->path()).mkpath("out"));
        QVERIFY(QDir(dir_->path()).mkpath("texts"));
        const QString out = dir_->filePath("out");
        const QString texts = dir_->filePath("texts");
        QFile text(texts + QStringLiteral("/a.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("AB");
        text.close();
        QString startedIn;
        // The first round opens from one folder and saves to another, so the second round can tell
        // whether each dialog remembers its own.
        QTimer::singleShot(0, f.Form6, [&] {
            zorvane::test::OnFileDialog("OpenDialog1", [&](QFileDialog& d) {
                zorvane::test::ChooseInDialog(d, texts, 0, QStringLiteral("a.txt"));
            });
            f.Form6->browbuttonClick();
            QCOMPARE(f.Form6->txtmemo->toPlainText(), QStringLiteral("AB"));
            zorvane::test::OnFileDialog("SaveDialog1", [&](QFileDialog& d) {
                zorvane::test::ChooseInDialog(d, out, 0, QStringLiteral("lib"));
            });
            f.Form6->okbuttonClick();
        });
        f.txtbuttonClick();
        QVERIFY(QFile::exists(out + QStringLiteral("/lib.TXT")));

        QStringList startFolders;
        QTimer::singleShot(0, f.Form6, [&] {
            // The order matters: the expected list below has the open dialog's folder first.
            for (const char* name : {"OpenDialog1", "SaveDialog1"}) {
                zorvane::test::OnFileDialog(name, [&](QFileDialog& d) {
                    startFolders << d.directory().absolutePath();
                    d.reject();
                });
                if (QLatin1String(name) == QLatin1String("OpenDialog1"))
                    f.Form6->browbuttonClick();
                else
                    f.Form6->okbuttonClick();
            }
            // Cancelling the file dialogs leaves Form6 open, so it is closed here.
            f.Form6->reject();
        });
        f.txtbuttonClick();
        QCOMPARE(startFolders, QStringList({QDir(texts).absolutePath(), QDir(out).absolutePath()}));
    }
};

QTEST_MAIN(LibraryUseTest)
#include "library_use_test.moc"
