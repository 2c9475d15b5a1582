#include "editor/EditorSymbols.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QHash>
#include <functional>

namespace quillane {

namespace {

using Drawing = std::function<void(QPainter&, const QColor&)>;

// Each symbol is drawn in a 16 × 16 box, scaled to the box asked for.
QPainterPath magnifier() {
    QPainterPath path;
    path.addEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    path.moveTo(10, 10);
    path.lineTo(14, 14);
    return path;
}

const QHash<QString, Drawing>& drawings() {
    static const QHash<QString, Drawing> table = [] {
        QHash<QString, Drawing> t;
        const auto stroke = [](QPainterPath path) {
            return [path](QPainter& p, const QColor& c) {
                QPen pen(c, 1.4);
                pen.setCapStyle(Qt::RoundCap);
                pen.setJoinStyle(Qt::RoundJoin);
                p.strokePath(path, pen);
            };
        };
        QPainterPath arrowCursor;
        arrowCursor.moveTo(4, 2);
        arrowCursor.lineTo(4, 13);
        arrowCursor.lineTo(7, 10);
        arrowCursor.lineTo(9.5, 14.5);
        arrowCursor.lineTo(11, 13.7);
        arrowCursor.lineTo(8.6, 9.3);
        arrowCursor.lineTo(12.5, 9.3);
        arrowCursor.closeSubpath();
        t.insert("cursorarrow", stroke(arrowCursor));
        QPainterPath hand;
        for (int i = 0; i < 4; ++i) {
            hand.moveTo(5 + i * 2.2, 9);
            hand.lineTo(5 + i * 2.2, 3 + (i == 0 || i == 3 ? 1.5 : 0));
        }
        hand.moveTo(4, 9);
        hand.quadTo(3, 14, 8, 14.5);
        hand.quadTo(12.5, 14.5, 11.6, 9);
        t.insert("hand.raised", stroke(hand));
        QPainterPath rect;
        rect.addRoundedRect(QRectF(2.5, 4, 11, 8), 1, 1);
        t.insert("rectangle", stroke(rect));
        QPainterPath circle;
        circle.addEllipse(QPointF(8, 8), 5.5, 5.5);
        t.insert("circle", stroke(circle));
        QPainterPath arrow;
        arrow.moveTo(3, 13);
        arrow.lineTo(13, 3);
        arrow.moveTo(7, 3);
        arrow.lineTo(13, 3);
        arrow.lineTo(13, 9);
        t.insert("arrow.up.right", stroke(arrow));
        QPainterPath pencil;
        pencil.moveTo(3, 13);
        pencil.lineTo(4, 10);
        pencil.lineTo(11, 3);
        pencil.lineTo(13, 5);
        pencil.lineTo(6, 12);
        pencil.closeSubpath();
        t.insert("pencil.tip", stroke(pencil));
        t.insert("highlighter", [](QPainter& p, const QColor& c) {
            QPen pen(c, 4);
            pen.setCapStyle(Qt::SquareCap);
            p.strokePath([] { QPainterPath s; s.moveTo(4, 11); s.lineTo(12, 5); return s; }(), pen);
        });
        t.insert("circle.grid.3x3.fill", [](QPainter& p, const QColor& c) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y)
                    p.drawEllipse(QPointF(4 + x * 4, 4 + y * 4), 1.5, 1.5);
        });
        t.insert("1.circle", [](QPainter& p, const QColor& c) {
            p.setPen(QPen(c, 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(8, 8), 6, 6);
            QFont font = QGuiApplication::font();
            font.setPixelSize(8);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("1"));
        });
        QPainterPath crop;
        crop.moveTo(4, 1.5);
        crop.lineTo(4, 12);
        crop.lineTo(14.5, 12);
        crop.moveTo(1.5, 4);
        crop.lineTo(12, 4);
        crop.lineTo(12, 14.5);
        t.insert("crop", stroke(crop));
        QPainterPath dropper;
        dropper.moveTo(3, 13);
        dropper.lineTo(9.5, 6.5);
        dropper.moveTo(8, 5);
        dropper.lineTo(11, 8);
        dropper.addEllipse(QPointF(11.5, 4.5), 2, 2);
        t.insert("eyedropper", stroke(dropper));
        QPainterPath undo;
        undo.moveTo(5, 3);
        undo.lineTo(2.5, 5.5);
        undo.lineTo(5, 8);
        undo.moveTo(2.5, 5.5);
        undo.lineTo(10, 5.5);
        undo.quadTo(14, 5.5, 14, 9.5);
        undo.quadTo(14, 13, 10, 13);
        undo.lineTo(7, 13);
        t.insert("arrow.uturn.backward", stroke(undo));
        t.insert("arrow.uturn.forward", [stroke, undo](QPainter& p, const QColor& c) {
            p.save();
            p.translate(16, 0);
            p.scale(-1, 1);
            stroke(undo)(p, c);
            p.restore();
        });
        QPainterPath copy;
        copy.addRoundedRect(QRectF(5.5, 5.5, 8, 9), 1.5, 1.5);
        copy.moveTo(3, 11);
        copy.lineTo(3, 3.5);
        copy.quadTo(3, 2, 4.5, 2);
        copy.lineTo(10.5, 2);
        t.insert("doc.on.doc", stroke(copy));
        QPainterPath save;
        save.moveTo(8, 2);
        save.lineTo(8, 10);
        save.moveTo(4.5, 6.5);
        save.lineTo(8, 10);
        save.lineTo(11.5, 6.5);
        save.moveTo(2.5, 9);
        save.lineTo(2.5, 14);
        save.lineTo(13.5, 14);
        save.lineTo(13.5, 9);
        t.insert("square.and.arrow.down", stroke(save));
        QPainterPath zoomOut = magnifier();
        zoomOut.moveTo(4.5, 6.5);
        zoomOut.lineTo(8.5, 6.5);
        t.insert("minus.magnifyingglass", stroke(zoomOut));
        QPainterPath zoomIn = zoomOut;
        zoomIn.moveTo(6.5, 4.5);
        zoomIn.lineTo(6.5, 8.5);
        t.insert("plus.magnifyingglass", stroke(zoomIn));
        QPainterPath check;
        check.moveTo(3, 8.5);
        check.lineTo(6.5, 12);
        check.lineTo(13, 4);
        t.insert("checkmark", stroke(check));
        t.insert("square.inset.filled", [](QPainter& p, const QColor& c) {
            p.setPen(QPen(c, 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(5, 5, 6, 6), 1, 1);
        });
        const auto letter = [](QString text, bool bold, bool italic, int size) {
            return [=](QPainter& p, const QColor& c) {
                QFont font = QGuiApplication::font();
                font.setPixelSize(size);
                font.setBold(bold);
                font.setItalic(italic);
                font.setWeight(bold ? QFont::Bold : QFont::Medium);
                p.setFont(font);
                p.setPen(c);
                p.drawText(QRectF(-4, 0, 24, 16), Qt::AlignCenter, text);
            };
        };
        t.insert("bold", letter(QStringLiteral("B"), true, false, 13));
        t.insert("italic", letter(QStringLiteral("I"), false, true, 13));
        t.insert("Aa", letter(QStringLiteral("Aa"), false, false, 12));
        return t;
    }();
    return table;
}

} // namespace

bool EditorSymbols::knows(const QString& name) {
    return drawings().contains(name);
}

bool EditorSymbols::paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& tint) {
    const auto it = drawings().constFind(name);
    if (it == drawings().constEnd())
        return false;
    const double side = std::min(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(box.center() - QPointF(side / 2, side / 2));
    painter.scale(side / 16, side / 16);
    (*it)(painter, tint);
    painter.restore();
    return true;
}

} // namespace quillane
