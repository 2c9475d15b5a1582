// The recording probes run as the program, on the session's sound server.
#include "app/FixedTmpFiles.h"
#include "support/TempHome.h"
#include "voice/VoiceSession.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unistd.h>

using namespace quillane;
using namespace quillane::test;

namespace {

// Starts the built program as a child process, asks it for a probe through an environment variable
// or a planted request file, and checks what it prints and the report it writes. runProgram makes
// each run and returns both texts. The fixture holds the fixed /tmp paths during a test and
// supplies a temporary folder for reports, while VoiceTest makes sure that the sound session
// answers. The runs cover a table of probes, a sound server that can't be reached, a request
// planted as a file and as a link, and a variable that is present but empty.
struct ProgramRun {
    QString printed;
    QString report;
};

// An empty environment means this process's own, copied at the time of the call, so a variable set
// with qputenv just before also reaches the program. With an empty variable name nothing is added,
// and reportPath only says where to look for a report.
ProgramRun runProgram(const QString& variable, const QString& reportPath, QProcessEnvironment environment = {}) {
    if (environment.isEmpty())
        environment = QProcessEnvironment::systemEnvironment();
    if (!variable.isEmpty())
        environment.insert(variable, reportPath);
    QProcess program;
    program.setProcessEnvironment(environment);
    // A relative path the run writes to lands in the test's home, not in the source tree.
    program.setWorkingDirectory(TempHome::current().path());
    program.start(QStringLiteral(QUILLANE_EXECUTABLE), {});
    // Waits ninety seconds at most. After that the texts hold whatever has arrived, and the
    // QProcess destructor kills the program.
    program.waitForFinished(90000);
    QFile report(reportPath);
    // If the run wrote no report, the open fails and the report text comes back empty, which the
    // callers' expectations then catch.
    report.open(QIODevice::ReadOnly);
    return {QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(report.readAll())};
}

// Every probe run as the program holds the fixed /tmp paths: a recording probe deletes the
// request file there, which another test may have planted.
class Probes : public VoiceTest {
protected:
    FixedTmpFiles fixed;
    QTemporaryDir folder;
    QString reportPath() const { return folder.filePath(QStringLiteral("report.txt")); }
};

} // namespace

TEST_F(Probes, each_probe_reports_on_the_real_sound_server_and_leaves_no_take) {
    // The length fixes the seek probe's expected line: half of 3.0 seconds is 1.5, shown as
    // elapsed=1. It is also the one existing file that the volume probe counts.
    writeTake(3.0, 0.05);  // for the seek and volume probes
    // Listed after the take is written, so the take belongs to what each probe must leave behind.
    const QStringList before = takesOnDisk();
    const struct {
        const char* variable;
        QStringList lines;  // patterns each report must hold, in order
    } cases[] = {
        {"QUILLANE_REC_PROBE",
         {"^rec probe: main=true$", "^rec probe: permission granted$", "^rec probe: wall 3\\.\\d\\ds, currentTime",
          "^rec probe: bars \\[(\\d+, ){19}\\d+\\]$", "^rec probe: time first 12 "}},
        {"QUILLANE_REC_CONCURRENCY_PROBE", {"^concurrency: before await main=false, after await main=false$"}},
        {"QUILLANE_REC_APP_PROBE",
         {"^rec app: start ok=true error=none$", "^rec app: elapsed=\\d+s bars=20 ",
          "^rec app: stop seconds=\\d+ bars=\\[(\\d+, ){19}\\d+\\]$"}},
        {"QUILLANE_REC_PAUSE_PROBE", {"^pause probe: permission granted$", "^  one: paused 1.20s, t=[\\d.]+ moved=0.00",
                                      "^  two: file \\d+ bytes"}},
        {"QUILLANE_REC_PAUSE_APP_PROBE",
         {"^pause app: start ok=true$", "^pause app: held isPaused=true wave unchanged=true samples frozen=true",
          "^pause app: resumed isPaused=false"}},
        {"QUILLANE_VOLUME_PROBE",
         {"^volume probe: inputMuted=false$", "^volume probe: 1 existing file\\(s\\)$",
          "^volume probe: playback opens [0-9A-F-]{36}\\.m4a\\.wav$", "^volume probe: fresh recording$"}},
        {"QUILLANE_REC_SEEK_PROBE", {"^seek probe: f=0.50 bars=10 elapsed=1$", "^seek probe: a press moves the voice ok$"}},
        {"QUILLANE_NOTE_HIT_PROBE",
         {"^hit probe: fractions=0.25,0.50,0.90,1.00$", "^hit probe: a press on the wave reaches the player ok$"}},
        {"QUILLANE_MIC_PROBE",
         {"^mic probe: bundle none$", "^mic probe: permission granted$", "^mic probe: audio inputs 1, default "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        const ProgramRun result = runProgram(QString::fromLatin1(c.variable), reportPath());
        // What is printed is the report plus one closing newline.
        EXPECT_EQ(result.report + '\n', result.printed);
        const QStringList lines = result.report.split('\n');
        // The position carries over from pattern to pattern, which enforces their order while
        // letting other lines stand between. It does not move past a match, so two neighbouring
        // patterns could match the same line. Once a pattern is not found, the position stays at
        // the end and the patterns after it fail as well.
        qsizetype at = 0;
        for (const QString& pattern : c.lines) {
            const QRegularExpression line(pattern);
            while (at < lines.size() && !line.match(lines[at]).hasMatch())
                ++at;
            EXPECT_LT(at, lines.size()) << "no line like " << pattern.toStdString() << " in\n" << result.report.toStdString();
        }
        EXPECT_EQ(takesOnDisk(), before) << result.report.toStdString();
        // The volume probe measures the boosted copy it makes for itself, not the player's.
        if (QString::fromLatin1(c.variable) == QStringLiteral("QUILLANE_VOLUME_PROBE")) {
            // A quiet take gets its raised copy in this folder when PlaybackGain prepares it, so
            // an empty folder shows that this did not happen.
            EXPECT_TRUE(QDir(RecordingStore::playbackFolder()).entryList(QDir::Files).isEmpty());
        }
    }
}

TEST_F(Probes, without_a_sound_server_the_recorder_fails_cleanly) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set for the child alone: the test itself still needs the session's server in TearDown.
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/pulse"));
    const ProgramRun result = runProgram(QStringLiteral("QUILLANE_REC_APP_PROBE"), reportPath(), environment);
    EXPECT_TRUE(result.report.startsWith("rec app: start ok=false error=Recording failed\n")) << result.report.toStdString();
    // A length of -1 and empty bars are how the probe reports that the stop gave no take.
    EXPECT_TRUE(result.report.endsWith("rec app: stop seconds=-1 bars=[]")) << result.report.toStdString();
    EXPECT_TRUE(takesOnDisk().isEmpty());
}

TEST_F(Probes, the_recording_request_counts_only_as_the_users_own_file) {
    // Clears the path first, so that a run meets only what plant puts there. No variable is named,
    // which leaves the request file and this process's own environment to decide what runs.
    const auto request = [&](const std::function<void()>& plant) {
        FixedTmpFiles::clear(RecordingRequest::file);
        plant();
        return runProgram({}, reportPath());
    };
    // The user's own file: the raw probe runs and the request is used up.
    ProgramRun result = request([&] {
        // This local QFile closes when the lambda returns, so the report path is on disk before
        // the program starts.
        QFile file(RecordingRequest::file);
        file.open(QIODevice::WriteOnly);
        file.write(reportPath().toUtf8() + "\n");
    });
    EXPECT_TRUE(result.report.startsWith("rec probe: main=true")) << result.printed.toStdString();
    EXPECT_FALSE(FixedTmpFiles::exists(RecordingRequest::file));
    QFile::remove(reportPath());

    // A link there is not followed, and is left in place.
    const QString target = folder.filePath(QStringLiteral("target"));
    QFile targetFile(target);
    targetFile.open(QIODevice::WriteOnly);
    targetFile.write(reportPath().toUtf8() + "\n");
    // Closed by hand, because this object lives on to the end of the test and its text must be
    // written before the run.
    targetFile.close();
    // A later row stands by, so that the program ends when the link is passed by.
    qputenv("QUILLANE_NOTE_HIT_PROBE", folder.filePath(QStringLiteral("hit.txt")).toUtf8());
    result = request([&] { QFile::link(target, RecordingRequest::file); });
    // The variable was set in this process because runProgram copies the environment when called.
    // It is removed at once so that later runs do not inherit it.
    qunsetenv("QUILLANE_NOTE_HIT_PROBE");
    // Had the link been followed, the raw probe's "rec probe:" lines would have come first.
    EXPECT_TRUE(result.printed.startsWith("hit probe:")) << result.printed.toStdString();
    EXPECT_TRUE(FixedTmpFiles::exists(RecordingRequest::file));
    FixedTmpFiles::clear(RecordingRequest::file);
}

TEST_F(Probes, an_empty_recording_variable_runs_no_probe) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Present but empty is not the same as absent: the program must treat it as no request and go
    // on to the hit probe, which has a path.
    environment.insert(QStringLiteral("QUILLANE_REC_PROBE"), QString());
    environment.insert(QStringLiteral("QUILLANE_NOTE_HIT_PROBE"), reportPath());
    const ProgramRun result = runProgram({}, reportPath(), environment);
    EXPECT_TRUE(result.printed.startsWith("hit probe:")) << result.printed.toStdString();
}
