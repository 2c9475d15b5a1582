/*
 * Drives test capture surfaces through the translation language menu with clicks and key presses,
 * and joins the findings into one report line. Each check yields an item ending in "ok", or one
 * with "WRONG" and the values seen. Target settings are written before the surface that is to show
 * them is built, so the order of the steps in languagesLine() matters. When a surface or its
 * picture cannot be had, a "MISSING" line replaces the whole report.
 */
#include "probes/LanguageMenuChecks.h"

#include "capture/CaptureBar.h"
#include "capture/CaptureSurface.h"
#include "core/Localization.h"
#include "probes/HarnessKit.h"
#include "probes/PixelReads.h"
#include "probes/SurfaceDriver.h"
#include "probes/TargetsSwap.h"
#include "settings/TranslationCatalogue.h"
#include "settings/TranslationTargets.h"

#include <QGuiApplication>
#include <QStringList>
#include <memory>

namespace quillane {

namespace {

using K = HarnessKit;
using Surface = std::unique_ptr<CaptureSurface>;

constexpr int keyT = 17;

// Cuts the fraction instead of rounding, so 46.9 is written as 46.
QString whole(double value) { return QString::number(qint64(value)); }

// Centred on the screen: a 1920×1080 screen at the origin has its centre at 960,540, so the
// selection starts at 860,480.
QRectF selectionA(const QRectF& screen) {
    return QRectF(screen.center().x() - 100, screen.center().y() - 60, 200, 120);
}

// A fresh surface with selection A, while it shows its toolbar.
Surface barSurface() {
    Surface surface = SurfaceDriver::testSurface();
    if (!surface)
        return nullptr;
    surface->selectForTesting(selectionA(surface->screenFrame()));
    // A surface without a visible toolbar is dropped and null returned, so callers that got a
    // surface may read its bar without asking again.
    return surface->shotBarOnScreen() ? std::move(surface) : nullptr;
}

QStringList codes(const CaptureSurface& surface) {
    QStringList list;
    for (const auto& row : surface.languageRowsOnScreen())
        list.append(row.first);
    return list;
}

double chipWidth(const CaptureSurface& surface) {
    // Outside shot mode the width is given as 0, which then fails the width check instead of
    // stopping the run.
    if (surface.state().mode != CaptureState::Mode::shot)
        return 0;
    return CaptureBar::layout(surface).language.width();
}

void clickCentre(CaptureSurface& surface, const QRectF& onScreen) {
    surface.takeBarClick(SurfaceDriver::surfacePoint(surface, onScreen.center()));
}

// The comparison includes the order. The targets were stored as en, ja, zh-Hans, so this also
// checks that the menu arranges them its own way.
QString offers(const CaptureSurface& surface) {
    const QStringList offered = codes(surface);
    const QStringList wanted{QStringLiteral("zh-Hans"), QStringLiteral("en"), QStringLiteral("ja")};
    return QStringLiteral("offers ") + offered.join(u'/') + u' ' +
           (offered == wanted ? QStringLiteral("ok") : QStringLiteral("WRONG (wanted zh-Hans/en/ja)"));
}

QString currentMarked(const CaptureSurface& surface, const QImage& picture) {
    // With no rows at all the ja flag stays false, so an empty menu is reported as wrong.
    bool clayOnJa = false, plainElsewhere = true, jaSeen = false;
    for (const auto& [code, row] : surface.languageRowsOnScreen()) {
        // Samples one pixel 6 points in from the row's left edge at half its height, to read the
        // row's background.
        const QPointF at = SurfaceDriver::surfacePoint(surface, QPointF(row.left() + 6, row.center().y()));
        const bool clay = PixelReads::clay(SurfaceDriver::pixel(picture, at));
        // Only the first ja row may be marked; a second one falls to the other branch and counts
        // as a mark in the wrong place.
        if (code == QLatin1String("ja") && !jaSeen) {
            jaSeen = true;
            clayOnJa = clay;
        } else if (clay) {
            plainElsewhere = false;
        }
    }
    if (clayOnJa && plainElsewhere)
        return QStringLiteral("current marked ok");
    return QStringLiteral("current marked WRONG (clay on ja %1, plain elsewhere %2)")
        .arg(K::boolText(clayOnJa), K::boolText(plainElsewhere));
}

// Rows must lie within the screen and not reach below the capsule's upper edge. With y pointing
// up, a capsule at y 450 and 40 high ends at 490, so a row starting at 500 passes and one at 480
// fails.
QString onScreen(const CaptureSurface& surface) {
    const auto bar = surface.shotBarOnScreen();
    const QRectF capsule = bar ? bar->capsule : QRectF();
    const QRectF screen = surface.screenFrame();
    const auto rows = surface.languageRowsOnScreen();
    bool placed = true;
    for (const auto& row : rows)
        if (!screen.contains(row.second) || row.second.top() < capsule.bottom())
            placed = false; // y-up: top() is the bottom edge, bottom() the top edge
    if (placed && rows.size() == 3)
        return QStringLiteral("on screen ok");
    return QStringLiteral("on screen WRONG (%1 rows, on screen %2)").arg(rows.size()).arg(K::boolText(placed));
}

QString widthFixed(double w1, double w2) {
    const QString item = QStringLiteral("width fixed ") + whole(w1) + QStringLiteral("pt ");
    // Compares the exact widths, not the printed ones: 46.4 is written as 46pt yet is wrong.
    if (w1 == 46 && w2 == w1)
        return item + QStringLiteral("ok");
    return item + QStringLiteral("WRONG (简体中文 ") + whole(w1) + QStringLiteral(", English ") +
           whole(w2) + u')';
}

struct Walk {
    QStringList walked;
    QString lastSaid;
    qsizetype rows = 0;
};

// Presses the key four times, one more than the three targets, to show that the walk comes round
// to its start and goes on.
Walk walk(CaptureSurface& surface) {
    Walk result;
    for (int i = 0; i < 4; ++i) {
        SurfaceDriver::key(surface, keyT, QStringLiteral("t"));
        result.walked.append(surface.state().translationLanguage);
        // Overwritten at each press, so only the note of the last one is checked.
        result.lastSaid = surface.state().saidNote.value_or(QString());
    }
    result.rows = surface.languageRowsOnScreen().size();
    return result;
}

QString walkItem(const Walk& w, const std::optional<QString>& stored) {
    const auto english = TranslationCatalogue::named(QStringLiteral("en"));
    const QString said = Localization::string(QStringLiteral("Now into %@"))
                             .replace(QStringLiteral("%@"), english ? english->name : QStringLiteral("en"));
    // The walk starts at zh-Hans, so the first press leads to en and the third returns to zh-Hans.
    const QStringList wanted{QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("zh-Hans"),
                             QStringLiteral("en")};
    const QString path = w.walked.join(QStringLiteral("→"));
    // Beyond the path, this needs the menu to stay closed, the last language to be stored, and the
    // note to name it.
    if (w.walked == wanted && w.rows == 0 && stored == QStringLiteral("en") && w.lastSaid == said)
        return QStringLiteral("T walks ") + path + QStringLiteral(" ok");
    // The two texts go into one arg() call, which fills both places at once, so a percent sign in
    // the first is not taken for the place of the second.
    return QStringLiteral("T walks ") + path + QStringLiteral(" WRONG (walked ") + path +
           QStringLiteral(", rows %1, stored %2, said %3)")
               .arg(w.rows)
               .arg(stored.value_or(QStringLiteral("nothing")),
                    w.lastSaid.isEmpty() ? QStringLiteral("nothing") : w.lastSaid);
}

// Checks that a single choice reads back unchanged and that storing an empty list still reads back
// as some targets.
QString storedItem() {
    TranslationTargets::setChosen({QStringLiteral("ko")});
    const QStringList first = TranslationTargets::chosen();
    TranslationTargets::setChosen({});
    const QStringList emptied = TranslationTargets::chosen();
    const QString item = QStringLiteral("stored ") + first.join(u'/') + u' ';
    if (first == QStringList{QStringLiteral("ko")} && !emptied.isEmpty())
        return item + QStringLiteral("ok");
    return item + QStringLiteral("WRONG (read back ") + first.join(u'/') +
           QStringLiteral(", emptied to ") + emptied.join(u'/') + u')';
}

QString missing(const char* what) {
    return QStringLiteral("capture languages: MISSING (%1)").arg(QLatin1String(what));
}

} // namespace

QString LanguageMenuChecks::languagesLine() {
    if (!QGuiApplication::primaryScreen() || !SurfaceDriver::blankImage())
        return QStringLiteral("capture languages: no screen");
    // Declared before the surfaces, so it is destroyed after them and spans all the settings
    // written below.
    TargetsSwap targets;
    TranslationTargets::setChosen({QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("zh-Hans")});
    TranslationTargets::writeTarget(QStringLiteral("ja"));

    Surface first = barSurface();
    if (!first || !first->openPanelForTesting(QStringLiteral("language")))
        return missing("no panel");
    QStringList items{offers(*first)};
    const QImage picture = SurfaceDriver::picture(*first);
    if (picture.isNull())
        return missing("nothing was drawn");
    items << currentMarked(*first, picture) << onScreen(*first);

    const double w1 = chipWidth(*first);
    // The first width was taken with ja as the target. A new surface is built after the change, so
    // the two widths belong to different languages.
    TranslationTargets::writeTarget(QStringLiteral("en"));
    Surface second = barSurface();
    if (!second)
        return missing("no second bar");
    items << widthFixed(w1, chipWidth(*second));

    Surface pressed = barSurface();
    if (!pressed)
        return missing("no bar to press");
    // A copy of the bar's places, used for a click on this surface and again for one on a surface
    // that has no selection.
    const auto bar = *pressed->shotBarOnScreen();
    clickCentre(*pressed, bar.languageMenu);
    const qsizetype chevronRows = pressed->languageRowsOnScreen().size();
    Surface bare = SurfaceDriver::testSurface();
    bare->takeBarClick(SurfaceDriver::surfacePoint(*bare, QPointF(bar.language.left() + 12, bar.language.center().y())));
    const qsizetype bodyRows = bare->languageRowsOnScreen().size();
    const QStringList armed = bare->pickedChipsForTesting();
    // Both clicks must open all three rows, and the second must leave no chip picked, since
    // opening the menu is not meant to arm anything.
    items << (chevronRows == 3 && bodyRows == 3 && armed.isEmpty()
                  ? QStringLiteral("globe opens · lights nothing ok")
                  : QStringLiteral("globe opens · lights nothing WRONG (chevron rows %1, body rows "
                                   "%2, body armed %3)")
                        .arg(chevronRows)
                        .arg(bodyRows)
                        .arg(K::quotedList(armed)));
    // The click above left the language menu open here, so opening the ratio panel must make its
    // rows disappear.
    pressed->openPanelForTesting(QStringLiteral("ratio"));
    items << (pressed->languageRowsOnScreen().isEmpty()
                  ? QStringLiteral("one panel ok")
                  : QStringLiteral("one panel WRONG (the language menu survived the shapes menu)"));

    // Sets the order and the starting point that walkItem() expects.
    TranslationTargets::setChosen({QStringLiteral("zh-Hans"), QStringLiteral("en"), QStringLiteral("ja")});
    TranslationTargets::writeTarget(QStringLiteral("zh-Hans"));
    Surface walker = barSurface();
    if (!walker)
        return missing("no bar to walk");
    items << walkItem(walk(*walker), targets.target);

    // With one target, T is expected to choose ko and show the menu with its single row, whereas
    // the walk through three keeps it closed.
    TranslationTargets::setChosen({QStringLiteral("ko")});
    Surface single = barSurface();
    if (!single)
        return missing("no bar for the single case");
    SurfaceDriver::key(*single, keyT, QStringLiteral("t"));
    const qsizetype singleRows = single->languageRowsOnScreen().size();
    const QString wentTo = single->state().translationLanguage;
    items << (wentTo == QLatin1String("ko") && singleRows == 1
                  ? QStringLiteral("T with one target ok")
                  : QStringLiteral("T with one target WRONG (rows %1, went to %2)").arg(singleRows).arg(wentTo));
    // Comes last because it replaces the chosen targets and leaves the list emptied.
    items << storedItem();
    return QStringLiteral("capture languages: ") + items.join(QStringLiteral(", "));
}

} // namespace quillane
