/*
 * Follows the recognition answers for one hung picture from the scan services into the card, the
 * search and the history file. Hanging the picture makes the line ask for two scans, QR codes and
 * text; the log keeps both callbacks, and each test calls them when and in the order it needs.
 */
#include "core/LineTest.h"

#include <functional>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

class LineRecognitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetData();
        line = std::make_unique<Line>(servicesLoggingTo(log));
        picture = QUrl::fromLocalFile(makePicture(QStringLiteral("Clipboard 4.png")));
        id = line->hang(Payload::image(picture), Origin(), true);
        // scan() indexes both entries, so a test must not go on without them.
        ASSERT_EQ(log->scans.size(), 2);
    }

    // Finds a scan by its kind, so the tests don't depend on which of the two the line asks for
    // first.
    ServiceLog::Scan& scan(bool qr) { return log->scans[log->scans[0].qr == qr ? 0 : 1]; }

    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
    std::unique_ptr<Line> line;
    QUrl picture;
    QUuid id;
};

} // namespace

TEST_F(LineRecognitionTest, TheFirstAnswerOfEachKindIsKept) {
    scan(true).answerCodes({QStringLiteral("first")});
    scan(true).answerCodes({QStringLiteral("second")});
    scan(false).answerText(QString());
    scan(false).answerText(QStringLiteral("late"));
    const Tolped& card = line->items().first();
    EXPECT_EQ(card.qrcodes, QStringList{QStringLiteral("first")});
    EXPECT_EQ(card.ocr, QString()); // an empty answer counts as an answer
    // Four answers lead to a single refresh: the two repeats are dropped, and the empty text
    // brings no refresh of its own.
    EXPECT_EQ(log->refreshed, QList<QUuid>{id});
    EXPECT_EQ(log->lastRegistered.first().qrcodes, card.qrcodes);
}

TEST_F(LineRecognitionTest, AnswersArrivingWithinFiveSecondsAreWrittenOnceFiveSecondsAfterTheFirst) {
    scan(true).answerCodes({QStringLiteral("code")});
    QTest::qWait(1000);
    scan(false).answerText(QStringLiteral("words"));
    // This is about 4.5 seconds after the first answer, so neither answer may be in the file yet.
    // The wait below ends near 6 seconds, leaving room for a write due at 5.
    QTest::qWait(3500);
    ASSERT_EQ(historyFile().size(), 1);
    EXPECT_FALSE(historyFile().first().qrcodes.has_value());
    EXPECT_FALSE(historyFile().first().ocr.has_value());
    EXPECT_TRUE(QTest::qWaitFor([] { return historyFile().first().ocr.has_value(); }, 1500));
    EXPECT_EQ(historyFile().first().qrcodes, QStringList{QStringLiteral("code")});
    EXPECT_EQ(historyFile().first().ocr, QStringLiteral("words"));
}

TEST_F(LineRecognitionTest, AnAnswerForACardThatHasFallenIsIgnored) {
    line->drop(id, true);
    // The card stays in the list while it falls, so the answers are held back until it is really
    // gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->items().isEmpty(); }, 5000));
    scan(false).answerText(QStringLiteral("words"));
    scan(true).answerCodes({QStringLiteral("code")});
    EXPECT_TRUE(log->refreshed.isEmpty());
}

// The search keeps each card's folded strings between reads; an answer or a new origin that
// arrives while the query stays the same must still be searched.
TEST_F(LineRecognitionTest, TheSearchSeesWhatArrivesWhileItIsOpen) {
    const struct {
        const char* name;
        const char* query;
        std::function<void()> change;
    } cases[] = {
        {"recognised text", "invoice", [&] { scan(false).answerText(QStringLiteral("INVOICE 42")); }},
        {"QR codes", "homenet",
         [&] { scan(true).answerCodes({QStringLiteral("WIFI:S:HomeNet;T:WPA;;")}); }},
        {"hung again from another application", "browser",
         [&] { line->hang(Payload::image(picture), Origin(QStringLiteral("Browser")), true); }},
    };
    for (const auto& c : cases) {
        line->setQuery(QString::fromUtf8(c.query));
        // This read comes before the change on purpose: it makes the line fold the card's strings,
        // and the later read must not be answered from that stale copy.
        EXPECT_TRUE(line->matching().isEmpty()) << c.name;
        c.change();
        // Hanging the same picture again in the last case must update the existing card, keeping
        // its id, and not add a second one.
        ASSERT_EQ(line->items().size(), 1) << c.name;
        const QList<Tolped> found = line->matching();
        ASSERT_EQ(found.size(), 1) << c.name;
        EXPECT_EQ(found.first().id, id) << c.name;
    }
}
