// The running program against clipboard owners that misbehave: throughout, the program answers
// at once (a second start's request to come forward is the measure, as a user starting it
// again feels it), and the first good copy after the hostile owner is a card within a second.
#include "app/RunningApp.h"
#include "support/ClipboardPeerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

struct HostileOwner {
    const char* name;
    QStringList arguments;
};

void PrintTo(const HostileOwner& owner, std::ostream* out) { *out << owner.name; }

// How long the running program takes to answer a request to come forward.
std::optional<qint64> answerTime(const QString& socketPath) {
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(10000))
        return std::nullopt;
    socket.write("come-forward\n");
    socket.flush();
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(10000))
            return std::nullopt;
    return clock.elapsed();
}

class HostileClipboard : public ::testing::TestWithParam<HostileOwner> {};

TEST_P(HostileClipboard, NeitherFreezesTheProgramNorKeepsTheNextCopyOut) {
    RunningApp app(QStringLiteral("hostile-") + GetParam().name);
    app.start();
    ASSERT_TRUE(app.waitForLog("App launched"));
    const QStringList sockets = QDir(app.runtimeFolder()).entryList({"Quillane-*.socket"}, QDir::System);
    ASSERT_EQ(sockets.size(), 1);
    const QString socketPath = app.runtimeFolder() + "/" + sockets.first();
    ASSERT_TRUE(answerTime(socketPath)); // the line's first coming down is behind us

    ClipboardPeerProcess hostile(GetParam().arguments + QStringList{"--stay"});
    ASSERT_TRUE(hostile.owns());
    qint64 worst = 0;
    QElapsedTimer during;
    during.start();
    while (during.elapsed() < 2500) {
        const std::optional<qint64> took = answerTime(socketPath);
        ASSERT_TRUE(took) << "the program did not answer";
        worst = std::max(worst, *took);
        QTest::qWait(100);
    }
    // An answer waited for on the main thread would keep it a second (the reader's deadline for
    // each answer) or more; a loaded machine delays a healthy answer by tens of milliseconds.
    EXPECT_LT(worst, 200) << "the program answered " << worst << " ms late";

    QElapsedTimer clock;
    clock.start();
    ClipboardPeerProcess good({"--text", "the good copy after the hostile owner"});
    ASSERT_TRUE(good.owns());
    EXPECT_TRUE(app.waitForLog("Text card from", 1000)) << "no card a second after the good copy";
    hostile.quit();
}

INSTANTIATE_TEST_SUITE_P(
    , HostileClipboard,
    ::testing::Values(HostileOwner{"NeverAnswers", {"--text", "hello", "--silent"}},
                      HostileOwner{"TakesTheClipboardBackEverySecond",
                                   {"--text", "hello", "--silent", "--retake", "1000"}},
                      HostileOwner{"ListsAHundredTypesItNeverSends", {"--made-up", "100"}},
                      HostileOwner{"AnswersTenSecondsLate", {"--text", "hello", "--late", "10000"}},
                      HostileOwner{"SendsTheWrongType", {"--text", "hello", "--wrong-type"}},
                      HostileOwner{"DeletesItsAnswer", {"--text", "hello", "--delete-property"}},
                      HostileOwner{"StallsALongAnswer", {"--filler", "UTF8_STRING=300000", "--stall"}},
                      HostileOwner{"OffersTwoHundredMegabytes",
                                   {"--filler", "UTF8_STRING=209715200", "--chunk", "1048576"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
