/*
 * Builds a zoom window from its live widgets, pictures it, then sends it mouse events and pointer
 * positions and puts the results into words. The picture is taken first and held in memory,
 * because the drags that follow resize and move the window. Paper and text points are searched for
 * after the resizing, then used for the move drag and the cursor probes. Points are in upward
 * coordinates, with y growing towards the top, and Rig turns them into Qt's. A failed snapshot
 * ends the run with a single line, a failed write after the targets and cursors lines.
 */
#include "probes/ZoomRenderer.h"

#include "core/Origin.h"
#include "lineui/OpacitySlider.h"
#include "lineui/PinButton.h"
#include "lineui/UpwardCoordinates.h"
#include "lineui/ZoomCard.h"
#include "lineui/ZoomPane.h"
#include "lineui/ZoomWindow.h"
#include "probes/SnapshotPump.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <cmath>

namespace quillane {

namespace {

QString yesNo(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Cuts toward zero instead of rounding: 39.9 prints as 39 and -20.5 as -20.
QString whole(qreal value) { return QString::number(qint64(std::trunc(value))); }

QString point(QPointF p) { return whole(p.x()) + QLatin1Char(',') + whole(p.y()); }

// The palette belongs to the whole application and stays set after render returns.
void useDarkAppearance() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, Qt::white);
    QApplication::setPalette(dark);
}

// The preview window and its pieces, as the zoom controller makes them.
struct Rig {
    // Members are initialised in the order they are declared, so card, pin and slider must stand
    // before pane, and pane before window.
    ZoomCard* card = new ZoomCard;
    PinButton* pin = new PinButton;
    OpacitySlider* slider = new OpacitySlider;
    ZoomPane* pane = new ZoomPane(card, pin, slider);
    ZoomWindow window{pane};

    Rig() {
        // Showing the window ticks the cursor at once: the renderer's made-up pointer must
        // never reach the log.
        pane->logsCursor = false;
        window.controls = {pin, slider};
    }

    // A left-button event at a window point (upwards), handed to the window's event hook.
    void send(QEvent::Type type, QPointF at) {
        // Qt wants the local point counted downwards from the window's top, so it is flipped with
        // the present height. The global point starts from the frame's corner on the screen.
        const QPointF local = UpwardCoordinates::inWindowToQt(at, window.height());
        const QPointF global = UpwardCoordinates::toQt(window.upwardFrame().topLeft() + at);
        // Qt's held buttons leave out the one whose release is being reported, so a release
        // carries none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, local, global, Qt::LeftButton, held, Qt::NoModifier);
        window.sendEvent(&event);
    }
    void dragFrom(QPointF from, QPointF to) {
        // Both ends are window points, turned into screen points anew for each event from the
        // frame as it is then. Once a move has shifted the window, the release at the same window
        // point lies on a shifted screen point.
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseMove, to);
        send(QEvent::MouseButtonRelease, to);
    }
    // topLeft is the corner with the smallest x and y, which in upward coordinates is the lower
    // left one.
    QPointF toScreen(QPointF windowPoint) const { return window.upwardFrame().topLeft() + windowPoint; }
    // A child's frame upwards in the pane.
    QRectF upwardFrame(const QWidget* child) const {
        // geometry() is relative to the parent, so this holds for direct children of the pane. In
        // a pane 440 high, a child at y 10 with height 20 gets the upward y 440 - 10 - 20 = 410.
        const QRect g = child->geometry();
        return QRectF(g.x(), pane->height() - g.y() - g.height(), g.width(), g.height());
    }
    void showSlider(double opacity, bool hovering) {
        pane->hovering = hovering;
        pane->updateSliderVisibility();
        slider->setOpacity(opacity);
        // The card takes the value read back from the slider, not the argument, so the two agree
        // even if the slider holds a different value from the one it was given.
        pane->setCardAlpha(slider->opacity());
        if (hovering && pin->isPinned)
            slider->setAlpha(1);
    }
};

struct Targets {
    QPointF paper{40, 40};
    QPointF text;
    int share = 0;
};

// Walks the grid from the bottom row up and keeps the first point that moves the window as paper
// and the first other hit as text. Where none is found, paper stays at 40,40 and text at the
// middle of the requested size.
Targets findTargets(Rig& rig, QSizeF requested) {
    Targets targets;
    targets.text = QPointF(requested.width() * 0.5, requested.height() * 0.5);
    const QList<QPointF> grid = ZoomRenderer::samples(rig.window.upwardFrame().size());
    int grabbable = 0;
    std::optional<QPointF> paper, text;
    for (const QPointF& sample : grid) {
        // Points on a control are neither paper nor text, but they still count in the grid's size
        // and so lower the share.
        if (rig.window.isOnControl(sample))
            continue;
        const QWidget* hit = rig.window.hitView(sample);
        if (ZoomWindow::movesWindow(hit)) {
            ++grabbable;
            if (!paper)
                paper = sample;
        } else if (hit && !text) {
            text = sample;
        }
    }
    // Whole percent, cut down: 300 grabbable points of 1908 give 15. The empty grid of a very
    // small window would otherwise divide by zero.
    targets.share = grid.isEmpty() ? 0 : int(grabbable * 100 / grid.size());
    targets.paper = paper.value_or(targets.paper);
    targets.text = text.value_or(targets.text);
    return targets;
}

QString probeCursor(Rig& rig, const QString& label, QPointF at, Qt::CursorShape expected, Qt::CursorShape poison) {
    // A wrong cursor is planted first, so a right one afterwards must come from tickCursor and not
    // from an earlier state. The callers must pass a poison that differs from the expected shape.
    if (QWidget* hit = rig.window.hitView(at))
        hit->setCursor(poison);
    const QPointF screen = rig.toScreen(at);
    // screen is captured by value because the pane keeps this function after probeCursor returns.
    rig.pane->pointerLocation = [screen] { return screen; };
    rig.pane->tickCursor();
    const QWidget* hit = rig.window.hitView(at);
    const bool same = hit && hit->cursor().shape() == expected;
    return label + (same ? QStringLiteral(" ok") : QStringLiteral(" WRONG"));
}

} // namespace

QList<QPointF> ZoomRenderer::samples(QSizeF frame) {
    QList<QPointF> points;
    // A 640×440 window gives x from 24 to 612 and y from 24 to 408, 50 by 33 or 1650 points. A
    // side of 48 or less gives none.
    for (qreal y = 24; y < frame.height() - 24; y += 12)
        for (qreal x = 24; x < frame.width() - 24; x += 12)
            points.append(QPointF(x, y));
    return points;
}

QStringList ZoomRenderer::render(const Request& request) {
    QStringList lines;
    if (request.dark)
        useDarkAppearance();
    const qreal W = request.size.width(), H = request.size.height();
    Rig rig;
    const Payload payload = request.image ? Payload::image(QUrl::fromLocalFile(*request.image))
                                          : Payload::text(sampleText, false);
    Origin origin;
    rig.card->show(ZoomPreview{payload, origin, QPointF(0, 0), std::nullopt});

    rig.window.setPinned(request.pinned);
    rig.pin->isPinned = request.pinned;
    rig.pin->refresh();
    rig.pane->updateSliderVisibility();
    rig.showSlider(request.opacity, request.hovering);
    rig.window.setUpwardFrame(QRectF(QPointF(200, 200), QSizeF(W, H)));
    // Shown to Qt, so that sizes and layouts follow at once, but never mapped on the screen.
    rig.window.setAttribute(Qt::WA_DontShowOnScreen);
    rig.window.show();
    const bool hovering = request.hovering;
    // Without hovering, the pointer is put far outside the window. The lambda refers to rig, so it
    // must not be called once render has returned.
    rig.pane->pointerLocation = [&rig, hovering] {
        return hovering ? rig.toScreen(QPointF(120, 120)) : QPointF(-20000, -20000);
    };
    SnapshotPump::pump(&rig.window);

    const QColor ground = QColor::fromRgbF(request.dark ? 0.22f : 0.62f, request.dark ? 0.22f : 0.62f,
                                           request.dark ? 0.22f : 0.62f);
    const auto shot = SnapshotPump::snapshot(rig.pane, ground);
    if (const QString* failure = std::get_if<QString>(&shot))
        return {QStringLiteral("zoom: ") + *failure};

    // Resize probes: the right edge out by 40, the top edge up by 40.
    const qreal widthBefore = rig.window.upwardFrame().width();
    // Grabs 4 inside the right edge and lets go 40 further right: at width 640 the drag runs from
    // 636 to 676, and the width should grow to 680.
    rig.dragFrom(QPointF(W - 4, H * 0.5), QPointF(W + 36, H * 0.5));
    const qreal widened = rig.window.upwardFrame().width() - widthBefore;
    const qreal heightBefore = rig.window.upwardFrame().height();
    // In upward coordinates the top edge lies at the full height, so at 440 the drag runs from 436
    // to 476. The middle is taken from the width as already dragged.
    const qreal top = heightBefore - 4;
    const qreal middle = rig.window.upwardFrame().width() * 0.5;
    rig.dragFrom(QPointF(middle, top), QPointF(middle, top + 40));
    const qreal heightened = rig.window.upwardFrame().height() - heightBefore;

    const Targets targets = findTargets(rig, request.size);
    const QPointF originBefore = rig.window.upwardFrame().topLeft();
    // Right by 50 and, as y grows upwards, down by 20.
    rig.dragFrom(targets.paper, targets.paper + QPointF(50, -20));
    const QPointF moved = rig.window.upwardFrame().topLeft() - originBefore;

    // Asked again at the chosen points, since either may be a fallback that the search never
    // confirmed.
    const bool paperMoves = ZoomWindow::movesWindow(rig.window.hitView(targets.paper));
    const bool textMoves = ZoomWindow::movesWindow(rig.window.hitView(targets.text));
    const bool edge = rig.window.edge(QPointF(4, H * 0.5)).has_value();
    const QPointF pinMiddle = rig.upwardFrame(rig.pin).center();
    const bool pinIsControl = rig.window.isOnControl(pinMiddle);
    lines << QStringLiteral("zoom targets: edge %1, paper moves %2 at %3 (%4% grabbable), text selects %5 at %6, "
                            "pin is a control %7")
                 .arg(yesNo(edge), yesNo(paperMoves), point(targets.paper), QString::number(targets.share),
                      yesNo(!textMoves), point(targets.text), yesNo(pinIsControl));

    // Hovering is forced on whatever the request said, so the cursors are probed in the hovered
    // state; the picture has already been taken.
    rig.showSlider(request.opacity, true);
    const bool pinned = request.pinned;
    const bool picture = request.image.has_value();
    const Qt::CursorShape arrow = Qt::ArrowCursor;
    QStringList cursors;
    // Unpinned, the arrow is expected everywhere. Pinned, the edge expects the resize cursor and
    // the paper the open hand.
    cursors << probeCursor(rig, QStringLiteral("edge"), QPointF(4, H * 0.5), pinned ? Qt::SizeHorCursor : arrow,
                           Qt::OpenHandCursor);
    cursors << probeCursor(rig, QStringLiteral("paper"), targets.paper, pinned ? Qt::OpenHandCursor : arrow,
                           Qt::IBeamCursor);
    // On a picture card the text point expects the hand as well, so its poison switches to the
    // I-beam to stay different from it.
    const Qt::CursorShape textCursor = picture ? Qt::OpenHandCursor : Qt::IBeamCursor;
    cursors << probeCursor(rig, QStringLiteral("text"), targets.text, pinned ? textCursor : arrow,
                           picture ? Qt::IBeamCursor : Qt::OpenHandCursor);
    cursors << probeCursor(rig, QStringLiteral("pin"), pinMiddle, arrow, Qt::OpenHandCursor);
    lines << QStringLiteral("zoom cursors: ") + cursors.join(QStringLiteral(", "));

    if (const std::optional<QString> failure = SnapshotPump::write(std::get<QByteArray>(shot), request.to)) {
        lines << QStringLiteral("zoom: ") + *failure;
        return lines;
    }
    // Read after the resize drags, so both positions belong to the window as dragged, while the
    // size printed beside them is the requested one.
    const QRectF pin = rig.upwardFrame(rig.pin);
    const QRectF slider = rig.upwardFrame(rig.slider);
    // The first arg call fills %1 to %9 and the second the lowest markers left, %10 to %14. A new
    // value must therefore go in at the place of its marker.
    lines << QStringLiteral("zoom: wrote %1 (%2\u00d7%3, pinned %4, pin at %5, slider %6 wide at %7, card alpha %8, "
                            "drag paper %9 text %10, moved %11 of 50,-20, widened %12 of 40, heightened %13 of 40, "
                            "keyable %14)")
                 .arg(request.to, whole(W), whole(H), yesNo(pinned), point(pin.topLeft()), whole(slider.width()),
                      point(slider.topLeft()), QString::asprintf("%.2f", rig.pane->cardAlpha()), yesNo(paperMoves))
                 .arg(yesNo(textMoves), point(moved), whole(widened), whole(heightened), yesNo(rig.window.keyable()));
    return lines;
}

} // namespace quillane
