// The limit can only be set before the program starts: the probe (tests/platform/probes) is
// run as a program of its own, as the app's main is.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct ProbeRun {
    int limit = -1;
    int added = -1;
    int lines = -1;
};

ProbeRun runProbe(const std::optional<QString>& threadLimit) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("OMP_THREAD_LIMIT"));
    if (threadLimit)
        environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), *threadLimit);
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(QUILLANE_THREAD_LIMIT_PROBE), {});
    if (!probe.waitForFinished(120000))
        probe.kill();
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("limit=(\\d+) added=(-?\\d+) lines=(\\d+)"))
            .match(output);
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
}

} // namespace

TEST(OpenMPThreadLimit, AProgramStartedWithoutTheLimitRunsAgainWithOneThread) {
    const ProbeRun run = runProbe(std::nullopt);
    EXPECT_EQ(run.limit, 1);
    EXPECT_GT(run.lines, 20) << "the page was read";
    EXPECT_EQ(run.added, 0) << "the reading started no threads";
}

// The same reading with a limit of the user's own: kept, and the reading spreads over threads
// (which shows that counting them above could have seen any).
TEST(OpenMPThreadLimit, ALimitOfTheUsersOwnIsKept) {
    const ProbeRun run = runProbe(QStringLiteral("3"));
    EXPECT_EQ(run.limit, 3);
    EXPECT_GT(run.lines, 20);
    EXPECT_GT(run.added, 0);
}
