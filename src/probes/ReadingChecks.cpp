/*
 * Presses the capture bar's chips on test surfaces and feeds drawn pages to the picture reader,
 * then joins the verdicts into one report line. textLine runs the sequence: it takes the chip
 * rectangles from a first surface and uses them to press on others built by doorSurface. The
 * callbacks of those surfaces write into a Boxes, which the checks read afterwards to see what was
 * asked for or handed over. Four checks share one surface and one Boxes and build on each other,
 * so their order matters; the last two surface checks each make their own surface.
 */
#include "probes/ReadingChecks.h"

#include "capture/CaptureBar.h"
#include "capture/CaptureSurface.h"
#include "capture/CaptureTranslation.h"
#include "intake/PictureText.h"
#include "platform/ScreenSpace.h"
#include "probes/HarnessKit.h"
#include "probes/SurfaceDriver.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace quillane {

namespace {

using K = HarnessKit;
using Bar = CaptureSurface::ShotBarOnScreen;

const QString words = QStringLiteral("one\ntwo");
const QString translated = QStringLiteral("一\n二");

QString whole(const QRectF& r) {
    // The casts drop fractions, so a width of 30.9 prints as 30; the verdicts compare the
    // unrounded rectangles.
    return K::sizeText(qint64(r.width()), qint64(r.height()));
}

QString listText(const QStringList& texts) {
    QStringList quoted;
    for (const QString& text : texts)
        quoted << u'"' + text + u'"';
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

// What the door surface hands out.
struct Boxes {
    // Empty optionals mean the callback never ran, which the reports print as "nothing"; a
    // callback that passed an empty text would still set them.
    std::optional<QString> asked, handed;
    QStringList requests;
};

// The callbacks keep the raw `boxes` pointer, so the Boxes must outlive the surface; callers
// declare it first. Null when no test surface can be made.
std::unique_ptr<CaptureSurface> doorSurface(const QRectF& door, Boxes* boxes) {
    auto surface = SurfaceDriver::testSurface();
    if (!surface)
        return nullptr;
    surface->state().presentation = CaptureState::Presentation::card;
    if (boxes) {
        CaptureSurface::Requests& r = surface->requests;
        r.onTranslate = [boxes](const QString& text) { boxes->asked = text; };
        r.onFinishTranslation = [boxes](const QString& text) { boxes->handed = text; };
        r.onReadArea = [boxes](const QRectF&) { boxes->requests << QStringLiteral("card"); };
        r.onReadInPlace = [boxes](const QRectF&) { boxes->requests << QStringLiteral("inPlace"); };
    }
    surface->selectForTesting(door);
    return surface;
}

// 12 points inside the translate chip's left end, at its mid height.
QPointF translateChipPoint(const CaptureSurface& surface, const Bar& chips) {
    return SurfaceDriver::surfacePoint(
        surface, QPointF(chips.presentation.left() + 12, chips.presentation.center().y()));
}

// A card reading of the door area, waiting for its translation.
std::unique_ptr<CaptureSurface> translateDoor(const QRectF& door, const Bar& chips,
                                              Boxes* boxes = nullptr) {
    auto surface = doorSurface(door, boxes);
    // The chip is pressed before the reading is shown, so the words arrive at a surface that
    // already has a translation pending.
    surface->takeBarClick(translateChipPoint(*surface, chips));
    SurfaceDriver::settle(0.05);
    surface->showReading(words);
    return surface;
}

QString noPanel(CaptureSurface& surface) {
    CaptureState& s = surface.state();
    surface.preview().previewReading = words;
    bool holds = true;
    // The bar's Done rectangle is examined only when the surface is in long mode or holds a long
    // preview; otherwise the reading has not led to the long capture's window and the answer is
    // ok.
    if (s.mode == CaptureState::Mode::long_ || surface.preview().previewLong)
        holds = CaptureBar::layout(surface).done.isEmpty();
    return holds ? QStringLiteral("no panel ok")
                 : QStringLiteral("no panel WRONG (a reading asked for the long capture's window)");
}

// Has to be the first check on the shared surface: it requires that no reading or translation has
// been asked for yet, and the later checks fill those same boxes.
QString globeOnlyPicks(CaptureSurface& surface, const Bar& chips, const Boxes& boxes) {
    const bool taken =
        surface.takeBarClick(SurfaceDriver::surfacePoint(surface, chips.language.center()));
    SurfaceDriver::settle(0.05);
    const bool listed = !surface.languageRowsOnScreen().isEmpty();
    const bool lit = surface.pickedChipsForTesting().contains(QStringLiteral("translate"));
    if (taken && listed && !lit && boxes.requests.isEmpty() && !boxes.asked)
        return QStringLiteral("the globe only picks ok");
    return QStringLiteral(
               "the globe only picks WRONG (press %1, list %2, lit %3, asked %4, handed %5)")
        .arg(K::boolText(taken), K::boolText(listed), K::boolText(lit), listText(boxes.requests),
             boxes.asked.value_or(QStringLiteral("nothing")));
}

QString chipAsksAtOnce(CaptureSurface& surface, const Bar& chips, const Boxes& boxes) {
    // The list opened by globeOnlyPicks may still be showing on this surface, so a press near the
    // corner comes before the one on the chip.
    surface.takeBarClick(QPointF(4, 4));
    surface.takeBarClick(translateChipPoint(surface, chips));
    SurfaceDriver::settle(0.05);
    // Comparing with the whole list also fails a second request or one for an in-place reading,
    // not just a missing one.
    return boxes.requests == QStringList{QStringLiteral("card")}
               ? QStringLiteral("the chip asks at once ok")
               : QStringLiteral("the chip asks at once WRONG (asked %1)")
                     .arg(listText(boxes.requests));
}

// Presses the reading card's Done pill; false when the card shows no bar.
bool pressDone(CaptureSurface& surface) {
    // The bar is looked up at the moment of the press, because whether it shows depends on how far
    // the translation has come.
    const auto bar = surface.readingBarOnScreen();
    if (!bar)
        return false;
    surface.takeBarClick(SurfaceDriver::surfacePoint(surface, bar->done.center()));
    SurfaceDriver::settle(0.15);
    return true;
}

QString copies(CaptureSurface& surface, const Boxes& boxes) {
    // The translation differs from the words read, so handing over the original text would be told
    // apart and reported.
    surface.showTranslation(translated);
    if (!pressDone(surface))
        return QStringLiteral("copies WRONG (no pill once a translation arrived)");
    return boxes.handed == translated ? QStringLiteral("copies ok")
                                      : QStringLiteral("copies WRONG (handed over %1)")
                                            .arg(boxes.handed.value_or(QStringLiteral("nothing")));
}

// No Boxes is passed, so nothing is recorded here; the check rests only on the reading bar being
// back once the translation has ended.
QString alreadyInIt(const QRectF& door, const Bar& chips) {
    const auto surface = translateDoor(door, chips);
    CaptureTranslation::endAsAlreadyThere(surface.get());
    return surface->readingBarOnScreen()
               ? QStringLiteral("already in it ok")
               : QStringLiteral("already in it WRONG (still translating, so the pill was gone)");
}

QString refusedStillCopies(const QRectF& door, const Bar& chips) {
    // A fresh Boxes keeps the text handed over in an earlier check from passing for this one.
    Boxes boxes;
    const auto surface = translateDoor(door, chips, &boxes);
    surface->showTranslationRefused(CaptureState::Refusal::unsure);
    if (!pressDone(*surface))
        return QStringLiteral("refused still copies WRONG (the pill was gone)");
    return boxes.handed == words ? QStringLiteral("refused still copies ok")
                                 : QStringLiteral("refused still copies WRONG (handed over %1)")
                                       .arg(boxes.handed.value_or(QStringLiteral("nothing")));
}

QImage whitePage(int width, int height) {
    // QImage is null when its memory cannot be had, and filling a null image does nothing, so
    // callers test isNull before painting.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QFont pageFont(double size, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    // A pixel size, unlike a point size, keeps the drawn text the same height whatever the
    // screen's resolution; fractions are dropped.
    font.setPixelSize(int(size));
    font.setWeight(weight);
    return font;
}

// Text whose line box has its bottom-left corner at a y-up point of the picture.
void drawLine(QPainter& painter, const QString& text, double x, double yUp, int height) {
    const QFontMetricsF metrics(painter.font());
    // drawText takes the baseline in y-down coordinates, so the y-up point is flipped and the
    // descent taken off. With a height of 120, yUp 38 and a descent of 10, the baseline is at 72
    // and the line box ends at 82, which is 38 above the bottom.
    painter.drawText(QPointF(x, height - yUp - metrics.descent()), text);
}

} // namespace

QString ReadingChecks::readButtonItem(const Bar& c) {
    // All three tests use the bar's own rectangles, and touching edges count as left of the check.
    const bool inside = c.capsule.contains(c.read);
    const bool left = c.confirm.left() >= c.read.right();
    const bool sized = c.read.height() == 26 && c.read.width() >= 30;
    return QStringLiteral("button ") + whole(c.read) + u' ' +
           (inside && left && sized
                ? QStringLiteral("ok")
                : QStringLiteral("WRONG (inside %1, left of the check %2, sized %3)")
                      .arg(K::boolText(inside), K::boolText(left), K::boolText(sized)));
}

QString ReadingChecks::translateItem(const Bar& c) {
    // The order of this list is the order of the placeholders in the failure text below; a test
    // added or moved here needs the same change there.
    const QList<bool> holds{
        c.capsule.contains(c.language),
        c.confirm.left() >= c.language.right(),
        c.long_.left() >= c.language.right(),
        c.language.left() >= c.ratio.right(),
        c.language.contains(c.languageMenu),
        std::abs(c.languageMenu.right() - c.language.right()) <= 1,
        c.language.height() == 26 && c.language.width() > 30,
    };
    const QString item = QStringLiteral("translate ") + whole(c.language) + u' ';
    if (!holds.contains(false))
        return item + QStringLiteral("ok");
    return item +
           QStringLiteral("WRONG (inside %1, left of the check %2, before 长图 %3, after 比例 %4, "
                          "menu inside %5, menu at the end %6, sized %7)")
               .arg(K::boolText(holds[0]), K::boolText(holds[1]), K::boolText(holds[2]),
                    K::boolText(holds[3]), K::boolText(holds[4]), K::boolText(holds[5]),
                    K::boolText(holds[6]));
}

std::optional<QImage> ReadingChecks::sampleWords() {
    QImage image = whitePage(520, 120);
    if (image.isNull())
        return std::nullopt;
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(pageFont(46, QFont::Medium));
    drawLine(painter, QStringLiteral("Quillane 123"), 26, 38, image.height());
    return image;
}

std::optional<ReadingChecks::Page> ReadingChecks::twoColumns() {
    QImage image = whitePage(1600, 240);
    if (image.isNull())
        return std::nullopt;
    const QStringList left{QStringLiteral("Diagnoses had been rising in the UK"),
                           QStringLiteral("for several years, and demand for"),
                           QStringLiteral("ADHD medication kept growing")};
    const QStringList right{QStringLiteral("Generic methylphenidate rose as"),
                            QStringLiteral("dispensing fell for Calmora and"),
                            QStringLiteral("Brightex during the shortage")};
    // Heights above the bottom edge, so the first line has the largest; the lines are 40 pixels
    // apart and both columns share them, which tempts a reader to join across the gutter.
    const QList<double> rows{166, 126, 86};
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(pageFont(22, QFont::Normal));
    const QFontMetricsF metrics(painter.font());
    double widest = 0;
    for (const QString& line : left)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The left column starts at x = 20, so its longest line ends at widest + 20. If that line is
    // 380 wide, the edge is 400, the right column starts at 550 and the gutter's middle is 475,
    // the edge + 75 that textLine passes on.
    const double leftEdge = widest + 20;
    for (int i = 0; i < 3; ++i) {
        drawLine(painter, left[i], 20, rows[i], image.height());
        drawLine(painter, right[i], leftEdge + 150, rows[i], image.height());
    }
    return Page{image, leftEdge};
}

QString ReadingChecks::readsItem(const QString& recognised) {
    // Only the digits and the word are looked for, so differences in case, spacing or line breaks
    // do not fail the check.
    return recognised.contains(QLatin1String("123")) &&
                   recognised.toLower().contains(QLatin1String("quillane"))
               ? QStringLiteral("reads ok")
               : QStringLiteral("reads WRONG (read \"%1\")").arg(recognised);
}

QString ReadingChecks::columnsItem(const QList<TextBlock>& paragraphs, double width,
                                   double middle) {
    QStringList straddling;
    for (const TextBlock& block : paragraphs) {
        // Block boxes are fractions of the picture's width and are scaled to pixels first. With a
        // width of 1600 and a middle of 475, a box from 0.0125 to 0.25 spans 20 to 400 and passes,
        // while one from 0.0125 to 0.6 spans 20 to 960 and is listed as straddling.
        const double from = block.box.left() * width, to = block.box.right() * width;
        if (from < middle && to > middle)
            straddling << K::fixed(from, 0) + QStringLiteral("→") + K::fixed(to, 0);
    }
    const QString item = QStringLiteral("two columns %1 blocks ").arg(paragraphs.size());
    // The count matters as well: an empty result has nothing straddling and would otherwise pass.
    if (paragraphs.size() >= 2 && straddling.isEmpty())
        return item + QStringLiteral("ok");
    return item + QStringLiteral("WRONG (straddling %1)").arg(listText(straddling));
}

QString ReadingChecks::textLine() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const auto first = SurfaceDriver::testSurface();
    if (!screen || !first)
        return QStringLiteral("capture text: no screen");
    // These rectangles serve for the presses on the later surfaces too, so without them no further
    // check can run and the line ends here.
    const std::optional<Bar> chips = first->shotBarOnScreen();
    if (!chips)
        return QStringLiteral("capture text: MISSING (the bar should carry a 识别 button)");
    const QRectF frame = ScreenSpace::frame(screen);
    // A 400 × 200 area centred on the primary screen: around a centre of (960, 540) it covers x
    // from 760 to 1160 and y from 440 to 640.
    const QRectF door(frame.center().x() - 200, frame.center().y() - 100, 400, 200);

    QStringList items{readButtonItem(*chips), noPanel(*first), translateItem(*chips)};
    Boxes boxes;
    const auto door1 = doorSurface(door, &boxes);
    // The two checks press on the same surface, and << evaluates its left side first since C++17,
    // so the globe is tried before the translate chip.
    items << globeOnlyPicks(*door1, *chips, boxes) << chipAsksAtOnce(*door1, *chips, boxes);
    // The chip pressed in the check before left a translation waiting; showing the words should
    // now pass exactly them to onTranslate.
    door1->showReading(words);
    items << (boxes.asked == words ? QStringLiteral("the words are asked for ok")
                                   : QStringLiteral("the words are asked for WRONG (asked %1)")
                                         .arg(boxes.asked.value_or(QStringLiteral("nothing"))));
    // copies goes first because it finishes the translation still pending on the shared surface;
    // the other two do not depend on it.
    items << copies(*door1, boxes) << alreadyInIt(door, *chips) << refusedStillCopies(door, *chips);

    const std::optional<QImage> sample = sampleWords();
    // A picture that cannot be drawn is reported as a failed item of its own, so the rest of the
    // line still comes out.
    items << (sample ? readsItem(PictureText::recognize(*sample))
                     : QStringLiteral("reads WRONG (could not draw a picture for the reader)"));
    const std::optional<Page> page = twoColumns();
    items << (page ? columnsItem(PictureText::blocks(page->image), page->image.width(),
                                 page->leftEdge + 75)
                   : QStringLiteral("two columns WRONG (could not draw the page)"));
    return QStringLiteral("capture text: ") + items.join(QStringLiteral(", "));
}

} // namespace quillane
