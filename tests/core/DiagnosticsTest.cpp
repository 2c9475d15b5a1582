/*
 * Checks the diagnostics text, which joins a heading, the run log and the newest crash report, and
 * its export to a file. Tests put input in place through QuillaneLog and through files in the
 * crash-report folder, then read the result from Diagnostics or QuillaneLog. Log and folder are
 * shared state on disk, so the fallback tests need both to start empty. One test crashes a forked
 * child to get a genuine report.
 */
#include "core/Diagnostics.h"
#include "core/QuillaneLog.h"
#include "platform/AppPaths.h"
#include "platform/CrashReporter.h"
#include "platform/Graphemes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillane;

namespace {

// Both headers are matched to the last newline, so a change in the wording or spacing of the
// sections has to be made here too.
const QString logHeader = QStringLiteral("\n===== 运行日志 =====\n");
const QString crashHeader = QStringLiteral("\n===== 崩溃报告（最近一份）=====\n");

// A crash-report folder with files of chosen names, contents and modification times.
class CrashFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder)); }

    // A larger secondsAgo means an older file. Adding a name again replaces its contents. A failed
    // ASSERT here leaves just this helper, not the calling test.
    void add(const QString& name, const QByteArray& text, qint64 secondsAgo) {
        QFile file(folder + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Written out first, or the close would stamp the file with the present time.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                     QFileDevice::FileModificationTime));
    }

    const QString folder = CrashReporter::reportsFolder();
};

} // namespace

TEST(Diagnostics, WithNothingRecordedShowsBothFallbacks) {
    const QString text = Diagnostics::text();
    const QStringList lines = text.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "Quillane 诊断包");
    EXPECT_TRUE(QRegularExpression(R"(^导出时间: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)")
                    .match(lines[1])
                    .hasMatch())
        << qPrintable(lines[1]);
    // The label with its colon and space is six characters long, so a size above six means that a
    // version follows it.
    EXPECT_TRUE(lines[2].startsWith("系统版本: ") && lines[2].size() > 6);
    EXPECT_TRUE(text.endsWith(logHeader + "（无运行日志）\n" + crashHeader + "（未找到崩溃报告）\n"))
        << qPrintable(text);
}

TEST(Diagnostics, CarriesTheWholeLogAndTheNewestReport) {
    QuillaneLog::write("first");
    QuillaneLog::write("second");
    // The lines must have reached the log before the text is taken and compared with allText().
    QuillaneLog::flush();
    QDir().mkpath(CrashReporter::reportsFolder());
    QFile report(CrashReporter::reportsFolder() + "/Quillane-2026-01-01-000000-1.ips");
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("Signal: 11 (SIGSEGV)\n");
    report.close();

    const QString text = Diagnostics::text();
    EXPECT_TRUE(text.contains(logHeader + QuillaneLog::allText() + crashHeader +
                              "Signal: 11 (SIGSEGV)\n"))
        << qPrintable(text);
    // The report already ends in a newline, and nothing may be added after it.
    EXPECT_TRUE(text.endsWith("Signal: 11 (SIGSEGV)\n"));
}

TEST_F(CrashFolder, NewestReportOfThisAppByModificationDate) {
    // The two genuine candidates are 3600 and 60 seconds old. The decoys below are one second old,
    // newer than both, so if one of them passed the name filter it would win and the test would
    // fail.
    add("Quillane-2026-09-09-090909-9.ips", "older, though its name says newer", 3600);
    add("Quillane-2020-01-01-000000-1.ips", "the newest", 60);
    add("Quillane-2026-01-01-000000-2.crash", "other extension", 1);
    add("Quillane-2026-01-01-000000-3.ips.bak", "other extension", 1);
    add("quillane-2026-01-01-000000-4.ips", "prefix in other case", 1);
    add("Other-2026-01-01-000000-5.ips", "another app", 1);

    EXPECT_EQ(Diagnostics::latestCrashReportText(), "the newest");
    EXPECT_EQ(QuillaneLog::latestCrashReportText(), "the newest");
}

TEST_F(CrashFolder, NoneOfThisAppsReportsGivesNothing) {
    add("Other-1.ips", "another app", 0);
    EXPECT_EQ(Diagnostics::latestCrashReportText(), std::nullopt);
    EXPECT_TRUE(Diagnostics::text().endsWith(crashHeader + "（未找到崩溃报告）\n"));
}

TEST(Diagnostics, MissingReportFolderGivesNothing) {
    EXPECT_EQ(Diagnostics::latestCrashReportText(AppPaths::dataPath("nowhere")), std::nullopt);
}

TEST_F(CrashFolder, UnreadableNewestReportGivesAnEmptySection) {
    add("Quillane-a.ips", "older and readable", 3600);
    // A folder bearing a report's name can't be opened as a file, whoever runs the test. Made just
    // now, it is newer than the hour-old report, so it gets chosen. The result is an empty string
    // rather than nullopt, with no step back to the older report, and the section stays blank
    // without the fallback line.
    ASSERT_TRUE(QDir().mkpath(folder + "/Quillane-b.ips"));

    EXPECT_EQ(Diagnostics::latestCrashReportText(), QString());
    EXPECT_TRUE(Diagnostics::text().endsWith(crashHeader)) << qPrintable(Diagnostics::text());
}

TEST_F(CrashFolder, LongReportIsCutAfterItsLimitInCharactersNotUnits) {
    const qsizetype limit = Diagnostics::crashReportCharacterLimit;
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QString(limit, u'a'), QString(limit, u'a')},
        {QString(limit + 1, u'a'), QString(limit, u'a')},
        // "é" written as e + combining accent: two UTF-16 units, one character.
        {QString("e\u0301").repeated(limit + 5), QString("e\u0301").repeated(limit)},
    };
    // Each round overwrites the same file, so there is a single report to choose. The accented
    // case holds 2 × (limit + 5) UTF-16 units and must keep 2 × limit of them; a cut by units
    // would keep half the characters.
    for (const auto& c : cases) {
        add("Quillane-long.ips", c.text.toUtf8(), 0);
        const std::optional<QString> text = Diagnostics::latestCrashReportText();
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(Graphemes::count(*text), Graphemes::count(c.expected));
        // Compared as a plain condition, so a failure doesn't print two very long texts.
        EXPECT_TRUE(*text == c.expected);
    }
}

TEST(Diagnostics, ExportWritesTheTextAsUtf8) {
    QuillaneLog::write("exported line");
    QuillaneLog::flush();
    const QString path = AppPaths::dataPath("out/Quillane诊断包-20260101-000000.txt");
    // The export doesn't create folders, as the next test shows, so the parent has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());

    QString error;
    ASSERT_TRUE(QuillaneLog::exportPackage(path, &error)) << qPrintable(error);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.startsWith("Quillane 诊断包\n"));
    // The bracket closes the prefix that the log puts before a line. Matching on into the crash
    // header shows that this line was the last one logged.
    EXPECT_TRUE(written.contains("] exported line\n" + crashHeader + "（未找到崩溃报告）\n"));
}

TEST(Diagnostics, ExportToAnUnwritablePlaceFailsAndLeavesNoFile) {
    // A regular file where the folder should be: even root cannot write below it.
    const QString blocker = AppPaths::dataPath("blocker");
    QDir().mkpath(AppPaths::dataFolder());
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = blocker + "/diagnostics.txt";

    QString error;
    EXPECT_FALSE(QuillaneLog::exportPackage(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    // Here the parent folder is missing, and the call passes no error string: that argument may be
    // left out even when the export fails.
    EXPECT_FALSE(QuillaneLog::exportPackage(AppPaths::dataPath("no/such/folder/d.txt")));
    EXPECT_FALSE(QFileInfo::exists(AppPaths::dataPath("no/such/folder/d.txt")));
}

TEST(Diagnostics, ShowsTheReportOfARealCrash) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The crash is intended, so the child turns core files off for itself; the parent's limit
        // stays as it was.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // If the handler can't be installed, the child exits normally and WIFSIGNALED fails in the
        // parent. Using _exit keeps the child from running the exit handlers it inherited from the
        // test process.
        if (!CrashReporter::install())
            ::_exit(2);
        ::abort();
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must still die of the signal itself: a handler that wrote its report and then
    // exited would hide the crash from the parent.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);

    const std::optional<QString> report = QuillaneLog::latestCrashReportText();
    ASSERT_TRUE(report.has_value());
    EXPECT_TRUE(report->contains("Signal: 6 (SIGABRT)")) << qPrintable(*report);
    EXPECT_TRUE(Diagnostics::text().endsWith(*report));
}
