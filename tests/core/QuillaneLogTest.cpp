/*
 * Runs the log through real files: lines are written, flushed, read back and matched against one
 * stamp pattern. A read before the flush could miss lines, so each test that writes through the
 * log flushes first. Many checks count lines from zero and so need a data folder without a log at
 * the start. Further tests cover order across threads, escaping, the joined text of both files and
 * rotation.
 */
#include "core/QuillaneLog.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace quillane;

namespace {

// Group 1 is the 18-character stamp and group 2 the text. Two brackets, a space and the newline
// bring the overhead of a line to 22 bytes, which the size checks below rely on.
const QRegularExpression linePattern(
    QStringLiteral(R"(^\[(\d\d-\d\d \d\d:\d\d:\d\d\.\d\d\d)\] (.*)$)"));

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList logLines() {
    QString text = QString::fromUtf8(readFile(QuillaneLog::currentLogPath()));
    // The last newline ends a line and would otherwise give an extra empty entry. An empty log
    // still gives one empty string, not an empty list.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

// Same layout as the log's stamps. The fields have fixed width and run from month to millisecond,
// so comparing them as text orders them by time within one year.
QString stampNow() {
    return QLocale::system().toString(QDateTime::currentDateTime(),
                                      QStringLiteral("MM-dd HH:mm:ss.zzz"));
}

} // namespace

TEST(QuillaneLog, FirstWriteMakesTheFolderAndOneStampedLine) {
    ASSERT_FALSE(QFileInfo::exists(AppPaths::dataPath("logs")));
    const QString before = stampNow();
    QuillaneLog::write("App launched");
    const QString after = stampNow();
    QuillaneLog::flush();

    EXPECT_EQ(QuillaneLog::currentLogPath(), AppPaths::dataPath("logs/Quillane.log"));
    const QByteArray bytes = readFile(QuillaneLog::currentLogPath());
    ASSERT_TRUE(bytes.endsWith('\n'));
    ASSERT_EQ(bytes.count('\n'), 1);
    const auto match = linePattern.match(QString::fromUtf8(bytes.chopped(1)));
    ASSERT_TRUE(match.hasMatch()) << bytes.constData();
    EXPECT_EQ(match.captured(2), "App launched");
    // The stamp is the time of the call.
    EXPECT_GE(match.captured(1), before);
    EXPECT_LE(match.captured(1), after);
}

TEST(QuillaneLog, LinesFromOneThreadKeepCallOrderAndTheirOwnTimes) {
    QStringList expected;
    for (int i = 0; i < 300; ++i) {
        const QString text = QStringLiteral("line %1 · 中文").arg(i);
        QuillaneLog::write(text);
        expected.append(text);
    }
    QuillaneLog::flush();

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), expected.size());
    // An empty string sorts before any stamp, so the first line passes.
    QString previousStamp;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto match = linePattern.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << qPrintable(lines[i]);
        EXPECT_EQ(match.captured(2), expected[i]);
        EXPECT_GE(match.captured(1), previousStamp);
        previousStamp = match.captured(1);
    }
}

TEST(QuillaneLog, LinesFromManyThreadsArriveWholeAndNoneIsLost) {
    constexpr int threads = 4;
    constexpr int perThread = 250;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                QuillaneLog::write(QStringLiteral("writer %1 line %2").arg(t).arg(i));
        });
    }
    for (auto& writer : writers)
        writer.join();
    // The writers have to finish first, or the flush could miss their later lines.
    QuillaneLog::flush();

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), threads * perThread);
    // Holds the next number expected from each writer. With 1000 lines in total and no gap in a
    // writer's numbers, no line is lost or repeated.
    std::vector<int> nextOf(threads, 0);
    const QRegularExpression body(QStringLiteral(R"(^writer (\d) line (\d+)$)"));
    for (const QString& line : lines) {
        const auto match = body.match(linePattern.match(line).captured(2));
        ASSERT_TRUE(match.hasMatch()) << qPrintable(line);
        const int writer = match.captured(1).toInt();
        // Each thread's own lines stay in its call order.
        EXPECT_EQ(match.captured(2).toInt(), nextOf[writer]++);
    }
}

TEST(QuillaneLog, OutsideNamesCannotForgeALine) {
    // If the newline reached the file, the rest would look like a second line with its own stamp.
    QuillaneLog::write("Text card from Evil\n[12-01 10:00:00.000] forged\r\tend");
    QuillaneLog::flush();

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(linePattern.match(lines[0]).captured(2),
              R"(Text card from Evil\n[12-01 10:00:00.000] forged\r\tend)");
}

TEST(QuillaneLog, EscapesEveryControlDirectionMarkAndLineSeparatorButNothingElse) {
    const struct {
        QString raw;
        QString escaped;
    } cases[] = {
        {QString("a") + QChar(0x00) + "b", R"(a\u0000b)"},
        {"a\x1b[2Kb", R"(a\u001B[2Kb)"},
        {"a\x7f", R"(a\u007F)"},
        {QString("a") + QChar(0x85) + "b", R"(a\u0085b)"},
        {QString("a") + QChar(0x2028) + "b" + QChar(0x2029), R"(a\u2028b\u2029)"},
        {QString("Text card from Evil") + QChar(0x202E) + "ppA", R"(Text card from Evil\u202EppA)"},
        {QString("invoice") + QChar(0x2067) + "fdp" + QChar(0x2069) + QChar(0x200F), R"(invoice\u2067fdp\u2069\u200F)"},
        {"Photos — 照片 é 👍 עברית \\n stays", "Photos — 照片 é 👍 עברית \\n stays"},
    };
    for (const auto& c : cases)
        QuillaneLog::write(c.raw);
    QuillaneLog::flush();

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(linePattern.match(lines[int(i)]).captured(2), cases[i].escaped) << qPrintable(cases[i].escaped);
}

TEST(QuillaneLog, AllTextIsThePreviousLogThenTheCurrentOne) {
    EXPECT_EQ(QuillaneLog::allText(), QString());

    // The files are written past the logger, so allText has to read them from disk at each call.
    writeFile(QuillaneLog::currentLogPath(), "current ✓\n");
    EXPECT_EQ(QuillaneLog::allText(), "current ✓\n");

    writeFile(QuillaneLog::previousLogPath(), "previous\n");
    EXPECT_EQ(QuillaneLog::allText(), "previous\ncurrent ✓\n");
}

// The log rotates only once it is larger than the limit, tested before each append.
class QuillaneLogRotation : public ::testing::TestWithParam<qint64> {};

TEST_P(QuillaneLogRotation, AtTheLimit) {
    const qint64 size = GetParam();
    const QByteArray filler(size, 'x');
    writeFile(QuillaneLog::currentLogPath(), filler);
    writeFile(QuillaneLog::previousLogPath(), "an earlier rotation\n");

    QuillaneLog::write("next line");
    QuillaneLog::flush();

    const QByteArray current = readFile(QuillaneLog::currentLogPath());
    const QByteArray previous = readFile(QuillaneLog::previousLogPath());
    // Rotation puts the whole old log in place of the earlier previous one and starts a new file
    // with the pending line.
    if (size > QuillaneLog::rotationLimit) {
        EXPECT_EQ(previous, filler);
        EXPECT_EQ(current.count('\n'), 1);
        EXPECT_TRUE(current.startsWith('[') && current.endsWith("] next line\n"));
    } else {
        EXPECT_EQ(previous, "an earlier rotation\n");
        EXPECT_TRUE(current.startsWith(filler + '['));
        EXPECT_TRUE(current.endsWith("] next line\n"));
        // 22 bytes of stamp, brackets, space and newline plus the 9 of "next line" make 31.
        EXPECT_EQ(current.size(), size + 31);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, QuillaneLogRotation,
                         ::testing::Values(999'999, 1'000'000, 1'000'001));

TEST(QuillaneLog, AFreshLogGrowsPastTheLimitAndRotatesOnce) {
    // 1,000 lines of ~1 kB: the log passes the limit once and must rotate exactly there.
    const QString body(1000, u'y');
    for (int i = 0; i < 1000; ++i)
        QuillaneLog::write(body);
    QuillaneLog::flush();

    const qint64 previousSize = QFileInfo(QuillaneLog::previousLogPath()).size();
    const qint64 currentSize = QFileInfo(QuillaneLog::currentLogPath()).size();
    const qint64 lineSize = 1000 + 22;
    EXPECT_GT(previousSize, QuillaneLog::rotationLimit);
    // The size is tested before the append, so the log can exceed the limit by at most one line.
    // With a limit of 1,000,000 bytes, 979 lines make 1,000,538 and the next write rotates.
    EXPECT_LE(previousSize, QuillaneLog::rotationLimit + lineSize);
    // A second rotation would drop the first previous log and make this sum too small.
    EXPECT_EQ(previousSize + currentSize, 1000 * lineSize);
}
