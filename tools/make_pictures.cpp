// Draws the program's pictures and the sample circuit drawings:
//   qrc/login/splash.png, qrc/login/panel.png   login window
//   qrc/banner.gif                              built-in banner (animated)
//   images/*.gif                                drawing viewer toolbar
//   qrc/maintenance/upgrade.gif, about.png      upgrade and about windows
//   drawings/*                                  sample circuit drawings
//
// Usage: QT_QPA_PLATFORM=offscreen qm_make_pictures <resources folder>
// The outputs are kept in the source tree; the build does not run this tool.
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>

#include "gif_writer.h"

namespace {

// The labels are largely Chinese, so the machine running the tool needs this font. Qt silently
// substitutes another one when it is absent, which changes the look and width of the text in the
// pictures.
const QString kFontFamily = QStringLiteral("WenQuanYi Micro Hei");

// Sizes are in pixels, not points, so the text keeps its proportion to the drawing whatever the
// screen resolution is. Fractions are rounded: 12.5 becomes 13.
QFont font(double pixelSize, bool bold = false) {
    QFont f(kFontFamily);
    f.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// ---------------------------------------------------------------------------
// Schematic symbols

class Schematic {
public:
    // Keeps a reference to the painter, which has to outlive this object. The methods share its
    // state under one convention: on return the wire pen is set and the brush is empty. Outline
    // shapes such as the resistor body or the transistor circle rely on that empty brush. The font
    // is not restored, so text is drawn after setting its own.
    explicit Schematic(QPainter& p) : p_(p) {
        p_.setRenderHint(QPainter::Antialiasing, true);
        p_.setRenderHint(QPainter::TextAntialiasing, true);
        wirePen_ = QPen(QColor(20, 20, 20), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p_.setPen(wirePen_);
    }

    void wire(std::initializer_list<QPointF> points) {
        p_.setPen(wirePen_);
        // The list is copied to a vector for access by index. Fewer than two points draw nothing.
        // Corners close neatly because the separate line segments have round caps.
        const std::vector<QPointF> v(points);
        for (std::size_t i = 1; i < v.size(); ++i) p_.drawLine(v[i - 1], v[i]);
    }
    // Marks a junction. Wires that merely cross get no dot, so a dot left out at a branch changes
    // the meaning of the circuit.
    void dot(QPointF at) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(20, 20, 20));
        p_.drawEllipse(at, 3.2, 3.2);
        p_.setBrush(Qt::NoBrush);
        p_.setPen(wirePen_);
    }
    void text(QPointF at, const QString& s, int flags = Qt::AlignLeft | Qt::AlignVCenter, double size = 12,
              QColor colour = QColor(20, 20, 20), bool bold = false) {
        p_.setFont(font(size, bold));
        p_.setPen(colour);
        // The rectangle starts centred on the anchor and is then moved so that the edge named by
        // the flags lies on it. For (100, 50) with left and vertical centre it goes from x
        // -300..500 to 100..900, while y stays 10..90. Centred text needs no move. The generous
        // size means callers need not measure their text.
        QRectF r(at.x() - 400, at.y() - 40, 800, 80);
        if (flags & Qt::AlignLeft) r.moveLeft(at.x());
        if (flags & Qt::AlignRight) r.moveRight(at.x());
        if (flags & Qt::AlignTop) r.moveTop(at.y());
        if (flags & Qt::AlignBottom) r.moveBottom(at.y());
        p_.drawText(r, flags, s);
        p_.setPen(wirePen_);
    }
    // A net name in blue, e.g. a supply rail.
    void net(QPointF at, const QString& s, int flags = Qt::AlignLeft | Qt::AlignVCenter) {
        text(at, s, flags, 12, QColor(10, 60, 160), true);
    }

    // Two-terminal parts between a and b: body in the middle, leads to the ends.
    // Labels go above and below a horizontal part, right of a vertical one
    // (left with labelsLeft).
    void resistor(QPointF a, QPointF b, const QString& name, const QString& value, bool labelsLeft = false) {
        // The 36 passed to body() is the gap left between the leads and has to equal the width of
        // the rectangle, or the leads would stop short of it or run into it. The other
        // two-terminal parts follow the same rule with their own lengths.
        body(a, b, 36, [&](double) { p_.drawRect(QRectF(-18, -6, 36, 12)); });
        labels(a, b, name, value, 12, labelsLeft);
    }
    void fuse(QPointF a, QPointF b, const QString& name, const QString& value) {
        body(a, b, 34, [&](double) {
            // The line through the rectangle joins the two leads, which sets a fuse apart from a
            // resistor.
            p_.drawRect(QRectF(-17, -5, 34, 10));
            p_.drawLine(QPointF(-17, 0), QPointF(17, 0));
        });
        labels(a, b, name, value, 11, false);
    }
    void capacitor(QPointF a, QPointF b, const QString& name, const QString& value, bool polar = false,
                   bool labelsLeft = false) {
        body(a, b, 10, [&](double) {
            // Point a is the positive side of a polar part: its plate stays a thin line with the
            // plus sign beside it, and the plate towards b becomes a filled bar. Swapping a and b
            // therefore reverses the polarity.
            p_.drawLine(QPointF(-5, -12), QPointF(-5, 12));
            if (polar) {
                p_.setBrush(QColor(20, 20, 20));
                p_.drawRect(QRectF(3, -12, 4, 24));
                p_.setBrush(Qt::NoBrush);
                p_.setFont(font(10, true));
                p_.drawText(QRectF(-16, -15, 9, 9), Qt::AlignCenter, "+");
            } else {
                p_.drawLine(QPointF(5, -12), QPointF(5, 12));
            }
        });
        // The offset of 16 clears the plus sign. In a part running downwards the sign is turned to
        // the right and reaches 15 pixels from the axis, while the labels start at 18.
        labels(a, b, name, value, 16, labelsLeft);
    }
    void diode(QPointF anode, QPointF cathode, const QString& name, const QString& type, bool zener = false,
               bool labelsLeft = false) {
        body(anode, cathode, 18, [&](double) {
            // The triangle points along the local x axis, so its tip and the bar lie towards the
            // cathode. Direction is expressed by the order of the points, and a part drawn from
            // right to left needs no extra flag.
            QPolygonF tri;
            tri << QPointF(-9, -9) << QPointF(-9, 9) << QPointF(9, 0);
            p_.setBrush(QColor(20, 20, 20));
            p_.drawPolygon(tri);
            p_.setBrush(Qt::NoBrush);
            p_.drawLine(QPointF(9, -9), QPointF(9, 9));
            if (zener) {
                p_.drawLine(QPointF(9, -9), QPointF(5, -12));
                p_.drawLine(QPointF(9, 9), QPointF(13, 12));
            }
        });
        labels(anode, cathode, name, type, 14, labelsLeft);
    }
    // An input or output terminal.
    void terminal(QPointF at) {
        // The white fill hides the end of a wire that reaches under the circle, provided that wire
        // is drawn before the terminal. Wires drawn later start at its edge, 5 pixels from the
        // centre.
        p_.setPen(wirePen_);
        p_.setBrush(Qt::white);
        p_.drawEllipse(at, 5, 5);
        p_.setBrush(Qt::NoBrush);
    }
    // Light falling from an emitter onto a detector (optocoupler).
    void lightArrow(QPointF from, QPointF to) {
        p_.setPen(QPen(QColor(20, 20, 20), 1.2));
        p_.drawLine(from, to);
        // The two rear corners lie 7 pixels behind the tip, turned 0.5 radians to either side. An
        // arrow ending at (686, 462) and pointing left has its rear corners near x = 692.
        const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
        QPolygonF head;
        head << to << to - QPointF(std::cos(angle - 0.5) * 7, std::sin(angle - 0.5) * 7)
             << to - QPointF(std::cos(angle + 0.5) * 7, std::sin(angle + 0.5) * 7);
        p_.setBrush(QColor(20, 20, 20));
        p_.drawPolygon(head);
        p_.setBrush(Qt::NoBrush);
        p_.setPen(wirePen_);
    }
    // A winding drawn as bumps; the bumps face `side` (+1 right/down, -1 left/up).
    void coil(QPointF a, QPointF b, int turns, int side = 1) {
        p_.setPen(wirePen_);
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        // Each bump is a half circle whose diameter is one step, so the bumps fill the distance
        // exactly. Six turns over 110 pixels give steps of about 18.3. The number of turns has to
        // be positive because it divides the length.
        const double step = length / turns;
        p_.save();
        p_.translate(a);
        // Turning the coordinate system lets the loop place bumps along x for a winding in any
        // direction. The save and restore around it keep the turn away from later drawing. Arc
        // angles are given in sixteenths of a degree, hence the factor 16.
        p_.rotate(std::atan2(b.y() - a.y(), b.x() - a.x()) * 180.0 / M_PI);
        for (int i = 0; i < turns; ++i)
            p_.drawArc(QRectF(i * step, -step / 2, step, step), 0, side > 0 ? -180 * 16 : 180 * 16);
        p_.restore();
    }
    void ground(QPointF at) {
        p_.setPen(wirePen_);
        // The given point is the top of the lead, so callers pass the end of a wire or part
        // directly. The symbol takes up 16 pixels below it and 11 to each side.
        p_.drawLine(at, at + QPointF(0, 8));
        p_.drawLine(at + QPointF(-11, 8), at + QPointF(11, 8));
        p_.drawLine(at + QPointF(-7, 12), at + QPointF(7, 12));
        p_.drawLine(at + QPointF(-3, 16), at + QPointF(3, 16));
    }
    // The hot (primary) ground of a switch-mode supply: a hatched triangle.
    void hotGround(QPointF at) {
        // Drawn with a shape unlike ground() because the primary side of the supply is not at the
        // potential of the secondary side. The two symbols must not be exchanged in a drawing.
        p_.setPen(wirePen_);
        p_.drawLine(at, at + QPointF(0, 8));
        QPolygonF tri;
        tri << at + QPointF(-10, 8) << at + QPointF(10, 8) << at + QPointF(0, 18);
        p_.drawPolygon(tri);
    }

    // The outer ends of the three leads in picture coordinates. Callers wire to these points, so
    // the connections follow when a transistor is moved.
    struct Transistor {
        QPointF base, collector, emitter;
    };
    // NPN (or PNP) transistor centred at c; mirror puts collector and emitter on the left.
    Transistor bjt(QPointF c, const QString& name, const QString& type, bool pnp = false, bool mirror = false) {
        // Horizontal offsets are multiplied by m, so mirroring needs no second set of coordinates.
        // The collector is at the top and the emitter at the bottom for both polarities. Centre
        // (170, 340) without mirroring gives base (144, 340), collector (182, 306) and emitter
        // (182, 374).
        const double m = mirror ? -1 : 1;
        p_.setPen(wirePen_);
        p_.drawEllipse(c + QPointF(4 * m, 0), 22, 22);
        p_.setPen(QPen(QColor(20, 20, 20), 3));
        p_.drawLine(c + QPointF(-6 * m, -12), c + QPointF(-6 * m, 12));
        p_.setPen(wirePen_);
        const QPointF base = c + QPointF(-26 * m, 0);
        p_.drawLine(base, c + QPointF(-6 * m, 0));
        const QPointF cTop = c + QPointF(12 * m, -16), eBottom = c + QPointF(12 * m, 16);
        p_.drawLine(c + QPointF(-6 * m, -6), cTop);
        p_.drawLine(c + QPointF(-6 * m, 6), eBottom);
        const QPointF collector = c + QPointF(12 * m, -34), emitter = c + QPointF(12 * m, 34);
        p_.drawLine(cTop, collector);
        p_.drawLine(eBottom, emitter);
        // Arrow on the emitter: out for NPN, in for PNP.
        const QPointF from = c + QPointF(-6 * m, 6), to = eBottom;
        // The tip sits at 85 % of the emitter line for NPN, near the outer end, and at 30 % for
        // PNP, near the bar. The angle below is reversed along with it, so the PNP arrow points
        // towards the bar.
        const QPointF tip = pnp ? from + (to - from) * 0.3 : from + (to - from) * 0.85;
        const double angle = std::atan2((pnp ? from - to : to - from).y(), (pnp ? from - to : to - from).x());
        QPolygonF arrow;
        arrow << tip << tip - QPointF(std::cos(angle - 0.45) * 8, std::sin(angle - 0.45) * 8)
              << tip - QPointF(std::cos(angle + 0.45) * 8, std::sin(angle + 0.45) * 8);
        p_.setBrush(QColor(20, 20, 20));
        p_.drawPolygon(arrow);
        p_.setBrush(Qt::NoBrush);
        // The label lies on the collector side, beyond the circle, and is aligned away from it.
        // Empty strings leave the symbol unlabelled, as the optocoupler needs.
        const QPointF label = c + QPointF(30 * m, -8);
        const int flags = (mirror ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        text(label, name, flags, 12, QColor(20, 20, 20), true);
        text(label + QPointF(0, 16), type, flags, 11, QColor(70, 70, 70));
        return {base, collector, emitter};
    }

    // An IC body; pins are placed by pin().
    void chip(const QRectF& r, const QString& name, const QString& function) {
        // The body is filled, so it has to be drawn before its pins: pin() writes its marks inside
        // the edge, and a later fill would cover them.
        p_.setPen(QPen(QColor(20, 20, 20), 2));
        p_.setBrush(QColor(250, 246, 230));
        p_.drawRect(r);
        p_.setBrush(Qt::NoBrush);
        text(r.center() + QPointF(0, -10), name, Qt::AlignCenter, 14, QColor(20, 20, 20), true);
        text(r.center() + QPointF(0, 10), function, Qt::AlignCenter, 11, QColor(80, 80, 80));
    }
    // A pin leaving the IC edge point `edge` outwards by `length` along dir;
    // returns the pin's outer end.
    QPointF pin(QPointF edge, QPointF dir, int number, const QString& mark, double length = 22) {
        // The direction should be a unit vector along one axis, because it scales the length and
        // its x part selects the layout. A pin at (380, 420) with direction (-1, 0) and length 30
        // ends at (350, 420). That end is returned so that wires can start from it.
        const QPointF end = edge + dir * length;
        wire({edge, end});
        const bool horizontal = std::abs(dir.x()) > 0.5;
        if (horizontal) {
            text(edge + dir * (length / 2) + QPointF(0, -8), QString::number(number), Qt::AlignCenter, 10,
                 QColor(120, 30, 30));
            // Stepping against the direction puts the mark inside the body. It is aligned to the
            // edge it belongs to, so a long name grows towards the middle of the chip and not
            // across its outline.
            text(edge - dir * 4, mark, (dir.x() > 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, 10,
                 QColor(60, 60, 60));
        } else {
            text(edge + dir * (length / 2) + QPointF(8, 0), QString::number(number), Qt::AlignLeft | Qt::AlignVCenter,
                 10, QColor(120, 30, 30));
            text(edge - dir * 10, mark, Qt::AlignCenter, 10, QColor(60, 60, 60));
        }
        return end;
    }

    // A loudspeaker whose two terminals are at a (top) and a + (0, 24).
    void speaker(QPointF a, const QString& label) {
        p_.setPen(wirePen_);
        // The rectangle runs from 4 pixels above the first terminal to 4 below the second. Callers
        // have to bring their second wire to 24 pixels below the given point, as the amplifier
        // drawing does.
        p_.drawRect(QRectF(a.x(), a.y() - 4, 10, 32));
        QPolygonF cone;
        cone << QPointF(a.x() + 10, a.y() - 4) << QPointF(a.x() + 28, a.y() - 18) << QPointF(a.x() + 28, a.y() + 42)
             << QPointF(a.x() + 10, a.y() + 28);
        p_.drawPolygon(cone);
        text(QPointF(a.x() + 34, a.y() + 12), label, Qt::AlignLeft | Qt::AlignVCenter, 12);
    }

    void titleBlock(const QSize& size, const QString& title, const QString& number) {
        // The block keeps 10 pixels to the right and bottom edges. Its white fill covers what lies
        // beneath, so the circuit should leave this corner free. The drawings call this last, and
        // the sheet frame is drawn here as well.
        const QRectF r(size.width() - 300, size.height() - 62, 290, 52);
        p_.setPen(QPen(QColor(20, 20, 20), 1.4));
        p_.setBrush(Qt::white);
        p_.drawRect(r);
        p_.drawLine(QPointF(r.left(), r.top() + 28), QPointF(r.right(), r.top() + 28));
        p_.drawLine(QPointF(r.left() + 190, r.top() + 28), QPointF(r.left() + 190, r.bottom()));
        p_.setBrush(Qt::NoBrush);
        text(QPointF(r.center().x(), r.top() + 14), title, Qt::AlignCenter, 14, QColor(20, 20, 20), true);
        text(QPointF(r.left() + 8, r.top() + 40), "Quillmark 维修资料库", Qt::AlignLeft | Qt::AlignVCenter, 11);
        text(QPointF(r.left() + 198, r.top() + 40), number, Qt::AlignLeft | Qt::AlignVCenter, 11);
        p_.setPen(QPen(QColor(20, 20, 20), 2));
        p_.drawRect(QRectF(4, 4, size.width() - 8, size.height() - 8));
        p_.setPen(wirePen_);
    }

private:
    // Draws leads from a and b to the body and the body itself, rotated along a→b.
    template <class Draw>
    void body(QPointF a, QPointF b, double bodyLength, Draw draw) {
        // The ends have to differ, since the unit vector divides by their distance, and they
        // should be at least the body length apart. A 36-pixel resistor from (480, 100) to (480,
        // 170) has its middle at y = 135, so the leads stop at 117 and resume at 153.
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double length = std::hypot(dx, dy);
        const QPointF u(dx / length, dy / length);
        const QPointF mid = (a + b) / 2;
        p_.setPen(wirePen_);
        p_.drawLine(a, mid - u * (bodyLength / 2));
        p_.drawLine(mid + u * (bodyLength / 2), b);
        // Inside the save and restore the origin is the middle of the part and x points from a to
        // b. The draw callbacks can use fixed coordinates because of this, and the turn does not
        // leak into the labels, which stay upright.
        p_.save();
        p_.translate(mid);
        p_.rotate(std::atan2(dy, dx) * 180.0 / M_PI);
        draw(length);
        p_.restore();
        p_.setPen(wirePen_);
    }
    void labels(QPointF a, QPointF b, const QString& name, const QString& value, double offset, bool left) {
        const QPointF mid = (a + b) / 2;
        // A part at exactly 45 degrees counts as horizontal. With an offset of 12 the name is
        // centred 20 pixels above the middle and the value 20 below. On a vertical part both start
        // 14 pixels to the side, one above the other.
        if (std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y())) {
            text(mid + QPointF(0, -offset - 8), name, Qt::AlignCenter, 12, QColor(20, 20, 20), true);
            text(mid + QPointF(0, offset + 8), value, Qt::AlignCenter, 11, QColor(70, 70, 70));
        } else if (left) {
            text(mid + QPointF(-offset - 2, -8), name, Qt::AlignRight | Qt::AlignVCenter, 12, QColor(20, 20, 20), true);
            text(mid + QPointF(-offset - 2, 8), value, Qt::AlignRight | Qt::AlignVCenter, 11, QColor(70, 70, 70));
        } else {
            text(mid + QPointF(offset + 2, -8), name, Qt::AlignLeft | Qt::AlignVCenter, 12, QColor(20, 20, 20), true);
            text(mid + QPointF(offset + 2, 8), value, Qt::AlignLeft | Qt::AlignVCenter, 11, QColor(70, 70, 70));
        }
    }

    QPainter& p_;
    QPen wirePen_;
};

// A new QImage holds undefined pixels, so the fill is needed. The format carries no alpha, so a
// drawing saved as GIF does not spend a palette entry on transparency.
QImage paper(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    return image;
}

// ---------------------------------------------------------------------------
// Sample drawings

// Switch-mode power supply with a thick-film regulator, flyback transformer,
// optocoupler feedback and two secondary outputs.
QImage powerSupply() {
    // Coordinates are absolute pixels, and parts join merely by sharing end points. Moving one
    // part means changing the wires, dots and grounds that repeat its coordinates. Within polar
    // parts and diodes the order of the two points carries the polarity.
    QImage image = paper(1000, 660);
    QPainter p(&image);
    Schematic s(p);
    s.text(QPointF(24, 30), "STR-W6753 开关电源电路（CH-16机芯）", Qt::AlignLeft | Qt::AlignVCenter, 20,
           QColor(20, 20, 20), true);

    // Mains input, fuse, filter and bridge.
    s.net(QPointF(24, 190), "~220V");
    s.terminal({40, 140});
    s.terminal({40, 240});
    s.wire({{45, 140}, {60, 140}});
    s.fuse({60, 140}, {130, 140}, "F801", "T3.15A");
    s.wire({{130, 140}, {260, 140}});
    s.wire({{45, 240}, {260, 240}});
    s.capacitor({160, 140}, {160, 240}, "C801", "0.22μF", false, true);
    s.dot({160, 140});
    s.dot({160, 240});
    // The four diodes form a diamond. They point from left to top and bottom and from there to
    // right, so left is the negative and right the positive output whichever mains line is higher.
    // With top positive, current leaves through top to right and returns through left to bottom.
    const QPointF top(260, 140), left(215, 190), right(305, 190), bottom(260, 240);
    s.diode(left, top, "", "");
    s.diode(top, right, "", "");
    s.diode(left, bottom, "", "");
    s.diode(bottom, right, "", "");
    s.text(QPointF(260, 190), "VD801～804", Qt::AlignCenter, 10);
    s.wire({left, {195, 190}});
    s.hotGround({195, 190});
    s.wire({right, {340, 190}, {340, 100}, {560, 100}});
    s.net(QPointF(350, 86), "+300V");
    s.capacitor({390, 100}, {390, 250}, "C810", "100μF/400V", true);
    s.dot({390, 100});
    s.hotGround({390, 250});

    // Snubber across the primary.
    s.resistor({480, 100}, {480, 170}, "R802", "68k/2W");
    s.dot({480, 100});
    s.wire({{480, 170}, {480, 220}});
    s.diode({560, 220}, {480, 220}, "D802", "FR107");
    s.dot({560, 220});

    // Transformer.
    s.coil({560, 100}, {560, 210}, 6, -1);
    // The wire ends at (520, 360) because pin 1 of the regulator, drawn further down, starts at
    // (520, 380) and is 20 long. Its returned end is not used there, so the two places have to be
    // kept in step by hand.
    s.wire({{560, 210}, {560, 360}, {520, 360}});
    // The two core lines run from y = 88 to 340 and so pass both secondary windings, which lie at
    // 100 to 200 and 250 to 320.
    s.wire({{590, 88}, {590, 340}});
    s.wire({{596, 88}, {596, 340}});
    s.text(QPointF(593, 74), "T801", Qt::AlignCenter, 13, QColor(20, 20, 20), true);

    // Secondary: +B 110V.
    s.coil({626, 100}, {626, 200}, 5, 1);
    s.wire({{626, 100}, {660, 100}});
    s.diode({660, 100}, {740, 100}, "D820", "FR207");
    s.wire({{740, 100}, {940, 100}, {940, 120}});
    s.net(QPointF(860, 84), "+B 110V");
    s.capacitor({790, 100}, {790, 200}, "C820", "100μF/160V", true);
    s.dot({790, 100});
    // The return of the winding meets the lower end of the capacitor at y = 200 and continues to
    // the ground at 220, so both share one ground symbol.
    s.wire({{626, 200}, {626, 220}, {790, 220}, {790, 200}});
    s.ground({790, 220});
    // Secondary: +15V.
    s.coil({626, 250}, {626, 320}, 3, 1);
    s.wire({{626, 250}, {660, 250}});
    s.diode({660, 250}, {740, 250}, "D830", "HER207");
    s.wire({{740, 250}, {840, 250}});
    s.net(QPointF(846, 250), "+15V");
    s.capacitor({800, 250}, {800, 320}, "C830", "470μF/25V", true);
    s.dot({800, 250});
    s.wire({{626, 320}, {626, 340}, {800, 340}, {800, 320}});
    s.ground({800, 340});

    // Sampling divider and the TL431 error amplifier.
    s.resistor({940, 120}, {940, 200}, "R830", "100k", true);
    s.wire({{940, 200}, {940, 240}});
    s.resistor({940, 240}, {940, 320}, "R831", "2.4k", true);
    s.ground({940, 320});
    s.dot({940, 220});
    // The tap between the two resistors feeds the reference input. With the 2.5 V reference of a
    // TL431 the divider balances at 2.5 x (100 + 2.4) / 2.4, about 107 V, close to the labelled
    // 110 V.
    s.wire({{940, 220}, {970, 220}, {970, 540}, {890, 540}});
    // Drawn upwards, with the anode at the ground end and the cathode at the top, where the
    // optocoupler's wire arrives. The built-in labels stay empty, and the name is written by hand
    // to the left, clear of the reference wire on the right.
    s.diode({880, 580}, {880, 500}, "", "", true);
    s.text(QPointF(866, 548), "N803", Qt::AlignRight | Qt::AlignVCenter, 12, QColor(20, 20, 20), true);
    s.text(QPointF(866, 564), "TL431", Qt::AlignRight | Qt::AlignVCenter, 11, QColor(70, 70, 70));
    s.ground({880, 580});

    // Optocoupler: LED on the secondary side, transistor on the primary side.
    p.setPen(QPen(QColor(60, 60, 60), 1.2, Qt::DashLine));
    p.drawRect(QRectF(620, 420, 150, 100));
    s.text(QPointF(770, 532), "N802 PC817", Qt::AlignRight | Qt::AlignVCenter, 12, QColor(20, 20, 20), true);
    // The base lead stays unconnected, as the light arrows take its place. The returned collector
    // and emitter are wired only after the regulator exists, because the collector wire starts at
    // its feedback pin.
    const auto photo = s.bjt({650, 470}, "", "");
    s.diode({740, 440}, {740, 500}, "", "");
    s.lightArrow({728, 462}, {686, 462});
    s.lightArrow({728, 480}, {686, 480});
    s.resistor({740, 380}, {740, 440}, "R832", "1k");
    s.text(QPointF(740, 366), "+B", Qt::AlignCenter, 12, QColor(10, 60, 160), true);
    s.wire({{740, 500}, {880, 500}});
    s.dot({880, 500});

    // Thick-film regulator.
    s.chip(QRectF(380, 380, 170, 90), "N801", "STR-W6753");
    s.pin({520, 380}, {0, -1}, 1, "D/ST", 20);
    const QPointF br = s.pin({380, 420}, {-1, 0}, 7, "BR", 30);
    s.resistor(br, br + QPointF(-80, 0), "R805", "2.2M");
    s.text(br + QPointF(-86, 0), "+300V", Qt::AlignRight | Qt::AlignVCenter, 12, QColor(10, 60, 160), true);
    // The supply pin ends at (400, 490), 10 pixels above the rectifier's wire at (400, 500). The
    // wire drawn later from this pin passes that point, where a dot joins them.
    const QPointF vcc = s.pin({400, 470}, {0, 1}, 4, "VCC", 20);
    const QPointF ocp = s.pin({470, 470}, {0, 1}, 3, "S/OCP", 20);
    const QPointF gnd = s.pin({510, 470}, {0, 1}, 5, "GND", 20);
    const QPointF fb = s.pin({550, 440}, {1, 0}, 6, "FB", 30);
    s.resistor(ocp, ocp + QPointF(0, 80), "R810", "0.22Ω/2W");
    s.hotGround(ocp + QPointF(0, 80));
    s.hotGround(gnd);
    // The route leaves the pin to the right, climbs to y = 410 and comes down on the collector
    // from above. It uses the collector's own x, so this end follows if the transistor is moved.
    s.wire({fb, {600, 440}, {600, 410}, {photo.collector.x(), 410}, photo.collector});
    s.wire({photo.emitter, {photo.emitter.x(), 540}});
    s.hotGround({photo.emitter.x(), 540});

    // VCC from the auxiliary winding.
    s.coil({250, 500}, {250, 580}, 4, -1);
    s.text(QPointF(240, 540), "辅助绕组", Qt::AlignRight | Qt::AlignVCenter, 11, QColor(70, 70, 70));
    s.wire({{250, 500}, {280, 500}});
    s.diode({280, 500}, {360, 500}, "D803", "RU2");
    s.wire({{360, 500}, {400, 500}});
    s.wire({vcc, {400, 520}, {370, 520}});
    s.dot({400, 500});
    s.capacitor({370, 520}, {370, 590}, "C814", "47μF/50V", true);
    s.hotGround({370, 590});
    s.wire({{250, 580}, {250, 600}});
    s.hotGround({250, 600});
    s.titleBlock(image.size(), "开关电源电路", "图号 QM-01");
    return image;
}

// Mono power amplifier built on a DMOS amplifier chip.
QImage audioAmplifier() {
    QImage image = paper(860, 580);
    QPainter p(&image);
    Schematic s(p);
    s.text(QPointF(24, 30), "TDA7294 单声道功放电路（±35V供电）", Qt::AlignLeft | Qt::AlignVCenter, 20,
           QColor(20, 20, 20), true);
    s.chip(QRectF(400, 200, 180, 160), "IC1", "TDA7294");
    // Pins start on the edges of the body rectangle, x 400 to 580 and y 200 to 360. The returned
    // ends are kept for the wiring below, so a change of pin length moves the connections along
    // with it.
    const QPointF in2 = s.pin({400, 230}, {-1, 0}, 2, "IN-", 40);
    const QPointF in3 = s.pin({400, 280}, {-1, 0}, 3, "IN+", 40);
    const QPointF out = s.pin({580, 240}, {1, 0}, 14, "OUT", 30);
    const QPointF boot = s.pin({580, 310}, {1, 0}, 6, "BOOT", 30);
    const QPointF vs = s.pin({430, 200}, {0, -1}, 7, "+VS", 30);
    const QPointF pw = s.pin({470, 200}, {0, -1}, 13, "+PW", 30);
    const QPointF stby = s.pin({540, 200}, {0, -1}, 9, "STBY", 30);
    const QPointF sgnd = s.pin({400, 330}, {-1, 0}, 1, "STBY-GND", 40);
    const QPointF svr = s.pin({430, 360}, {0, 1}, 4, "SVR", 30);
    const QPointF nvs = s.pin({470, 360}, {0, 1}, 8, "-VS", 30);
    const QPointF npw = s.pin({510, 360}, {0, 1}, 15, "-PW", 30);
    const QPointF mute = s.pin({550, 360}, {0, 1}, 10, "MUTE", 30);

    // Input to the non-inverting input.
    s.text(QPointF(30, 280), "输入", Qt::AlignLeft | Qt::AlignVCenter, 13, QColor(20, 20, 20), true);
    s.terminal({90, 280});
    s.capacitor({95, 280}, {170, 280}, "C1", "1μF");
    s.resistor({180, 280}, {270, 280}, "R1", "680Ω");
    s.wire({{170, 280}, {180, 280}});
    s.wire({{270, 280}, in3});
    s.dot({300, 280});
    s.resistor({300, 280}, {300, 350}, "R2", "22k");
    s.ground({300, 350});

    // Feedback from the output to the inverting input, with its ground leg.
    s.wire({in2, {330, 230}, {330, 60}});
    // This resistor and the 680Ω one below set the gain: 1 + 22000 / 680 is about 33. The
    // capacitor in series with the smaller one blocks direct current, so the gain for a constant
    // offset falls to 1.
    s.resistor({330, 60}, {660, 60}, "R3", "22k");
    s.wire({{660, 60}, {660, 240}});
    s.dot({330, 180});
    s.resistor({330, 180}, {200, 180}, "R4", "680Ω");
    s.capacitor({200, 180}, {200, 240}, "C2", "22μF", true);
    s.ground({200, 240});

    // Supply and stand-by.
    s.wire({vs, {430, 100}, {620, 100}});
    s.wire({pw, {470, 100}});
    s.dot({470, 100});
    s.net(QPointF(626, 100), "+35V");
    s.resistor({540, 100}, stby, "R5", "10k");
    s.dot({540, 100});
    s.capacitor({600, 100}, {600, 160}, "C6", "470μF", true);
    s.dot({600, 100});
    s.ground({600, 160});

    // Output, bootstrap and speaker.
    s.wire({out, {760, 240}});
    // The feedback wire came down to this point earlier at x = 660. Without the dot it would read
    // as a crossing and not as a connection to the output.
    s.dot({660, 240});
    s.capacitor(boot, {700, 310}, "C5", "22μF", true);
    s.wire({{700, 310}, {700, 240}});
    s.dot({700, 240});
    s.speaker({760, 240}, "8Ω");
    // The speaker's lower terminal is 24 pixels under the upper one, hence y = 264. The wire steps
    // left before going down to keep clear of the speaker's body.
    s.wire({{760, 264}, {740, 264}, {740, 300}});
    s.ground({740, 300});

    // Lower pins: stand-by ground, ripple rejection, negative rail, mute delay.
    s.ground(sgnd);
    s.capacitor(svr, svr + QPointF(0, 50), "C3", "22μF", true, true);
    s.ground(svr + QPointF(0, 50));
    s.wire({nvs, {470, 470}});
    // The wire passes under the first negative supply pin at x = 470 on its way to the rail label,
    // so one line joins both pins, with a dot at the meeting point.
    s.wire({npw, {510, 470}, {360, 470}});
    s.dot({470, 470});
    s.text(QPointF(354, 470), "-35V", Qt::AlignRight | Qt::AlignVCenter, 12, QColor(10, 60, 160), true);
    s.wire({mute, {550, 420}});
    s.dot({550, 420});
    // The resistor and the capacitor below form a delay: the capacitor charges through 10k, so the
    // mute pin rises gradually after power-up. The time constant is 10k x 10μF = 0.1 s.
    s.resistor({550, 420}, {660, 420}, "R6", "10k");
    s.net(QPointF(666, 420), "+35V");
    s.capacitor({550, 420}, {550, 480}, "C4", "10μF", true);
    s.ground({550, 480});
    s.titleBlock(image.size(), "功放电路", "图号 QM-02");
    return image;
}

// Horizontal output stage: drive transistor, drive transformer, output
// transistor, flyback capacitor, yoke and the flyback transformer outputs.
QImage lineOutput() {
    QImage image = paper(960, 620);
    QPainter p(&image);
    Schematic s(p);
    s.text(QPointF(24, 30), "行推动与行输出电路", Qt::AlignLeft | Qt::AlignVCenter, 20, QColor(20, 20, 20), true);

    // Drive stage.
    s.text(QPointF(24, 270), "行激励", Qt::AlignLeft | Qt::AlignVCenter, 13, QColor(20, 20, 20), true);
    s.text(QPointF(24, 288), "来自LA76931 27脚", Qt::AlignLeft | Qt::AlignVCenter, 11, QColor(80, 80, 80));
    s.terminal({40, 340});
    s.resistor({45, 340}, {130, 340}, "R431", "1k");
    const auto drive = s.bjt({170, 340}, "V431", "2SC2482");
    s.wire({{130, 340}, drive.base});
    s.wire({drive.emitter, {drive.emitter.x(), 400}});
    s.ground({drive.emitter.x(), 400});
    // The x of the collector, 170 + 12 = 182. The primary and its supply follow it, but the core
    // lines at 205 and 211 and the secondary at 234 are fixed, so moving the transistor needs
    // those changed too.
    const double dx = drive.collector.x();
    s.wire({drive.collector, {dx, 260}});
    s.coil({dx, 180}, {dx, 260}, 4, -1);
    s.wire({{205, 170}, {205, 270}});
    s.wire({{211, 170}, {211, 270}});
    s.coil({234, 190}, {234, 250}, 3, 1);
    s.text(QPointF(208, 158), "T431", Qt::AlignCenter, 12, QColor(20, 20, 20), true);
    s.wire({{dx, 180}, {dx, 110}});
    s.resistor({dx, 110}, {90, 110}, "R432", "2.2k/1W");
    s.text(QPointF(84, 110), "+24V", Qt::AlignRight | Qt::AlignVCenter, 12, QColor(10, 60, 160), true);
    s.dot({dx, 150});
    s.wire({{dx, 150}, {150, 150}});
    s.capacitor({150, 150}, {150, 210}, "C431", "0.01μF", false, true);
    s.ground({150, 210});

    // Output transistor.
    s.wire({{234, 190}, {270, 190}, {270, 300}, {284, 300}});
    const auto output = s.bjt({310, 300}, "V432", "2SD1887");
    const double ox = output.collector.x();
    s.wire({{234, 250}, {234, 420}, {610, 420}});
    s.wire({output.emitter, {ox, 440}});
    s.dot({ox, 420});
    s.ground({ox, 440});
    // This wire is the collector rail at y = 200. The capacitor, diode and yoke below hang between
    // it and the ground rail at y = 420, and it ends at the primary of the flyback transformer.
    s.wire({output.collector, {ox, 200}, {740, 200}});

    // Flyback capacitor, damper, yoke with S-correction.
    s.capacitor({420, 200}, {420, 420}, "C432", "8200pF/1.6kV");
    // The anode is on the ground rail and the cathode on the collector rail, so the diode conducts
    // when the collector swings below ground.
    s.diode({530, 420}, {530, 200}, "VD432", "阻尼二极管");
    s.coil({610, 200}, {610, 300}, 5, -1);
    s.text(QPointF(632, 242), "H-DY", Qt::AlignLeft | Qt::AlignVCenter, 12, QColor(20, 20, 20), true);
    s.text(QPointF(632, 258), "行偏转线圈", Qt::AlignLeft | Qt::AlignVCenter, 11, QColor(70, 70, 70));
    s.wire({{610, 300}, {610, 330}});
    s.capacitor({610, 330}, {610, 420}, "C435", "0.47μF/400V");
    // The upper rail runs on past all three branches and needs a dot at each. The lower rail ends
    // at x = 610, where it simply turns into the last branch, so that corner gets none.
    for (double x : {420.0, 530.0, 610.0}) {
        s.dot({x, 200});
        if (x < 600) s.dot({x, 420});
    }

    // Flyback transformer: primary from +B, secondaries to the tube and the supplies.
    s.coil({740, 200}, {740, 330}, 6, -1);
    s.wire({{770, 110}, {770, 530}});
    s.wire({{776, 110}, {776, 530}});
    s.text(QPointF(773, 96), "T444 行输出变压器", Qt::AlignCenter, 13, QColor(20, 20, 20), true);
    s.wire({{740, 330}, {740, 440}});
    s.text(QPointF(740, 454), "+B 110V", Qt::AlignCenter, 12, QColor(10, 60, 160), true);
    s.dot({740, 400});
    s.wire({{740, 400}, {690, 400}});
    // Labels go to the left because the supply wire at x = 740 is on the other side, 50 pixels
    // away, and the value text would run into it.
    s.capacitor({690, 400}, {690, 470}, "C441", "47μF/160V", true, true);
    s.ground({690, 470});
    // One secondary winding: the height of its middle and the text beside it. The names are plain
    // char strings which Qt converts from UTF-8, so the source has to stay in that encoding.
    struct Winding {
        double y;
        const char* name;
    };
    const Winding windings[] = {{140, "阳极高压 约25kV"}, {200, "聚焦 FOCUS"},   {260, "加速极 SCREEN"},
                                {330, "+200V 视放电源"},  {400, "灯丝 6.3V"}, {470, "+15V 场供电"}};
    // The windings are 28 pixels high and their middles at least 60 apart, which leaves room for
    // the ground symbol under each. A winding at 140 spans 126 to 154, and its ground reaches down
    // to 170. New rows should keep that distance and stay within the core, y 110 to 530.
    for (const Winding& w : windings) {
        s.coil({806, w.y - 14}, {806, w.y + 14}, 2, 1);
        s.wire({{806, w.y - 14}, {850, w.y - 14}});
        s.text(QPointF(856, w.y - 14), w.name, Qt::AlignLeft | Qt::AlignVCenter, 11);
        s.wire({{806, w.y + 14}, {816, w.y + 14}});
        s.ground({816, w.y + 14});
    }
    s.titleBlock(image.size(), "行扫描电路", "图号 QM-03");
    return image;
}

// Vertical output stage with a pump-up supply.
QImage fieldOutput() {
    QImage image = paper(820, 640);
    QPainter p(&image);
    Schematic s(p);
    s.text(QPointF(24, 30), "LA78040 场输出电路", Qt::AlignLeft | Qt::AlignVCenter, 20, QColor(20, 20, 20), true);
    s.chip(QRectF(300, 220, 200, 140), "N401", "LA78040");
    // The pins are 60 long, more than in the other drawings, to make room for the parts that hang
    // between and beside them. Output, input and supply wires start from the returned ends.
    const QPointF in7 = s.pin({300, 250}, {-1, 0}, 7, "IN+", 60);
    const QPointF in1 = s.pin({300, 320}, {-1, 0}, 1, "IN-", 60);
    const QPointF p2 = s.pin({340, 220}, {0, -1}, 2, "VCC2", 60);
    const QPointF p3 = s.pin({400, 220}, {0, -1}, 3, "PUMP", 60);
    const QPointF p6 = s.pin({460, 220}, {0, -1}, 6, "VCC1", 60);
    const QPointF p4 = s.pin({400, 360}, {0, 1}, 4, "GND", 30);
    const QPointF p5 = s.pin({500, 290}, {1, 0}, 5, "OUT", 60);
    s.ground(p4);

    // Drive from the processor.
    s.text(QPointF(24, 200), "场激励", Qt::AlignLeft | Qt::AlignVCenter, 13, QColor(20, 20, 20), true);
    s.text(QPointF(24, 218), "来自LA76931 23、24脚", Qt::AlignLeft | Qt::AlignVCenter, 11, QColor(80, 80, 80));
    s.terminal({64, 250});
    s.terminal({64, 320});
    s.resistor({69, 250}, {180, 250}, "R401", "2.2k");
    s.resistor({69, 320}, {180, 320}, "R402", "2.2k");
    s.wire({{180, 250}, in7});
    s.wire({{180, 320}, in1});

    // Supply through the limiting resistor; pump-up diode and capacitor.
    s.wire({p6, {460, 64}});
    s.dot({460, 64});
    s.resistor({460, 64}, {580, 64}, "R404", "1Ω/1W");
    s.wire({{580, 64}, {700, 64}});
    s.net(QPointF(706, 64), "+25V");
    s.capacitor({640, 64}, {640, 134}, "C404", "220μF/35V", true);
    s.dot({640, 64});
    s.ground({640, 134});
    // The diode runs from the supply towards pin 2, and the capacitor below links pin 2 with the
    // pump pin. When the pump pin rises, the charged capacitor lifts pin 2 above the supply and
    // the diode blocks the way back.
    s.diode({460, 64}, {340, 64}, "VD401", "1N4148");
    s.wire({p2, {340, 64}});
    s.wire({p3, {400, 130}});
    s.capacitor({340, 130}, {400, 130}, "C403", "100μF/50V", true);
    s.dot({340, 130});

    // Yoke, coupling capacitor, sensing resistor and feedback.
    s.wire({p5, {620, 290}});
    s.dot({580, 290});
    s.coil({620, 290}, {620, 390}, 5, -1);
    s.text(QPointF(642, 332), "V-DY", Qt::AlignLeft | Qt::AlignVCenter, 12, QColor(20, 20, 20), true);
    s.text(QPointF(642, 348), "场偏转线圈", Qt::AlignLeft | Qt::AlignVCenter, 11, QColor(70, 70, 70));
    s.wire({{620, 390}, {620, 410}});
    s.capacitor({620, 410}, {620, 470}, "C406", "1000μF/16V", true);
    s.wire({{620, 470}, {620, 490}});
    s.resistor({620, 490}, {620, 560}, "R407", "1.5Ω");
    s.ground({620, 560});
    s.dot({620, 490});
    // Labels stand on the left here, since the yoke at x = 620 is 40 pixels to the right and text
    // on that side would cover it. The capacitor under this resistor follows suit.
    s.resistor({580, 290}, {580, 360}, "R406", "2.2Ω", true);
    s.wire({{580, 360}, {580, 380}});
    s.capacitor({580, 380}, {580, 440}, "C405", "0.1μF", false, true);
    s.wire({{580, 440}, {580, 490}, {620, 490}});
    s.dot({580, 490});
    // The sensing resistor's voltage at y = 490 is carried back to the inverting input along this
    // line. It goes up at x = 260, which lies on the pin line between 240 and 300, and so needs a
    // dot there.
    s.resistor({580, 490}, {260, 490}, "R405", "1.2k");
    s.wire({{260, 490}, {260, 320}});
    s.dot({260, 320});
    s.titleBlock(image.size(), "场扫描电路", "图号 QM-04");
    return image;
}

// ---------------------------------------------------------------------------
// Login pictures

// Faint copper traces with pads, the backdrop of the splash and the banner.
void traces(QPainter& p, const QRectF& area, QColor colour, unsigned seed, int count) {
    // Clipping is needed because the random paths may run out of the area. The save and restore
    // also take back the clip, pen and brush, so callers can go on painting unaffected.
    p.save();
    p.setClipRect(area);
    unsigned state = seed;
    // A small generator of its own makes a given seed produce the same picture on each machine.
    // Unsigned overflow wraps by definition, and the high half is used because the low bits of
    // such a sequence repeat quickly. Seed 7 yields 52332 first, so in an area 539 wide the first
    // path starts at x = 49. The range n has to be at least 1, and adding or reordering calls
    // changes the whole pattern.
    auto rnd = [&](int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
    };
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < count; ++i) {
        double x = area.left() + rnd(static_cast<int>(area.width()));
        double y = area.top() + rnd(static_cast<int>(area.height()));
        QPainterPath path(QPointF(x, y));
        const int segments = 2 + rnd(3);
        for (int k = 0; k < segments; ++k) {
            const int dir = rnd(4);
            const double len = 20 + rnd(70);
            // Four directions: right, left, diagonally down to the right, and up or down at half
            // length. Lengths are 20 to 89. The last case draws one more random number, so the
            // values for later segments depend on the directions taken before.
            if (dir == 0) x += len;
            else if (dir == 1) x -= len;
            else if (dir == 2) { x += len * 0.7; y += len * 0.7; }
            else y += (rnd(2) ? len : -len) * 0.5;
            path.lineTo(x, y);
        }
        p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setBrush(colour);
        // The start gets a small pad and the end a ring of 3.4 pixels. Pads come after the path so
        // that they sit on top of the line.
        p.drawEllipse(path.elementAt(0), 2.6, 2.6);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(path.currentPosition(), 3.4, 3.4);
    }
    p.restore();
}

// A small chip drawn in perspective-free outline, used as the program's mark.
void chipMark(QPainter& p, const QRectF& r, QColor body, QColor legs) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(legs);
    const int pins = 4;
    for (int i = 0; i < pins; ++i) {
        // Each leg is centred in its quarter of the height, and 1.5 is half its thickness. With a
        // top of 22 and a height of 40 the first leg starts at 25.5. Legs stick out 18 % of the
        // width on both sides, so callers have to leave room beyond the rectangle they pass.
        const double t = r.top() + r.height() * (i + 0.5) / pins - 1.5;
        p.drawRect(QRectF(r.left() - r.width() * 0.18, t, r.width() * 0.18, 3));
        p.drawRect(QRectF(r.right(), t, r.width() * 0.18, 3));
    }
    p.setBrush(body);
    p.drawRoundedRect(r, 3, 3);
    p.setBrush(legs);
    p.drawEllipse(QPointF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.2), 2, 2);
    p.restore();
}

// The layers go from back to front. The image is not filled first, because the dark gradient
// covers rows 0 to 329 and the footer the 30 rows below. Changing one of these heights without the
// other would leave undefined pixels.
QImage splash() {
    QImage image(539, 360, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QLinearGradient bg(0, 0, 0, 330);
    bg.setColorAt(0, QColor(18, 58, 96));
    bg.setColorAt(1, QColor(9, 30, 54));
    p.fillRect(QRect(0, 0, 539, 330), bg);
    traces(p, QRectF(0, 0, 539, 330), QColor(46, 110, 150, 110), 7u, 46);
    // The glow is painted over the traces, so it also brightens them near the centre. It fades to
    // zero opacity at 260 pixels and leaves the outer areas as they were.
    QRadialGradient glow(QPointF(270, 180), 260);
    glow.setColorAt(0, QColor(60, 140, 190, 70));
    glow.setColorAt(1, QColor(60, 140, 190, 0));
    p.fillRect(QRect(0, 0, 539, 330), glow);

    // Title band above the password panel.
    chipMark(p, QRectF(30, 22, 34, 40), QColor(236, 196, 90), QColor(190, 210, 225));
    p.setPen(QColor(255, 255, 255));
    p.setFont(font(34, true));
    p.drawText(QRectF(82, 12, 300, 50), Qt::AlignLeft | Qt::AlignVCenter, "Quillmark");
    p.setPen(QColor(236, 196, 90));
    p.setFont(font(17, true));
    p.drawText(QRectF(292, 24, 220, 30), Qt::AlignRight | Qt::AlignVCenter, "家电维修资料库");
    p.setPen(QColor(150, 190, 215));
    p.setFont(font(11));
    p.drawText(QRectF(84, 56, 420, 20), Qt::AlignLeft | Qt::AlignVCenter,
               "故障检修 · 集成电路 · 总线调整 · 彩电机芯");

    // A trace with a waveform below the panel.
    p.setPen(QPen(QColor(110, 200, 230), 2));
    QPainterPath wave;
    for (int x = 20; x <= 519; ++x) {
        // Three sine periods under a bell curve centred at x = 270. The amplitude of 9 keeps the
        // line between y = 291 and 309, and at the left end the curve has fallen to about 0.12, so
        // the wave starts almost flat.
        const double y = 300 + 9 * std::sin((x - 20) / 499.0 * 6 * M_PI) * std::exp(-std::pow((x - 270) / 170.0, 2));
        if (x == 20) wave.moveTo(x, y);
        else wave.lineTo(x, y);
    }
    p.drawPath(wave);
    p.setPen(QColor(150, 190, 215));
    p.setFont(font(11));
    // The version is painted into the picture and does not follow any build setting. A new number
    // needs this text changed and the tool run again.
    p.drawText(QRectF(360, 306, 160, 20), Qt::AlignRight | Qt::AlignVCenter, "版本 1.41");

    // Light footer that carries the web link.
    QLinearGradient foot(0, 330, 0, 360);
    foot.setColorAt(0, QColor(232, 238, 244));
    foot.setColorAt(1, QColor(214, 224, 234));
    p.fillRect(QRect(0, 330, 539, 30), foot);
    p.setPen(QColor(120, 150, 180));
    p.drawLine(0, 330, 539, 330);
    p.setPen(QColor(12, 36, 60));
    // The half-pixel offsets put the one-pixel pen on pixel centres. On whole coordinates
    // antialiasing would spread the border over two rows of pixels.
    p.drawRect(QRectF(0.5, 0.5, 538, 359));
    return image;
}

QImage panel() {
    QImage image(359, 192, QImage::Format_ARGB32_Premultiplied);
    // The corners outside the card have to be see-through, and a new image is undefined until
    // filled. The picture is saved as PNG, which keeps the partial opacity of the shadow.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Soft shadow, then the card.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is painted first and shows where the card does not cover it: about 3.5 pixels on
    // the right and 4.5 at the bottom. Both fit within the 359 x 192 image.
    p.drawRoundedRect(QRectF(4, 5, 353, 185), 10, 10);
    QLinearGradient card(0, 0, 0, 192);
    card.setColorAt(0, QColor(250, 252, 254));
    card.setColorAt(1, QColor(222, 232, 242));
    p.setBrush(card);
    p.setPen(QPen(QColor(120, 150, 180), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, 352, 184), 9, 9);
    // Header line with a small mark.
    chipMark(p, QRectF(30, 20, 16, 20), QColor(30, 80, 130), QColor(130, 150, 170));
    p.setPen(QColor(30, 60, 95));
    p.setFont(font(15, true));
    p.drawText(QRectF(56, 16, 200, 28), Qt::AlignLeft | Qt::AlignVCenter, "用户登录");
    p.setPen(QPen(QColor(180, 198, 216), 1));
    p.drawLine(QPointF(28, 50), QPointF(330, 50));
    // A faint circuit in the lower right corner.
    traces(p, QRectF(230, 120, 110, 50), QColor(160, 185, 210, 120), 11u, 6);
    p.setPen(QColor(110, 130, 150));
    p.setFont(font(11));
    p.drawText(QRectF(28, 156, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, "Quillmark 家电维修资料库");
    return image;
}

// ---------------------------------------------------------------------------
// Banner: a signal pulse running along a trace and a scrolling waveform.

std::vector<QImage> banner() {
    // The motion below is a function of f / 78, and frame 78 would equal frame 0, so the endless
    // loop has no visible jump. Shown for 8 hundredths of a second each, the frames take 6.24
    // seconds.
    constexpr int kFrames = 78;
    const QSize size(468, 60);
    QImage base(size, QImage::Format_RGB32);
    {
        // The parts that do not move are painted once. The block ends this painter before the
        // frame loop copies the image.
        QPainter p(&base);
        QLinearGradient bg(0, 0, 0, 60);
        bg.setColorAt(0, QColor(20, 62, 102));
        bg.setColorAt(1, QColor(10, 34, 60));
        p.fillRect(base.rect(), bg);
        traces(p, QRectF(0, 0, 468, 60), QColor(40, 96, 132), 5u, 14);
        chipMark(p, QRectF(14, 16, 22, 28), QColor(236, 196, 90), QColor(190, 210, 225));
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setPen(Qt::white);
        p.setFont(font(22, true));
        p.drawText(QRectF(48, 6, 160, 30), Qt::AlignLeft | Qt::AlignVCenter, "Quillmark");
        p.setPen(QColor(236, 196, 90));
        p.setFont(font(12, true));
        p.drawText(QRectF(49, 34, 160, 20), Qt::AlignLeft | Qt::AlignVCenter, "家电维修资料库");
        // Scope screen on the right.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(90, 140, 170), 1));
        p.setBrush(QColor(6, 26, 30));
        p.drawRoundedRect(QRectF(330, 8, 128, 44), 4, 4);
        p.setPen(QPen(QColor(20, 70, 60), 1));
        for (int x = 346; x < 458; x += 16) p.drawLine(x, 10, x, 50);
        for (int y = 19; y < 52; y += 11) p.drawLine(332, y, 456, y);
        // The trace the pulse runs along.
        p.setPen(QPen(QColor(70, 140, 180), 2));
        p.drawLine(210, 30, 250, 30);
        p.drawLine(250, 30, 262, 18);
        p.drawLine(262, 18, 300, 18);
        p.drawLine(300, 18, 312, 30);
        p.drawLine(312, 30, 330, 30);
    }
    auto tracePoint = [](double t) {  // t in [0,1): along the trace
        // These points repeat the five lines drawn on the base image, and both have to change
        // together, or the pulse leaves its trace.
        const QPointF pts[] = {{210, 30}, {250, 30}, {262, 18}, {300, 18}, {312, 30}, {330, 30}};
        double lengths[5], total = 0;
        for (int i = 0; i < 5; ++i) total += lengths[i] = std::hypot(pts[i + 1].x() - pts[i].x(), pts[i + 1].y() - pts[i].y());
        double d = t * total;
        for (int i = 0; i < 5; ++i) {
            // Walks along the segments, taking off each length until the rest fits. The lengths
            // are 40, 16.97, 38, 16.97 and 18, together 129.94. For t = 0.5 the rest after two
            // segments is 8, which gives the point (270, 18). The final return covers rounding at
            // the very end.
            if (d <= lengths[i]) return pts[i] + (pts[i + 1] - pts[i]) * (d / lengths[i]);
            d -= lengths[i];
        }
        return pts[5];
    };
    std::vector<QImage> frames;
    for (int f = 0; f < kFrames; ++f) {
        // The deep copy gives each frame pixels of its own, so the waves and pulses of earlier
        // frames do not pile up.
        QImage frame = base.copy();
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing, true);
        const double phase = 2 * M_PI * f / kFrames;
        // Waveform: a sine with a harmonic, moving one period per loop.
        QPainterPath wave;
        for (int x = 333; x <= 455; ++x) {
            // The screen shows two periods over 122 pixels, and the phase moves the curve by one
            // of them, 61 pixels, during a loop. The harmonic gets the phase multiplied by three
            // as well, otherwise it would not keep its place on the main wave. The amplitudes add
            // up to at most 17, so y stays between 13 and 47, inside the screen.
            const double u = (x - 333) / 122.0 * 2 * M_PI * 2;
            const double y = 30 - 13 * std::sin(u - phase) - 4 * std::sin(3 * (u - phase));
            if (x == 333) wave.moveTo(x, y);
            else wave.lineTo(x, y);
        }
        // The same path is drawn twice, a wide dark stroke beneath a thin bright one, which looks
        // like the glow of a scope trace.
        p.setPen(QPen(QColor(40, 150, 90), 4));
        p.drawPath(wave);
        p.setPen(QPen(QColor(140, 255, 170), 1.6));
        p.drawPath(wave);
        // The pulse: a bright head with a fading tail.
        const double t = static_cast<double>(f) / kFrames;
        // Counts down so that the head, k = 0, is painted last and lies on top of its tail.
        // Opacity falls from 255 to 51 and the radius from 3.6 to 1.5.
        for (int k = 6; k >= 0; --k) {
            double tk = t - k * 0.02;
            // Tail points behind the start wrap to the far end of the trace. In frame 0 the last
            // one is at -0.12 and becomes 0.88, so the tail of the previous round is still running
            // out when the new head sets off.
            if (tk < 0) tk += 1;
            const QPointF at = tracePoint(tk);
            const int alpha = 255 - k * 34;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 226, 120, alpha));
            p.drawEllipse(at, 3.6 - k * 0.35, 3.6 - k * 0.35);
        }
        frames.push_back(frame);
    }
    return frames;
}

// ---------------------------------------------------------------------------
// Toolbar pictures, 20 x 20

QImage toolButton(const std::function<void(QPainter&)>& glyph) {
    QImage image(20, 20, QImage::Format_ARGB32);
    // Corners keep alpha 0 from this fill, which the GIF encoder turns into its transparent index.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient face(0, 0, 0, 20);
    face.setColorAt(0, QColor(252, 252, 252));
    face.setColorAt(1, QColor(214, 222, 232));
    p.setBrush(face);
    p.setPen(QPen(QColor(110, 130, 155), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 3.5, 3.5);
    // The glyph inherits the face's brush and pen and sets its own. It may leave the coordinate
    // system turned, as arrow() does, because the painter is ended right after it.
    glyph(p);
    p.end();
    // Keep the rounded corners see-through, the face fully opaque.
    for (int y = 0; y < 20; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < 20; ++x) {
            const int a = qAlpha(line[x]);
            // GIF has no partial opacity, and the encoder treats alpha below 128 as transparent.
            // The same limit is used here: fainter pixels are left to vanish, and the rest become
            // opaque. At alpha 200 a red of 110 turns into 110 x 0.784 + 55, which is 141.
            if (a >= 128 && a < 255) {
                // Blend the edge onto white so it has no dark fringe.
                const double k = a / 255.0;
                line[x] = qRgb(static_cast<int>(qRed(line[x]) * k + 255 * (1 - k)),
                               static_cast<int>(qGreen(line[x]) * k + 255 * (1 - k)),
                               static_cast<int>(qBlue(line[x]) * k + 255 * (1 - k)));
            }
        }
    }
    return image;
}

const QColor kGlyph(24, 70, 130);

QImage arrow(double angleDegrees) {
    // The glyph is defined once, pointing up around the origin, and turned about the centre of the
    // button. Positive angles go clockwise because y points down, so 90 is right and -90 left.
    return toolButton([angleDegrees](QPainter& p) {
        p.translate(10, 10);
        p.rotate(angleDegrees);
        p.setPen(Qt::NoPen);
        p.setBrush(kGlyph);
        QPolygonF head;
        head << QPointF(0, -7) << QPointF(6, 0) << QPointF(-6, 0);
        p.drawPolygon(head);
        p.drawRect(QRectF(-2.2, -0.5, 4.4, 7));
    });
}

QImage magnifier(int sign) {
    // The horizontal bar is common to both signs. A positive sign adds the vertical one, which
    // turns the minus into a plus.
    return toolButton([sign](QPainter& p) {
        p.setPen(QPen(kGlyph, 1.8));
        p.setBrush(QColor(235, 244, 252));
        p.drawEllipse(QPointF(8.5, 8.5), 5.2, 5.2);
        p.setPen(QPen(kGlyph, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.6, 12.6), QPointF(16.5, 16.5));
        p.setPen(QPen(kGlyph, 1.6));
        p.drawLine(QPointF(6, 8.5), QPointF(11, 8.5));
        if (sign > 0) p.drawLine(QPointF(8.5, 6), QPointF(8.5, 11));
    });
}

QImage restore() {
    return toolButton([](QPainter& p) {
        p.setPen(QPen(kGlyph, 1.8, Qt::SolidLine, Qt::SquareCap));
        // Four corner brackets: back to the natural size.
        const double lo = 4.5, hi = 15.5, arm = 3.5;
        p.drawLine(QPointF(lo, lo), QPointF(lo + arm, lo));
        p.drawLine(QPointF(lo, lo), QPointF(lo, lo + arm));
        p.drawLine(QPointF(hi, lo), QPointF(hi - arm, lo));
        p.drawLine(QPointF(hi, lo), QPointF(hi, lo + arm));
        p.drawLine(QPointF(lo, hi), QPointF(lo + arm, hi));
        p.drawLine(QPointF(lo, hi), QPointF(lo, hi - arm));
        p.drawLine(QPointF(hi, hi), QPointF(hi - arm, hi));
        p.drawLine(QPointF(hi, hi), QPointF(hi, hi - arm));
        p.setPen(Qt::NoPen);
        p.setBrush(kGlyph);
        p.drawRect(QRectF(8, 8, 4, 4));
    });
}

// ---------------------------------------------------------------------------
// Upgrade window: a package box with an arrow dropping into it, 57 x 74.

std::vector<QImage> upgradeAnimation() {
    // Sixteen frames at 8 hundredths of a second give a loop of 1.28 seconds. The solid background
    // means no pixel is transparent, so each frame simply replaces the one before.
    constexpr int kFrames = 16;
    std::vector<QImage> frames;
    for (int f = 0; f < kFrames; ++f) {
        QImage image(57, 74, QImage::Format_RGB32);
        image.fill(QColor(240, 240, 240));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The box.
        QLinearGradient side(0, 44, 0, 72);
        side.setColorAt(0, QColor(214, 170, 96));
        side.setColorAt(1, QColor(170, 124, 58));
        p.setPen(QPen(QColor(120, 84, 36), 1));
        p.setBrush(side);
        p.drawRect(QRectF(8.5, 44.5, 40, 27));
        p.setBrush(QColor(232, 196, 128));
        QPolygonF lidLeft, lidRight;
        // The two flaps share the corner at x = 28.5, the middle of the box, and lean outwards
        // from its upper edge at y = 44.5.
        lidLeft << QPointF(8.5, 44.5) << QPointF(2.5, 36.5) << QPointF(22.5, 36.5) << QPointF(28.5, 44.5);
        lidRight << QPointF(28.5, 44.5) << QPointF(34.5, 36.5) << QPointF(54.5, 36.5) << QPointF(48.5, 44.5);
        p.drawPolygon(lidLeft);
        p.drawPolygon(lidRight);
        p.setPen(QPen(QColor(24, 70, 130), 2));
        p.drawLine(QPointF(18, 58), QPointF(39, 58));
        // The arrow, falling from the top into the box.
        const double t = static_cast<double>(f) / kFrames;
        // The arrow moves from y = 2 to about 30. Its tip is 24 pixels lower and so passes the
        // edge of the box at 44.5 towards the end. It is painted after the box and therefore in
        // front of it.
        const double y = 2 + t * 30;
        QColor arrowColour(24, 120, 200);
        // Fading starts at four fifths of the fall: frame 13 has opacity 0.95 and frame 15, the
        // last, 0.45. Since t stays below 1 the value cannot leave the range 0 to 1 that
        // setAlphaF() expects.
        arrowColour.setAlphaF(t < 0.8 ? 1.0 : 1.0 - (t - 0.8) * 4);
        p.setPen(Qt::NoPen);
        p.setBrush(arrowColour);
        p.drawRect(QRectF(23.5, y, 10, 12));
        QPolygonF head;
        head << QPointF(16, y + 12) << QPointF(41, y + 12) << QPointF(28.5, y + 24);
        p.drawPolygon(head);
        frames.push_back(image);
    }
    return frames;
}

// About window background, 475 x 168: a light card with the program's mark.

QImage aboutBackground() {
    // The background gradient covers the whole image, so no separate fill is needed. The left band
    // of 140 pixels is painted over it later, and its own traces have to come after the band to be
    // seen.
    QImage image(475, 168, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QLinearGradient bg(0, 0, 0, 168);
    bg.setColorAt(0, QColor(248, 251, 254));
    bg.setColorAt(1, QColor(220, 231, 242));
    p.fillRect(image.rect(), bg);
    // The seed differs from that of the band below, so the two patterns do not repeat each other.
    // The area keeps to the lower right, away from the heading.
    traces(p, QRectF(300, 90, 170, 70), QColor(170, 195, 220, 140), 13u, 10);
    // The left band with the mark and the name.
    QLinearGradient band(0, 0, 0, 168);
    band.setColorAt(0, QColor(20, 62, 102));
    band.setColorAt(1, QColor(10, 34, 60));
    p.fillRect(QRect(0, 0, 140, 168), band);
    traces(p, QRectF(0, 0, 140, 168), QColor(40, 96, 132), 17u, 10);
    chipMark(p, QRectF(52, 34, 36, 44), QColor(236, 196, 90), QColor(190, 210, 225));
    p.setPen(Qt::white);
    p.setFont(font(17, true));
    p.drawText(QRectF(0, 92, 140, 26), Qt::AlignCenter, "Quillmark");
    p.setPen(QColor(236, 196, 90));
    p.setFont(font(12, true));
    p.drawText(QRectF(0, 118, 140, 20), Qt::AlignCenter, "家电维修资料库");
    p.setPen(QColor(30, 60, 95));
    p.setFont(font(15, true));
    p.drawText(QRectF(154, 8, 300, 26), Qt::AlignLeft | Qt::AlignVCenter, "关于本软件");
    p.setPen(QPen(QColor(180, 198, 216), 1));
    p.drawLine(QPointF(154, 36), QPointF(460, 36));
    return image;
}

// Creates the target folder when needed. The result of mkpath() is not examined, because a folder
// that cannot be made shows up as a failed save just after. A quality of -1 leaves the choice to
// Qt.
bool save(const QImage& image, const QString& path, const char* format, int quality = -1) {
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "qm_make_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The delay matters only for animations, so single pictures can leave it at 0. As in save(), a
// failure is reported here and the caller merely collects the result.
bool saveGif(const std::vector<QImage>& frames, const QString& path, int delay = 0) {
    QDir().mkpath(QFileInfo(path).path());
    if (!gif::write(path, frames, delay)) {
        std::fprintf(stderr, "qm_make_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The application object has to exist before any text is drawn, since Qt's font system depends
    // on it. It also removes the options it knows from argc and argv, so the check below counts
    // just the tool's own arguments.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qm_make_pictures <resources folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    // The &= operator does not short-circuit: a picture that fails is reported and the remaining
    // ones are still written. The exit code then says whether any failed.
    ok &= save(splash(), root.filePath("qrc/login/splash.png"), "PNG");
    ok &= save(panel(), root.filePath("qrc/login/panel.png"), "PNG");
    ok &= saveGif(banner(), root.filePath("qrc/banner.gif"), 8);
    ok &= saveGif(upgradeAnimation(), root.filePath("qrc/maintenance/upgrade.gif"), 8);
    ok &= save(aboutBackground(), root.filePath("qrc/maintenance/about.png"), "PNG");

    // A single frame in braces makes a still GIF. These buttons have see-through corners, so the
    // encoder adds its transparency block even without an animation.
    ok &= saveGif({arrow(0)}, root.filePath("images/up.gif"));
    ok &= saveGif({arrow(180)}, root.filePath("images/down.gif"));
    ok &= saveGif({arrow(-90)}, root.filePath("images/left.gif"));
    ok &= saveGif({arrow(90)}, root.filePath("images/right.gif"));
    ok &= saveGif({restore()}, root.filePath("images/zoom.gif"));
    ok &= saveGif({magnifier(+1)}, root.filePath("images/zoom_in.gif"));
    ok &= saveGif({magnifier(-1)}, root.filePath("images/zoom_out.gif"));

    ok &= save(powerSupply(), root.filePath("drawings/power_supply.jpg"), "JPEG", 90);
    // Reduces the drawing to one byte per pixel with a colour table, 860 x 580 = 498,800 bytes of
    // pixels. Threshold mode takes the closest colour and adds no dither pattern, which would
    // speckle the grey edges of lines and text.
    ok &= save(audioAmplifier().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither),
               root.filePath("drawings/tda7294_amp.bmp"), "BMP");
    ok &= saveGif({lineOutput()}, root.filePath("drawings/line_output.gif"));
    ok &= save(fieldOutput(), root.filePath("drawings/field_output.jpg"), "JPEG", 90);
    // Returns 1 when at least one picture could not be written, as opposed to 2 for a wrong call.
    return ok ? 0 : 1;
}
