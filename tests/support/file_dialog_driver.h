#pragma once
// Drives the program's real file dialogs (Qt's own, under the offscreen
// platform) the way a user does, for tests of the code behind them.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace zorvane::test {

// Runs act on the modal file dialog named name as soon as it is shown;
// act must end the dialog. Fails the test when no dialog comes.
inline void OnFileDialog(const char* name, std::function<void(QFileDialog&)> act)
{
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == QLatin1String(name) && dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act(*dialog);
            // A dialog the act left open would hang the test.
            QPointer<QFileDialog> left(dialog);
            QTimer::singleShot(8000, [left] {
                if (left && left->isVisible()) {
                    qWarning("the file dialog was left open");
                    left->reject();
                }
            });
        } else if (++*tries > 200) {
            poll->stop();
            poll->deleteLater();
            QFAIL("no file dialog was shown");
        }
    });
    poll->start(10);
}

// What a user does in the dialog: goes to the folder, picks the file
// type by keyboard, types the name and presses Enter.
inline void ChooseInDialog(QFileDialog& d, const QString& folder, int filterIndex, const QString& name)
{
    // The dialog lists the folder in the background; a listing that ends
    // while the name is typed changes what the dialog takes as chosen.
    auto* model = d.findChild<QFileSystemModel*>();
    QVERIFY(model);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    d.setDirectory(folder);
    if (loaded.isEmpty())
        loaded.wait(1000);
    auto* types = d.findChild<QComboBox*>("fileTypeCombo");
    QVERIFY(types);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Home);
    for (int i = 0; i < filterIndex; ++i)
        QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(types->currentIndex(), filterIndex);
    // The new filter is applied to the listing after a moment.
    QTest::qWait(200);
    auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(edit);
    // Typing goes to the focused box of the active dialog, which is what
    // the dialog's completion expects.
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, name);
    auto* buttons = d.findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(buttons);
    QPushButton* accept = buttons->button(d.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                     : QDialogButtonBox::Open);
    // A completion offered for the name is not taken.
    if (edit->completer() && edit->completer()->popup()->isVisible())
        edit->completer()->popup()->hide();
    QTRY_VERIFY(accept->isEnabled());
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace zorvane::test
