// Drives graphics mode of the real main window under the offscreen
// platform: the new-image dialog, picture files, mouse strokes on the panel,
// the transforms and the save question. Dialogs and message boxes are the
// window's replaceable hooks, so nothing modal ever waits for a user.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include "app/QtGbk.h"
#include "app/Work1.h"
#include "support/test_form.h"
#include "encode/layout.h"
#include "options/Dialog_opt.h"
#include "base/gbk.h"
#include "view/Dialog_new.h"
#include "view/LcdPanel.h"
#include "view/bmp.h"

using zorvane::Gbk;

namespace {

// Slot j of the window's table (kept out of the test class: moc reads the
// member's name as its keyword).
zorvane::GlyphSlot& Slot(TForm1& f, int j) { return f.glyphTable.cells[static_cast<std::size_t>(j)]; }
// Graphics mode keeps its picture in slot 0 of the same table that holds the glyphs of character
// mode, so after a switch to character mode this is the glyph of the first character typed. It is
// a reference into the live table; a test that wants the state before an action has to copy the
// Bitmap.
zorvane::Bitmap& Pic(TForm1& f) { return Slot(f, 0).glyph; }

// Reads the file from disk again, so a test compares what was really written and not what the
// window still holds in memory.
zorvane::Picture ReadBack(const QString& path)
{
    zorvane::Result<zorvane::Picture> p = zorvane::ReadBmpFile(path.toStdString());
    // QVERIFY ends in a plain return, which a function returning a Picture cannot use, so an
    // unreadable file aborts the whole run with the reader's message.
    if (!p)
        qFatal("%s", p.message().c_str());
    return *p;
}

// Collects the paint regions a widget receives.
class PaintLog : public QObject {
public:
    // The log starts at this point: paints delivered earlier are not in it. The region only grows,
    // as nothing empties it.
    explicit PaintLog(QWidget* w) { w->installEventFilter(this); }
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(e)->region();
        // False passes the event on, so the widget still paints itself while being watched.
        return false;
    }
};

// Exact colours of the panel: a lit cell, a dark cell and the guide frame. They are compared with
// single pixels of a grabbed image, so a change of the panel's palette has to be repeated here.
constexpr QRgb kLit = qRgb(156, 224, 239);
constexpr QRgb kDark = qRgb(73, 80, 40);
constexpr QRgb kYellow = qRgb(255, 255, 0);

// One call of the askQuestion hook, kept whole so that a test can check the wording, the buttons
// and the icon after the action has finished.
struct Question {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
};

}  // namespace

// Each test function gets its own temporary folder from init() and builds its window with Open()
// or Shown(). Before acting, it queues the answers and file names the hooks will hand out;
// afterwards it checks the recorded messages, errors and questions, the picture in slot 0, the
// panel's pixels and the files in the folder.
class GraphicsModeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Declared after dir_ and therefore destroyed before it, so the folder with the window's INI
    // file outlives the window.
    std::unique_ptr<TForm1> form_;
    // Fed by the main window and by the new-image dialog alike, so a refused size shows up here
    // too. Failures of reading and writing files go to errors_ instead.
    QStringList messages_;
    QStringList errors_;
    QList<Question> questions_;
    QList<QMessageBox::StandardButton> answers_;  // taken in turn; Cancel when none left
    // An empty list yields an empty name, which stands for a cancelled chooser. A test that wants
    // a cancelled dialog simply queues nothing.
    QStringList openNames_;                        // what the choosers return in turn
    QStringList saveNames_;
    // Counts each call of the save chooser, also one that returns no name, so a test can prove
    // that a save went to the known file without asking.
    int saveDialogs_ = 0;

    QString Path(const QString& name) const { return dir_->filePath(name); }

    // Builds a window whose settings come from the INI file in the test's folder and replaces its
    // dialogs with hooks. A second call within one test starts a new window on the same INI file;
    // references from the first call are then dangling.
    TForm1& Open()
    {
        // Without this the assignment below would build the new window first and destroy the old
        // one afterwards, so both would exist on one INI file for a while.
        form_.reset();
        form_ = zorvane::test::MakeTestForm(Path("zorvane.INI"));
        TForm1& f = *form_;
        f.showMessage = [this](const QString& t) { messages_ << t; };
        f.showError = [this](const QString& t) { errors_ << t; };
        f.Form3->showMessage = [this](const QString& t) { messages_ << t; };
        f.confirmOverwrite = [](const QStringList&) { return true; };
        // Records the question before answering it. With no answer queued it returns Cancel, the
        // choice that drops nothing, so an unexpected question stops the action and can be seen in
        // questions_.
        f.askQuestion = [this](const QString& title, const QString& text,
                               QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
            questions_ << Question{title, text, buttons, icon};
            return answers_.isEmpty() ? QMessageBox::Cancel : answers_.takeFirst();
        };
        f.choosePictureToOpen = [this](const QString&) {
            return openNames_.isEmpty() ? QString() : openNames_.takeFirst();
        };
        f.choosePictureToSave = [this](const QString&) {
            ++saveDialogs_;
            return saveNames_.isEmpty() ? QString() : saveNames_.takeFirst();
        };
        // The lists belong to the test object, not to the window, so whatever an earlier window or
        // test function left in them has to go before the new one is used.
        messages_.clear();
        errors_.clear();
        questions_.clear();
        answers_.clear();
        openNames_.clear();
        saveNames_.clear();
        saveDialogs_ = 0;
        return f;
    }
    // Shown, with the panel at pix screen pixels a dot.
    TForm1& Shown(int pix = 5)
    {
        // The order matters: hooks first through Open(), then the window on screen, then the dot
        // size, so that every test starts from a settled panel.
        TForm1& f = Open();
        f.show();
        if (!QTest::qWaitForWindowExposed(&f))
            qWarning("window not exposed");
        QCoreApplication::processEvents();
        // The entries begin at 3, so the index is the size less 3: 5 pixels a dot is index 2. Only
        // 3 to 14 are valid for pix.
        f.Form2->findChild<QComboBox*>("lcdpixbox")->setCurrentIndex(pix - 3);  // "3".."14"
        f.FormActivate();
        return f;
    }

    // The new-image dialog answers with these texts (Enter in the height box),
    // or is cancelled.
    static void DialogAnswers(TForm1& f, const QString& w, const QString& h)
    {
        // The hook runs later, inside newbuttonClick(), so the texts are captured by value; the
        // strings NewPicture() passes are temporaries. The window may be captured by reference
        // because the hook is stored in it. The hook stays until another replaces it, so later
        // dialogs get the same answers.
        f.showNewImageDialog = [&f, w, h] {
            f.Form3->newwidth->setText(w);
            f.Form3->newheight->setText(h);
            QTest::keyClick(f.Form3->newheight, Qt::Key_Return);
        };
    }
    static void DialogCancels(TForm1& f)
    {
        f.showNewImageDialog = [&f] { f.Form3->cancelbutton->click(); };
    }
    // A new picture, letting the current one go.
    void NewPicture(TForm1& f, int w, int h)
    {
        // An unsaved picture in graphics mode raises the save question before the dialog. The No
        // goes to the front, ahead of answers a test has already queued. It is added only when the
        // question will come, as it would otherwise stay in the list and answer some later
        // question.
        if (!f.pictureDoc.pictureSaved && f.G1->isChecked())
            answers_.prepend(QMessageBox::No);
        DialogAnswers(f, QString::number(w), QString::number(h));
        f.newbuttonClick();
    }
    // Key by key, as a user (or an input method committing) types.
    static void Type(TForm1& f, const QString& text)
    {
        // Characters such as 中 have no key code, so the key is unknown and the event's text
        // carries the character. The loop sends single QChar units, which suits characters that
        // fit in one unit.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, f.Edit1, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
    }
    // Panel pixel of the centre of dot (x, y).
    static QPoint Centre(TForm1& f, int x, int y)
    {
        // Uses the window's current dot size, so it holds for any size given to Shown(). At 5
        // pixels a dot, dot (9, 0) gives pixel (9 * 5 + 2, 2) = (47, 2).
        const int p = f.lcdLook.lcdpix;
        return {x * p + p / 2, y * p + p / 2};
    }
    // Tests save over the picture they open, so they get a copy in the temporary folder and the
    // test data stays as it is. QFile::copy does not overwrite: a second call with the same name
    // leaves the first copy in place.
    QString Fixture(const char* name)
    {
        const QString copy = Path(QString::fromUtf8(name));
        QFile::copy(QStringLiteral(ZORVANE_TEST_DATA "/bmp/") + QString::fromUtf8(name), copy);
        // QFile::copy takes over the permissions of the source; a read-only source tree would
        // otherwise give a copy that cannot be saved to.
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }

private Q_SLOTS:
    void init()
    {
        // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder, so
        // no test sees files or settings of the one before.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    // The hooks write to lists that are declared after form_ and so would be destroyed before it.
    // Destroying the window here, after each test function, means it goes while those lists still
    // exist.
    void cleanup() { form_.reset(); }

    void newImageDialog()
    {
        // One dialog object serves all runs below, so each run starts with the texts the previous
        // one left. The order of the steps is therefore part of the test.
        TForm3 d;
        QCOMPARE(d.objectName(), QStringLiteral("TForm3"));
        QCOMPARE(d.windowTitle(), QStringLiteral("新建图像"));
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(d.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(d.GroupBox1->title(), QStringLiteral("请输入图像尺寸 :"));
        QCOMPARE(d.Label1->text(), QStringLiteral("图片宽度(像素)  :"));
        QCOMPARE(d.Label2->text(), QStringLiteral("图片高度(像素)  :"));
        QCOMPARE(d.okbutton->text(), QStringLiteral("确定"));
        QCOMPARE(d.cancelbutton->text(), QStringLiteral("取消"));
        QVERIFY(d.newwidth->text().isEmpty() && d.newheight->text().isEmpty());
        QStringList shown;
        d.showMessage = [&](const QString& t) { shown << t; };

        // Run modally, as the window does; Enter in either box is okbutton.
        const auto run = [&d](const std::function<void()>& user) {
            // exec() blocks until the dialog closes, so the user's actions are queued first and
            // run once its event loop starts. Each of these functions has to close the dialog, or
            // exec() does not return.
            QTimer::singleShot(0, &d, user);
            return d.exec();
        };
        QCOMPARE(run([&] {
                     QTest::keyClicks(d.newwidth, QStringLiteral("128"));
                     QTest::keyClicks(d.newheight, QStringLiteral("64"));
                     QTest::keyClick(d.newwidth, Qt::Key_Return);
                 }),
                 int(QDialog::Accepted));
        QCOMPARE(d.outcome(), TForm3::Outcome::Accepted);
        QCOMPARE(d.acceptedSize(), (std::pair{128, 64}));
        QVERIFY(shown.isEmpty());
        // The last size is offered again; Enter in the height box works too.
        QCOMPARE(run([&] {
                     QCOMPARE(d.newwidth->text(), QStringLiteral("128"));
                     QTest::keyClick(d.newheight, Qt::Key_Enter);
                 }),
                 int(QDialog::Accepted));
        // A size that is no whole number from 1 to 4096: the message, the
        // dialog closes, the texts stay as typed.
        run([&] {
            // The width box still holds 128 from the accepted runs, so only the height, one above
            // the limit, can cause the refusal.
            d.newheight->setText(QStringLiteral("4097"));
            QTest::mouseClick(d.okbutton, Qt::LeftButton);
        });
        QCOMPARE(d.outcome(), TForm3::Outcome::Refused);
        // The list was empty after the first run and is not cleared in between, so exactly one
        // message also means that the second accepted size raised none.
        QCOMPARE(shown, QStringList{QStringLiteral("数据输入有误,请重试~~")});
        QCOMPARE(d.newheight->text(), QStringLiteral("4097"));
        QVERIFY(!d.isVisible());
        // Cancel, by button or Esc, empties both boxes.
        run([&] { QTest::mouseClick(d.cancelbutton, Qt::LeftButton); });
        QCOMPARE(d.outcome(), TForm3::Outcome::Cancelled);
        QVERIFY(d.newwidth->text().isEmpty() && d.newheight->text().isEmpty());
        run([&] {
            // The button has already emptied both boxes; a text is put in again so that the
            // emptying by Esc can be seen.
            d.newwidth->setText(QStringLiteral("5"));
            QTest::keyClick(d.newwidth, Qt::Key_Escape);
        });
        QCOMPARE(d.outcome(), TForm3::Outcome::Cancelled);
        QVERIFY(d.newwidth->text().isEmpty());
    }

    void newPicture()
    {
        TForm1& f = Shown(5);
        NewPicture(f, 128, 64);
        QVERIFY(f.G1->isChecked());
        QCOMPARE(f.windowTitle(), QStringLiteral("Zorvane-(图形模式)"));
        // A Bitmap made with only a size is all white, so this checks the size and every dot at
        // once.
        QCOMPARE(Pic(f), zorvane::Bitmap(128, 64));
        // Only the format is compared, so the 1 by 1 size passed here has no influence.
        QCOMPARE(f.pictureDoc.format, zorvane::NewPicture(1, 1).format);
        QCOMPARE(f.Label6->text(), QStringLiteral("128 X 64"));
        QCOMPARE(f.glyphTable.count(), 1);
        QCOMPARE(f.glyphTable.texts[0], Gbk("未命名文件"));
        QCOMPARE(f.Image1->size(), QSize(128 * 5, 64 * 5));
        // A new picture counts as unsaved before anything is drawn on it, which is why the
        // NewPicture() helper may have to answer a question when it is called again.
        QVERIFY(!f.pictureDoc.pictureSaved);
        QVERIFY(errors_.isEmpty() && messages_.isEmpty());
    }

    void newPictureCancelledOrRefused_data()
    {
        QTest::addColumn<bool>("graphicsFirst");
        QTest::addColumn<QString>("width");  // "cancel": the dialog is cancelled
        QTest::addColumn<QString>("height");
        QTest::newRow("cancel, character mode") << false << "cancel" << "";
        QTest::newRow("cancel, graphics mode") << true << "cancel" << "";
        QTest::newRow("zero") << true << "0" << "64";
        QTest::newRow("too high") << true << "8" << "4097";
        QTest::newRow("negative") << false << "-8" << "8";
        QTest::newRow("not a number") << true << "abc" << "8";
        QTest::newRow("one box empty") << true << "" << "8";
    }
    // The two ways out differ. A refused size shows the message and leaves picture and mode as
    // they were. A cancelled dialog shows no message; in character mode it changes nothing, but in
    // graphics mode it leaves an empty picture in place of the old one.
    void newPictureCancelledOrRefused()
    {
        QFETCH(bool, graphicsFirst);
        QFETCH(QString, width);
        QFETCH(QString, height);
        TForm1& f = Shown();
        if (graphicsFirst) {
            NewPicture(f, 6, 4);
            // One black dot makes the picture differ from a fresh one of the same size, so a
            // replaced picture cannot pass for a kept one.
            Pic(f).Set(1, 1, zorvane::kBlack);
            f.pictureDoc.pictureSaved = true;  // no question in the way
        } else {
            Type(f, QStringLiteral("中"));
        }
        const zorvane::Bitmap before = Pic(f);
        if (width == QLatin1String("cancel"))
            DialogCancels(f);
        else
            DialogAnswers(f, width, height);
        // A real click, so the whole path runs: the save question if one is due, the dialog hook,
        // then the accepted, refused or cancelled outcome.
        QTest::mouseClick(f.newbutton, Qt::LeftButton);
        QVERIFY(errors_.isEmpty());
        if (width == QLatin1String("cancel")) {
            QVERIFY(messages_.isEmpty());
            if (graphicsFirst) {
                // Cancelled in graphics mode: an empty, unnamed picture remains.
                QVERIFY(Pic(f).empty());
                QCOMPARE(f.glyphTable.texts[0], Gbk("未命名文件"));
            } else {
                QVERIFY(f.W1->isChecked());
                QCOMPARE(Pic(f), before);
                QCOMPARE(f.Edit1->currentText(), QStringLiteral("中"));
            }
            return;
        }
        // The width or height was refused, so the copy taken before the click must still match, be
        // it the 6 by 4 picture or the glyph of 中.
        QCOMPARE(messages_, QStringList{QStringLiteral("数据输入有误,请重试~~")});
        QCOMPARE(f.G1->isChecked(), graphicsFirst);
        QCOMPARE(Pic(f), before);
    }

    void mouseStrokes()
    {
        TForm1& f = Shown(5);
        NewPicture(f, 20, 10);
        // Set by hand so that the first press can be seen turning it back to false.
        f.pictureDoc.pictureSaved = true;
        // Delivers the paints still pending from the new picture before the log starts; otherwise
        // the whole panel would be in the region checked below.
        QCoreApplication::processEvents();
        PaintLog log(f.Image1);

        // Left press at (12, 3): dot (2, 0) turns black and only the inside of
        // its cell, pixels 11..13 x 1..3, is repainted, over the guide frame.
        QTest::mousePress(f.Image1, Qt::LeftButton, {}, QPoint(12, 3));
        QCOMPARE(Pic(f).Get(2, 0), zorvane::kBlack);
        QVERIFY(!f.pictureDoc.pictureSaved);
        // The repaint is delivered by the event loop after the press has returned, so the test has
        // to wait for it while events run.
        QTRY_VERIFY(!log.region.isEmpty());
        // At 5 pixels a dot the cell of column 2 covers pixels 10 to 14; without its edges 11 to
        // 13 remain, hence x 11 and width 3. This is checked before the grab below, because
        // grabbing makes the widget paint again and would add to the region.
        QCOMPARE(log.region, QRegion(11, 1, 3, 3));
        QImage shot = f.Image1->grab().toImage();
        for (int y = 1; y <= 3; ++y)
            for (int x = 11; x <= 13; ++x)
                QCOMPARE(shot.pixel(x, y), kLit);
        QCOMPARE(shot.pixel(10, 3), qRgb(0, 0, 0));  // its outline stays
        QCOMPARE(shot.pixel(16, 1), kYellow);       // the next cell keeps the frame
        QCOMPARE(shot.pixel(16, 3), kDark);

        // Dragging paints every reported cell, nothing in between.
        QTest::mouseMove(f.Image1, QPoint(17, 3));
        // Pixel 17 lies in dot 17 / 5 = 3 and pixel 32 in dot 32 / 5 = 6. The pointer jumps over
        // dots 4 and 5, and no line is drawn to join the two.
        QTest::mouseMove(f.Image1, QPoint(32, 3));
        QCOMPARE(Pic(f).Get(3, 0), zorvane::kBlack);
        QCOMPARE(Pic(f).Get(4, 0), zorvane::kWhite);
        QCOMPARE(Pic(f).Get(6, 0), zorvane::kBlack);
        // Up to one cell left of the picture still paints column 0; further
        // out nothing changes.
        QTest::mouseMove(f.Image1, QPoint(-4, 7));
        // Integer division rounds towards zero: -4 / 5 is 0, which is column 0, while the -6 of
        // the next move gives -1 and lies outside. Row 7 / 5 is 1.
        QCOMPARE(Pic(f).Get(0, 1), zorvane::kBlack);
        QTest::mouseMove(f.Image1, QPoint(-6, 12));
        QCOMPARE(Pic(f).Get(0, 2), zorvane::kWhite);
        // Pixel 102 gives column 20, one past the last column, 19. The stroke is not ended by
        // leaving the picture, as the next steps go on with it.
        QTest::mouseMove(f.Image1, QPoint(20 * 5 + 2, 12));
        // The right button during the stroke turns the rest into clearing.
        QTest::mousePress(f.Image1, Qt::RightButton, {}, QPoint(17, 3));
        // Both buttons are down now and the right one decides: the press itself clears dot 3, and
        // the move that follows clears dot 2.
        QCOMPARE(Pic(f).Get(3, 0), zorvane::kWhite);
        QTest::mouseMove(f.Image1, QPoint(12, 3));
        QCOMPARE(Pic(f).Get(2, 0), zorvane::kWhite);
        QTest::mouseRelease(f.Image1, Qt::RightButton, {}, QPoint(12, 3));
        QTest::mouseRelease(f.Image1, Qt::LeftButton, {}, QPoint(12, 3));
        const zorvane::Bitmap afterStroke = Pic(f);

        // A right drag clears every reported cell and shows it dark.
        Pic(f).Reset(20, 10, zorvane::kBlack);
        // Reset() changed the picture directly, without the window knowing, so the panel has to be
        // redrawn by hand before its pixels can be compared.
        f.RedrawPanel();
        QTest::mousePress(f.Image1, Qt::RightButton, {}, Centre(f, 4, 4));
        QTest::mouseMove(f.Image1, Centre(f, 5, 4));
        QTest::mouseMove(f.Image1, Centre(f, 6, 5));
        QTest::mouseRelease(f.Image1, Qt::RightButton, {}, Centre(f, 6, 5));
        for (const QPoint d : {QPoint(4, 4), QPoint(5, 4), QPoint(6, 5)}) {
            QCOMPARE(Pic(f).Get(d.x(), d.y()), zorvane::kWhite);
            QCOMPARE(f.Image1->grab().toImage().pixel(Centre(f, d.x(), d.y())), kDark);
        }
        // Dot (5, 5) touches the path from (5, 4) to (6, 5) but was not reported itself, so it
        // keeps its black.
        QCOMPARE(Pic(f).Get(5, 5), zorvane::kBlack);
        // Moving after the release changes nothing.
        QTest::mouseMove(f.Image1, Centre(f, 9, 9));
        // The picture was filled with black, so a stroke still going on after the release would
        // have cleared this dot.
        QCOMPARE(Pic(f).Get(9, 9), zorvane::kBlack);

        // The middle button does nothing.
        const zorvane::Bitmap before = Pic(f);
        QTest::mousePress(f.Image1, Qt::MiddleButton, {}, Centre(f, 1, 1));
        QTest::mouseMove(f.Image1, Centre(f, 2, 1));
        QTest::mouseRelease(f.Image1, Qt::MiddleButton, {}, Centre(f, 2, 1));
        QCOMPARE(Pic(f), before);
        // The refill and the right drag lie between these two copies, so they must differ; equal
        // ones would mean that the steps above had done nothing.
        QVERIFY(afterStroke != before);

        // In character mode the mouse changes neither glyphs nor panel.
        f.pictureDoc.pictureSaved = true;
        f.W1Click();
        Type(f, QStringLiteral("中"));
        // Slot 0 now holds the glyph of 中, so the same helper that gave the picture gives the
        // glyph the mouse must leave alone.
        const zorvane::Bitmap glyph = Pic(f);
        const QImage panel = f.Image1->grab().toImage();
        QTest::mousePress(f.Image1, Qt::LeftButton, {}, Centre(f, 3, 3));
        QTest::mouseMove(f.Image1, Centre(f, 4, 3));
        QTest::mouseRelease(f.Image1, Qt::LeftButton, {}, Centre(f, 4, 3));
        QCOMPARE(Pic(f), glyph);
        QCOMPARE(f.Image1->grab().toImage(), panel);
    }

    void transformsAndTheirInverses()
    {
        TForm1& f = Shown(5);
        // Width and height differ, so a quarter turn shows in the size. The two dots have
        // different colours and no symmetry, so each turn or flip gives a picture that can be told
        // from the start.
        NewPicture(f, 7, 3);
        Pic(f).Set(6, 0, zorvane::kBlack);  // top right
        Pic(f).Set(1, 2, 0x808080);
        const zorvane::Bitmap start = Pic(f);
        f.pictureDoc.pictureSaved = true;

        // A turn to the left: 7 by 3 becomes 3 by 7, and the top right dot (6, 0) comes to the top
        // left, (0, 0).
        QTest::mouseClick(f.lbutton, Qt::LeftButton);
        QCOMPARE(Pic(f).width(), 3);
        QCOMPARE(Pic(f).Get(0, 0), zorvane::kBlack);
        QCOMPARE(f.Label6->text(), QStringLiteral("3 X 7"));
        QCOMPARE(f.Image1->size(), QSize(3 * 5, 7 * 5));
        QVERIFY(!f.pictureDoc.pictureSaved);
        // The turn to the right undoes the one to the left, including the grey value of the second
        // dot.
        QTest::mouseClick(f.rbutton, Qt::LeftButton);
        QCOMPARE(Pic(f), start);
        QTest::mouseClick(f.rbutton, Qt::LeftButton);
        // One turn to the right from the start takes (x, y) to (H - 1 - y, x), so (6, 0) with H =
        // 3 goes to (2, 6).
        QCOMPARE(Pic(f).Get(2, 6), zorvane::kBlack);  // (H - 1, W - 1)
        // Three more turns, which with the one just checked make four.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(f.rbutton, Qt::LeftButton);
        QCOMPARE(Pic(f), start);  // four turns: where it was
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(f.lbutton, Qt::LeftButton);
        QCOMPARE(Pic(f), start);
        // Each flip is its own inverse. The check in the middle makes sure that the first click
        // did something, as two clicks without effect would also end at the start.
        for (QToolButton* flip : {f.hbutton, f.vbutton}) {
            QTest::mouseClick(flip, Qt::LeftButton);
            QVERIFY(Pic(f) != start);
            QTest::mouseClick(flip, Qt::LeftButton);
            QCOMPARE(Pic(f), start);
        }
        QCOMPARE(Slot(f, 0).xOffset, 0);

        // Character mode: A中 at 16 dots; turned, both glyphs show whole.
        f.pictureDoc.pictureSaved = true;
        f.W1Click();
        Type(f, QStringLiteral("A中"));
        // At 16 dots A is 8 wide and 16 high, half the width of 中. After the turn it is 16 wide
        // and 8 high, which moves the start of the second glyph from column 8 to column 16.
        QCOMPARE(Pic(f).width(), 8);
        QTest::mouseClick(f.lbutton, Qt::LeftButton);
        QCOMPARE(QSize(Slot(f, 0).glyph.width(), Slot(f, 0).glyph.height()), QSize(16, 8));
        QCOMPARE(QSize(Slot(f, 1).glyph.width(), Slot(f, 1).glyph.height()), QSize(16, 16));
        QCOMPARE(f.Image1->panel().GlyphColumn(1) * 5, 16 * 5);
        // The height of the taller glyph counts, 16 dots or 80 pixels, although the turned A in
        // front is only 8 dots high.
        QCOMPARE(f.Image1->panel().dotsHeight(), 16 * 5);
        QCOMPARE(f.Image1->panel().GuideFrame(1).x, 80);
        // A lit dot of the lower half of 中 is on the panel.
        const zorvane::Bitmap& zhong = Slot(f, 1).glyph;
        // Rows 8 to 14 lie below the turned A, so they would be missing if the panel took its
        // height from the first glyph.
        const QImage shot = f.Image1->grab().toImage();
        // (Cells on the frame and the pixels of the diagonals are left out.)
        for (int y = 8; y < 15; ++y)
            for (int x = 1; x < 15; ++x)
                QCOMPARE(shot.pixel((16 + x) * 5 + 1, y * 5 + 3), zhong.IsLit(x, y) ? kLit : kDark);
        // A new size re-renders the text upright.
        f.heightbox->setEditText(QStringLiteral("12"));
        // 6 by 12 is an upright A at 12 dots; had the turn been kept, width and height would be
        // swapped.
        QCOMPARE(Slot(f, 0).glyph.height(), 12);
        QCOMPARE(Slot(f, 0).glyph.width(), 6);
    }

    void trimming()
    {
        TForm1& f = Shown();
        NewPicture(f, 40, 30);
        Pic(f).Set(2, 3, zorvane::kBlack);
        Pic(f).Set(38, 22, 0xFEFEFE);  // almost white is ink
        const QString label8 = f.Label8->text();
        QTest::mouseClick(f.shrinkbutton, Qt::LeftButton);
        // The ink reaches from (2, 3) to (38, 22), both included: 38 - 2 + 1 = 37 wide and 22 - 3
        // + 1 = 20 high.
        QCOMPARE(f.Label6->text(), QStringLiteral("37 X 20"));
        QCOMPARE(Pic(f).Get(0, 0), zorvane::kBlack);
        // The far dot moves by the cut margin: (38 - 2, 22 - 3) = (36, 19). Its value is
        // unchanged, so trimming copies colours and does not reduce them to black and white.
        QCOMPARE(Pic(f).Get(36, 19), 0xFEFEFEu);
        QCOMPARE(f.Image1->size(), QSize(37 * 5, 20 * 5));
        QCOMPARE(f.Label8->text(), label8);
        // Esc is the trim button in graphics mode.
        NewPicture(f, 9, 9);
        Pic(f).Set(5, 7, zorvane::kBlack);
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(QSize(Pic(f).width(), Pic(f).height()), QSize(1, 1));
        QCOMPARE(Pic(f).Get(0, 0), zorvane::kBlack);
        f.pictureDoc.pictureSaved = true;
        // With nothing left to cut, the trim must not mark the picture as changed, or a needless
        // save question would follow.
        QTest::keyClick(&f, Qt::Key_Escape);  // again: nothing changes
        QCOMPARE(Pic(f).width(), 1);
        QVERIFY(f.pictureDoc.pictureSaved);
        // No ink at all keeps the top-left dot; an empty picture stays empty.
        NewPicture(f, 4, 3);
        f.shrinkbuttonClick();
        QCOMPARE(Pic(f), zorvane::Bitmap(1, 1));
        // The trimmed picture is unsaved, so choosing graphics mode again asks first. The No lets
        // it go and leaves an empty picture of 0 by 0.
        answers_ << QMessageBox::No;
        f.G1Click();
        f.shrinkbuttonClick();
        QVERIFY(Pic(f).empty());
        QCOMPARE(f.Label6->text(), QStringLiteral("0 X 0"));

        // In character mode neither the button nor Esc trims.
        f.W1Click();
        Type(f, QStringLiteral("A"));
        const zorvane::Bitmap glyph = Pic(f);
        // The disabled button covers the mouse; Esc reaches the trim by another way, through the
        // window, and is tested separately.
        QVERIFY(!f.shrinkbutton->isEnabled());
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(Pic(f), glyph);
    }

    void shiftButtonsMarkThePictureChanged()
    {
        TForm1& f = Shown();
        NewPicture(f, 6, 3);
        Pic(f).Reset(6, 3, zorvane::kBlack);
        f.pictureDoc.pictureSaved = true;
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(f.rightbutton, Qt::LeftButton);
        // Each click moves the picture one dot to the right. After four, columns 0 to 3 are white
        // and only 4 and 5 are still black: the gap is filled with white and not with the columns
        // pushed out on the right.
        for (int x = 0; x < 6; ++x)
            QCOMPARE(Pic(f).Get(x, 1), x < 4 ? zorvane::kWhite : zorvane::kBlack);
        QVERIFY(!f.pictureDoc.pictureSaved);
    }

    // Open, edit one dot, save: the file keeps its depth, header kind,
    // compression and resolution, and holds the edited dots.
    void saveAndOpenKeepTheFormat_data()
    {
        // Depth before and after the save are separate columns, so a row can state a format that
        // is written with another depth than it was read.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("bitsOpened");
        QTest::addColumn<int>("bitsSaved");
        QTest::newRow("1 bit") << "capital_i.bmp" << 1 << 1;
        QTest::newRow("4 bits") << "im_pal4_v5.bmp" << 4 << 4;
        QTest::newRow("8 bits, RLE") << "im_rle8.bmp" << 8 << 8;
        QTest::newRow("16 bits") << "im_565_v5.bmp" << 16 << 16;
        QTest::newRow("24 bits") << "im_24_v5.bmp" << 24 << 24;
    }
    void saveAndOpenKeepTheFormat()
    {
        QFETCH(QString, fixture);
        QFETCH(int, bitsOpened);
        QFETCH(int, bitsSaved);
        TForm1& f = Shown(5);
        const QString path = Fixture(fixture.toUtf8().constData());
        // Has to be read before the window is used, because the save below overwrites this very
        // file.
        const zorvane::Picture original = ReadBack(path);
        openNames_ << path;
        QTest::mouseClick(f.openbutton, Qt::LeftButton);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QVERIFY(f.G1->isChecked());
        QCOMPARE(f.pictureDoc.format.bitsPerPixel, bitsOpened);
        QCOMPARE(Pic(f), original.pixels);
        QCOMPARE(f.glyphTable.texts[0], Gbk(path.toStdString()));
        QCOMPARE(f.Label6->text(), QStringLiteral("%1 X %2").arg(Pic(f).width()).arg(Pic(f).height()));
        QCOMPARE(f.Image1->size(), QSize(Pic(f).width() * 5, Pic(f).height() * 5));
        QVERIFY(f.pictureDoc.pictureSaved);

        // A left click paints dot (0, 0) black, the one edit that must reach the file.
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, Centre(f, 0, 0));
        QVERIFY(!f.pictureDoc.pictureSaved);
        QTest::mouseClick(f.savebutton, Qt::LeftButton);
        QCOMPARE(saveDialogs_, 0);  // an opened picture is saved to its file
        QVERIFY(errors_.isEmpty());
        QVERIFY(f.pictureDoc.pictureSaved);
        const zorvane::Picture saved = ReadBack(path);
        QCOMPARE(zorvane::SavedBitsPerPixel(saved), bitsSaved);
        QCOMPARE(saved.format.bitsPerPixel, bitsSaved);
        QCOMPARE(saved.format.headerSize, original.format.headerSize);
        QCOMPARE(saved.format.compression, original.format.compression);
        QCOMPARE(saved.format.masks, original.format.masks);
        QCOMPARE(saved.format.xPelsPerMeter, original.format.xPelsPerMeter);
        // Only the length of the remaining header bytes is compared, not their content.
        QCOMPARE(saved.format.headerTail.size(), original.format.headerTail.size());
        QCOMPARE(saved.pixels, Pic(f));
        // The line above compares file and window; this one rules out that both missed the click.
        QCOMPARE(saved.pixels.Get(0, 0), zorvane::kBlack);
    }

    void theEncoderReadsThePicturesColours()
    {
        TForm1& f = Shown();
        openNames_ << Fixture("im_24_v5.bmp");
        f.openbuttonClick();
        QCOMPARE(Pic(f).Get(2, 1), 0x808080u);  // grey stays grey
        f.Button2Click();
        // The expected text comes from the encoder itself, called with the window's table and
        // options. The header has to be filled as the window does it, or the texts differ in their
        // heading.
        zorvane::HeaderInfo header;
        header.graphicsMode = true;
        header.faceName = f.fontSpec.faceName;
        std::string expected = zorvane::EncodeGlyphsText(f.glyphTable, f.glyphOptions, header);
        // QPlainTextEdit gives its text back with plain line feeds, so the carriage returns of the
        // encoder's output are removed before comparing.
        std::erase(expected, '\r');
        QCOMPARE(f.Memo1->toPlainText(), QString::fromStdString(zorvane::GbkToUtf8(expected)));
        QVERIFY(f.Memo1->toPlainText().contains(QStringLiteral("im_24_v5.bmp")));
    }

    void aRefusedFileChangesNothing()
    {
        TForm1& f = Shown();
        NewPicture(f, 5, 5);
        Pic(f).Set(2, 2, zorvane::kBlack);
        const zorvane::Bitmap before = Pic(f);
        const QString bad = Path("bad.bmp");
        {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The text begins with BM, the signature of a BMP file, so the refusal has to come
            // from what follows it. The enclosing block closes the file, so the bytes are on disk
            // before the window reads them.
            file.write("BM, but nothing of a picture");
        }
        // Two names for three calls of openbuttonClick(): the first call gets the damaged file,
        // the second the missing one, and the third an empty name, a cancelled dialog.
        openNames_ << bad << Path("missing.bmp");
        f.openbuttonClick();
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(bad), qPrintable(errors_[0]));
        QCOMPARE(Pic(f), before);
        QCOMPARE(f.glyphTable.texts[0], Gbk("未命名文件"));
        // The picture is unsaved, yet no question came: the file is read before the user is asked
        // about the old picture, so a bad file cannot cost him that picture.
        QVERIFY(questions_.isEmpty());
        // From character mode, the mode stays too.
        f.pictureDoc.pictureSaved = true;
        f.W1Click();
        f.openbuttonClick();
        QCOMPARE(errors_.size(), 2);
        QVERIFY(errors_[1].contains(Path("missing.bmp")));
        QVERIFY(f.W1->isChecked());
        // A cancelled dialog: nothing at all.
        f.openbuttonClick();
        QCOMPARE(errors_.size(), 2);
        QVERIFY(f.W1->isChecked());
    }

    void savingAnUnnamedPicture()
    {
        TForm1& f = Shown();
        NewPicture(f, 10, 2);
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, Centre(f, 9, 0));

        // A folder that cannot exist: the message names the file and the
        // picture stays unnamed and unsaved.
        QFile blocker(Path("file"));
        // An ordinary file named "file" takes the place of the folder, so nothing can be created
        // below it, whoever runs the test.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        saveNames_ << Path("file/logo");
        f.savebuttonClick();
        QCOMPARE(errors_.size(), 1);
        QVERIFY(errors_[0].contains(Path("file/logo.BMP")));
        QCOMPARE(f.glyphTable.texts[0], Gbk("未命名文件"));
        QVERIFY(!f.pictureDoc.pictureSaved);

        // logo is written as logo.BMP, which becomes the picture's name.
        saveNames_ << Path("logo");
        QTest::mouseClick(f.savebutton, Qt::LeftButton);
        // One chooser for the save that failed and one for this one; the failed save gave the
        // picture no name, so the window had to ask again.
        QCOMPARE(saveDialogs_, 2);
        const QString logo = Path("logo.BMP");
        QCOMPARE(ReadBack(logo).pixels, Pic(f));
        QCOMPARE(f.glyphTable.texts[0], Gbk(logo.toStdString()));
        QVERIFY(f.pictureDoc.pictureSaved);
        // The next save goes there again without a dialog.
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, Centre(f, 0, 1));
        // The menu entry takes the same path as the button, including the remembered file name.
        f.S1->trigger();
        QCOMPARE(saveDialogs_, 2);
        QCOMPARE(ReadBack(logo).pixels.Get(0, 1), zorvane::kBlack);

        // Save as: a copy; the name and the state stay.
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, Centre(f, 1, 1));
        saveNames_ << Path("copy.bmp");
        QTest::mouseClick(f.othesavebutton, Qt::LeftButton);
        // The ending .bmp is replaced by .BMP and not added to. The check that copy.bmp is absent
        // needs a file system that tells upper and lower case apart.
        QCOMPARE(ReadBack(Path("copy.BMP")).pixels, Pic(f));
        QVERIFY(!QFile::exists(Path("copy.bmp")));
        QCOMPARE(f.glyphTable.texts[0], Gbk(logo.toStdString()));
        // The changes are in the copy, but logo.BMP still lacks dot (1, 1), so the picture stays
        // unsaved until the plain save below.
        QVERIFY(!f.pictureDoc.pictureSaved);
        QCOMPARE(ReadBack(logo).pixels.Get(1, 1), zorvane::kWhite);
        f.savebuttonClick();
        QCOMPARE(ReadBack(logo).pixels.Get(1, 1), zorvane::kBlack);

        // logo.bmp gives logo.BMP too; an existing file is only replaced
        // when the user agrees.
        NewPicture(f, 3, 3);
        QStringList asked;
        // The hook is asked about the final name, logo.BMP, and not the one typed. Refusing must
        // leave the old file, still 10 wide, and the picture unnamed.
        f.confirmOverwrite = [&](const QStringList& files) {
            asked << files;
            return false;
        };
        saveNames_ << Path("logo.bmp");
        f.savebuttonClick();
        QCOMPARE(asked, QStringList{logo});
        QCOMPARE(ReadBack(logo).pixels.width(), 10);
        QCOMPARE(f.glyphTable.texts[0], Gbk("未命名文件"));
        // Besides agreeing from now on, this replaces the hook that refers to the local list,
        // which ends with this function while the window lives on until cleanup().
        f.confirmOverwrite = [](const QStringList&) { return true; };
        saveNames_ << Path("logo.bmp");
        f.savebuttonClick();
        QCOMPARE(ReadBack(logo).pixels.width(), 3);
        // Still the single error from the impossible folder: a refused overwrite is the user's
        // choice and no error.
        QCOMPARE(errors_.size(), 1);
    }

    void saveAsInCharacterModeWritesTheStrip()
    {
        TForm1& f = Shown();
        Type(f, QStringLiteral("A中"));
        saveNames_ << Path("a.bmp");
        QTest::mouseClick(f.othesavebutton, Qt::LeftButton);
        QVERIFY(errors_.isEmpty());
        // In character mode the ending is always added, so a.bmp becomes a.bmp.BMP; the graphics
        // mode save above replaced it.
        const zorvane::Picture strip = ReadBack(Path("a.bmp.BMP"));
        QCOMPARE(strip.pixels.width(), 24);
        QCOMPARE(strip.pixels.height(), 16);
        QCOMPARE(strip.format.bitsPerPixel, 1);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                // The strip is 8 + 16 = 24 dots wide. Columns 0 to 7 come from A and 8 to 23 from
                // 中, so strip column 10 is column 2 of the second glyph.
                const zorvane::Bitmap& g = Slot(f, x < 8 ? 0 : 1).glyph;
                QCOMPARE(strip.pixels.IsLit(x, y), g.IsLit(x < 8 ? x : x - 8, y));
            }
        // The loop would also pass if both glyphs and the strip were blank, so at least one dot
        // has to differ from white.
        QVERIFY(strip.pixels != zorvane::Bitmap(24, 16));
        // No glyph at all: nothing is written and the message says why.
        f.Button1Click();
        saveNames_ << Path("empty");
        f.othesavebuttonClick();
        QCOMPARE(errors_.size(), 1);
        QVERIFY(!QFile::exists(Path("empty.BMP")));
    }

    // Unsaved changes are offered for saving before anything drops them.
    void unsavedChangesAreOffered_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");  // QMessageBox::StandardButton
        QTest::addColumn<bool>("goesOn");
        // Five actions with three answers each make fifteen rows. No and Yes let the action go on
        // and Cancel stops it; the two rows after the loop add a Yes whose file chooser is then
        // cancelled, which stops it as well.
        for (const char* action : {"new", "open", "character mode", "graphics mode", "close"}) {
            QTest::addRow("%s, cancel", action) << action << int(QMessageBox::Cancel) << false;
            QTest::addRow("%s, no", action) << action << int(QMessageBox::No) << true;
            QTest::addRow("%s, yes", action) << action << int(QMessageBox::Yes) << true;
        }
        QTest::addRow("new, yes but the save is cancelled")
            << "new" << int(QMessageBox::Yes) << false;
        QTest::addRow("close, yes but the save is cancelled")
            << "close" << int(QMessageBox::Yes) << false;
    }
    void unsavedChangesAreOffered()
    {
        QFETCH(QString, action);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        // The row's name decides whether a file name is queued, so these words in the names of the
        // last two rows are part of the test and must stay.
        const bool saveCancelled = QString::fromUtf8(QTest::currentDataTag()).contains("save is cancelled");
        TForm1& f = Shown();
        NewPicture(f, 4, 4);
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, Centre(f, 1, 1));
        const zorvane::Bitmap edited = Pic(f);
        answers_ << QMessageBox::StandardButton(answer);
        // For a cancelled save nothing is queued, so the chooser returns an empty name.
        if (answer == QMessageBox::Yes && !saveCancelled)
            saveNames_ << Path("kept");
        // Prepared for each row, though only "new" uses the dialog and only "open" the file. The
        // new size, 2 by 2, differs from the edited 4 by 4, so a replaced picture can be
        // recognised.
        DialogAnswers(f, QStringLiteral("2"), QStringLiteral("2"));
        openNames_ << Fixture("capital_i.bmp");

        if (action == QLatin1String("new"))
            f.newbuttonClick();
        else if (action == QLatin1String("open"))
            f.openbuttonClick();
        else if (action == QLatin1String("character mode"))
            f.W1->trigger();
        else if (action == QLatin1String("graphics mode"))
            f.G1->trigger();
        else
            f.close();

        // Exactly one question for each action; a second would mean that two steps of the same
        // action ask.
        QCOMPARE(questions_.size(), 1);
        QCOMPARE(questions_[0].title, QStringLiteral("保存文件"));
        QCOMPARE(questions_[0].text, QStringLiteral("您要保存原来的数据吗?"));
        QCOMPARE(questions_[0].buttons,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(questions_[0].icon, QMessageBox::Information);
        QCOMPARE(QFile::exists(Path("kept.BMP")), answer == QMessageBox::Yes && !saveCancelled);
        // A stopped action leaves everything: the edited picture, graphics mode and the open
        // window.
        if (!goesOn) {
            QCOMPARE(Pic(f), edited);
            QVERIFY(f.G1->isChecked());
            QVERIFY(!f.W1->isChecked());
            QVERIFY(f.isVisible());
            return;
        }
        if (action == QLatin1String("close"))
            QVERIFY(!f.isVisible());
        else if (action == QLatin1String("character mode"))
            QVERIFY(f.W1->isChecked());
        else
            QVERIFY(Pic(f) != edited);
    }

    void savedPicturesAreDroppedWithoutAQuestion()
    {
        TForm1& f = Shown();
        NewPicture(f, 4, 4);
        saveNames_ << Path("one");
        f.savebuttonClick();
        // The picture is saved, so the helper queues no answer, and any question would be recorded
        // in questions_.
        NewPicture(f, 3, 3);  // saved: no question
        QVERIFY(questions_.isEmpty());
        // Clearing asks its own question and marks the picture changed.
        f.pictureDoc.pictureSaved = true;
        // Written straight into the picture, so the saved flag set above stays true until the
        // window itself changes it.
        Pic(f).Set(0, 0, zorvane::kBlack);
        f.Memo1->setPlainText(QStringLiteral("kept"));
        // Two ways to the same action: the button's question gets Cancel and leaves the dot, and
        // the menu entry's gets Ok and clears it.
        answers_ << QMessageBox::Cancel << QMessageBox::Ok;
        QTest::mouseClick(f.delbutton, Qt::LeftButton);
        QCOMPARE(questions_.size(), 1);
        QCOMPARE(questions_[0].title, QStringLiteral("确认操作"));
        QCOMPARE(questions_[0].text, QStringLiteral("您真的要全部清除吗？"));
        QCOMPARE(questions_[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(questions_[0].icon, QMessageBox::Warning);
        QCOMPARE(Pic(f).Get(0, 0), zorvane::kBlack);
        f.N6->trigger();
        // Clearing keeps the size of 3 by 3 and makes each dot white. The text in the memo is not
        // part of it and stays.
        QCOMPARE(Pic(f), zorvane::Bitmap(3, 3));
        QCOMPARE(f.glyphTable.texts[0], Gbk("未命名文件"));
        QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("kept"));
        QVERIFY(!f.pictureDoc.pictureSaved);
    }

    void modeSwitchesSetTheWindowUp()
    {
        TForm1& f = Shown();
        const QList<QWidget*> fontControls = {f.Edit1, f.fontbox, f.widthbox, f.heightbox,
                                              f.scalbox, f.abutton, f.bbutton, f.ubutton,
                                              f.GroupBox2, f.centerbutton};
        Type(f, QStringLiteral("中"));
        // The second round starts from a window that has been in graphics mode before, so anything
        // the way back fails to restore shows up here.
        for (int round = 0; round < 2; ++round) {
            f.G1->trigger();
            QCOMPARE(f.windowTitle(), QStringLiteral("Zorvane-(图形模式)"));
            for (QWidget* w : fontControls)
                QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
            QVERIFY(f.shrinkbutton->isEnabled());
            QVERIFY(f.N3->isEnabled());
            QVERIFY(f.C1->isVisible() && f.V1->isVisible() && f.X2->isVisible());
            QVERIFY(f.C1->isEnabled() && f.V1->isEnabled() && f.X2->isEnabled());
            QVERIFY(f.Label11->isVisibleTo(&f) && f.Label6->isVisibleTo(&f));
            QVERIFY(!f.Label3->isVisibleTo(&f) && !f.Label5->isVisibleTo(&f));
            QVERIFY(!f.txtbutton->isVisibleTo(&f));
            QVERIFY(f.Edit1->currentText().isEmpty());
            QCOMPARE(f.glyphTable.texts, std::vector<std::string>{Gbk("未命名文件")});
            // Graphics mode starts with an empty picture, so the panel shrinks to nothing, unlike
            // character mode, where it fills the scroll area even without a glyph.
            QCOMPARE(f.Image1->size(), QSize(0, 0));
            // No answer is queued, so a question about the empty picture would be answered with
            // Cancel and the window would stay in graphics mode. The switch therefore relies on an
            // empty picture raising no question.
            f.W1->trigger();
            QCOMPARE(f.windowTitle(), QStringLiteral("Zorvane-(字符模式)"));
            for (QWidget* w : fontControls)
                QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
            QVERIFY(!f.shrinkbutton->isEnabled());
            QVERIFY(!f.N3->isEnabled());
            QVERIFY(!f.C1->isVisible() && !f.V1->isVisible() && !f.X2->isVisible());
            QVERIFY(!f.Label11->isVisibleTo(&f));
            QVERIFY(f.Label3->isVisibleTo(&f) && f.txtbutton->isVisibleTo(&f));
            QCOMPARE(f.glyphTable.count(), 0);
            QCOMPARE(f.Image1->size(), f.ScrollBox1->viewport()->size());
        }
    }

    void startingInGraphicsModeKeepsAPictureToSave()
    {
        {
            TForm1& f = Open();
            f.G1Click();
            // Closing stores the mode in the INI file, from which the second window starts. The
            // inner block ends the first reference before Open() destroys that window.
            f.close();
        }
        TForm1& f = Open();
        QVERIFY(f.G1->isChecked());
        QCOMPARE(f.glyphTable.count(), 1);
        // Nothing to save yet: a clear message instead of an empty file.
        saveNames_ << Path("nothing");
        // The window has a slot but no picture in it, so the save reports an error and creates no
        // file.
        f.savebuttonClick();
        QCOMPARE(errors_.size(), 1);
        QVERIFY(!QFile::exists(Path("nothing.BMP")));
        NewPicture(f, 2, 2);
        saveNames_ << Path("something");
        f.savebuttonClick();
        QVERIFY(QFile::exists(Path("something.BMP")));
    }

    // Pictures open and save under every name the file system holds; only
    // the glyph data shows '?' for a character GBK lacks.
    void picturesUnderNamesGbkCannotHold_data()
    {
        // Each row has a character that GBK lacks in the folder, in the file name or in both.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("umlaut in the file name") << "plain" << "Köln.bmp";
        QTest::newRow("Korean folder") << "한국어" << "logo.bmp";
        QTest::newRow("emoji in both") << "😀" << "图😀.bmp";
    }
    void picturesUnderNamesGbkCannotHold()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QVERIFY(QDir(dir_->path()).mkpath(folder));
        const QString path = Path(folder + QLatin1Char('/') + file);
        QVERIFY(QFile::copy(Fixture("capital_i.bmp"), path));
        TForm1& f = Shown();
        openNames_ << path;
        f.openbuttonClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QVERIFY(f.G1->isChecked());
        // Slot 0 holds the name in GBK with '?' for such characters, so the real path cannot be
        // regained from it. The save below must still find the file, which means the window has to
        // use the path itself.
        const std::string shown = zorvane::Utf8ToGbkOrQuestionMarks(path.toStdString());
        QCOMPARE(f.glyphTable.texts[0], shown);
        // Makes sure that the row does contain a character GBK lacks; otherwise it would test only
        // an ordinary name.
        QVERIFY(shown.find('?') != std::string::npos);
        f.Button2Click();
        QVERIFY(f.Memo1->toPlainText().contains(zorvane::FromGbk(shown)));

        // Saved back to the same file, and under a new name of the same kind.
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, Centre(f, 0, 0));
        f.savebuttonClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(ReadBack(path).pixels, Pic(f));
        const QString copy = Path(folder + QStringLiteral("/ö副本"));
        saveNames_ << copy;
        f.othesavebuttonClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QCOMPARE(ReadBack(copy + QStringLiteral(".BMP")).pixels, Pic(f));
    }
};

// Creates the application object that widgets need and runs the private slots in turn, with init()
// before and cleanup() after each. A slot ending in _data supplies the rows for the one with the
// same name.
QTEST_MAIN(GraphicsModeTest)
#include "graphics_mode_test.moc"
