// The library dialog as a user meets it: its file dialogs, the order of its
// checks, where its windows appear.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/Language.h"
#include "app/Work1.h"
#include "library/Txt.h"
#include "support/file_dialog_driver.h"
#include "support/test_form.h"

class LibraryUseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    QStringList messages_;

    TForm1& Open()
    {
        form_.reset();
        form_ = zorvane::test::MakeTestForm(dir_->filePath("zorvane.INI"));
        form_->showMessage = [this](const QString& t) { messages_ << t; };
        form_->showError = [this](const QString& t) { messages_ << t; };
        form_->confirmOverwrite = [](const QStringList&) { return true; };
        form_->Form6->showMessage = [this](const QString& t) { messages_ << t; };
        messages_.clear();
        return *form_;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(InstallChineseInterface(*qApp)); }
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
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
            zorvane::test::OnFileDialog("SaveDialog1", [&](QFileDialog& d) {
                zorvane::test::ChooseInDialog(d, dir_->path(), filter, typed);
            });
            f.Form6->okbuttonClick();
        });
        f.txtbuttonClick();
        QVERIFY(messages_.isEmpty());
        QVERIFY(QFile::exists(dir_->filePath(dataFile)));
        QVERIFY(QFile::exists(dir_->filePath(typed + QStringLiteral("_index.TXT"))));
        QCOMPARE(QDir(dir_->path()).entryList({QStringLiteral("lib*")}, QDir::Files).size(), 2);
    }
};

QTEST_MAIN(LibraryUseTest)
#include "library_use_test.moc"
