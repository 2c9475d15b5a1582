/*
 * Runs the selection geometry and the window picker on fixed inputs and compares the results with
 * worked-out answers, one report line per subject. ratioLine and frameLine put tables of cases
 * through ratioItem and frameItem, within shared bounds of 1000 × 800. ownLine builds a made-up
 * window stack, so it needs no real windows. keysLine depends on tryKey, which has to be set
 * beforehand for the keys to be tried at all.
 */
#include "probes/SelectionChecks.h"

#include "capture/SelectionGeometry.h"
#include "capture/WindowPick.h"
#include "probes/HarnessKit.h"

#include <QList>
#include <QStringList>
#include <cmath>
#include <optional>

namespace quillane {

// Empty until someone assigns it; it takes a keysym and an id, and an answer of 0 counts as
// success.
std::function<int(qint64, quint32)> SelectionChecks::tryKey;

namespace {

using Handle = SelectionGeometry::Handle;
using K = HarnessKit;

const QRectF bounds(0, 0, 1000, 800);

// A window of the stack as the window manager would list it, 400 × 300 pixels.
WindowStack::Window stacked(quint32 id, qint64 pid, bool ordinary, double alpha) {
    // The id shifts the window 10 pixels to the right, so id 3 sits at x = 130 and no two windows
    // share a frame.
    return {id, QRect(100 + int(id) * 10, 100, 400, 300), QStringLiteral("app%1").arg(id), pid,
            ordinary, alpha};
}

struct RatioCase {
    QString label;
    std::optional<double> ratio;
    QPointF from, to;
};

QString ratioItem(const RatioCase& c) {
    const QRectF r = SelectionGeometry::rectangle(c.from, c.to, c.ratio, bounds);
    const QString size = K::sizeText(qint64(r.width()), qint64(r.height()));
    if (!c.ratio)
        return c.label + u' ' + size +
               (size == QStringLiteral("400×300") ? QStringLiteral(" ok")
                                                  : QStringLiteral(" WRONG (expected 400×300)"));
    // The error is relative to the wanted ratio, and the height counts as at least 1 so that an
    // empty rectangle cannot divide by zero. For 16:9, 400 × 225 gives 0, while 400 × 300 gives
    // 0.25 and fails the 1% limit.
    const double error = std::abs(r.width() / std::max(r.height(), 1.0) - *c.ratio) / *c.ratio;
    QString verdict = QStringLiteral("ok");
    if (error >= 0.01)
        verdict = QStringLiteral("WRONG SHAPE");
    else if (!bounds.contains(r) || r.width() <= 0)
        verdict = QStringLiteral("OUT OF BOUNDS");
    return c.label + u' ' + size + u' ' + verdict;
}

struct FrameCase {
    QString name;
    QRectF start;
    std::optional<Handle> handle; // none: the selection is moved by `to`
    QPointF to;
    std::optional<double> ratio;
    QRectF expected;
};

QString frameItem(const FrameCase& c) {
    const QRectF r = c.handle ? SelectionGeometry::resized(c.start, *c.handle, c.to, c.ratio, bounds)
                              : SelectionGeometry::moved(c.start, c.to, bounds);
    const QRectF& e = c.expected;
    // The 0.6 margin accepts a result rounded to whole points: 533 against an expected 533.333 is
    // off by 0.333.
    const bool holds = std::abs(r.x() - e.x()) < 0.6 && std::abs(r.y() - e.y()) < 0.6 &&
                       std::abs(r.width() - e.width()) < 0.6 &&
                       std::abs(r.height() - e.height()) < 0.6;
    const QString item = c.name + u' ' +
                         K::sizeText(K::roundHalfAway(r.width()), K::roundHalfAway(r.height()));
    if (holds)
        return item + QStringLiteral(" ok");
    return item + QStringLiteral(" WRONG (expected ") +
           K::sizeText(K::roundHalfAway(e.width()), K::roundHalfAway(e.height())) +
           QStringLiteral(" at ") + QString::number(K::roundHalfAway(e.x())) + u',' +
           QString::number(K::roundHalfAway(e.y())) + u')';
}

} // namespace

QString SelectionChecks::ownLine() {
    constexpr qint64 ownPid = 4242, otherPid = 777;
    // The editor, the line, a note and a pin: this program's windows as it names them.
    const QList<quint32> ownWindows{1, 2, 3, 4};
    // Window 5 differs from 2, 3 and 4 only in being absent from the named list, so it shows that
    // the process id alone does not make a window pickable.
    const QList<WindowStack::Window> stack{
        stacked(1, ownPid, true, 1),   stacked(2, ownPid, false, 1),
        stacked(3, ownPid, false, 1),  stacked(4, ownPid, false, 1),
        stacked(5, ownPid, false, 1),  // the overlay: ours, but never named
        stacked(6, otherPid, false, 1), // another program's panel kept above
        stacked(7, otherPid, true, 0),  // a transparent window
    };
    QList<quint32> picked;
    for (const PickableWindow& window : WindowPick::pickable(stack, ownPid, ownWindows))
        picked.append(window.id);
    // The lists are compared in order, so the picker must also keep the stack's order.
    return QStringLiteral("capture own: editor/line/note/pin pickable, overlay not, another "
                          "app's panel not, transparent not ") +
           (picked == ownWindows ? QStringLiteral("ok") : QStringLiteral("WRONG"));
}

QString SelectionChecks::ratioLine() {
    // The 1:1 drag spans 840 × 740 from y = 40; a square of side 840 would reach 880, past the
    // bound of 800, so this case tests the bounds as well as the shape.
    const QList<RatioCase> cases{
        {QStringLiteral("free"), std::nullopt, {0, 0}, {400, 300}},
        {QStringLiteral("16:9"), 16.0 / 9.0, {0, 0}, {400, 300}},
        {QStringLiteral("9:16"), 0.5625, {0, 0}, {300, 700}},
        {QStringLiteral("1:1"), 1.0, {60, 40}, {900, 780}},
    };
    QStringList items;
    for (const RatioCase& c : cases)
        items.append(ratioItem(c));
    return QStringLiteral("capture ratios: ") + items.join(QStringLiteral(", "));
}

QString SelectionChecks::frameLine() {
    const QRectF wide(100, 100, 400, 225);
    // Top means larger y. Corner: the height becomes 300, so the width is 300 × 16/9 = 533.333.
    // Side: width 500 gives height 281.25, centred on y = 212.5, hence 71.875. Edge: the centre x
    // = 945 leaves 55 to the bound, so the width stops at 110 and the height at 110 / 0.5625 =
    // 195.555. Floor: a drag past the opposite side leaves a width of 8. Move: x is held at 0 and
    // y at 800 - 225 = 575.
    const QList<FrameCase> cases{
        {QStringLiteral("corner"), wide, Handle::topRight, {500, 400}, 16.0 / 9.0,
         {100, 100, 533.333, 300}},
        {QStringLiteral("side"), wide, Handle::right, {600, 212.5}, 16.0 / 9.0,
         {100, 71.875, 500, 281.25}},
        {QStringLiteral("edge"), {900, 100, 90, 160}, Handle::top, {945, 400}, 0.5625,
         {890, 100, 110, 195.555}},
        {QStringLiteral("free"), wide, Handle::left, {40, 0}, std::nullopt, {40, 100, 460, 225}},
        {QStringLiteral("floor"), wide, Handle::right, {50, 0}, std::nullopt, {100, 100, 8, 225}},
        {QStringLiteral("move"), wide, std::nullopt, {-250, 700}, std::nullopt, {0, 575, 400, 225}},
    };
    QStringList items;
    for (const FrameCase& c : cases)
        items.append(frameItem(c));
    return QStringLiteral("capture frame: ") + items.join(QStringLiteral(", "));
}

QString SelectionChecks::keysLine() {
    struct KeyCase {
        QString name;
        qint64 keysym;
        quint32 id;
    };
    const QList<KeyCase> cases{{QStringLiteral("esc"), 0xff1b, 300},
                               {QStringLiteral("return"), 0xff0d, 301},
                               {QStringLiteral("keypad enter"), 0xff8d, 302}};
    QStringList items;
    for (const KeyCase& c : cases) {
        // With no function set the status is -1, so each key is reported as refused and the line
        // never passes by default.
        const int status = tryKey ? tryKey(c.keysym, c.id) : -1;
        items.append(c.name + (status == 0 ? QStringLiteral(" ok")
                                           : QStringLiteral(" REFUSED (%1)").arg(status)));
    }
    return QStringLiteral("capture keys: ") + items.join(QStringLiteral(", "));
}

} // namespace quillane
