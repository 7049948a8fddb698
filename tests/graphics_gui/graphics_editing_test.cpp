// Graphics mode's editing aids driven through the real main window under
// the offscreen platform: undo and redo, the clipboard, PNG, GIF and JPEG
// files, the drawing tools and the zoom. Dialogs and questions are the
// window's replaceable hooks, so nothing modal waits for a user.

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

#include "app/Work1.h"
#include "base/gbk.h"
#include "options/Dialog_opt.h"
#include "support/test_form.h"
#include "view/Dialog_new.h"
#include "view/LcdPanel.h"
#include "view/bmp.h"
#include "view/picture_import.h"

using zorvane::Gbk;

namespace {

zorvane::Bitmap& Pic(TForm1& f) { return f.glyphTable.cells[0].glyph; }

zorvane::Bitmap Art(const std::vector<std::string>& rows)
{
    zorvane::Bitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                b.Set(x, y, zorvane::kBlack);
    return b;
}

constexpr QRgb kLit = qRgb(156, 224, 239);
constexpr QRgb kDark = qRgb(73, 80, 40);

}  // namespace

class GraphicsEditingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    QStringList messages_;
    QStringList errors_;
    QStringList questions_;
    QList<QMessageBox::StandardButton> answers_;  // in turn; Cancel when none is left
    QStringList openNames_;
    QStringList saveNames_;
    QStringList saveOffers_;  // the name each save dialog started with

    QString Path(const QString& name) const { return dir_->filePath(name); }

    TForm1& Shown(int pix = 5)
    {
        form_.reset();
        form_ = zorvane::test::MakeTestForm(Path("zorvane.INI"));
        TForm1& f = *form_;
        f.showMessage = [this](const QString& t) { messages_ << t; };
        f.showError = [this](const QString& t) { errors_ << t; };
        f.confirmOverwrite = [](const QStringList&) { return true; };
        f.askQuestion = [this](const QString&, const QString& text, QMessageBox::StandardButtons,
                               QMessageBox::Icon) {
            questions_ << text;
            return answers_.isEmpty() ? QMessageBox::Cancel : answers_.takeFirst();
        };
        f.choosePictureToOpen = [this](const QString&) {
            return openNames_.isEmpty() ? QString() : openNames_.takeFirst();
        };
        f.choosePictureToSave = [this](const QString& offered) {
            saveOffers_ << offered;
            return saveNames_.isEmpty() ? QString() : saveNames_.takeFirst();
        };
        messages_.clear();
        errors_.clear();
        questions_.clear();
        answers_.clear();
        openNames_.clear();
        saveNames_.clear();
        saveOffers_.clear();
        f.show();
        if (!QTest::qWaitForWindowExposed(&f))
            qWarning("window not exposed");
        QCoreApplication::processEvents();
        f.Form2->findChild<QComboBox*>("lcdpixbox")->setCurrentIndex(pix - 3);
        f.FormActivate();
        return f;
    }
    void NewPicture(TForm1& f, int w, int h)
    {
        if (!f.pictureDoc.pictureSaved && f.G1->isChecked())
            answers_.prepend(QMessageBox::No);
        f.showNewImageDialog = [&f, w, h] {
            f.Form3->newwidth->setText(QString::number(w));
            f.Form3->newheight->setText(QString::number(h));
            QTest::keyClick(f.Form3->newheight, Qt::Key_Return);
        };
        f.newbuttonClick();
    }
    // Panel pixel of the centre of dot (x, y) at the panel's dot size.
    static QPoint Centre(TForm1& f, int x, int y)
    {
        const int p = f.PanelLook().lcdpix;
        return {x * p + p / 2, y * p + p / 2};
    }
    static void Drag(TForm1& f, Qt::MouseButton button, QPoint from, QPoint to)
    {
        QTest::mousePress(f.Image1, button, {}, Centre(f, from.x(), from.y()));
        QTest::mouseMove(f.Image1, Centre(f, to.x(), to.y()));
        QTest::mouseRelease(f.Image1, button, {}, Centre(f, to.x(), to.y()));
    }
    QString Image(const char* name)
    {
        const QString copy = Path(QString::fromUtf8(name));
        QFile::copy(QStringLiteral(ZORVANE_TEST_DATA "/images/") + QString::fromUtf8(name), copy);
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }
    void Wheel(TForm1& f, int delta, Qt::KeyboardModifiers modifiers)
    {
        QWidget* viewport = f.ScrollBox1->viewport();
        const QPointF at(10, 10);
        QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &e);
    }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup() { form_.reset(); }

    // Every kind of edit is one step; undo gives back the picture before it
    // and redo the one after, and the items are enabled as they apply.
    void undoAndRedoEveryEdit()
    {
        TForm1& f = Shown();
        QVERIFY(!f.U1->isEnabled() && !f.R1->isEnabled());
        NewPicture(f, 8, 6);
        QCOMPARE(f.U1->text(), QStringLiteral("撤销(&U)"));
        QCOMPARE(f.R1->text(), QStringLiteral("重做(&R)"));
        QCOMPARE(f.U1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(f.R1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
        QList<zorvane::Bitmap> states = {Pic(f)};
        const auto step = [&](const char* what, const std::function<void()>& edit) {
            edit();
            QVERIFY2(Pic(f) != states.last(), what);
            states << Pic(f);
            QVERIFY(f.U1->isEnabled());
            QVERIFY(!f.R1->isEnabled());
        };
        // A stroke with both buttons is one step.
        step("stroke", [&] {
            QTest::mousePress(f.Image1, Qt::LeftButton, {}, Centre(f, 1, 1));
            QTest::mouseMove(f.Image1, Centre(f, 2, 1));
            QTest::mousePress(f.Image1, Qt::RightButton, {}, Centre(f, 2, 1));
            QTest::mouseMove(f.Image1, Centre(f, 3, 1));
            QTest::mouseRelease(f.Image1, Qt::RightButton, {}, Centre(f, 3, 1));
            QTest::mouseRelease(f.Image1, Qt::LeftButton, {}, Centre(f, 3, 1));
        });
        QCOMPARE(Pic(f).Get(1, 1), zorvane::kBlack);
        step("line", [&] {
            f.SetDrawTool(zorvane::DrawTool::Line);
            Drag(f, Qt::LeftButton, {0, 5}, {7, 3});
            f.SetDrawTool(zorvane::DrawTool::Pen);
        });
        step("shift", [&] { QTest::mouseClick(f.rightbutton, Qt::LeftButton); });
        step("rotate", [&] { QTest::mouseClick(f.lbutton, Qt::LeftButton); });
        step("flip", [&] { QTest::mouseClick(f.hbutton, Qt::LeftButton); });
        step("trim", [&] { QTest::mouseClick(f.shrinkbutton, Qt::LeftButton); });
        step("clear", [&] {
            answers_ << QMessageBox::Ok;
            f.delbuttonClick();
        });
        step("new", [&] { NewPicture(f, 5, 4); });
        step("open", [&] {
            openNames_ << Image("capital_i.gif");
            answers_ << QMessageBox::No;
            f.openbuttonClick();
        });
        QVERIFY(errors_.isEmpty());

        for (int i = states.size() - 2; i >= 0; --i) {
            QTest::keyClick(f.Image1, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(Pic(f), states[i]);
            QCOMPARE(f.Label6->text(), QStringLiteral("%1 X %2").arg(Pic(f).width()).arg(Pic(f).height()));
            QVERIFY(f.R1->isEnabled());
        }
        // The first picture came from character mode: nothing before it.
        QVERIFY(!f.U1->isEnabled());
        for (int i = 1; i < states.size(); ++i) {
            f.R1->trigger();
            QCOMPARE(Pic(f), states[i]);
        }
        QVERIFY(!f.R1->isEnabled());
        QCOMPARE(f.glyphTable.texts[0], Gbk(Path("capital_i.gif").toStdString()));
        QVERIFY(f.pictureDoc.pictureSaved);

        // Leaving graphics mode forgets the steps.
        f.W1Click();
        QVERIFY(!f.U1->isEnabled() && !f.R1->isEnabled());
        QCOMPARE(f.pictureHistory.undoCount(), 0u);
    }

    void characterModeIsNoUndoStep()
    {
        TForm1& f = Shown();
        QTest::keyClicks(f.Edit1, QStringLiteral("AB"));
        // The menu item is checked before its handler runs.
        f.G1->trigger();
        QVERIFY(!f.U1->isEnabled());
        QCOMPARE(f.pictureHistory.undoCount(), 0u);
        // Run again in graphics mode it drops the picture: that is a step.
        NewPicture(f, 3, 3);
        answers_ << QMessageBox::No;
        f.G1->trigger();
        QVERIFY(Pic(f).empty());
        f.U1->trigger();
        QCOMPARE(Pic(f), zorvane::Bitmap(3, 3));
        // Before the new picture: the empty one graphics mode started with.
        f.U1->trigger();
        QVERIFY(Pic(f).empty());
        QCOMPARE(f.glyphTable.count(), 1);
        QVERIFY(!f.U1->isEnabled());
    }

    void undoingBackToTheSavedPictureMeansSaved()
    {
        TForm1& f = Shown();
        NewPicture(f, 6, 3);
        QVERIFY(!f.pictureDoc.pictureSaved);
        saveNames_ << Path("logo");
        f.savebuttonClick();
        QVERIFY(f.pictureDoc.pictureSaved);
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, Centre(f, 2, 1));
        QVERIFY(!f.pictureDoc.pictureSaved);
        f.U1Click();
        QVERIFY(f.pictureDoc.pictureSaved);
        // Nothing to save, so a new picture asks nothing.
        NewPicture(f, 4, 4);
        QVERIFY(questions_.isEmpty());
        // The undone new picture is the saved logo again, still named.
        f.U1Click();
        QVERIFY(f.pictureDoc.pictureSaved);
        QCOMPARE(f.glyphTable.texts[0], Gbk(Path("logo.BMP").toStdString()));
        f.R1Click();
        QVERIFY(!f.pictureDoc.pictureSaved);
    }

    void aHeldShiftButtonIsOneStep()
    {
        TForm1& f = Shown();
        NewPicture(f, 10, 2);
        Pic(f).Set(0, 0, zorvane::kBlack);
        const zorvane::Bitmap start = Pic(f);
        const std::size_t steps = f.pictureHistory.undoCount();
        // Auto-repeat: the button stays down while it clicks.
        f.rightbutton->setDown(true);
        for (int i = 0; i < 4; ++i)
            f.rightbuttonClick();
        f.rightbutton->setDown(false);
        f.rightbuttonClick();
        QCOMPARE(Pic(f).Get(5, 0), zorvane::kBlack);
        QCOMPARE(f.pictureHistory.undoCount(), steps + 1);
        // Separate clicks are steps of their own.
        f.rightbuttonClick();
        f.rightbuttonClick();
        QCOMPARE(f.pictureHistory.undoCount(), steps + 3);
        f.U1Click();
        f.U1Click();
        f.U1Click();
        QCOMPARE(Pic(f), start);
    }

    void theDrawingTools_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("line") << int(zorvane::DrawTool::Line) << int(Qt::LeftButton) << QPoint(0, 0)
                              << QPoint(5, 2) << QStringList{"###...", "..##..", "....##", "......"};
        QTest::newRow("rectangle") << int(zorvane::DrawTool::Rectangle) << int(Qt::LeftButton) << QPoint(4, 3)
                                   << QPoint(1, 0) << QStringList{".####.", ".#..#.", ".#..#.", ".####."};
        QTest::newRow("filled") << int(zorvane::DrawTool::FilledRectangle) << int(Qt::LeftButton)
                                << QPoint(4, 2) << QPoint(3, 3)
                                << QStringList{"..#...", "......", "...##.", "...##."};
        QTest::newRow("filled, right button") << int(zorvane::DrawTool::FilledRectangle) << int(Qt::RightButton)
                                              << QPoint(1, 0) << QPoint(2, 1)
                                              << QStringList{"......", "......", "......", "......"};
        QTest::newRow("invert") << int(zorvane::DrawTool::Invert) << int(Qt::LeftButton) << QPoint(0, 0)
                                << QPoint(3, 1) << QStringList{"##.#..", "####..", "......", "......"};
        // Dragged out of the picture: cut at its edge.
        QTest::newRow("line leaving") << int(zorvane::DrawTool::Line) << int(Qt::LeftButton) << QPoint(3, 3)
                                      << QPoint(20, 3) << QStringList{"..#...", "......", "......", "...###"};
    }
    void theDrawingTools()
    {
        QFETCH(int, tool);
        QFETCH(int, button);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QStringList, after);
        TForm1& f = Shown(5);
        NewPicture(f, 6, 4);
        Pic(f).Set(2, 0, zorvane::kBlack);
        f.RedrawPanel();
        const zorvane::Bitmap before = Pic(f);
        const auto kind = static_cast<zorvane::DrawTool>(tool);
        // The toolbar's button chooses the tool.
        QToolButton* buttons[] = {f.penbutton, f.linebutton, f.rectbutton, f.fillrectbutton, f.invertbutton};
        QTest::mouseClick(buttons[tool], Qt::LeftButton);
        QCOMPARE(f.drawTool(), kind);
        QVERIFY(buttons[tool]->isChecked() && !f.penbutton->isChecked());

        const auto mouse = static_cast<Qt::MouseButton>(button);
        QTest::mousePress(f.Image1, mouse, {}, Centre(f, from.x(), from.y()));
        QTest::mouseMove(f.Image1, Centre(f, to.x(), to.y()));
        // While dragging, the panel previews the shape; the picture is as it was.
        QCOMPARE(Pic(f), before);
        QVERIFY(f.Image1->preview().has_value());
        std::vector<std::string> rows;
        for (const QString& r : after)
            rows.push_back(r.toStdString());
        const zorvane::Bitmap expected = Art(rows);
        // Exactly the panel of the picture as the drag will leave it.
        auto drawn = std::make_unique<zorvane::GlyphTable>();
        drawn->texts = f.glyphTable.texts;
        drawn->cells[0].glyph = expected;
        const zorvane::PanelGeometry& panel = f.Image1->panel();
        std::vector<std::uint32_t> pixels = zorvane::PaintWholePanel(panel, *drawn);
        const QImage wanted(reinterpret_cast<const uchar*>(pixels.data()), panel.width(), panel.height(),
                            panel.width() * 4, QImage::Format_ARGB32);
        QCOMPARE(f.Image1->grab().toImage().convertToFormat(QImage::Format_ARGB32), wanted);
        QTest::mouseRelease(f.Image1, mouse, {}, Centre(f, to.x(), to.y()));
        QCOMPARE(Pic(f), expected);
        QVERIFY(!f.Image1->preview().has_value());
        QVERIFY(!f.pictureDoc.pictureSaved);
        // One step.
        f.U1Click();
        QCOMPARE(Pic(f), before);
    }

    void theDefaultToolIsThePen()
    {
        TForm1& f = Shown();
        QVERIFY(!f.penbutton->isVisibleTo(&f) && !f.zoombox->isVisibleTo(&f));
        NewPicture(f, 4, 4);
        QVERIFY(f.penbutton->isVisibleTo(&f) && f.zoombox->isVisibleTo(&f));
        QVERIFY(f.penbutton->isChecked());
        QCOMPARE(f.drawTool(), zorvane::DrawTool::Pen);
        QCOMPARE(f.zoombox->currentText(), QStringLiteral("100%"));
        answers_ << QMessageBox::No;
        f.W1Click();
        QVERIFY(!f.linebutton->isVisibleTo(&f));
    }

    void copyPasteAndCut()
    {
        TForm1& f = Shown();
        openNames_ << Path("colour.bmp");
        // A colour picture: grey and near white are ink, as the panel shows.
        zorvane::Picture colour;
        colour.format.bitsPerPixel = 24;
        colour.pixels = zorvane::Bitmap(3, 2);
        colour.pixels.Set(0, 0, 0x808080);
        colour.pixels.Set(2, 1, 0xFEFEFE);
        QVERIFY(zorvane::SaveBmpFile(Path("colour.bmp").toStdString(), colour).ok());
        f.openbuttonClick();
        QVERIFY(errors_.isEmpty());
        QVERIFY(f.C1->isVisible() && f.V1->isVisible() && f.X2->isVisible());
        QCOMPARE(f.C1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));

        f.C1->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(3, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                QCOMPARE(QColor(copied.pixel(x, y)), Pic(f).IsLit(x, y) ? QColor(Qt::black) : QColor(Qt::white));

        // Pasted back it is a new, unnamed, unsaved 1-bit picture.
        f.V1Click();
        QVERIFY(questions_.isEmpty());  // the opened picture was saved
        QCOMPARE(Pic(f), Art({"#..", "..#"}));
        QCOMPARE(f.glyphTable.texts[0], Gbk("未命名文件"));
        QCOMPARE(f.pictureDoc.format, zorvane::NewPicture(1, 1).format);
        QVERIFY(!f.pictureDoc.pictureSaved);
        QCOMPARE(f.Label6->text(), QStringLiteral("3 X 2"));

        // An image with transparency and colours, from another program.
        QImage outside(4, 1, QImage::Format_ARGB32);
        outside.setPixel(0, 0, qRgba(0, 0, 0, 0));
        outside.setPixel(1, 0, qRgba(255, 0, 0, 255));
        outside.setPixel(2, 0, qRgba(255, 255, 255, 255));
        outside.setPixel(3, 0, qRgba(0, 0, 0, 128));
        QGuiApplication::clipboard()->setImage(outside);
        answers_ << QMessageBox::Cancel;  // the pasted picture is unsaved
        f.V1Click();
        QCOMPARE(questions_.size(), 1);
        QCOMPARE(Pic(f), Art({"#..", "..#"}));
        answers_ << QMessageBox::No;
        f.V1Click();
        QCOMPARE(Pic(f), Art({".#.#"}));
        // Undo gives back the picture the paste replaced.
        f.U1Click();
        QCOMPARE(Pic(f), Art({"#..", "..#"}));
        f.R1Click();

        // Cut: the picture goes to the clipboard and turns white, one step.
        f.X2->trigger();
        QCOMPARE(Pic(f), zorvane::Bitmap(4, 1));
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(4, 1));
        QCOMPARE(QColor(QGuiApplication::clipboard()->image().pixel(1, 0)), QColor(Qt::black));
        f.U1Click();
        QCOMPARE(Pic(f), Art({".#.#"}));

        // Too large an image, or none: a message, and nothing changes.
        QGuiApplication::clipboard()->setImage(QImage(4097, 1, QImage::Format_Mono));
        f.V1Click();
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(QStringLiteral("4097 x 1")), qPrintable(errors_[0]));
        QCOMPARE(Pic(f), Art({".#.#"}));
        QGuiApplication::clipboard()->setText(QStringLiteral("text, no image"));
        f.V1Click();
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(Pic(f), Art({".#.#"}));
    }

    void pasteInCharacterModeOpensGraphicsMode()
    {
        TForm1& f = Shown();
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(1, 1, qRgb(0, 0, 0));
        QGuiApplication::clipboard()->setImage(image);
        // The edit menu is off in character mode; the handler still works.
        QVERIFY(!f.N3->isEnabled());
        f.V1Click();
        QVERIFY(f.G1->isChecked());
        QCOMPARE(Pic(f), Art({"..", ".#"}));
    }

    void pngGifAndJpegPicturesOpenAndSaveAsBmp_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("png") << "capital_i_palette.png";
        QTest::newRow("gif") << "capital_i_interlaced.gif";
        QTest::newRow("jpeg") << "half_progressive.jpg";
    }
    void pngGifAndJpegPicturesOpenAndSaveAsBmp()
    {
        QFETCH(QString, file);
        TForm1& f = Shown();
        const QString path = Image(file.toUtf8().constData());
        openNames_ << path;
        f.openbuttonClick();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        const zorvane::Result<zorvane::Picture> expected = zorvane::ReadPictureFile(path.toStdString());
        QVERIFY(expected.ok());
        QCOMPARE(Pic(f), expected->pixels);
        QCOMPARE(f.glyphTable.texts[0], Gbk(path.toStdString()));
        QVERIFY(f.pictureDoc.pictureSaved);

        // Saving never writes BMP bytes into the PNG: the dialog offers the
        // name as a BMP file.
        const QByteArray original = [&] {
            QFile in(path);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        }();
        const QString bmp = QFileInfo(path).path() + "/" + QFileInfo(path).completeBaseName() + ".BMP";
        saveNames_ << bmp;
        f.savebuttonClick();
        QCOMPARE(saveOffers_, QStringList{bmp});
        QVERIFY(errors_.isEmpty());
        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), original);
        const zorvane::Result<zorvane::Picture> saved = zorvane::ReadBmpFile(bmp.toStdString());
        QVERIFY(saved.ok());
        QCOMPARE(saved->pixels, Pic(f));
        QCOMPARE(saved->format.bitsPerPixel, 1);
        QCOMPARE(f.glyphTable.texts[0], Gbk(bmp.toStdString()));
        // From now on it is that BMP's picture: saving asks no more.
        f.savebuttonClick();
        QCOMPARE(saveOffers_.size(), 1);
    }

    void hostilePicturesAreRefused()
    {
        TForm1& f = Shown();
        NewPicture(f, 3, 3);
        const zorvane::Bitmap before = Pic(f);
        // A PNG cut in the middle of its dots, and a GIF with no picture.
        const QString png = Path("cut.png");
        {
            QFile src(QStringLiteral(ZORVANE_TEST_DATA "/images/rgba.png"));
            QVERIFY(src.open(QIODevice::ReadOnly));
            QFile out(png);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(src.readAll().left(60));
        }
        openNames_ << png;
        f.openbuttonClick();
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(png), qPrintable(errors_[0]));
        QCOMPARE(Pic(f), before);
    }

    void zoomIsApartFromTheLcdLook()
    {
        TForm1& f = Shown(8);
        NewPicture(f, 128, 64);
        QCOMPARE(f.PanelLook().lcdpix, 8);
        QCOMPARE(f.Image1->size(), QSize(128 * 8, 64 * 8));
        // Ctrl+wheel steps the zoom; a plain wheel scrolls as before.
        Wheel(f, -120, Qt::ControlModifier);
        QCOMPARE(f.PanelLook().lcdpix, 6);
        QCOMPARE(f.lcdLook.lcdpix, 8);  // the LCD look is untouched
        QCOMPARE(f.Image1->size(), QSize(128 * 6, 64 * 6));
        QCOMPARE(f.zoombox->currentText(), QStringLiteral("75%"));
        Wheel(f, -120, Qt::NoModifier);
        QCOMPARE(f.PanelLook().lcdpix, 6);

        // The mouse works at the zoom's dot size.
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, QPoint(6 * 10 + 3, 6 * 4 + 3));
        QVERIFY(Pic(f).IsLit(10, 4));

        // Fit the window: the largest size at which the picture fits.
        f.zoombox->setCurrentIndex(0);
        Q_EMIT f.zoombox->activated(0);
        const QSize box = f.ScrollBox1->maximumViewportSize();
        const int fit = f.PanelLook().lcdpix;
        QVERIFY(128 * fit <= box.width() && 64 * fit <= box.height());
        QVERIFY(fit >= 1);

        // Zoomed out under 3 pixels a dot, a dot is one colour, no outline.
        f.SetZoom(2);
        const QImage shot = f.Image1->grab().toImage();
        QCOMPARE(shot.size(), QSize(256, 128));
        QCOMPARE(shot.pixel(20, 8), kLit);
        QCOMPARE(shot.pixel(21, 9), kLit);
        QCOMPARE(shot.pixel(40, 40), kDark);
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, QPoint(2 * 30, 2 * 20));
        QVERIFY(Pic(f).IsLit(30, 20));

        // Back at 100 % the zoom follows the options dialog's dot size.
        f.SetZoom(8);
        f.Form2->findChild<QComboBox*>("lcdpixbox")->setCurrentIndex(10 - 3);
        f.FormActivate();
        QCOMPARE(f.PanelLook().lcdpix, 10);
        QCOMPARE(f.zoombox->currentText(), QStringLiteral("100%"));

        // Character mode keeps the LCD look's size and no zoom.
        f.SetZoom(3);
        answers_ << QMessageBox::No;
        f.W1Click();
        QCOMPARE(f.PanelLook().lcdpix, 10);
        Wheel(f, 120, Qt::ControlModifier);
        QCOMPARE(f.PanelLook().lcdpix, 10);
    }

    // The bytes of a picture depend on its dots only, not on the tools.
    void theBytesDoNotDependOnHowItWasDrawn()
    {
        TForm1& f = Shown();
        NewPicture(f, 5, 3);
        f.SetDrawTool(zorvane::DrawTool::Line);
        Drag(f, Qt::LeftButton, {0, 1}, {4, 1});
        f.Button2Click();
        const QString byTool = f.Memo1->toPlainText();
        const zorvane::Bitmap drawn = Pic(f);

        f.SetDrawTool(zorvane::DrawTool::Pen);
        NewPicture(f, 5, 3);
        QTest::mousePress(f.Image1, Qt::LeftButton, {}, Centre(f, 0, 1));
        for (int x = 1; x < 5; ++x)
            QTest::mouseMove(f.Image1, Centre(f, x, 1));
        QTest::mouseRelease(f.Image1, Qt::LeftButton, {}, Centre(f, 4, 1));
        QCOMPARE(Pic(f), drawn);
        f.Button2Click();
        QCOMPARE(f.Memo1->toPlainText(), byTool);
    }
};

QTEST_MAIN(GraphicsEditingTest)
#include "graphics_editing_test.moc"
