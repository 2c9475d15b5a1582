/*
 * Checks the toolbar of a growing long capture, and the icon row beside a reading, for size,
 * spacing, position and response to clicks. Layouts come from fresh surfaces given a preview
 * state, so no real capture runs; one such layout with a readout of 1240 is the reference for most
 * checks. Surface rectangles are moved to global points before they are compared, and to Qt's
 * coordinates for the floating panel. The marks are measured in a drawn picture, the clicks are
 * sent to a real panel window, and how a capture ends is tested by calling its decision directly.
 */
#include "probes/DoneBarChecks.h"

#include "capture/CaptureBar.h"
#include "capture/CaptureSurface.h"
#include "capture/LongBarPanel.h"
#include "capture/LongCapture.h"
#include "core/Localization.h"
#include "platform/ScreenSpace.h"
#include "probes/HarnessKit.h"
#include "probes/SurfaceDriver.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

using K = HarnessKit;
using Triple = DoneBarChecks::Triple;

// Cuts fractions toward zero, so a box of 29.9 by 26 is printed as 29×26. The comparisons use the
// full values, not this text.
QString whole(const QRectF& r) {
    return K::sizeText(qint64(r.width()), qint64(r.height()));
}

QString rounded(const QRectF& r) {
    return K::fixed(r.width(), 0) + QStringLiteral("×") + K::fixed(r.height(), 0);
}

// The toolbar of a fresh surface showing a long capture's readout, in global points; none when
// the surface lays out no growing bar or the bar has no Done pill.
std::optional<Triple> growingBar(std::optional<qint64> readout,
                                 const std::optional<QString>& note = std::nullopt) {
    const auto surface = SurfaceDriver::testSurface();
    if (!surface)
        return std::nullopt;
    CaptureState& s = surface->state();
    // The readout and note must be set before the layout, which is computed from the surface's
    // current state.
    surface->preview().previewLong = readout;
    surface->preview().previewNote = note;
    // A surface that is neither in long mode nor given a readout has no growing bar. This is the
    // answer the "absent" check in doneLine relies on.
    if (s.mode != CaptureState::Mode::long_ && !readout)
        return std::nullopt;
    const CaptureBar::Bar bar = CaptureBar::layout(*surface);
    if (bar.done.isEmpty())
        return std::nullopt;
    // The layout starts at the surface's own corner. Adding the screen's origin makes the three
    // rectangles comparable with the screen frame and usable for the panel.
    const QPointF origin = surface->screenFrame().topLeft();
    return Triple{bar.capsule.translated(origin), bar.done.translated(origin),
                  bar.close.translated(origin)};
}

// The pill must lie in the capsule and the capsule on the screen, and the pill must have the same
// size as the check on the ordinary icon row. Its position relative to that row is not compared.
QString pillItem(const Triple& plain, const QRectF& screen, const QRectF& confirm) {
    const bool inside = plain.capsule.contains(plain.done);
    const bool onScreen = screen.contains(plain.capsule);
    const bool sameBox = plain.done.size() == confirm.size();
    const QString item = QStringLiteral("check ") + whole(plain.done) + u' ';
    if (inside && onScreen && sameBox)
        return item + QStringLiteral("ok");
    return item + QStringLiteral("WRONG (inside %1, on screen %2, same box as the bar's check %3)")
                      .arg(K::boolText(inside), K::boolText(onScreen), K::boolText(sameBox));
}

// The ✕ must be as large as the pill and must not overlap it, so that one press cannot hit both.
QString crossItem(const Triple& plain) {
    const bool inside = plain.capsule.contains(plain.close);
    const bool clear = !plain.close.intersects(plain.done);
    const bool sized = plain.close.size() == plain.done.size();
    const QString item = QStringLiteral("✕ ") + whole(plain.close) + u' ';
    if (inside && clear && sized)
        return item + QStringLiteral("ok");
    return item + QStringLiteral("WRONG (inside %1, clear of the pill %2, sized %3)")
                      .arg(K::boolText(inside), K::boolText(clear), K::boolText(sized));
}

QString marksOf(CaptureSurface& surface, const CaptureSurface::ReadingBarOnScreen& bar) {
    const QImage picture = SurfaceDriver::picture(surface);
    // An empty list makes marksItem report that there was no bitmap, which keeps that failure
    // apart from marks that were drawn but not found.
    if (picture.isNull())
        return DoneBarChecks::marksItem({});
    QList<std::optional<double>> heights;
    // This order must match the labels in marksItem: both, ✕, ✓. The rectangles are global and
    // inkHeight works in surface points, hence the conversion.
    for (const QRectF& rect : {bar.second, bar.close, bar.done})
        heights.append(
            DoneBarChecks::inkHeight(surface.toView(rect), picture, surface.viewBounds().size()));
    return DoneBarChecks::marksItem(heights);
}

// Lays the bar out again with 99999 in place of 1240. The extra digit must not move or resize the
// pill, or it would slip from under the pointer while the capture grows.
QString steadyItem(const Triple& plain) {
    const std::optional<Triple> wide = growingBar(99999);
    return wide && wide->done == plain.done
               ? QStringLiteral("steady ok")
               : QStringLiteral("steady WRONG (moved with the readout)");
}

// Each note is looked up in the current language before the layout, so the check covers the text
// as it would be shown. The whole capsule must keep its rectangle, and the first note that changes
// it ends the check.
QString noteSteadyItem(const Triple& plain) {
    const QStringList notes{
        QStringLiteral("The area changed size while it was being captured."),
        QStringLiteral("That scroll was too fast to follow — go a little slower."),
        QStringLiteral("That is as long as one picture can be."),
    };
    for (const QString& note : notes) {
        const std::optional<Triple> noted = growingBar(1240, Localization::string(note));
        if (!noted || noted->capsule != plain.capsule)
            return QStringLiteral("note steady WRONG (a note resized the bar)");
    }
    return QStringLiteral("note steady ok");
}

// How Done ends a long capture: fewer than two frames take the selection as it is, or
// nothing without one; two or more the stitched picture.
QStringList decisionItems() {
    using D = LongCapture::Decision;
    auto item = [](const QString& label, bool holds, const char* expected) {
        return label + (holds
                            ? QStringLiteral(" ok")
                            : QStringLiteral(" WRONG (expected %1)").arg(QLatin1String(expected)));
    };
    // The frame counts sit on both sides of the limit, 0 and 1 below it and 2 and 7 at or above
    // it. Seven frames without an area still give the picture, so from two frames on the selection
    // no longer matters.
    return {
        item(QStringLiteral("no scroll"),
             LongCapture::decide(0, true) == D::ordinary &&
                 LongCapture::decide(1, true) == D::ordinary,
             "a plain capture of the area"),
        item(QStringLiteral("scrolled"),
             LongCapture::decide(2, true) == D::picture &&
                 LongCapture::decide(7, false) == D::picture,
             "the stitched picture"),
        item(QStringLiteral("no area"),
             LongCapture::decide(0, false) == D::nothing &&
                 LongCapture::decide(1, false) == D::nothing,
             "nothing"),
    };
}

// The point is relative to the panel. sendEvent delivers the press before it returns, so the
// caller can look at its flags straight away.
void press(LongBarPanel& panel, const QPointF& at) {
    QMouseEvent event(QEvent::MouseButtonPress, at, panel.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &event);
}

} // namespace

// Each box may differ from 30×26, and each gap from 4, by less than half a point. If the first box
// ends at x = 100 and the next starts at 104 the gap is 4; overlapping boxes give a negative gap
// and fail.
QString DoneBarChecks::rowItem(const QRectF& second, const QRectF& close, const QRectF& done) {
    const QList<QRectF> row{second, close, done};
    const bool sized = std::all_of(row.begin(), row.end(), [](const QRectF& r) {
        return std::abs(r.width() - 30) < 0.5 && std::abs(r.height() - 26) < 0.5;
    });
    const double first = close.left() - second.right();
    const double next = done.left() - close.right();
    const bool spaced = std::abs(first - 4) < 0.5 && std::abs(next - 4) < 0.5;
    return QStringLiteral("row ") + rounded(second) + u'/' + rounded(close) + u'/' + rounded(done) +
           QStringLiteral(", gaps ") + K::fixed(first, 0) + u'/' + K::fixed(next, 0) + u' ' +
           (sized && spaced ? QStringLiteral("ok")
                            : QStringLiteral("WRONG (want three 30×26 boxes with 4 between them)"));
}

QString DoneBarChecks::marksItem(const QList<std::optional<double>>& heights) {
    if (heights.size() != 3)
        return QStringLiteral(
            "marks no bitmap WRONG (want three heights within 2.5 pt, none under 9)");
    const QStringList labels{QStringLiteral("both"), QStringLiteral("✕"), QStringLiteral("✓")};
    QStringList entries;
    // These start values lie far outside real heights, so the first one measured replaces both.
    double lowest = 1e9, highest = -1e9;
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        entries << labels[i] + u' ' +
                       (heights[i] ? K::fixed(*heights[i], 1) : QStringLiteral("none"));
        // A mark that was not found is printed as "none" and fails the item, but is kept out of
        // the lowest and highest values.
        if (!heights[i]) {
            all = false;
            continue;
        }
        lowest = std::min(lowest, *heights[i]);
        highest = std::max(highest, *heights[i]);
    }
    // Heights of 10, 12 and 11.5 differ by at most 2 and pass. With 13 as the last the spread is
    // 3, and the marks would look uneven side by side.
    const bool holds = all && lowest >= 9 && highest - lowest <= 2.5;
    return QStringLiteral("marks ") + entries.join(u' ') + u' ' +
           (holds ? QStringLiteral("ok")
                  : QStringLiteral("WRONG (want three heights within 2.5 pt, none under 9)"));
}

// Measures how tall the mark inside a box is, in points. The commonest colour in the box is taken
// as its ground, and the height runs from the first to the last pixel row that holds a clearly
// different colour. This works for light and dark boxes without knowing their colours. There is no
// answer for a missing picture, an area too small to scan or a box of one even colour.
std::optional<double> DoneBarChecks::inkHeight(const QRectF& r, const QImage& picture,
                                               const QSizeF& pointSize) {
    if (pointSize.width() <= 0 || picture.isNull())
        return std::nullopt;
    // Pixels per point, taken from the width: a picture 2880 pixels wide for 1440 points gives 2.
    const double s = picture.width() / pointSize.width();
    const double H = pointSize.height();
    const int x0 = std::max(0, int(std::trunc((r.left() + 2) * s)));
    const int x1 = std::min(picture.width() - 1, int(std::trunc((r.right() - 2) * s)));
    // Image rows count downwards while r has y upwards, so the box is flipped here, and 2 pt are
    // left out at each end. With H = 900, scale 2 and a box from y = 20 to 46, the rows run from
    // 1712 to 1756.
    const int y0 = std::max(0, int(std::trunc((H - (r.y() + r.height()) + 2) * s)));
    const int y1 = std::min(picture.height() - 1, int(std::trunc((H - r.y() - 2) * s)));
    if (x0 >= x1 || y0 >= y1)
        return std::nullopt;

    // One scanned pixel. Its row is kept for the height, its exact colour for comparison with the
    // ground, and its key for counting.
    struct Sample {
        int row;
        QColor colour;
        QString key;
    };
    QList<Sample> kept;
    QHash<QString, int> counts;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double px = x / s, py = H - y / s; // py: y-up
            const bool nearSide = px - r.left() < 6 || r.right() - px < 6;
            const bool nearEnd = py - r.y() < 6 || r.y() + r.height() - py < 6;
            // Skips a 6 pt square at each corner. What shows behind a rounded corner would
            // otherwise count as part of the mark and stretch it to the full height of the box.
            if (nearSide && nearEnd)
                continue;
            const QColor colour = picture.pixelColor(x, y).toRgb();
            // Two decimals per channel put nearly equal shades under one key, so slight variations
            // in the ground do not split its count.
            const QString key =
                QString::asprintf("%.2f/%.2f/%.2f", colour.redF(), colour.greenF(), colour.blueF());
            counts[key] += 1;
            kept.append({y, colour, key});
        }
    if (kept.isEmpty())
        return std::nullopt;
    // The strict comparison means that of two equally common colours the one met first, scanning
    // from the top left, is kept as the ground.
    QString paperKey = kept.first().key;
    for (const Sample& sample : kept)
        if (counts[sample.key] > counts[paperKey])
            paperKey = sample.key;
    QColor paper;
    for (const Sample& sample : kept)
        if (sample.key == paperKey) {
            // Takes the exact colour of the first pixel with the winning key, since the key itself
            // holds rounded values.
            paper = sample.colour;
            break;
        }
    std::optional<int> first, last;
    for (const Sample& sample : kept) {
        // The largest difference in a single channel decides, so a mark that differs from the
        // ground in red alone is still found. Up to 0.12 counts as ground, which leaves out the
        // faintest edge pixels.
        const double spread = std::max({std::abs(sample.colour.redF() - paper.redF()),
                                        std::abs(sample.colour.greenF() - paper.greenF()),
                                        std::abs(sample.colour.blueF() - paper.blueF())});
        if (spread <= 0.12)
            continue;
        first = first ? std::min(*first, sample.row) : sample.row;
        last = last ? std::max(*last, sample.row) : sample.row;
    }
    if (!first)
        return std::nullopt;
    // Both end rows belong to the mark, hence the added one. Rows 1722 to 1743 at scale 2 are 22
    // pixels, or 11 pt.
    return (*last - *first + 1) / s;
}

// Puts the long capture's floating bar on screen and presses its pill, a spot beside the pill and
// the ✕ in turn, noting which callbacks run.
QStringList DoneBarChecks::panelItems(const Triple& triple) {
    bool pillPressed = false, besidePressed = false, crossPressed = false;
    // The panel is given a bare pointer to this surface. It is declared before the panel and so is
    // destroyed after it.
    const auto painter = SurfaceDriver::testSurface();
    if (painter)
        painter->preview().previewLong = 1240;
    // The panel is a Qt window, so the y-up global rectangles are converted first. Positions for
    // the presses are then taken relative to the capsule's corner.
    const QRectF capsule = ScreenSpace::toQt(triple.capsule);
    const QRectF done = ScreenSpace::toQt(triple.done);
    const QRectF close = ScreenSpace::toQt(triple.close);
    LongBarPanel panel(painter.get(), capsule, done, close);
    panel.show();
    panel.raise();
    // Gives the window system time to show the panel before the presses and before its visible and
    // exposed states are read.
    SurfaceDriver::settle(0.35);

    const QPointF origin = capsule.topLeft();
    panel.onDone = [&] { pillPressed = true; };
    press(panel, done.center() - origin);
    // The callback is exchanged before the second press so that the pill's own press is not
    // counted here. It stays in place for the press on the ✕, where it reveals a close that also
    // finishes the capture.
    panel.onDone = [&] { besidePressed = true; };
    press(panel, QPointF(5, done.center().y() - origin.y()));
    panel.onClose = [&] { crossPressed = true; };
    press(panel, close.center() - origin);

    // Read while the panel is still up: once it is put away it is neither visible nor exposed.
    const bool visible = panel.isVisible();
    const bool keyCan = !panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
    // This and the two values above do not decide the result. They are printed when the pill does
    // not respond, to show whether the window was up at all.
    const bool covered = !panel.windowHandle() || !panel.windowHandle()->isExposed();
    panel.hide();

    return {
        pillPressed ? QStringLiteral("click ok")
                    : QStringLiteral("click WRONG (a press on the pill did nothing; visible %1, "
                                     "key-can %2, screen-covered %3)")
                          .arg(K::boolText(visible), K::boolText(keyCan), K::boolText(covered)),
        !besidePressed ? QStringLiteral("beside ok")
                       : QStringLiteral("beside WRONG (a press beside it finished the capture)"),
        crossPressed && !besidePressed
            ? QStringLiteral("cross ok")
            : QStringLiteral("cross WRONG (the ✕ closed: %1, but the pill also fired: %2)")
                  .arg(K::boolText(crossPressed), K::boolText(besidePressed)),
    };
}

QString DoneBarChecks::doneLine() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !SurfaceDriver::blankImage())
        return QStringLiteral("capture done: no screen");
    // The reference layout for the checks below. Without it there is nothing to compare, so the
    // line ends with MISSING.
    const std::optional<Triple> plain = growingBar(1240);
    if (!plain)
        return QStringLiteral("capture done: MISSING (a growing bar should carry a Done check)");
    const QRectF frame = ScreenSpace::frame(screen);
    const auto shot = SurfaceDriver::testSurface();
    // An ordinary selection of 200×120 in the middle of the screen brings up the icon row, whose
    // check box sets the size expected of the Done pill.
    shot->selectForTesting(QRectF(frame.center().x() - 100, frame.center().y() - 60, 200, 120));
    const auto shotBar = shot->shotBarOnScreen();
    if (!shotBar)
        return QStringLiteral("capture done: MISSING (no check on the icon row to compare with)");

    QStringList items{pillItem(*plain, frame, shotBar->confirm), crossItem(*plain)};

    const auto reading = SurfaceDriver::testSurface();
    reading->setAppearance(false);
    CaptureState& s = reading->state();
    reading->preview().previewReading = QStringLiteral("one");
    // With the purpose set to translate and both texts present, the bar carries the extra button
    // that shows both, which the row and marks checks measure as its first box.
    s.readingPurpose = CaptureState::ReadingPurpose::translate;
    reading->preview().previewTranslation = QStringLiteral("一");
    // Applies the preview state before the bar's rectangles are asked for. The light appearance
    // was chosen earlier, before this drawing.
    reading->redraw();
    const auto readingBar = reading->readingBarOnScreen();
    if (!readingBar)
        return QStringLiteral("capture done: no reading bar");
    items << rowItem(readingBar->second, readingBar->close, readingBar->done)
          << marksOf(*reading, *readingBar);

    items << steadyItem(*plain) << noteSteadyItem(*plain);
    // Here no value is the correct result: without a readout the fresh surface is not in a long
    // capture and must offer no Done pill.
    items << (growingBar(std::nullopt)
                  ? QStringLiteral("absent WRONG (a plain capture has no Done pill)")
                  : QStringLiteral("absent ok"));
    items << panelItems(*plain);
    items << decisionItems();
    items << (growingBar(1240) ? QStringLiteral("pill without scrolling ok")
                               : QStringLiteral("pill without scrolling WRONG (the pill depends on "
                                                "the frame count)"));
    return QStringLiteral("capture done: ") + items.join(QStringLiteral(", "));
}

} // namespace quillane
