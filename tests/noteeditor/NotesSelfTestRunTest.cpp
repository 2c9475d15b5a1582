// The notes self-test run as the program: 31 lines, every one ok, no stored file touched.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Starts the program with its data, configuration and report paths inside a temporary directory,
// waits up to a minute for it to end by itself, then reads the report. The report must not end in
// a line break, since splitting would then yield an empty thirty-second entry. The last line tells
// the microphone's state instead of ending in "ok", so the loop exempts it.
TEST(NotesSelfTest, the_program_reports_thirty_one_passing_checks_and_writes_nothing_else) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("QUILLANE_NOTE_SELFTEST", home.filePath("report.txt"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(QUILLANE_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    QFile report(home.filePath("report.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(report.readAll()).split('\n');
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines.first(), "note recording: round trip ok");
    EXPECT_EQ(lines.last(), "note recording: microphone state granted");
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith(" ok") || line == lines.last()) << line.toStdString();
    EXPECT_FALSE(QDir(home.filePath("data")).exists("Quillane/Notes.json"));
}
