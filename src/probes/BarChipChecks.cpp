/*
 * Builds one comma-joined report line about the shot toolbar, in which an item says ok or WRONG,
 * often with what was measured. The geometry items share the bar of one surface, while the
 * behaviour items build fresh surfaces, so a key or click from one check cannot colour the next.
 * The line stops early when there is no screen or no bar. After that the order matters: the two
 * swaps must be alive before the items that rely on them, the menu's choice is read back by the
 * next surface, and only then is the stored choice cleared for the later items.
 */
#include "probes/BarChipChecks.h"

#include "capture/CaptureInk.h"
#include "capture/CaptureSurface.h"
#include "core/Localization.h"
#include "probes/AnswerChecks.h"
#include "probes/HarnessKit.h"
#include "probes/PixelReads.h"
#include "probes/PresentationSwap.h"
#include "probes/SurfaceDriver.h"
#include "probes/TargetsSwap.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <memory>

namespace quillane {

namespace {

using K = HarnessKit;
using Bar = CaptureSurface::ShotBarOnScreen;
using Surface = std::unique_ptr<CaptureSurface>;
using Presentation = CaptureState::Presentation;

// Key codes in the numbering that SurfaceDriver::key and SurfaceDriver::qtKey take, which are not
// Qt::Key values.
constexpr int keyY = 16, keyT = 17, keyM = 46;

// Cuts the fraction off instead of rounding, so 30.6 prints as 30. The size checks compare the
// doubles themselves, so a failing item can still print the wanted number.
QString whole(double value) { return QString::number(qint64(value)); }

QString sized(const QRectF& r) { return whole(r.width()) + QStringLiteral("×") + whole(r.height()); }

// A 200×120 selection whose offsets are half its sides, which puts it exactly on the screen's
// centre.
QRectF selectionA(const QRectF& screen) {
    return QRectF(screen.center().x() - 100, screen.center().y() - 60, 200, 120);
}

QRectF selectionB(const QRectF& screen) {
    return QRectF(screen.center().x() - 90, screen.center().y() - 50, 180, 100);
}

// The equal-sized chips from left to right. The again chip is left out while its rectangle is
// empty, so the row has four or five entries, and callers must take the count from the list.
QList<QRectF> chipRow(const Bar& bar) {
    QList<QRectF> row{bar.long_, bar.read, bar.colour};
    if (!bar.again.isEmpty())
        row.append(bar.again);
    row.append(bar.edit);
    return row;
}

// Goes straight to the surface's click handling without a mouse event. The rectangles of the bar
// are in screen coordinates and takeBarClick wants the surface's own, hence the conversion.
void press(CaptureSurface& surface, const QPointF& onScreen) {
    surface.takeBarClick(SurfaceDriver::surfacePoint(surface, onScreen));
}

// The leading number is how many chips the row has, and 30×26 is the wanted size, printed even on
// failure. The measured sizes follow in brackets, as in "4 30×26 WRONG (30×26 31×26 …)".
QString chipSizes(const Bar& bar) {
    const QList<QRectF> row = chipRow(bar);
    QStringList sizes;
    bool exact = true;
    for (const QRectF& chip : row) {
        sizes.append(sized(chip));
        exact = exact && chip.width() == 30 && chip.height() == 26;
    }
    const QString item = QString::number(row.size()) + QStringLiteral(" 30×26 ");
    return item + (exact ? QStringLiteral("ok") : QStringLiteral("WRONG (") + sizes.join(u' ') + u')');
}

QString gaps(const Bar& bar) {
    QList<int> measured{int(bar.language.left() - bar.ratio.right()),
                        int(bar.presentation.left() - bar.language.right()),
                        int(bar.long_.left() - bar.presentation.right())};
    QList<int> wanted{4, 4, 10};
    const QList<QRectF> row = chipRow(bar);
    // Both lists grow together, so they stay comparable with or without the again chip. A row of
    // four gives 4/4/10/4/4/4, and a row of five adds one more 4.
    for (qsizetype i = 1; i < row.size(); ++i) {
        measured.append(int(row[i].left() - row[i - 1].right()));
        wanted.append(4);
    }
    auto slashed = [](const QList<int>& values) {
        QStringList texts;
        for (int value : values)
            texts.append(QString::number(value));
        return texts.join(u'/');
    };
    return QStringLiteral("gap ") + slashed(measured) + u' ' +
           (measured == wanted ? QStringLiteral("ok") : QStringLiteral("WRONG (wanted ") + slashed(wanted) + u')');
}

QString wideChips(const Bar& bar) {
    // Strictly wider than 30: a chip that shrank to the plain size has lost the room for its value
    // and must fail.
    auto wide = [](const QRectF& chip) { return chip.width() > 30 && chip.height() == 26; };
    const bool ratio = wide(bar.ratio), language = wide(bar.language), presentation = wide(bar.presentation);
    // Tests order and overlap only, so chips that touch still pass here. The exact distances are
    // the business of gaps().
    const bool together = bar.ratio.right() <= bar.language.left() &&
                          bar.language.right() <= bar.presentation.left() &&
                          bar.presentation.right() <= bar.long_.left();
    const QString item = QStringLiteral("values ") + whole(bar.ratio.width()) + u'+' +
                         whole(bar.language.width()) + u'+' + whole(bar.presentation.width()) +
                         QStringLiteral("×26 ");
    if (ratio && language && presentation && together)
        return item + QStringLiteral("ok");
    return item + QStringLiteral("WRONG (wide %1/%2/%3, together %4)")
                      .arg(K::boolText(ratio), K::boolText(language), K::boolText(presentation),
                           K::boolText(together));
}

QString confirmItem(const Bar& bar) {
    // An ordinary gap in the row is 4, so asking for more than 8 shows that the confirm button
    // stands apart and is not just the next chip.
    const bool after = bar.confirm.left() > bar.edit.right() + 8;
    const bool size = bar.confirm.width() == 30 && bar.confirm.height() == 26;
    const QString item = QStringLiteral("confirm ") + sized(bar.confirm) + u' ';
    if (after && size)
        return item + QStringLiteral("ok");
    return item + QStringLiteral("WRONG (after 编辑 %1, sized %2)").arg(K::boolText(after), K::boolText(size));
}

QString insideCapsule(const Bar& bar) {
    QList<QRectF> inside = chipRow(bar);
    inside << bar.ratio << bar.language << bar.presentation << bar.presentationMenu
           << bar.languageMenu << bar.confirm;
    // QRectF::contains accepts shared edges but refuses a rectangle with no width or height. A
    // menu part that was never laid out therefore fails this item too.
    const bool all = std::all_of(inside.begin(), inside.end(),
                                 [&bar](const QRectF& chip) { return bar.capsule.contains(chip); });
    return all ? QStringLiteral("inside the capsule ok") : QStringLiteral("inside the capsule WRONG");
}

QString capsuleItem(const Bar& bar, const QRectF& screen) {
    // Only the left and right edges are compared; the capsule's height and vertical place are not
    // judged here.
    const bool on = bar.capsule.left() >= screen.left() && bar.capsule.right() <= screen.right();
    return QStringLiteral("capsule ") + whole(bar.capsule.width()) + QStringLiteral("pt ") +
           (on ? QStringLiteral("ok") : QStringLiteral("WRONG (runs off the screen)"));
}

// The surface answers Qt's tool-tip event over a chip with that chip's name.
QString toolTipOwner(CaptureSurface& surface, const Bar& bar) {
    const QPointF widget = surface.toWidget(SurfaceDriver::surfacePoint(surface, bar.ratio.center()));
    // The event carries the position twice, in widget and in global coordinates, as Qt does for a
    // real hover. sendEvent delivers it at once, so the tip's text can be read on the next line.
    QHelpEvent help(QEvent::ToolTip, widget.toPoint(), surface.mapToGlobal(widget.toPoint()));
    const bool taken = QCoreApplication::sendEvent(&surface, &help);
    // The expected name goes through Localization as well, so the check holds in whichever
    // language is running. The text has to be read before hideText takes the tip down.
    const bool named =
        QToolTip::text() == Localization::string(QStringLiteral("Ratio · the shape of the frame"));
    QToolTip::hideText();
    return taken && named ? QStringLiteral("tool tip owner ok")
                          : QStringLiteral("tool tip owner WRONG (the view does not answer "
                                           "view:stringForToolTip:point:userData:)");
}

QString armed() {
    const QList<std::pair<int, QString>> keys{{37, QStringLiteral("long")},
                                              {13, QStringLiteral("read")},
                                              {keyM, QStringLiteral("presentation")},
                                              {34, QStringLiteral("colour")}};
    QStringList results;
    bool holds = true;
    // A new surface for each key, because a chip picked by an earlier key could otherwise still be
    // lit and spoil the comparison with exactly one name.
    for (const auto& [code, name] : keys) {
        Surface surface = SurfaceDriver::testSurface();
        if (!SurfaceDriver::qtKey(code)) {
            results.append(name + QStringLiteral(":no-event"));
            holds = false;
            continue;
        }
        // The characters are a blank rather than the key's letter, so the chip can only be found
        // through the key code.
        SurfaceDriver::key(*surface, code, QStringLiteral(" "));
        const QStringList picked = surface->pickedChipsForTesting();
        if (picked == QStringList{name}) {
            results.append(name);
        } else {
            results.append(name + QStringLiteral(":WRONG(") + K::quotedList(picked) + u')');
            holds = false;
        }
    }
    // The counter-check: a surface that received no key must light nothing. Without it, chips that
    // are lit from the start could go unnoticed.
    const bool quiet = SurfaceDriver::testSurface()->pickedChipsForTesting().isEmpty();
    return QStringLiteral("armed ") + results.join(u'/') +
           (holds && quiet ? QStringLiteral(" ok")
                           : QStringLiteral(" WRONG (nothing chosen lit: %1)").arg(K::boolText(quiet)));
}

// A surface whose reading requests write "card" or "inPlace" into `doors`.
Surface doorSurface(QStringList& doors) {
    Surface surface = SurfaceDriver::testSurface();
    // The handlers keep a reference to the caller's list, so the list must outlive the surface.
    // Callers declare it first, and reverse destruction order does the rest.
    surface->requests.onReadArea = [&doors](const QRectF&) { doors.append(QStringLiteral("card")); };
    surface->requests.onReadInPlace = [&doors](const QRectF&) { doors.append(QStringLiteral("inPlace")); };
    return surface;
}

// The choice is carried beside the text because remembersWhere needs to know whether the menu
// really set in place.
struct MenuChoice {
    QString item;
    bool chose = false;
};

MenuChoice whereItGoesMenu() {
    QStringList doors;
    Surface s = doorSurface(doors);
    s->selectForTesting(selectionB(s->screenFrame()));
    // Read before the menu is touched, since the press on a row below changes this very value.
    const bool defaultCard = s->presentationForTesting() == QLatin1String("card");
    qsizetype rows = 0;
    bool chose = false, closed = false;
    if (const auto bar = s->shotBarOnScreen()) {
        press(*s, bar->presentationMenu.center());
        // The rows are held in a local copy, so the press that closes the menu does not disturb
        // the loop. Without a bar the count stays 0 and the item reports WRONG.
        const auto offered = s->presentationRowsOnScreen();
        rows = offered.size();
        for (const auto& [way, row] : offered)
            if (way == QLatin1String("inPlace")) {
                press(*s, row.center());
                chose = s->presentationForTesting() == QLatin1String("inPlace");
                closed = s->presentationRowsOnScreen().isEmpty();
                break;
            }
    }
    // A reading the choice might have posted would show by now.
    SurfaceDriver::settle(0.05);
    // The empty list of doors is part of the rule: choosing where a translation goes must not
    // start a reading by itself.
    if (rows == 2 && defaultCard && chose && closed && doors.isEmpty())
        return {QStringLiteral("where it goes menu ok"), chose};
    return {QStringLiteral("where it goes menu WRONG (default card %1, rows %2, chose in place %3, "
                           "closed %4, engine %5)")
                .arg(K::boolText(defaultCard))
                .arg(rows)
                .arg(K::boolText(chose), K::boolText(closed), K::quotedList(doors)),
            chose};
}

QString remembersWhere(bool chose) {
    const QString next = SurfaceDriver::testSurface()->presentationForTesting();
    // A new surface that starts in place proves something only if the menu made that choice, so a
    // failed menu item makes this one fail as well.
    if (chose && next == QLatin1String("inPlace"))
        return QStringLiteral("remembers where ok");
    return QStringLiteral("remembers where WRONG (next window ") + next + u')';
}

// Which reading a press on the presentation chip's body asks for.
std::optional<QString> presentationDoor(Presentation presentation) {
    QStringList doors;
    Surface s = doorSurface(doors);
    s->state().presentation = presentation;
    s->selectForTesting(selectionB(s->screenFrame()));
    const auto bar = s->shotBarOnScreen();
    if (!bar)
        return std::nullopt;
    // Counted after the selection is made, so a reading that selecting might have asked for is not
    // credited to the press.
    const qsizetype before = doors.size();
    // Eight points in from the left edge stays on the chip's body. The chip is 46 wide and its
    // menu part takes the right 16, so the body covers the first 30 points.
    press(*s, QPointF(bar->presentation.left() + 8, bar->presentation.center().y()));
    SurfaceDriver::settle(0.05);
    const qsizetype growth = doors.size() - before;
    // Exactly one request is wanted. None or several come back as "asked 0×" or "asked 2×", which
    // matches neither door and shows up in the WRONG text.
    if (growth != 1)
        return QStringLiteral("asked %1×").arg(growth);
    return doors.last();
}

QString twoDoors() {
    const auto card = presentationDoor(Presentation::card);
    const auto inPlace = presentationDoor(Presentation::inPlace);
    // An empty optional never equals a string, so a missing bar fails the comparison and is
    // printed as none.
    if (card == QStringLiteral("card") && inPlace == QStringLiteral("inPlace"))
        return QStringLiteral("one press, two doors ok");
    return QStringLiteral("one press, two doors WRONG (card %1, in place %2)")
        .arg(card.value_or(QStringLiteral("none")), inPlace.value_or(QStringLiteral("none")));
}

// In-place readings a surface set to in place asks for after each key of `codes`.
QList<QStringList> askedBy(const QList<std::pair<int, QString>>& keys) {
    QList<QStringList> asked;
    for (const auto& [code, characters] : keys) {
        QStringList doors;
        Surface s = doorSurface(doors);
        s->state().presentation = Presentation::inPlace;
        s->selectForTesting(selectionB(s->screenFrame()));
        SurfaceDriver::key(*s, code, characters);
        // One list is added per key, empty if nothing was asked, so the answers keep the order of
        // the keys and can be indexed by it.
        asked.append(doors);
    }
    return asked;
}

QString tPicksMAsks() {
    // The question mark stands in for the typed letter, so the surface has to recognise T and M by
    // their codes. T must leave the list empty and M must ask exactly once.
    const QList<QStringList> asked = askedBy({{keyT, QStringLiteral("?")}, {keyM, QStringLiteral("?")}});
    if (asked[0].isEmpty() && asked[1] == QStringList{QStringLiteral("inPlace")})
        return QStringLiteral("T picks, M asks ok");
    return QStringLiteral("T picks, M asks WRONG (T asked %1, M asked %2)")
        .arg(K::quotedList(asked[0]), K::quotedList(asked[1]));
}

// Whether the two chips are filled with clay. The translate value is measured on the language
// chip.
struct Fills {
    bool presentation = false, translate = false;
};

bool clays(const QRectF& chip, const QImage& picture, const CaptureSurface& surface) {
    // A single pixel decides, taken five points in from the left edge at half height, away from
    // the middle of the chip.
    const QPointF at = SurfaceDriver::surfacePoint(surface, QPointF(chip.left() + 5, chip.center().y()));
    return PixelReads::clay(SurfaceDriver::pixel(picture, at));
}

// Selecting and arming come before the drawing, because the pixels are read from that picture. An
// empty arming means no chip is armed; an empty result means there was no bar or no picture.
std::optional<Fills> fills(const std::optional<QString>& arming) {
    Surface s = SurfaceDriver::testSurface();
    s->selectForTesting(selectionA(s->screenFrame()));
    s->armForTesting(arming);
    const auto bar = s->shotBarOnScreen();
    if (!bar)
        return std::nullopt;
    const QImage picture = SurfaceDriver::picture(*s);
    if (picture.isNull())
        return std::nullopt;
    return Fills{clays(bar->presentation, picture, *s), clays(bar->language, picture, *s)};
}

// A missing measurement prints as nil, so it can be told from two chips that were measured and
// found unlit.
QString printed(const std::optional<Fills>& f) {
    if (!f)
        return QStringLiteral("nil");
    return QStringLiteral("Optional((presentation: %1, translate: %2))")
        .arg(K::boolText(f->presentation), K::boolText(f->translate));
}

QString chipFills() {
    const auto lit = fills(QStringLiteral("presentation"));
    const auto quiet = fills(std::nullopt);
    // Two pictures are needed: the armed one shows that the fill reaches M's chip and not its
    // neighbour, and the quiet one rules out a chip that is clay all the time.
    if (lit && lit->presentation && !lit->translate && quiet && !quiet->presentation && !quiet->translate)
        return QStringLiteral("M's chip fills ok");
    return QStringLiteral("M's chip fills WRONG (M ") + printed(lit) + QStringLiteral(", quiet ") +
           printed(quiet) + u')';
}

QString yIsQuiet() {
    Surface s = SurfaceDriver::testSurface();
    SurfaceDriver::key(*s, keyY, QStringLiteral("y"));
    const QStringList lit = s->pickedChipsForTesting();
    // Lit chips alone would miss a key that opens the language menu, so its rows are counted too.
    const qsizetype rows = s->languageRowsOnScreen().size();
    if (lit.isEmpty() && rows == 0)
        return QStringLiteral("Y is quiet ok");
    return QStringLiteral("Y is quiet WRONG (lit %1, rows %2)").arg(K::quotedList(lit)).arg(rows);
}

QString askAgain() {
    int asked = 0;
    Surface s = SurfaceDriver::testSurface();
    s->state().presentation = Presentation::inPlace;
    s->requests.onReadInPlace = [&asked](const QRectF&) { ++asked; };
    s->selectForTesting(selectionB(s->screenFrame()));
    SurfaceDriver::key(*s, keyM, QStringLiteral("m"));
    // The count is saved between the two presses, so the report can tell which one failed. A
    // second press that asks nothing gives "asked 1, then 1".
    const int first = asked;
    // Hands over an answer for the first request, so the second M is pressed on a surface that
    // already shows a translation. It must still ask again.
    s->showInPlaceTranslation(std::nullopt, QStringLiteral("一"), 0, std::nullopt, {QRectF(0.1, 0.1, 0.6, 0.08)});
    SurfaceDriver::key(*s, keyM, QStringLiteral("m"));
    if (first == 1 && asked == 2)
        return QStringLiteral("ask again ok");
    return QStringLiteral("ask again WRONG (asked %1, then %2)").arg(first).arg(asked);
}

} // namespace

// Built on the first call and kept for the life of the program, so callers may hold on to the
// reference.
const QStringList& BarChipChecks::symbolNames() {
    static const QStringList names{
        QStringLiteral("aspectratio"),        QStringLiteral("scroll"),
        QStringLiteral("character.bubble"),   QStringLiteral("eyedropper"),
        QStringLiteral("globe.asia.australia"), QStringLiteral("rectangle.dashed"),
        QStringLiteral("pencil.and.scribble"), QStringLiteral("xmark"),
        QStringLiteral("translate"),          QStringLiteral("rectangle.on.rectangle"),
        QStringLiteral("photo"),              QStringLiteral("rectangle.split.1x2")};
    return names;
}

QString BarChipChecks::symbolsItem(const QStringList& names) {
    QStringList missing;
    // A symbol counts as missing when no glyph comes back at size 13. With one of twelve gone the
    // item reads "symbols 11/12 WRONG" and names it; an empty list gives 0/0 and passes.
    for (const QString& name : names)
        if (!CaptureInk::glyph(name, 13, CaptureInk::ink(false)))
            missing.append(name);
    const QString item = QStringLiteral("symbols %1/%2 ").arg(names.size() - missing.size()).arg(names.size());
    return item + (missing.isEmpty() ? QStringLiteral("ok")
                                     : QStringLiteral("WRONG (missing ") + missing.join(QStringLiteral(", ")) + u')');
}

QStringList BarChipChecks::layoutItems(const Bar& bar, const QRectF& screen) {
    return {chipSizes(bar),     gaps(bar),          wideChips(bar),
            confirmItem(bar),   insideCapsule(bar), capsuleItem(bar, screen)};
}

QString BarChipChecks::whereItGoesItem(const Bar& bar) {
    const QRectF& p = bar.presentation;
    // The menu part must be 16 wide and flush with the chip's right edge, which leaves 30 points
    // of body. presentationDoor relies on that split when it picks its point to press.
    const bool holds = p.width() == 46 && p.height() == 26 && p.left() > bar.language.right() &&
                       p.right() < bar.long_.left() && bar.presentationMenu.width() == 16 &&
                       bar.presentationMenu.right() == p.right() && bar.capsule.contains(p);
    return holds ? QStringLiteral("where it goes ok") : QStringLiteral("where it goes WRONG");
}

QString BarChipChecks::chipsLine() {
    // The items need a screen and a blank picture to build surfaces on, so the line ends here with
    // a plain message instead of failing item by item.
    if (!QGuiApplication::primaryScreen() || !SurfaceDriver::blankImage())
        return QStringLiteral("capture chips: no screen");
    // Declared before the first surface and alive until the return, so it also covers the answer
    // items at the end, which count on the targets being held in memory.
    TargetsSwap targets;
    QStringList items{symbolsItem(symbolNames())};
    Surface first = SurfaceDriver::testSurface();
    first->selectForTesting(selectionA(first->screenFrame()));
    const auto bar = first->shotBarOnScreen();
    if (!bar)
        return QStringLiteral("capture chips: MISSING (the bar is not there)");
    items << layoutItems(*bar, first->screenFrame()) << toolTipOwner(*first, *bar) << armed()
          << whereItGoesItem(*bar);

    // No item from here to the end of the line may write the user's presentation.
    PresentationSwap presentation;
    const MenuChoice menu = whereItGoesMenu();
    // remembersWhere builds its surface from what the menu has just stored, so it must run after
    // the menu item and before the reset below.
    items << menu.item << remembersWhere(menu.chose);
    // The later surfaces start from no stored presentation, as on a fresh setting.
    presentation.stored.reset();
    items << twoDoors() << tPicksMAsks() << chipFills() << yIsQuiet() << askAgain();
    items << AnswerChecks::items();
    return QStringLiteral("capture chips: ") + items.join(QStringLiteral(", "));
}

} // namespace quillane
