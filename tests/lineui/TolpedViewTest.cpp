/*
 * Checks how a card is measured, labelled and moved. Sizes, ink, symbols and labels are compared
 * with tables of expected values, some of them for real files in a temporary folder. Motion is
 * checked on a TolpedView whose time is a plain number of seconds passed in by the test, so
 * nothing waits on a clock. Most motion tests first bring the view to rest at 100, so that the
 * drop-in begun at its creation does not mix with the movement under test.
 */
#include "lineui/FileCardFace.h"
#include "lineui/TolpedView.h"

#include "core/Localization.h"
#include "core/PayloadCard.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

Tolped cardOf(Payload payload, bool pinned = false) {
    Tolped card;
    card.payload = std::move(payload);
    card.pinned = pinned;
    card.origin = Origin(QStringLiteral("Editor"));
    return card;
}

// No size leaves the thumb pointer null, while QSize(0, 0) gives a pointer to an image without
// pixels; the size tests tell these two apart. The pixels are never filled, since only the size is
// used.
Tolped pictureCard(std::optional<QSize> thumb) {
    Tolped card = cardOf(Payload::image(QUrl::fromLocalFile(QStringLiteral("/tmp/nowhere.png"))));
    if (thumb)
        card.thumb = std::make_shared<const QImage>(QImage(*thumb, QImage::Format_RGB32));
    return card;
}

// Real files in a temporary folder.
class Files {
public:
    // The file is closed when `file` goes out of scope, so it is on disk by the time its URL is
    // used. The check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    QUrl make(const QString& name) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return QUrl::fromLocalFile(path);
    }
    QUrl folder(const QString& name) {
        QDir(dir_.path()).mkdir(name);
        return QUrl::fromLocalFile(dir_.filePath(name));
    }
    // Only names a path and creates nothing, so the file is missing as long as no test makes one
    // of that name.
    QUrl gone(const QString& name) { return QUrl::fromLocalFile(dir_.filePath(name)); }

private:
    // The folder is deleted with this object, so a test must keep its Files alive while it still
    // asks whether files exist.
    QTemporaryDir dir_;
};

// The largest swing a card reaches within `seconds`, with the time it first moved.
struct Sway {
    double peak = 0;
    double firstMove = -1;
};

// Steps the view by 2 ms and reads the swing after each advance. Only swings to the positive side
// count: a card that moved the other way alone would keep a peak of 0 and a firstMove of -1.
Sway sway(TolpedView& view, double from, double seconds) {
    Sway result;
    for (double t = from; t < from + seconds; t += 0.002) {
        view.advance(t);
        const double swing = view.swing().value(t);
        if (result.firstMove < 0 && swing > 1e-6)
            result.firstMove = t - from;
        result.peak = std::max(result.peak, swing);
    }
    return result;
}

// A card that has long since arrived and come to rest.
TolpedView& rested(TolpedView& view) {
    // For a view created at 0, this is long after the drop-in has died down. Later calls in a test
    // go on from 100, so the view's time does not run back before its rest.
    view.advance(100);
    EXPECT_FALSE(view.moving(100));
    return view;
}

} // namespace

// The limit itself belongs to the dark side: grey at 0.6 still gets white ink, and 0.61 is the
// first in the table to get black.
TEST(TolpedViewTest, InkIsBlackOnLightFillsAndWhiteOtherwise) {
    const struct {
        QColor fill;
        QColor ink;
    } cases[] = {
        {Qt::white, Qt::black},
        {Qt::black, Qt::white},
        {QColor::fromRgbF(0.6f, 0.6f, 0.6f), Qt::white},     // luma exactly 0.6
        {QColor::fromRgbF(0.61f, 0.61f, 0.61f), Qt::black},
        {QColor(0x33, 0x66, 0xcc), Qt::white},
        {QColor(0xff, 0xee, 0x00), Qt::black},                // yellow reads dark
        {QColor(), Qt::white},                                // not a colour
    };
    for (const auto& c : cases)
        EXPECT_EQ(TolpedView::ink(c.fill), c.ink) << c.fill.name().toStdString();
}

// Text is taken for a link whatever the case of its scheme, unless it is marked as code. Several
// files give a list, and a single folder gets its own symbol only if it is there on disk; a path
// that is gone falls back to the magnifying glass.
TEST(TolpedViewTest, ZoomSymbolTellsWhatTheZoomShows) {
    Files files;
    const QUrl present = files.make(QStringLiteral("a.txt"));
    const struct {
        Payload payload;
        const char* symbol;
    } cases[] = {
        {Payload::image(present), "magnifyingglass"},
        {Payload::text(QStringLiteral("https://example.org/a")), "safari.fill"},
        {Payload::text(QStringLiteral("HTTPS://example.org/a")), "safari.fill"},
        {Payload::text(QStringLiteral("https://example.org/a"), true), "magnifyingglass"},
        {Payload::text(QStringLiteral("plain words")), "magnifyingglass"},
        {Payload::file({present, files.make(QStringLiteral("b.txt")), files.make(QStringLiteral("c.txt"))}), "list.bullet"},
        {Payload::file({files.folder(QStringLiteral("folder"))}), "folder.fill.badge.plus"},
        {Payload::file({present}), "magnifyingglass"},
        {Payload::file({files.gone(QStringLiteral("gone"))}), "magnifyingglass"},
        {Payload::note(Note()), "square.and.pencil"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TolpedView::zoomSymbol(c.payload).toStdString(), c.symbol);
}

TEST(TolpedViewTest, TextCardsShowFourLinesUnderACaptionAndCodeOneMore) {
    EXPECT_EQ(TolpedView::textLines(cardOf(Payload::text(QStringLiteral("words")))), 4);
    EXPECT_EQ(TolpedView::textLines(cardOf(Payload::text(QStringLiteral("int x;"), true))), 5);
    EXPECT_EQ(TolpedView::textLines(cardOf(Payload::image(QUrl::fromLocalFile(QStringLiteral("/x.png"))))), 5);
}

// The picture is fitted into 156 by 104 with its shape kept, and small ones are enlarged too. 40
// by 20 grows 3.9 times to 156 by 78, where the width is the limit; 10 by 10 stops at 104 by 104,
// where the height is.
TEST(TolpedViewTest, PicturesAreDrawnAtTheCardsOuterSizeLessItsBorder) {
    const struct {
        std::optional<QSize> thumb;
        QSizeF photo;
    } cases[] = {
        {QSize(40, 20), {156, 78}},
        {QSize(10, 10), {104, 104}},
        {QSize(1000, 500), {156, 78}},
        // A thumbnail without pixels is drawn as large as the card the layout made room for.
        {QSize(0, 0), {156, 104}},
        {std::nullopt, PayloadCard::outerSize(pictureCard(std::nullopt)) - QSizeF(8, 8)},
    };
    for (const auto& c : cases) {
        const Tolped card = pictureCard(c.thumb);
        EXPECT_NEAR(TolpedView::photoSize(card).width(), c.photo.width(), 1e-6);
        EXPECT_NEAR(TolpedView::photoSize(card).height(), c.photo.height(), 1e-6);
        // The border takes 4 on each side, hence 8 in both directions. The layout uses outerSize
        // and the drawing photoSize, so the two must agree for every thumbnail.
        EXPECT_EQ(TolpedView::photoSize(card) + QSizeF(8, 8), PayloadCard::outerSize(card));
    }
    // A tall picture is limited by its height: 104 / 300 of 100 is 34.667 wide.
    const QSizeF tall = TolpedView::photoSize(pictureCard(QSize(100, 300)));
    EXPECT_NEAR(tall.width(), 34.667, 1e-3);
    EXPECT_NEAR(tall.height(), 104, 1e-9);
}

// One missing file is enough to mark the card; the note line then tells whether some or all are
// gone. A single file that is present has an empty note line, though countLabel still says "1
// file".
TEST(TolpedViewTest, FileCardsSayWhichFilesAreGone) {
    Files files;
    const QUrl a = files.make(QStringLiteral("a.txt"));
    const QUrl b = files.make(QStringLiteral("b.txt"));
    const QUrl gone = files.gone(QStringLiteral("c.txt"));
    const QUrl alsoGone = files.gone(QStringLiteral("d.txt"));
    const struct {
        QList<QUrl> urls;
        bool missing;
        const char* noteLine;
    } cases[] = {
        {{a}, false, ""},
        {{a, b}, false, "2 files"},
        {{a, b, files.make(QStringLiteral("e")), files.make(QStringLiteral("f")), files.make(QStringLiteral("g"))}, false, "5 files"},
        {{a, gone}, true, "Some files deleted"},
        {{gone, alsoGone}, true, "Original file deleted"},
        {{gone}, true, "Original file deleted"},
    };
    for (const auto& c : cases) {
        const Payload payload = Payload::file(c.urls);
        EXPECT_EQ(TolpedView::fileMissing(payload), c.missing) << c.noteLine;
        EXPECT_EQ(FileCardFace::noteLine(payload, TolpedView::fileMissing(payload)).toStdString(), c.noteLine);
    }
    EXPECT_EQ(TolpedView::countLabel(Payload::file({a})), QStringLiteral("1 file"));
    EXPECT_FALSE(TolpedView::fileMissing(Payload::text(QStringLiteral("no files"))));
}

// Sideways the icons stand 8 apart around the middle, so four lie at -12, -4, 4 and 12. Their
// height steps up by 1.5 for each place away from icon n / 2, rounded down: with four, icon 2 is
// lowest and icon 0 is raised by 3.
TEST(TolpedViewTest, FileIconsFanOutSymmetrically) {
    const struct {
        int n;
        QList<QPointF> offsets;
    } cases[] = {
        {1, {{0, 0}}},
        {2, {{-4, -1.5}, {4, 0}}},
        {3, {{-8, -1.5}, {0, 0}, {8, -1.5}}},
        {4, {{-12, -3}, {-4, -1.5}, {4, 0}, {12, -1.5}}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < c.n; ++i)
            EXPECT_EQ(FileCardFace::iconOffset(i, c.n), c.offsets[i]) << c.n << " icon " << i;
    }
}

// The larger pin overlaps the card by more, so the card's top comes to 14 in all three cases.
TEST(TolpedViewTest, TheClipOrPinOverlapsTheTopOfTheCard) {
    const Tolped text = cardOf(Payload::text(QStringLiteral("x")));
    const Tolped pinnedText = cardOf(Payload::text(QStringLiteral("x")), true);
    const Tolped pinnedNote = cardOf(Payload::note(Note()), true);
    EXPECT_EQ(TolpedView::cardTop(text), 26 - 12);        // metal clip
    EXPECT_EQ(TolpedView::cardTop(pinnedText), 26 - 12);  // pin of 26
    EXPECT_EQ(TolpedView::cardTop(pinnedNote), 36 - 22);  // pin of 36

    TolpedView view(text, 0);
    // Without a spring the card is at its new place at once. The point given is where it hangs:
    // the card is centred on x 300 and starts 14 below y 20. The rectangle is that of the upright
    // card, even though the view is still dropping in at time 0.
    view.place({300, 20}, 0, std::nullopt);
    EXPECT_EQ(view.cardRect(), QRectF(300 - 79, 34, 158, 112));
}

// A card's size is worked out when its item changes: a picture's thumbnail arriving, or a
// note growing, moves its edges and what a frame must draw again.
TEST(TolpedViewTest, TheCardsRectanglesFollowANewItem) {
    TolpedView picture(pictureCard(std::nullopt), 0);
    picture.place({300, 20}, 0, std::nullopt);
    const QRectF before = picture.cardRect();
    // Only the item changes here, with no new call to place, so the new size must come from
    // setItem itself.
    picture.setItem(pictureCard(QSize(400, 100)));
    EXPECT_EQ(picture.cardRect().size(), PayloadCard::outerSize(pictureCard(QSize(400, 100))));
    EXPECT_NE(picture.cardRect().size(), before.size());
    EXPECT_TRUE(rested(picture).reach(100).contains(picture.cardRect()));

    Note note;
    note.text = QStringLiteral("one");
    TolpedView noteView(cardOf(Payload::note(note)), 0);
    noteView.place({300, 20}, 0, std::nullopt);
    // Both heights are read at time 100 with the card at rest, so the added lines of the note
    // alone can make the second one larger.
    const double shortReach = rested(noteView).reach(100).height();
    note.text = QStringLiteral("one\ntwo\nthree\nfour\nfive");
    noteView.setItem(cardOf(Payload::note(note)));
    EXPECT_GT(noteView.reach(100).height(), shortReach);
    EXPECT_EQ(noteView.cardRect().height(),
              PayloadCard::outerSize(cardOf(Payload::note(note))).height());
}

// The swing is timed from the creation time, here 5, and starts at its full 16 degrees rather than
// building up to it.
TEST(TolpedViewTest, ANewCardDropsInSwingingFromSixteenDegrees) {
    TolpedView view(cardOf(Payload::text(QStringLiteral("x"))), 5);
    EXPECT_NEAR(view.swing().value(5), 16, 1e-9);
    EXPECT_TRUE(view.moving(5.5));
    // A damped pendulum: it swings past its rest the other way before it settles.
    double lowest = 0;
    for (double t = 5; t < 7; t += 0.005)
        lowest = std::min(lowest, view.swing().value(t));
    EXPECT_LT(lowest, -5);
    EXPECT_FALSE(view.moving(20));
}

TEST(TolpedViewTest, AGustSwingsTheCardWithinItsDelayByItsRange) {
    // Delay and strength may differ from gust to gust, so the limits are tried on twenty fresh
    // cards.
    for (int round = 0; round < 20; ++round) {
        TolpedView view(cardOf(Payload::text(QStringLiteral("x"))), 0);
        rested(view).breeze(100);
        EXPECT_TRUE(view.moving(100));
        const Sway s = sway(view, 100, 2);
        // firstMove stays at -1 if the card never swung, so this fails when the gust does nothing.
        EXPECT_GE(s.firstMove, 0);
        // The longest delay is 0.35 s; the 0.004 allows for two steps of the sampling in sway.
        EXPECT_LE(s.firstMove, 0.35 + 0.004);
        EXPECT_GE(s.peak, 1.6 - 1e-6);
        EXPECT_LE(s.peak, 3.4 + 1e-6);
        EXPECT_FALSE(view.moving(130));
    }
}

TEST(TolpedViewTest, BeingCopiedSwingsTheCardByThreeDegreesOnce) {
    TolpedView view(cardOf(Payload::text(QStringLiteral("x"))), 0);
    rested(view).setCopied(true, 100);
    view.setCopied(true, 100.1);  // no change, no second swing
    Sway s = sway(view, 100, 3);
    EXPECT_NEAR(s.peak, 3, 1e-3);
    // Ending the copied state must not swing the card again. What is left of the first swing, ten
    // seconds on, stays under the limit of 0.01.
    view.setCopied(false, 110);
    s = sway(view, 110, 1);
    EXPECT_LT(s.peak, 0.01);
}

TEST(TolpedViewTest, PressingShrinksAndHoveringGrowsTheCard) {
    TolpedView view(cardOf(Payload::text(QStringLiteral("x"))), 0);
    rested(view).setHovering(true, 100);
    EXPECT_NEAR(view.scale(100.18), 1.035, 1e-9);
    EXPECT_NEAR(view.badgeOpacity(100.14), 1, 1e-9);
    // The press wins over the hover that is still on: the card goes to 0.95, not to 0.95 times
    // 1.035. Once released, it returns to the hovering size and not to 1.
    view.setPressed(true, 101);
    EXPECT_GT(view.scale(101.2), 0.95);  // the press takes 0.45 s
    EXPECT_NEAR(view.scale(101.45), 0.95, 1e-9);
    view.setPressed(false, 102);
    EXPECT_NEAR(view.scale(105), 1.035, 1e-3);
    view.setDragging(true);
    EXPECT_EQ(view.badgeOpacity(105), 0);  // a dragged card hides its badges at once
    // Dragging ends before the hover does, so the badges found hidden at 107 are hidden by the
    // pointer leaving and not by the drag.
    view.setDragging(false);
    view.setHovering(false, 106);
    EXPECT_NEAR(view.scale(107), 1, 1e-9);
    EXPECT_EQ(view.badgeOpacity(107), 0);
}

// Half the frame rate is kept for a card whose place moves slower than the speed asked over
// the coming frames: the tail of a shift, never its start, nor a card still dropping in or
// growing under the pointer.
TEST(TolpedViewTest, OnlyTheSlowTailOfAShiftCountsAsCreeping) {
    constexpr double speed = 30;
    // Two frames at 60 a second. With a speed of 30 the limit is 30 * 2 / 60, so a card creeps
    // while it travels less than 1 over them.
    constexpr double frames = 2.0 / 60;
    const Motion::Spring shift = Motion::Spring::response(0.55, 0.78);
    TolpedView view(cardOf(Payload::text(QStringLiteral("x"))), 0);
    const QPointF from = rested(view).hangingPoint(100);
    // The target is set from where the card already hangs, so the way is 180 long whatever place a
    // new view starts at.
    view.place(from + QPointF(180, 0), 100, shift);
    double firstCreep = -1;
    for (double t = 100; view.moving(t); t += 0.004) {
        // The way is measured ahead over the coming frames. Judged by its speed at this instant, a
        // card just setting off from rest would look slow and count as creeping.
        const double travelled =
            QLineF(view.hangingPoint(t), view.hangingPoint(t + frames)).length();
        const bool creeping = view.onlyCreeping(t, t + frames, speed);
        if (creeping && firstCreep < 0)
            firstCreep = t;
        EXPECT_EQ(creeping, travelled < speed * frames) << "at " << t - 100 << " s";
    }
    // If no step counted as creeping, firstCreep is still -1 and this check fails as well.
    EXPECT_GT(firstCreep, 100.1) << "the shift's start counted as creeping";
    EXPECT_LT(firstCreep, 101) << "the shift had no slow tail";

    TolpedView arriving(cardOf(Payload::text(QStringLiteral("y"))), 0);
    // This card's place does not move at all, so distance alone would call it creeping; its swing
    // must rule that out. The same holds below for its growth, which takes 0.18 s and is still
    // going on at 0.05 s.
    EXPECT_FALSE(arriving.onlyCreeping(0.05, 0.05 + frames, speed)) << "a card dropping in";
    rested(arriving).setHovering(true, 100);
    EXPECT_FALSE(arriving.onlyCreeping(100.05, 100.05 + frames, speed))
        << "a card growing under the pointer";
}
