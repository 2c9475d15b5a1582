/*
 * Runs the overlay's checks one after another and joins their lines into a single report. The
 * settings copy is set up before the first check, then the permission answer and the window list
 * are read, and the remaining lines come from the check classes. Most of those classes know
 * nothing of each other; the permission answer is the one result passed on, to the grab comparison
 * at the end.
 */
#include "probes/CaptureSelfTest.h"

#include "capture/CaptureSurface.h"
#include "capture/WindowPick.h"
#include "platform/ScreenGrab.h"
#include "probes/AgainChecks.h"
#include "probes/BarChipChecks.h"
#include "probes/CardChecks.h"
#include "probes/ColourChecks.h"
#include "probes/DoneBarChecks.h"
#include "probes/GrabComparison.h"
#include "probes/HarnessKit.h"
#include "probes/LanguageMenuChecks.h"
#include "probes/LongChecks.h"
#include "probes/PrivateSettings.h"
#include "probes/ReadingChecks.h"
#include "probes/SelectionChecks.h"
#include "probes/StyleCheck.h"
#include "probes/TextRuleChecks.h"
#include "probes/TranslateProbe.h"
#include "probes/WindowChoiceChecks.h"

#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace quillane {

std::optional<QString> CaptureSelfTest::run() {
    // Whatever a check stores stays in a copy, even when the run is killed half-way.
    const PrivateSettings privateSettings;
    // The permission is asked for only when the display answers, so a run without a working
    // display reports NOT GRANTED.
    const bool granted = ScreenGrab::displayAnswers() && ScreenGrab::permitted();
    QStringList lines{QStringLiteral("capture permission: ") +
                          (granted ? QStringLiteral("granted") : QStringLiteral("NOT GRANTED")),
                      // The run shows no window of its own before this line.
                      windowsLine(WindowPick::windows({}))};
    lines << SelectionChecks::ownLine() << SelectionChecks::ratioLine()
          << SelectionChecks::frameLine() << LongChecks::longLine();
    lines << DoneBarChecks::doneLine() << ReadingChecks::textLine();
    lines << TextRuleChecks::countLine() << TextRuleChecks::languageLine();
    lines << AgainChecks::againLine() << WindowChoiceChecks::chooseLine();
    lines << BarChipChecks::chipsLine();
    lines << TextRuleChecks::inPlaceFitLine();
    lines << LanguageMenuChecks::languagesLine() << StyleCheck::styleLine() << CardChecks::cardLine();
    lines << revealLine();
    lines << ColourChecks::colourLine();
    lines << SelectionChecks::keysLine() << TextRuleChecks::translationAPILine();
    // The translation probe needs the apertium program. Where it is not on the search path the
    // report is simply shorter, with no line that says so.
    if (!QStandardPaths::findExecutable(QStringLiteral("apertium")).isEmpty())
        lines << TranslateProbe::line();
    lines << GrabComparison::lines(granted);
    return lines.join(QLatin1Char('\n'));
}

QString CaptureSelfTest::windowsLine(const QList<PickableWindow>& windows) {
    QString front = QStringLiteral("none");
    if (!windows.isEmpty()) {
        const PickableWindow& first = windows.first();
        const QRectF& f = first.frame;
        // The casts cut fractions toward zero, so a width of 799.6 is reported as 799. A window
        // without an owner name shows as "?", and an empty list leaves the word "none".
        front = (first.owner.isEmpty() ? QStringLiteral("?") : first.owner) + u' ' +
                HarnessKit::sizeText(qint64(f.width()), qint64(f.height())) + QStringLiteral(" at ") +
                QString::number(qint64(f.x())) + u',' + QString::number(qint64(f.y()));
    }
    const auto own = std::count_if(windows.begin(), windows.end(),
                                   [](const PickableWindow& window) { return window.isOwn; });
    return QStringLiteral("capture windows: %1 pickable, front %2, %3 of this app")
        .arg(windows.size())
        .arg(front)
        .arg(own);
}

QString CaptureSelfTest::revealLine() {
    // The unrounded length is compared, to within 1e-9, because the two printed decimals would
    // hide a drift of a few milliseconds.
    const double length = CaptureSurface::revealLength(4);
    return QStringLiteral("capture reveal: top first, all in ") + HarnessKit::fixed(length, 2) +
           QStringLiteral(" s ") +
           (std::abs(length - 0.345) < 1e-9 ? QStringLiteral("ok") : QStringLiteral("WRONG (expected 0.34)"));
}

} // namespace quillane
