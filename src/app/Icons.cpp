/*
 * Draws the program's icons with QPainter instead of loading picture files. MakeIcon runs Draw
 * once for each pixel size, with the painter scaled so that all shapes can use the same 32 by 32
 * coordinates, and adds a faded copy for the disabled state. Draw picks the shapes for a kind,
 * using small helpers for motifs that several icons share. Shapes are painted over one another, so
 * the order of the calls decides what is in front.
 */
#include "app/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Drawn in a 32 x 32 space and scaled, so every size stays sharp.
constexpr double kSpace = 32.0;

const QColor kInk(52, 64, 84);
const QColor kBlue(41, 121, 200);
const QColor kGreen(56, 142, 60);
const QColor kRed(211, 47, 47);
const QColor kAmber(240, 170, 30);
const QColor kPaper(252, 252, 250);
const QColor kLcd(156, 224, 239);
const QColor kLcdDark(73, 80, 40);

// Round caps and joins suit most outlines; icons that need sharp corners build their own QPen.
QPen Pen(const QColor& c, double w = 2.0)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws a sheet with its top right corner cut off by 7 units, then the two edges of the folded
// flap. The rectangle must be larger than the fold both ways. The ink pen and paper brush stay set
// on the painter afterwards.
void Page(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    const double fold = 7;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Pen(kInk, 1.6));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawPolyline(QPolygonF({QPointF(r.right() - fold, r.top()),
                              QPointF(r.right() - fold, r.top() + fold),
                              QPointF(r.right(), r.top() + fold)}));
}

// A small dot-matrix tile: the program's own motif.
void Dots(QPainter& p, const QRectF& r, int n, const char* pattern)
{
    // The cell size comes from the width alone, so the rectangle is expected to be square.
    const double cell = r.width() / n;
    p.setPen(Qt::NoPen);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // The pattern is read row by row and needs n * n characters. With n = 4, column 3 of
            // row 1 is character 7, a '#' in the NewImage pattern, so that dot is lit.
            const bool lit = pattern[y * n + x] == '#';
            p.setBrush(lit ? kLcd : kLcdDark);
            // Half a unit is left free on each side as a gap: a 13 unit tile of 4 dots has cells
            // of 3.25 and squares of 2.25. Cells must be wider than 1 unit.
            p.drawRect(QRectF(r.left() + x * cell + 0.5, r.top() + y * cell + 0.5, cell - 1,
                              cell - 1));
        }
    }
}

// Uses fixed coordinates and leaves a thin ink pen and a paper brush behind, so a caller that
// draws on top sets its own.
void Floppy(QPainter& p, const QColor& body)
{
    QPainterPath path;
    path.moveTo(5, 4);
    path.lineTo(23, 4);
    path.lineTo(28, 9);
    path.lineTo(28, 28);
    path.lineTo(5, 28);
    path.closeSubpath();
    p.setPen(Pen(kInk, 1.6));
    p.setBrush(body);
    p.drawPath(path);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 4, 12, 8));
    p.setBrush(kInk);
    p.drawRect(QRectF(16, 5.5, 3, 5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 17, 15, 11));
    p.setPen(Pen(kInk, 1.2));
    p.drawLine(QPointF(11.5, 21), QPointF(21.5, 21));
    p.drawLine(QPointF(11.5, 24.5), QPointF(21.5, 24.5));
}

// The tip is the origin, so it stays at the given point whatever the angle. Angle 0 points right
// and positive angles turn clockwise, as y runs downwards. Size 8 puts the base 8 units behind the
// tip and 5.2 to either side.
void Arrowhead(QPainter& p, QPointF tip, double angleDeg, double size, const QColor& c)
{
    p.save();
    p.translate(tip);
    p.rotate(angleDeg);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(-size, -size * 0.65),
                             QPointF(-size, size * 0.65)}));
    p.restore();
}

// A triangle pointing in the direction of angleDeg (0 = right).
void Triangle(QPainter& p, double angleDeg, const QColor& c)
{
    p.save();
    // Turning happens about the icon's centre. At -90 degrees the corner (11, 0) goes to (0, -11),
    // which is (16, 5) on the icon, so the triangle points up.
    p.translate(16, 16);
    p.rotate(angleDeg);
    p.setPen(Pen(c.darker(130), 1.5));
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(11, 0), QPointF(-7, -11), QPointF(-7, 11)}));
    p.restore();
}

void Rotate(QPainter& p, bool clockwise)
{
    // A quarter-turned block and the arc that turned it.
    p.setPen(Pen(kInk, 1.4));
    p.setBrush(kLcd.darker(110));
    p.drawRect(QRectF(11, 11, 10, 10));
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kBlue, 3.0));
    const QRectF arc(4, 4, 24, 24);
    if (clockwise) {
        // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock, unlike
        // rotate(), which turns clockwise. Starting at 160 and sweeping -230 ends at -70, at the
        // lower right, where the arrowhead sits.
        p.drawArc(arc, 160 * 16, -230 * 16);
        Arrowhead(p, QPointF(22.5, 27.5), 150, 8, kBlue);
    } else {
        // The mirror image about x = 16: the arc ends at 250 degrees, at the lower left, and the
        // arrowhead's 22.5 and 150 become 9.5 and 30.
        p.drawArc(arc, 20 * 16, 230 * 16);
        Arrowhead(p, QPointF(9.5, 27.5), 30, 8, kBlue);
    }
}

void Flip(QPainter& p, bool horizontal)
{
    p.save();
    if (!horizontal) {
        // The vertical version is the same drawing turned a quarter about (16, 16). The second
        // translate moves the origin back, so the coordinates below serve both cases; the blue
        // left half ends up on top.
        p.translate(16, 16);
        p.rotate(90);
        p.translate(-16, -16);
    }
    p.setPen(QPen(kInk, 1.4, Qt::DashLine));
    p.drawLine(QPointF(16, 3), QPointF(16, 29));
    p.setPen(Pen(kInk, 1.6));
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({QPointF(13, 7), QPointF(13, 25), QPointF(3, 25)}));
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF({QPointF(19, 7), QPointF(19, 25), QPointF(29, 25)}));
    p.restore();
}

void Margin(QPainter& p, double angleDeg)
{
    // A bar on one side with an arrow pushing away from it: blank added there.
    p.save();
    p.translate(16, 16);
    // At angle 0 the bar is on the left and the arrow points right. Turning clockwise takes the
    // bar to the top at 90, to the right at 180 and to the bottom at 270.
    p.rotate(angleDeg);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(-14, -13, 5, 26));
    p.setPen(Pen(kBlue, 4));
    p.drawLine(QPointF(-5, 0), QPointF(6, 0));
    Arrowhead(p, QPointF(14, 0), 0, 9, kBlue);
    p.restore();
}

// The pen and brush are left as the last shape set them, which does no harm because MakeIcon uses
// a new painter for each picture. There is no default case: a kind without its own case would give
// an empty, transparent icon.
void Draw(QPainter& p, IconKind kind)
{
    switch (kind) {
    case IconKind::NewImage:
        Page(p, QRectF(6, 3, 20, 26));
        Dots(p, QRectF(9.5, 12, 13, 13), 4, ".##.#..##..#.##.");
        break;
    case IconKind::OpenImage: {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(kAmber.darker(115));
        p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(12, 8), QPointF(15, 11), QPointF(29, 11),
                                 QPointF(29, 27), QPointF(3, 27)}));
        // The picture goes between the back and the front of the folder. It reaches down to y = 18
        // and the front starts at 15, so its lower edge is hidden and it seems to stick out.
        p.setBrush(kPaper);
        p.drawRect(QRectF(8, 5, 16, 13));
        Dots(p, QRectF(10.5, 7, 9, 9), 3, "#.#.#.#.#");
        p.setBrush(kAmber);
        p.drawPolygon(QPolygonF({QPointF(3, 27), QPointF(7, 15), QPointF(31, 15), QPointF(27, 27)}));
        break;
    }
    case IconKind::Save:
        Floppy(p, kBlue);
        break;
    case IconKind::SaveAs:
        Floppy(p, kGreen);
        p.setPen(Pen(kInk, 1.2));
        p.setBrush(kAmber);
        p.save();
        p.translate(24, 22);
        // Leans the pencil so that its tip, 10 units below the origin, lands near (31, 29) at the
        // lower right.
        p.rotate(-45);
        p.drawRect(QRectF(-3, -11, 6, 16));
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF({QPointF(-3, 5), QPointF(3, 5), QPointF(0, 10)}));
        p.restore();
        break;
    case IconKind::Clear: {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(QColor(236, 240, 244));
        p.drawPolygon(QPolygonF({QPointF(8, 10), QPointF(24, 10), QPointF(22.5, 29),
                                 QPointF(9.5, 29)}));
        p.drawLine(QPointF(5, 8), QPointF(27, 8));
        p.drawRect(QRectF(12.5, 4, 7, 4));
        p.setPen(Pen(kRed, 1.8));
        for (double x : {12.5, 16.0, 19.5})
            p.drawLine(QPointF(x, 13), QPointF(x, 26));
        break;
    }
    case IconKind::Library: {
        // Counts down so that the page furthest back is drawn first: i = 2 starts at (11, 6), and
        // i = 0 at (4, 3) ends up on top.
        for (int i = 2; i >= 0; --i)
            Page(p, QRectF(4 + i * 3.5, 3 + i * 1.5, 18, 24));
        QFont f;
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue);
        p.drawText(QRectF(11, 8, 18, 20), Qt::AlignCenter, QStringLiteral("字"));
        break;
    }
    case IconKind::Options: {
        p.save();
        p.translate(16, 16);
        p.setPen(Pen(kInk, 1.4));
        p.setBrush(QColor(120, 132, 150));
        for (int i = 0; i < 8; ++i) {
            // Saving and restoring in the loop makes each angle count from the same start; without
            // it the turns would add up. The teeth reach from 8 to 14 units out, and the disc of
            // radius 10 drawn next covers their inner ends.
            p.save();
            p.rotate(i * 45);
            p.drawRect(QRectF(-3, -14, 6, 6));
            p.restore();
        }
        p.drawEllipse(QPointF(0, 0), 10, 10);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(0, 0), 4, 4);
        p.restore();
        break;
    }
    case IconKind::Help: {
        p.setPen(Pen(kBlue.darker(120), 1.6));
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont f;
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case IconKind::RotateLeft:
        Rotate(p, false);
        break;
    case IconKind::RotateRight:
        Rotate(p, true);
        break;
    case IconKind::FlipHorizontal:
        Flip(p, true);
        break;
    case IconKind::FlipVertical:
        Flip(p, false);
        break;
    case IconKind::ArrowUp:
        Triangle(p, -90, kBlue);
        break;
    case IconKind::ArrowDown:
        Triangle(p, 90, kBlue);
        break;
    case IconKind::ArrowLeft:
        Triangle(p, 180, kBlue);
        break;
    case IconKind::ArrowRight:
        Triangle(p, 0, kBlue);
        break;
    case IconKind::Shrink: {
        p.setPen(QPen(kInk, 1.4, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3, 3, 26, 26));
        Dots(p, QRectF(11, 11, 10, 10), 2, "####");
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(16, 16);
            // The arrows lie on the diagonals, at 45, 135, 225 and 315 degrees. Each runs from 18
            // to 12 units from the centre, and its head at 9 is turned by 180 so that it points
            // inwards at the tile.
            p.rotate(45 + i * 90);
            p.setPen(Pen(kBlue, 2.2));
            p.drawLine(QPointF(18, 0), QPointF(12, 0));
            Arrowhead(p, QPointF(9, 0), 180, 5, kBlue);
            p.restore();
        }
        break;
    }
    case IconKind::MarginLeft:
        Margin(p, 0);
        break;
    case IconKind::MarginTop:
        Margin(p, 90);
        break;
    case IconKind::MarginRight:
        Margin(p, 180);
        break;
    case IconKind::MarginBottom:
        Margin(p, 270);
        break;
    case IconKind::AppIcon:
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(QColor(30, 34, 30));
        p.drawRoundedRect(QRectF(2, 2, 28, 28), 4, 4);
        // Five rows of five: a full row, three rows with one dot each stepping down to the left,
        // and a full row, which together form a Z.
        Dots(p, QRectF(5, 5, 22, 22), 5, "#####...#...#...#...#####");
        break;
    case IconKind::ToolPen:
        // A pencil that has drawn one dot.
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(2, 24, 6, 6));
        p.save();
        p.translate(17, 15);
        // Turns the tip to the lower left, near (10, 22), just above the dot drawn before.
        p.rotate(45);
        p.setPen(Pen(kInk, 1.4));
        p.setBrush(kAmber);
        p.drawRect(QRectF(-3.5, -13, 7, 17));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({QPointF(-3.5, 4), QPointF(3.5, 4), QPointF(0, 10)}));
        p.restore();
        break;
    case IconKind::ToolLine:
        p.setPen(Pen(kBlue, 4.0));
        p.drawLine(QPointF(6, 26), QPointF(26, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        // The squares are centred on the line's two ends and drawn after it, so they cover its
        // round caps.
        p.drawRect(QRectF(3, 23, 6, 6));
        p.drawRect(QRectF(23, 3, 6, 6));
        break;
    case IconKind::ToolRectangle:
        // Square caps and mitred joins keep the corners sharp, where Pen() would round them.
        p.setPen(QPen(kBlue, 4.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5, 7, 22, 18));
        break;
    case IconKind::ToolFilledRectangle:
        p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(kBlue);
        p.drawRect(QRectF(5, 7, 22, 18));
        break;
    case IconKind::ToolInvert:
        // Lit and dark swapped on either side of the diagonal.
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF({QPointF(5, 7), QPointF(27, 7), QPointF(5, 25)}));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({QPointF(27, 7), QPointF(27, 25), QPointF(5, 25)}));
        // The outline comes last, over the outer edges of the two triangles, which have no pen of
        // their own.
        p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5, 7, 22, 18));
        break;
    }
}

}  // namespace

// Needs the application object to exist, because QPixmap does.
QIcon MakeIcon(IconKind kind)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pm(size, size);
        // A new pixmap's contents are undefined, so it is cleared before painting.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Maps the 32 unit space onto the pixmap: 48 pixels give a factor of 1.5. kSpace is a
        // double, so 16 pixels give 0.5 and not 0.
        p.scale(size / kSpace, size / kSpace);
        Draw(p, kind);
        // Painting has to be finished before the pixmap is put in the icon and used as the source
        // of the faded copy.
        p.end();
        icon.addPixmap(pm);
        // Disabled buttons keep a recognisable, faded picture.
        QPixmap faded(size, size);
        faded.fill(Qt::transparent);
        QPainter q(&faded);
        // Applies to the finished picture as a whole, so shapes hidden behind others do not show
        // through.
        q.setOpacity(0.35);
        q.drawPixmap(0, 0, pm);
        q.end();
        icon.addPixmap(faded, QIcon::Disabled);
    }
    return icon;
}
