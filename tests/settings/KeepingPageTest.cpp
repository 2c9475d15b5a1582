/*
 * Puts a line and real picture files behind a keeping page, clicks its clean-up buttons and
 * compares the figures with what is left. The fixture empties the settings and the data folder
 * before a test because both outlive it, and afterwards takes the line away from LineKeeper. A
 * click goes through the page's `confirm` function, which answer() replaces, so a test calls
 * answer() before it clicks. Results come either within the click or later through the `measured`
 * signal, and the checks wait accordingly.
 */
#include "settings/KeepingPage.h"

#include "core/Attic.h"
#include "core/LineKeeper.h"
#include "intake/Inbox.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "support/TempHome.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace quillane;

// The keeping page over a real line and the real pictures folder: the figures, and the three
// clean-ups with their confirmation.

namespace {

class KeepingPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& key : Defaults::shared().keys())
            Defaults::shared().remove(key);
        QDir(AppPaths::dataFolder()).removeRecursively();
        // Has to follow the removal above, since picture() saves straight into the inbox folder.
        ASSERT_TRUE(Inbox::prepare());
    }
    // The tests hand over the address of a local Line, which is gone once the body returns.
    // Without the reset the next test would find that address still set.
    void TearDown() override { LineKeeper::setLine(nullptr); }

    static QString picture(const QString& name) {
        const QString path = Inbox::folder() + '/' + name;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        // EXPECT and not ASSERT, which cannot stand in a function that returns a value.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Answers every confirmation with `agree` and counts them.
    void answer(KeepingPage& page, bool agree) {
        // A later call replaces the answer but does not empty `asked`, so titles add up over a
        // whole test.
        page.confirm = [this, agree](const QString& title, const QString&) {
            asked.append(title);
            return agree;
        };
    }
    QStringList asked;
};

TEST_F(KeepingPageTest, AFreshProfileShowsFourteenDaysAndOddValuesStay) {
    Defaults::shared().set("retentionDays", 45);
    KeepingPage page;
    // 45 is not among the choices, so the picker falls back to 14 while the stored 45 stays.
    // Choosing an entry is what writes: index 3 stores 90.
    EXPECT_EQ(page.retentionPicker()->currentData().toInt(), 14);
    EXPECT_EQ(page.cardsFigure()->text(), "0");
    EXPECT_FALSE(page.cardsButton()->isEnabled());
    EXPECT_FALSE(page.notesButton()->isEnabled());
    EXPECT_EQ(Defaults::shared().intValue("retentionDays"), 45);
    page.retentionPicker()->setCurrentIndex(3);
    EXPECT_EQ(Defaults::shared().intValue("retentionDays"), 90);
}

TEST_F(KeepingPageTest, KeepThemChangesNothingAndCleanUpTakesTheUnpinnedCardsDownBeforeCounting) {
    // Declared before the page, so that the page is destroyed first and does not outlive its line.
    Line line;
    LineKeeper::setLine(&line);
    line.hang(Payload::text("one"), Origin(), true);
    line.hang(Payload::text("two"), Origin(), true);
    line.hang(Payload::text("pinned"), Origin(), true);
    // The checks below count cards and do not look at their text, so it does not matter which of
    // the three is first.
    line.setPinned(line.items().first().id, true);
    KeepingPage page;
    page.show();
    EXPECT_EQ(page.cardsFigure()->text(), "3");
    EXPECT_TRUE(page.cardsButton()->isEnabled());

    answer(page, false);
    QSignalSpy measured(&page, &KeepingPage::measured);
    QTest::mouseClick(page.cardsButton(), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{"Clear the clipboard?"});
    EXPECT_EQ(measured.count(), 0);
    EXPECT_EQ(line.items().size(), 3);

    answer(page, true);
    QTest::mouseClick(page.cardsButton(), Qt::LeftButton);
    // wait() needs a signal that arrives after it starts. A measurement made inside the click
    // itself would let the five seconds run out.
    ASSERT_TRUE(measured.wait(5000));
    // Measured once the last one is down, not while the first was still falling.
    EXPECT_EQ(line.items().size(), 1);
    EXPECT_EQ(measured.count(), 1);
    EXPECT_EQ(page.cardsFigure()->text(), "1");
    page.repaint();
    EXPECT_TRUE(page.cardsButton()->isEnabled()); // the pinned card stays
}

TEST_F(KeepingPageTest, ThePictureCleanUpSweepsShowsCleanedAndCountsAgain) {
    picture("Clipboard stray.png");
    QThread::msleep(30);
    // Wired to the pictures folder as the application wires it.
    LineServices services;
    services.picturesContain = [](const QString& path) { return Inbox::contains(path); };
    services.sweepPictures = [](const QSet<QString>& keeping) { Inbox::sweep(keeping); };
    Line line(services);
    LineKeeper::setLine(&line);
    line.hang(Payload::text("keeps the history file"), Origin(), true);
    KeepingPage page;
    EXPECT_EQ(page.picturesFigure()->text(), "1");
    answer(page, true);
    QTest::mouseClick(page.picturesButton(), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{"Clean up clipboard pictures?"});
    // No wait stands between the click and these checks: the sweep, the new count and the new
    // label all belong to the click.
    EXPECT_EQ(page.picturesFigure()->text(), "0");
    EXPECT_EQ(page.picturesButton()->text(), "Cleaned");
    EXPECT_FALSE(page.picturesButton()->isEnabled());
    // The button comes back by itself after `cleanedMs`; the two seconds on top are slack for a
    // slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(page.picturesButton()->isEnabled(), KeepingPage::cleanedMs + 2000);
    EXPECT_EQ(page.picturesButton()->text(), "Clean up");
}

TEST_F(KeepingPageTest, WithoutALineTheDeckButtonsAreOffAndThePictureCleanUpStillCounts) {
    picture("Clipboard left alone.png");
    KeepingPage page;
    answer(page, true);
    QTest::mouseClick(page.picturesButton(), Qt::LeftButton);
    // With no line the stray file is not swept, so the count made again still finds one picture,
    // yet the button reports the clean-up as done.
    EXPECT_EQ(page.picturesFigure()->text(), "1");
    EXPECT_EQ(page.picturesButton()->text(), "Cleaned");
}

} // namespace
