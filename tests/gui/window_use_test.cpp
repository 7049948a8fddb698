// The main window as a user meets it: saving under any name, pasting,
// settings that come back, the options dialog beside the window, the number
// boxes, texts that fit, the interface language and copying the output.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/Work1.h"
#include "base/gbk.h"
#include "library/Txt.h"
#include "options/Dialog_opt.h"
#include "support/test_form.h"

using zorvane::Gbk;

class WindowUseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    QStringList messages_;

    QString Ini() const { return dir_->filePath("zorvane.INI"); }

    TForm1& Open()
    {
        form_.reset();
        form_ = zorvane::test::MakeTestForm(Ini());
        form_->showMessage = [this](const QString& t) { messages_ << t; };
        form_->showError = [this](const QString& t) { messages_ << t; };
        form_->confirmOverwrite = [](const QStringList&) { return true; };
        messages_.clear();
        return *form_;
    }
    template <class T>
    static T* Option(TForm1& f, const char* name)
    {
        T* w = f.Form2->findChild<T*>(name);
        if (!w)
            qFatal("the options dialog has no %s", name);
        return w;
    }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup() { form_.reset(); }

    // Every affix comes back as typed, although the library dialog and the
    // main window rewrite the settings file between the options' passes.
    void customAffixesComeBackByteForByte_data()
    {
        QTest::addColumn<QString>("affix");
        QTest::newRow("enclosed in quotes") << QStringLiteral("\"hello\"");
        QTest::newRow("quoted, blank inside") << QStringLiteral("\"DB \"");
        QTest::newRow("lone quote") << QStringLiteral("\"");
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
            f.Form2->FormDeactivate();
            f.Form6->FormDeactivate();
            f.close();
            f.Form2->FormDeactivate();
        }
        for (int restart = 0; restart < 2; ++restart) {
            TForm1& f = Open();
            QVERIFY(Option<QCheckBox>(f, "userdefinebox")->isChecked());
            for (const char* edit : edits)
                QCOMPARE(Option<QLineEdit>(f, edit)->text(), affix);
            f.Form6->FormDeactivate();
            f.close();
        }
    }
};

QTEST_MAIN(WindowUseTest)
#include "window_use_test.moc"
