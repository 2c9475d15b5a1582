/*
 * Checks the pager piece by piece: its count label, the capsule behind it, the steppers, the
 * filter pills, the tint dots and the date control. Most tests change the line or click a button
 * found by its object name, then read both the line and the pager to see that they agree. Clicks
 * can replace whole rows of buttons, so the tests settle first and look a button up again before
 * they read it. Filters and the retention setting outlive a single line, which is why the fixture
 * resets them before and after each test. The date tests add a control with a clock of their own,
 * so that the days they expect are fixed.
 */
#include "core/Line.h"
#include "lineui/DateButton.h"
#include "lineui/DayChip.h"
#include "lineui/Pager.h"
#include "lineui/PagerButton.h"
#include "lineui/PagerStep.h"
#include "lineui/TintDot.h"
#include "platform/Defaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>

using namespace quillane;

namespace {

const QStringList filterKeys{QStringLiteral("retentionDays")};

// The first figure is the offset plus one, held between 1 and the count, and the last is the
// offset plus the cards shown, cut at the count. So 42 cards with offset 40 give 41 and min(45,
// 42) = 42. A count of zero or less gives a bare "0".
TEST(PagerCount, LabelTable) {
    struct Case {
        int count, shown, offset;
        const char* label;
    };
    const Case cases[] = {
        {0, 5, 0, "0"},
        {-3, 5, 2, "0"},
        {1, 3, 0, "1–1 / 1"},
        {42, 5, 2, "3–7 / 42"},
        {42, 5, 40, "41–42 / 42"},
        {42, 5, 0, "1–5 / 42"},
        // An offset left behind by a deck that shrank never puts the first figure past the count.
        {32, 5, 35, "32–32 / 32"},
        {3, 5, -1, "1–3 / 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pager::countLabel(c.count, c.shown, c.offset), QString::fromUtf8(c.label))
            << c.count << " " << c.shown << " " << c.offset;
    }
}

// Gives each test a fresh line on the clipboard deck with no filter on, and a pager without a
// parent that is built on that line.
class PagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults::shared().remove(QStringLiteral("retentionDays"));
        line = std::make_unique<Line>();
        line->setShowing(Line::Filter::all);
        line->setShowingPinned(false);
        line->setDateRange(std::nullopt);
        line->setDeck(Line::Deck::clipboard);
        pager = std::make_unique<Pager>(*line);
    }
    void TearDown() override {
        // The pager goes first, as it was built on the line and must not outlive it.
        pager.reset();
        if (line) {
            line->setShowing(Line::Filter::all);
            line->setDateRange(std::nullopt);
            line->setShowingPinned(false);
            line->setDeck(Line::Deck::clipboard);
        }
        line.reset();
        Defaults::shared().remove(QStringLiteral("retentionDays"));
    }

    // The ids come back in the order of hanging, so the first ids belong to the cards that have
    // hung longest.
    QList<QUuid> hangTexts(int n, const QString& prefix = QStringLiteral("card")) {
        QList<QUuid> ids;
        for (int i = 0; i < n; ++i)
            ids.append(line->hang(Payload::text(prefix + QString::number(i)), Origin(std::nullopt), true));
        return ids;
    }
    QAbstractButton* tool(const QString& name) const { return pager->findChild<QAbstractButton*>(name); }
    // Lists the pills in the order they are found, which the tests compare with the order of the
    // row. Pills waiting for deletion would still be listed, so call settle() first.
    QStringList pills() const {
        QStringList names;
        for (const auto* button : pager->findChildren<PagerButton*>()) {
            if (button->objectName().startsWith("pill-"))
                names.append(button->objectName());
        }
        return names;
    }
    // Carries out pending deleteLater calls. Until then a replaced button is still a child of the
    // pager, and a search by name could return it instead of the new one.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<Line> line;
    std::unique_ptr<Pager> pager;
};

// The capsule alone, without the controls on it.
QImage capsule(Pager& pager) {
    // The flags leave out DrawChildren, so buttons and count stay off the picture. The transparent
    // ground matters because render() paints over what the image already holds.
    QImage image(pager.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    pager.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

// Changes the palette of the whole application, so a test that calls this has to put the default
// one back at its end.
void useAppearance(bool dark) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(236, 236, 236));
    QApplication::setPalette(palette);
}

// The capsule is kept as a picture: after the appearance or its size changes it must look as
// a capsule made afresh does.
TEST_F(PagerTest, TheCapsuleFollowsTheAppearanceAndItsSize) {
    hangTexts(8);
    pager->setFigures(5, 5);
    useAppearance(false);
    const QImage light = capsule(*pager);

    useAppearance(true);
    const QImage dark = capsule(*pager);
    EXPECT_NE(dark, light) << "the kept capsule stayed light";
    {
        // Has the same line, figures and size as the first pager, so the two pictures can differ
        // only if the first still draws an outdated capsule.
        Pager afresh(*line);
        afresh.setFigures(5, 5);
        afresh.resize(pager->size());
        EXPECT_EQ(dark, capsule(afresh));
    }

    // Only the width changes and the appearance stays dark, so this step tests the size on its
    // own.
    pager->resize(pager->width() + 40, pager->height());
    const QImage wider = capsule(*pager);
    Pager afresh(*line);
    afresh.setFigures(5, 5);
    afresh.resize(pager->size());
    EXPECT_EQ(wider, capsule(afresh)) << "the kept capsule kept its old size";
    QApplication::setPalette(QPalette());
}

TEST_F(PagerTest, TheLabelFollowsTheRopeAndNeverRunsPastACountThatShrank) {
    const QList<QUuid> ids = hangTexts(40);
    pager->setFigures(5, 5);
    EXPECT_EQ(pager->countText(), "1–5 / 40");
    // With five of 40 cards shown, 35 is the last offset: 35 + 5 = 40.
    line->pan(35, 5);
    EXPECT_EQ(pager->countText(), "36–40 / 40");
    // Eight cards come down while the offset stays where it was.
    for (int i = 0; i < 8; ++i)
        line->discard(ids[i], true);
    ASSERT_EQ(line->matching().size(), 32);
    ASSERT_EQ(line->panOffset(), 35);
    // The pager pulls the offset back before it makes the label: 32 - 5 = 27 gives 28–32. The raw
    // offset of 35 handed to countLabel would read "32–32 / 32", as the table above shows.
    EXPECT_EQ(pager->countText(), "28–32 / 32");
}

TEST_F(PagerTest, TheSteppersPageOneCardAndStopAtTheEnds) {
    hangTexts(7);
    pager->setFigures(5, 5);
    auto steps = pager->findChildren<PagerStep*>();
    ASSERT_EQ(steps.size(), 2);
    // Told apart by direction, so the test does not depend on which stepper is found first.
    PagerStep* back = steps[0]->direction() == PagerStep::Direction::back ? steps[0] : steps[1];
    PagerStep* forward = back == steps[0] ? steps[1] : steps[0];
    // Four clicks, of which two count: the last offset is 7 - 5 = 2.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(line->panOffset(), 2);
    EXPECT_EQ(pager->countText(), "3–7 / 7");
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(pager->countText(), "2–6 / 7");
}

// Computes the schedule without waiting. The first repeat comes at 0.35 + 0.1105 = 0.4605 s, so
// the starting value is shortened once before its first use. Each later gap is about 0.85 of the
// one before, until it stays at 0.045 s.
TEST(PagerStepTiming, TheRampFollowsTheScheduleFromThePress) {
    // Step times counted from the press: at once, after the hold delay, then ever shorter
    // intervals down to the fastest, which repeats.
    std::vector<double> times{0, PagerStep::holdDelayMs / 1000.0};
    double interval = PagerStep::firstRamp;
    // Runs past two seconds so that both counts below are complete.
    while (times.back() < 2.0) {
        interval = PagerStep::nextInterval(interval);
        times.push_back(times.back() + interval);
    }
    const std::vector<double> expected{0, 0.35, 0.4605, 0.5544, 0.6343, 0.7021, 0.7598, 0.8088, 0.8538};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(times[i], expected[i], 0.0005) << i;
    const auto within = [&](double seconds) {
        return std::count_if(times.begin(), times.end(), [&](double t) { return t < seconds; });
    };
    // Nine steps fall up to 0.8538 s, and three more at 0.045 s apart end at 0.9888 s. Another 22
    // fit before two seconds, which makes 34.
    EXPECT_EQ(within(1.0), 12);
    EXPECT_EQ(within(2.0), 34);
}

TEST(PagerStepHold, AClickStepsOnceAndAHoldRepeatsUntilTheRelease) {
    int steps = 0;
    PagerStep step(PagerStep::Direction::forward, [&] { ++steps; });
    step.show();
    QTest::mouseClick(&step, Qt::LeftButton);
    // Longer than the hold delay of 0.35 s, so a timer still running after the release would show
    // as a second step.
    QTest::qWait(500);
    EXPECT_EQ(steps, 1) << "no step follows a release during the wait";

    steps = 0;
    QTest::mousePress(&step, Qt::LeftButton);
    QTest::qWait(1000);
    QTest::mouseRelease(&step, Qt::LeftButton);
    // The schedule has 12 steps in the first second; the range leaves room for timers that fire
    // late and for a wait that runs a little long.
    EXPECT_GE(steps, 9);
    EXPECT_LE(steps, 13);
    const int atRelease = steps;
    // At the fastest pace 200 ms would hold about four more steps.
    QTest::qWait(200);
    EXPECT_EQ(steps, atRelease);

    // A stepper hidden while held stops repeating.
    steps = 0;
    QTest::mousePress(&step, Qt::LeftButton);
    step.hide();
    QTest::qWait(500);
    // The one step is that of the press itself, which comes at once.
    EXPECT_EQ(steps, 1);
}

TEST_F(PagerTest, TheFilterRowStaysOpenWhileTheFilterHidesCards) {
    hangTexts(2);
    line->hang(Payload::text(QStringLiteral("https://example.org")), Origin(std::nullopt), true);
    settle();
    EXPECT_TRUE(pills().isEmpty());
    ASSERT_NE(tool("filters"), nullptr);

    tool("filters")->click();
    settle();
    // The row offers every kind, although the line holds only texts and a link.
    EXPECT_EQ(pills(), (QStringList{"pill-all", "pill-text", "pill-link", "pill-colour", "pill-image", "pill-file"}));
    tool("pill-link")->click();
    settle();
    EXPECT_EQ(line->showing(), Line::Filter::link);
    EXPECT_EQ(pills().size(), 6) << "a filter that hides cards keeps the row open";
    EXPECT_TRUE(static_cast<PagerButton*>(tool("pill-link"))->isLit());
    EXPECT_FALSE(static_cast<PagerButton*>(tool("pill-all"))->isLit());

    // Showing all hides nothing, so the row no longer has a reason to stay open and folds by
    // itself.
    tool("pill-all")->click();
    settle();
    EXPECT_TRUE(pills().isEmpty());
    EXPECT_NE(tool("filters"), nullptr);
}

TEST_F(PagerTest, OpeningTheFilterRowFoldsTheDatesAndACollapseClosesBoth) {
    hangTexts(2);
    pager->dateButton().setLevel(2);
    tool("filters")->click();
    settle();
    // The row and the dates give way to each other: opening the pills takes the date control from
    // level 2 back to 0.
    EXPECT_EQ(pager->dateButton().level(), 0);
    EXPECT_TRUE(pager->isExpanded());
    pager->dateButton().setLevel(1);
    line->collapseFilter();
    settle();
    EXPECT_FALSE(pager->isExpanded());
    EXPECT_EQ(pager->dateButton().level(), 0);
    EXPECT_TRUE(pills().isEmpty());
}

TEST_F(PagerTest, ThePinnedSwitchTogglesTheLineAndSaysSo) {
    hangTexts(1);
    tool("pinnedOnly")->click();
    settle();
    EXPECT_TRUE(line->showingPinned());
    auto* pin = static_cast<PagerButton*>(tool("pinnedOnly"));
    EXPECT_TRUE(pin->isLit());
    EXPECT_EQ(pin->content(), "pin.fill");
    EXPECT_EQ(pin->toolTip(), "Watching what is pinned");
    pin->click();
    settle();
    EXPECT_FALSE(line->showingPinned());
    // Looked up again, because the click may have replaced the button that pin points to.
    EXPECT_EQ(static_cast<PagerButton*>(tool("pinnedOnly"))->toolTip(), "Watch what is pinned");
}

TEST_F(PagerTest, TheSearchButtonAsksForTheSearch) {
    int asked = 0;
    QObject::connect(pager.get(), &Pager::searchRequested, [&] { ++asked; });
    tool("search")->click();
    EXPECT_EQ(asked, 1);
}

// A single tint leaves nothing to choose between, so the dots wait for a second one. They come in
// the order of the line's pillTints, and clicking a dot that is on takes its tint out of the
// filter again.
TEST_F(PagerTest, TheNotesDeckShowsTintDotsOnlyForTwoTintsOrMore) {
    Note plain;
    plain.text = QStringLiteral("plain");
    line->hang(plain);
    line->setDeck(Line::Deck::notes);
    settle();
    EXPECT_TRUE(pager->findChildren<TintDot*>().isEmpty());
    EXPECT_EQ(tool("search"), nullptr);

    Note yellow;
    yellow.text = QStringLiteral("yellow");
    yellow.tint = NoteTint::yellow;
    line->hang(yellow);
    settle();
    QList<NoteTintChoice> shown;
    for (const TintDot* dot : pager->findChildren<TintDot*>())
        shown.append(dot->choice());
    EXPECT_EQ(shown, line->pillTints());
    ASSERT_EQ(shown.size(), 2);

    pager->findChild<TintDot*>("tint-yellow")->click();
    settle();
    EXPECT_EQ(line->showingTints(), std::set<NoteTintChoice>{NoteTintChoice::yellow});
    TintDot* on = pager->findChild<TintDot*>("tint-yellow");
    EXPECT_TRUE(on->isOn());
    EXPECT_TRUE(on->toolTip().startsWith("Stop watching"));
    on->click();
    settle();
    EXPECT_TRUE(line->showingTints().empty());
    // TearDown does not reset the tints, so they are cleared here, even if an expectation above
    // has failed.
    line->setShowingTints({});
}

// --- The date-range control ---

class DateButtonTest : public PagerTest {
protected:
    void SetUp() override {
        PagerTest::SetUp();
        // A fixed moment in the afternoon. It lies late enough in the month that the earliest
        // chip, 13 days back, is still in December.
        now = QDateTime(QDate(2026, 12, 16), QTime(15, 30));
        // The control asks for the time through this function, so a test that changes now moves
        // the control's today as well.
        dates = std::make_unique<DateButton>(*line, nullptr, [this] { return now; });
    }
    void TearDown() override {
        // The control was built on the line, which the base class destroys.
        dates.reset();
        PagerTest::TearDown();
    }
    QAbstractButton* button(const QString& name) const { return dates->findChild<QAbstractButton*>(name); }
    PagerButton* look(const QString& name) const { return dates->findChild<PagerButton*>(name); }
    void press(const QString& name) {
        QAbstractButton* found = button(name);
        ASSERT_NE(found, nullptr) << name.toStdString();
        found->click();
        settle();
    }
    QDate day(int offset) const { return now.date().addDays(offset); }
    // Compares whole days in local time and ignores the hours; false when no range is set.
    bool rangeIs(QDate first, QDate last) const {
        const auto& range = line->dateRange();
        return range && range->from().toLocalTime().date() == first && range->until().toLocalTime().date() == last;
    }

    QDateTime now;
    std::unique_ptr<DateButton> dates;
};

TEST_F(DateButtonTest, FoldedItShowsTheClockThenTheChosenDay) {
    EXPECT_EQ(look("clock")->content(), "clock");
    EXPECT_FALSE(look("clock")->isLit());
    EXPECT_EQ(look("caption"), nullptr);
    press("clock");
    EXPECT_EQ(dates->level(), 1);
    press("today");
    EXPECT_EQ(dates->level(), 0);
    EXPECT_TRUE(rangeIs(day(0), day(0)));
    EXPECT_EQ(look("clock")->content(), "calendar");
    EXPECT_TRUE(look("clock")->isLit());
    EXPECT_EQ(look("caption")->content(), line->dateRange()->label());
}

// The first press sets the day and the second clears it. Today and yesterday fold the control to
// level 0 both times, while a chip leaves the row open at level 2, so each case opens the level
// its button needs.
TEST_F(DateButtonTest, PickingTheChosenDayAgainClears) {
    struct Case {
        const char* button;
        int offset;
        int levelAfter;
    };
    for (const Case& c : {Case{"today", 0, 0}, Case{"yesterday", -1, 0}, Case{"chip-5", -5, 2}}) {
        dates->setLevel(c.levelAfter == 2 ? 2 : 1);
        settle();
        press(c.button);
        EXPECT_TRUE(rangeIs(day(c.offset), day(c.offset))) << c.button;
        EXPECT_EQ(dates->level(), c.levelAfter) << c.button;
        dates->setLevel(c.levelAfter == 2 ? 2 : 1);
        settle();
        press(c.button);
        EXPECT_FALSE(line->dateRange().has_value()) << c.button;
        EXPECT_EQ(dates->level(), c.levelAfter) << c.button;
    }
}

TEST_F(DateButtonTest, TheRowOffersTwelveDaysAndTheLitOneShowsTheChoice) {
    dates->setLevel(1);
    settle();
    press("wayOn");
    EXPECT_EQ(dates->level(), 2);
    QList<int> offsets;
    for (const DayChip* chip : dates->findChildren<DayChip*>()) {
        offsets.append(chip->offset());
        EXPECT_EQ(chip->content(), QString::number(day(chip->offset()).day()));
    }
    // Begins at -2, as today and yesterday have buttons of their own; together they cover 14 days.
    EXPECT_EQ(offsets, (QList<int>{-2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13}));
    press("chip-3");
    EXPECT_TRUE(look("chip-3")->isLit());
    EXPECT_FALSE(look("chip-4")->isLit());
    EXPECT_FALSE(look("today")->isLit());
    // Closing does more than fold: it drops the chosen range too.
    press("closeButton");
    EXPECT_FALSE(line->dateRange().has_value());
    EXPECT_EQ(dates->level(), 0);
}

TEST_F(DateButtonTest, EarlierExistsOnlyForLongRetentionsAndCoversTheRest) {
    struct Case {
        int retention;
        bool earlier;
    };
    // The buttons reach back to day -13, so a retention of 14 leaves nothing earlier and 30 is the
    // first case with a rest to cover.
    for (const Case& c : {Case{7, false}, Case{14, false}, Case{30, true}, Case{90, true}}) {
        Defaults::shared().set(QStringLiteral("retentionDays"), c.retention);
        // The round before may have left the control at level 2. Going through level 1 makes this
        // a real change, so that the row is built for the new retention.
        dates->setLevel(1);
        dates->setLevel(2);
        settle();
        EXPECT_EQ(button("earlier") != nullptr, c.earlier) << c.retention;
        if (!c.earlier)
            continue;
        press("earlier");
        // The retention counts today. With 30 days the oldest is day -29, so the stretch runs from
        // 17 November to 2 December.
        EXPECT_TRUE(rangeIs(day(1 - c.retention), day(-14))) << c.retention;
        EXPECT_TRUE(look("earlier")->isLit());
        // A stretch of days lights no single day.
        EXPECT_FALSE(dates->isToday());
        EXPECT_FALSE(dates->isYesterday());
        for (const int offset : DateButton::offsets)
            EXPECT_FALSE(dates->isLit(offset));
        press("earlier");
        EXPECT_FALSE(line->dateRange().has_value());
        EXPECT_EQ(dates->level(), 2);
    }
}

TEST_F(DateButtonTest, AfterMidnightTheChosenDayIsYesterday) {
    dates->setLevel(1);
    settle();
    press("today");
    EXPECT_TRUE(dates->isToday());
    // Only the clock moves. The range keeps its date, 16 December, which is day -1 as seen from
    // the 17th.
    now = now.addDays(1);
    EXPECT_FALSE(dates->isToday());
    EXPECT_TRUE(dates->isYesterday());
    EXPECT_TRUE(rangeIs(day(-1), day(-1)));
}

} // namespace
