/*
 * Starts the built program as a separate process with chosen variables and request files, and
 * judges it by its exit, its output, the reports it writes and the files it leaves. Two tables
 * drive most of it: one for the order of the harness rows and the fate of request files, one for
 * request files that have to be ignored. The fixture gives each test a home of its own and keeps
 * the fixed paths in /tmp free meanwhile. start() must come before the other helpers, since it
 * creates the app they use; run() then waits for the process to end and returns what it saw.
 */
#include "app/FixedTmpFiles.h"
#include "app/RunningApp.h"
#include "support/X11Peer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillane;
using namespace quillane::test;

// The built program started with developer variables and request files: which harness runs,
// what it prints and writes, which request files it consumes, and that it always ends with
// status 0 without the application ever starting.

namespace {

// Owner given to a planted request file, so that it belongs to someone other than the user running
// the program.
constexpr uid_t nobody = 65534;
// The tables are built before any home exists, so they carry this marker and path() swaps in the
// real folder during the test.
const QString home = QStringLiteral("<home>");

QString notCarried(const QString& trigger) {
    return trigger + ": this build carries no such harness";
}

// The export-scope self-test of a correct build: every line passes.
const QString syncReport = "sync probe:\n"
                           "PASS  unset scope defaults on, explicit off stays off\n"
                           "PASS  clipboardText: out of empty scope\n"
                           "PASS  images: out of empty scope\n"
                           "PASS  notes: out of empty scope\n"
                           "PASS  noteRecordings: out of empty scope\n"
                           "PASS  recordings without notes: unavailable\n"
                           "PASS  recordings without notes: cleared on resolve\n"
                           "PASS  recordings with notes: available\n"
                           "PASS  channel text: true\n"
                           "PASS  channel image: true\n"
                           "PASS  channel note: true\n"
                           "PASS  channel file: false\n"
                           "PASS  text alone: on\n"
                           "PASS  image off while text on: stays local\n"
                           "PASS  notes only: metadata stays, audio stays local\n"
                           "PASS  notes + recordings: audio travels\n"
                           "PASS  no notes: orphan audio cannot escape\n"
                           "PASS  voice-only note survives without its audio file";

// Compared line by line as well as in full, so a changed line in the program's self-test has to be
// changed here too, in the same position.
const QString transferReport =
    "transfer probe:\n"
    "PASS  full scope: 2 notes / 2 cards / 1 picture / 1 recording / 1 file card left out\n"
    "PASS  export folder carries manifest and both assets\n"
    "PASS  parent folder resolves to the export inside it\n"
    "PASS  merge keeps 3 notes, not 2 or 4\n"
    "PASS  merge keeps 3 history cards\n"
    "PASS  no Finder-file card reaches the import side\n"
    "PASS  same id keeps the newer text\n"
    "PASS  recording metadata survives the merge\n"
    "PASS  both Mac-only notes survive\n"
    "PASS  local Finder-file card kept, incoming one skipped\n"
    "PASS  optional fields survive the decode/encode round trip\n"
    "PASS  picture URL re-pointed to this Mac's inbox and file is there\n"
    "PASS  audio file copied, voice-only note stays playable\n"
    "PASS  live stores backed up before the import\n"
    "PASS  voice-only note is still a note without its audio file\n"
    "PASS  text-only scope exports just the text card\n"
    "PASS  text-only bundle carries no asset folders\n"
    "PASS  text-only bundle writes an empty Notes.json\n"
    "PASS  text-only bundle keeps only the text card\n"
    "PASS  manifest records the ticked scope\n"
    "PASS  notes-only import brings notes and no history cards\n"
    "PASS  notes-only import leaves the audio file behind\n"
    "PASS  recording metadata still travels with the note\n"
    "PASS  notes-only report shows no audio on this Mac\n"
    "PASS  full-scope import of a text-only bundle still imports only text\n"
    "PASS  no notes appear from a bundle that carried none\n"
    "PASS  text-only report shows no notes";

const QString menuReport = "edit menu probe:\n"
                           "PASS  activation policy stays .accessory, no menu bar shown\n"
                           "PASS  main menu installed\n"
                           "PASS  cut / copy / paste / select all key equivalents present";

// The returned bytes are a temporary, so a constData() taken from it is valid until the end of the
// full expression, long enough for the one system call it is passed to.
QByteArray name(const QString& path) {
    return QFile::encodeName(path);
}

// A display number nothing answers on.
QString deadDisplay() {
    // Looks for both the socket and the lock file, because either may be there without the other.
    // The first number with neither is returned, ":1999" on most machines.
    for (int number = 1999;; ++number)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
}

// What run() saw of one process. normalExit and exitCode mean something only when inTime is true,
// because a process that has not ended has no exit status yet.
struct Finished {
    bool inTime = false;
    bool normalExit = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

// One run of the program in a home of its own; "<home>" in a variable's value stands for it.
class HarnessRun : public ::testing::Test {
protected:
    // Creates the app, which is null until now, so path() and run() cannot be used earlier. The
    // no-translator folder stays empty: a row that makes it the whole PATH leaves the program no
    // translator command to find.
    void start(const QString& caseName) {
        app = std::make_unique<RunningApp>("harness-" + caseName);
        QDir().mkpath(path("<home>/no-translator"));
        QDir().mkpath(path("<home>/translator"));
        RunningApp::writeFile(path("<home>/translator/apertium"), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(path("<home>/translator/apertium"),
                              QFile::ReadOwner | QFile::ExeOwner);
    }

    // Takes its argument by value because replace() changes the string in place. Text without the
    // marker comes back unchanged, so fixed paths in /tmp can go through here as well.
    QString path(QString text) const { return text.replace(home, app->home()); }

    // The three steps depend on their order. Inherited QUILLANE_ variables go first, so that the
    // developer's shell cannot trigger a harness; then the ones the case leaves out; the case's
    // own variables come last and therefore survive both removals.
    Finished run(const QStringList& variables, const QStringList& unset = {}) {
        QProcessEnvironment environment = app->environment();
        // keys() returns a list of its own, so removing entries does not disturb the loop.
        for (const QString& key : environment.keys())
            if (key.startsWith("QUILLANE_"))
                environment.remove(key);
        for (const QString& key : unset)
            environment.remove(key);
        // Splits at the first equals sign only: "A=b=c" becomes A with the value "b=c".
        // "QUILLANE_EDITOR_PREVIEW=" gives an empty value, which leaves the variable present, as
        // the rows about empty values need.
        for (const QString& pair : variables)
            environment.insert(pair.section('=', 0, 0), path(pair.section('=', 1)));
        QProcess& process = app->process();
        process.setProcessEnvironment(environment);
        // A relative report path is resolved against this folder, which is why the microphone
        // request "ask" is expected to report to <home>/ask.
        process.setWorkingDirectory(app->home());
        process.start(QUILLANE_EXECUTABLE, {});
        Finished finished;
        // False after thirty seconds, and also when the program could not be started at all.
        finished.inTime = process.waitForFinished(30000);
        finished.normalExit = process.exitStatus() == QProcess::NormalExit;
        finished.exitCode = process.exitCode();
        finished.output = QString::fromUtf8(process.readAllStandardOutput());
        finished.errors = QString::fromUtf8(process.readAllStandardError());
        return finished;
    }

    // Ended by itself with status 0, and the application never started.
    void expectHarnessEnding(const Finished& finished) const {
        ASSERT_TRUE(finished.inTime)
            << "still running: the application started or a harness waits\n"
            << finished.errors.toStdString();
        EXPECT_TRUE(finished.normalExit) << finished.errors.toStdString();
        EXPECT_EQ(finished.exitCode, 0) << finished.errors.toStdString();
        EXPECT_FALSE(RunningApp::readFile(app->dataFolder() + "/logs/Quillane.log")
                         .contains("App launched"));
    }

    // Declared before the app, so it is destroyed after it: the user's own files return to /tmp
    // once the app object is gone. Its destructor also removes request files and default reports
    // that a test left at those paths.
    FixedTmpFiles fixedFiles;
    std::unique_ptr<RunningApp> app;
};

// The reports of the probes whose text does not depend on the machine.
const QString hitReport = QStringLiteral("hit probe: capsule plays=1 seeks=4\n"
                                         "hit probe: fractions=0.25,0.50,0.90,1.00\n"
                                         "hit probe: a press on the wave reaches the player ok");
const QString concurrencyReport =
    QStringLiteral("concurrency: before await main=false, after await main=false\n"
                   "concurrency: a timer scheduled here would sit on an undriven run loop");
// These strings have to stay above the tables that copy them, because the globals of one file are
// initialised from top to bottom.
const QString micReportStart = QStringLiteral("mic probe: pid ");
const QString recReportStart = QStringLiteral("rec probe: main=true\nrec probe: permission granted\n");

// One row of the first table. A row sets either printed, compared in full, or printedStart,
// compared as a beginning; a non-empty printedStart decides which check runs.
struct RunCase {
    const char* name = "";
    QStringList variables = {}; // "NAME=value"
    QStringList unset = {};     // variables of the test's own environment left out
    // An absent optional writes no file, while an empty text writes an empty file. The rows need
    // the difference: an empty microphone request still starts its probe.
    std::optional<QByteArray> micRequest = {};
    std::optional<QByteArray> recRequest = {};
    // With a text that mentions the concurrency probe, the recording row prints that report; with
    // an empty mode it prints its own.
    std::optional<QByteArray> recMode = {};
    QString printed = {};        // standard output, without its last line feed
    QString printedStart = {};   // or how it begins, for reports that differ from run to run
    QString reportAt = {};       // the file the printed text must be written to; empty: none
    QStringList notWritten = {}; // report paths that must stay absent
    // Whether the file has to be there after the run. False, the default, means that a request
    // which was written must have been consumed.
    bool micRequestStays = false;
    bool recRequestStays = false;
};

// Many rows set two triggers and list the loser's report in notWritten, which is how the order is
// tested: with the menu and sync variables both set, sync.txt holds the report and menu.txt must
// be absent. Request files compete with variables in the same way. A request that a probe ran on
// has to be gone afterwards, and one that no probe ran on stays. The exception is a recording
// request beaten by a non-empty QUILLANE_REC_PROBE: it is deleted although its path goes unused.
const RunCase runCases[] = {
    {.name = "the_earliest_row_wins",
     .variables = {"QUILLANE_MENU_PROBE=<home>/menu.txt", "QUILLANE_SYNC_PROBE=<home>/sync.txt"},
     .printed = syncReport,
     .reportAt = "<home>/sync.txt",
     .notWritten = {"<home>/menu.txt"}},
    {.name = "an_empty_value_is_present_and_its_report_only_printed",
     .variables = {"QUILLANE_EDITOR_PREVIEW=", "QUILLANE_MENU_PROBE=<home>/menu.txt"},
     .printedStart = QStringLiteral("preview: WRONG \u2014 This picture could not be opened"),
     .notWritten = {"<home>/menu.txt"}},
    {.name = "a_renderer_comes_before_every_report_and_writes_no_report",
     .variables = {"QUILLANE_PRIVACY_PROBE=<home>/privacy.txt",
                   "QUILLANE_SETTINGS_SHOT=/proc/quillane-none/settings.png", "QUILLANE_SETTINGS_PAGE=nowhere"},
     .printed = "settings: No such file or directory",
     .notWritten = {"<home>/privacy.txt"}},
    {.name = "the_editor_preview_is_the_first_row",
     .variables = {"QUILLANE_SETTINGS_SHOT=<home>/settings.png", "QUILLANE_EDITOR_PREVIEW="},
     .printedStart = QStringLiteral("preview: WRONG \u2014 This picture could not be opened"),
     .notWritten = {"<home>/settings.png", "/tmp/editor-preview.png"}},
    {.name = "the_menu_probe_reports_before_the_microphone_rows",
     .variables = {"QUILLANE_MIC_PROBE=<home>/mic.txt", "QUILLANE_MENU_PROBE=<home>/menu.txt"},
     .micRequest = "<home>/mic-request.txt\n",
     .printed = menuReport,
     .reportAt = "<home>/menu.txt",
     .notWritten = {"<home>/mic.txt", "<home>/mic-request.txt"},
     .micRequestStays = true},
    {.name = "the_menu_probe_draws_offscreen_without_a_display",
     .variables = {"QUILLANE_MENU_PROBE=<home>/menu.txt"},
     .unset = {"DISPLAY"},
     .printed = menuReport,
     .reportAt = "<home>/menu.txt"},
    {.name = "a_harness_without_a_display_still_ends_with_zero",
     .variables = {"QUILLANE_VOLUME_PROBE=<home>/volume.txt"},
     .unset = {"DISPLAY"},
     .printedStart = QStringLiteral("volume probe: inputMuted="),
     .reportAt = "<home>/volume.txt"},
    {.name = "no_on_device_translator_refuses_the_translate_probe",
     .variables = {"PATH=<home>/no-translator", "QUILLANE_TRANSLATE_PROBE=<home>/translate.txt"},
     .printed = "translate probe: this system has no on-device translator",
     .reportAt = "<home>/translate.txt"},
    {.name = "no_on_device_translator_refuses_the_in_place_probe",
     .variables = {"PATH=<home>/no-translator", "QUILLANE_INPLACE_PROBE=<home>/inplace.txt"},
     .printed = "in-place probe: this system has no on-device translator",
     .reportAt = "<home>/inplace.txt"},
    {.name = "a_microphone_request_of_ask_alone_reports_to_ask",
     .variables = {"QUILLANE_REC_PROBE=<home>/rec.txt"},
     .micRequest = "ask\n",
     .printedStart = micReportStart,
     .reportAt = "<home>/ask",
     .notWritten = {"<home>/rec.txt"}},
    {.name = "a_microphone_request_with_a_path_and_ask",
     .micRequest = "<home>/mic.txt\nask\n",
     .recRequest = "<home>/rec.txt\n",
     .printedStart = micReportStart,
     .reportAt = "<home>/mic.txt",
     .notWritten = {"<home>/rec.txt"},
     .recRequestStays = true},
    {.name = "an_empty_microphone_request_reports_to_the_default_path",
     .micRequest = "",
     .printedStart = micReportStart,
     .reportAt = MicrophoneRequest::defaultReportPath},
    {.name = "a_blank_first_line_reports_to_the_default_path",
     .micRequest = "  \t \n<home>/mic.txt\n",
     .printedStart = micReportStart,
     .reportAt = MicrophoneRequest::defaultReportPath,
     .notWritten = {"<home>/mic.txt"}},
    {.name = "an_empty_recording_variable_passes_on_without_reading_the_request",
     .variables = {"QUILLANE_REC_PROBE=", "QUILLANE_REC_CONCURRENCY_PROBE=<home>/concurrency.txt"},
     .recRequest = "<home>/rec.txt\n",
     .printed = concurrencyReport,
     .reportAt = "<home>/concurrency.txt",
     .notWritten = {"<home>/rec.txt"},
     .recRequestStays = true},
    {.name = "the_recording_variable_beats_the_request_which_is_deleted",
     .variables = {"QUILLANE_REC_PROBE=<home>/rec.txt", "QUILLANE_VOLUME_PROBE=<home>/volume.txt"},
     .recRequest = "<home>/from-file.txt\n",
     .recMode = "run the concurrency probe please",
     .printed = concurrencyReport,
     .reportAt = "<home>/rec.txt",
     .notWritten = {"<home>/from-file.txt", "<home>/volume.txt"}},
    {.name = "a_recording_request_keeps_the_blanks_of_its_first_line",
     .recRequest = "\n<home>/rec report.txt  \n<home>/second.txt\n",
     .recMode = "",
     .printedStart = recReportStart,
     .reportAt = "<home>/rec report.txt  ",
     .notWritten = {"<home>/rec report.txt", "<home>/second.txt"}},
    {.name = "a_recording_request_of_line_feeds_only_is_none",
     .variables = {"QUILLANE_NOTE_HIT_PROBE=<home>/hit.txt"},
     .recRequest = "\n\n",
     .printed = hitReport,
     .reportAt = "<home>/hit.txt",
     .recRequestStays = true},
    {.name = "the_capture_self_test_comes_before_the_preview",
     .variables = {"QUILLANE_CAPTURE_PREVIEW=<home>/capture.png",
                   "QUILLANE_CAPTURE_SELFTEST=<home>/selftest.txt"},
     .printedStart = QStringLiteral("capture permission: "),
     .reportAt = "<home>/selftest.txt",
     .notWritten = {"<home>/capture.png"}},
};

// gtest finds this by argument type and uses it in failure messages, which would otherwise show
// the row as raw bytes.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds GetParam() without being a test class itself, so HarnessRun stays usable
// for the plain TEST_F tests as well.
class HarnessRows : public HarnessRun, public ::testing::WithParamInterface<RunCase> {};

} // namespace

TEST_P(HarnessRows, RunTheFirstRowPresentAndEndWithZero) {
    const RunCase& c = GetParam();
    start(c.name);
    // The marker is replaced inside the request text too, so a request can name a report in this
    // run's home. The result goes to the fixed path, which the fixture has emptied beforehand.
    const auto writeRequest = [this](const QString& file, const std::optional<QByteArray>& text) {
        if (text)
            RunningApp::writeFile(file, path(QString::fromUtf8(*text)).toUtf8());
    };
    writeRequest(MicrophoneRequest::file, c.micRequest);
    writeRequest(RecordingRequest::file, c.recRequest);
    writeRequest(RecordingRequest::modeFile, c.recMode);

    const Finished finished = run(c.variables, c.unset);
    expectHarnessEnding(finished);
    if (c.printedStart.isEmpty()) {
        // The program ends its printed report with a line feed that the report file does not have,
        // hence the addition here and the bare comparison below.
        EXPECT_EQ(finished.output, c.printed + "\n") << finished.errors.toStdString();
        if (!c.reportAt.isEmpty()) {
            EXPECT_EQ(QString::fromUtf8(RunningApp::readFile(path(c.reportAt))), c.printed);
        }
    } else {
        EXPECT_TRUE(finished.output.startsWith(c.printedStart)) << finished.output.toStdString();
        // The microphone's ask step adds its two lines to the report after the printing.
        if (!c.reportAt.isEmpty()) {
            // chopped(1) takes off that last line feed before the printed text is compared with
            // the start of the file.
            EXPECT_TRUE(QString::fromUtf8(RunningApp::readFile(path(c.reportAt))).startsWith(finished.output.chopped(1)));
        }
    }
    // exists() looks at the path itself, so even a link that leads nowhere would count as written.
    for (const QString& report : c.notWritten)
        EXPECT_FALSE(FixedTmpFiles::exists(path(report))) << report.toStdString();
    // A harness leaves the user's data folder as it found it, but for the lines it adds to the
    // program's log, which the developer reads after a run.
    QStringList left = QDir(app->dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // Removes nothing when there is no logs folder, so a harness that logs nothing passes too.
    left.removeOne(QStringLiteral("logs"));
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();

    // Covers three cases in one: no request written gives false, a consumed one gives true and
    // false, thus false, and only a written request marked as staying is expected to exist.
    EXPECT_EQ(FixedTmpFiles::exists(MicrophoneRequest::file), c.micRequest && c.micRequestStays);
    EXPECT_EQ(FixedTmpFiles::exists(RecordingRequest::file), c.recRequest && c.recRequestStays);
    if (c.recMode) {
        EXPECT_EQ(RunningApp::readFile(RecordingRequest::modeFile), *c.recMode)
            << "the mode file stays";
    }

    for (const QString& variable : c.variables) {
        if (!variable.startsWith("QUILLANE_TRANSLATE_KEY="))
            continue;
        const QString key = variable.section('=', 1);
        EXPECT_FALSE(finished.output.contains(key));
        EXPECT_FALSE(finished.errors.contains(key));
        EXPECT_FALSE(RunningApp::readFile(path(c.reportAt)).contains(key.toUtf8()));
    }
}

// The row's name becomes the end of the test's name, which lets one row be picked with a filter.
// gtest accepts letters, digits and underscores there and needs the names to be unique, so new
// rows have to follow that form.
INSTANTIATE_TEST_SUITE_P(Dispatch, HarnessRows, ::testing::ValuesIn(runCases),
                         [](const auto& info) { return std::string(info.param.name); });

// DISPLAY is set here, unlike in the table row that leaves it out, yet the report must be the
// same.
TEST_F(HarnessRun, ADisplayThatDoesNotAnswerMeansOffscreen) {
    start("dead-display");
    const Finished finished =
        run({"DISPLAY=" + deadDisplay(), "QUILLANE_MENU_PROBE=<home>/menu.txt"});
    expectHarnessEnding(finished);
    EXPECT_EQ(finished.output, menuReport + "\n") << finished.errors.toStdString();
}

TEST_F(HarnessRun, AReportReplacesALinkAtItsPathAndLeavesTheLinkedFileAlone) {
    start("report-link");
    RunningApp::writeFile(path("<home>/linked.txt"), "kept");
    // The link sits at the report's path and leads to linked.txt. Writing through it would destroy
    // the text "kept", so the report has to take the link's place.
    ASSERT_EQ(::symlink(name(path("<home>/linked.txt")).constData(),
                        name(path("<home>/report.txt")).constData()),
              0);
    const Finished finished = run({"QUILLANE_SYNC_PROBE=<home>/report.txt"});
    expectHarnessEnding(finished);
    EXPECT_FALSE(QFileInfo(path("<home>/report.txt")).isSymLink());
    EXPECT_EQ(RunningApp::readFile(path("<home>/report.txt")), syncReport.toUtf8());
    EXPECT_EQ(RunningApp::readFile(path("<home>/linked.txt")), "kept");
}

namespace {

// What is put at a request file's path in place of a regular file owned by the user.
enum class Planted { link, otherUsersFile, fifo };

struct LeftAloneCase {
    const char* name;
    QString requestFile;
    Planted planted;
    QStringList variables;
    QString printed;
    QString reportAt;
    bool printedIsStart = false;  // a report that differs from run to run: how it begins
};

// The rows with the note hit variable show that the request was passed over: a microphone or
// recording request that counted would have run its own probe instead. The last two rows take the
// path where the recording variable wins, which deletes an ordinary request, and check that a link
// or another user's file is spared that deletion.
const LeftAloneCase leftAloneCases[] = {
    {"microphone_request_as_a_link",
     MicrophoneRequest::file,
     Planted::link,
     {"QUILLANE_NOTE_HIT_PROBE=<home>/hit.txt"},
     hitReport,
     "<home>/hit.txt"},
    {"microphone_request_of_another_user",
     MicrophoneRequest::file,
     Planted::otherUsersFile,
     {"QUILLANE_NOTE_HIT_PROBE=<home>/hit.txt"},
     hitReport,
     "<home>/hit.txt"},
    {"microphone_request_as_a_fifo",
     MicrophoneRequest::file,
     Planted::fifo,
     {"QUILLANE_NOTE_HIT_PROBE=<home>/hit.txt"},
     hitReport,
     "<home>/hit.txt"},
    {"recording_request_as_a_link",
     RecordingRequest::file,
     Planted::link,
     {"QUILLANE_NOTE_HIT_PROBE=<home>/hit.txt"},
     hitReport,
     "<home>/hit.txt"},
    {"recording_request_of_another_user",
     RecordingRequest::file,
     Planted::otherUsersFile,
     {"QUILLANE_NOTE_HIT_PROBE=<home>/hit.txt"},
     hitReport,
     "<home>/hit.txt"},
    {"recording_request_as_a_link_is_not_deleted_for_the_variable",
     RecordingRequest::file,
     Planted::link,
     {"QUILLANE_REC_PROBE=<home>/rec.txt"},
     recReportStart,
     "<home>/rec.txt",
     true},
    {"recording_request_of_another_user_is_not_deleted_for_the_variable",
     RecordingRequest::file,
     Planted::otherUsersFile,
     {"QUILLANE_REC_PROBE=<home>/rec.txt"},
     recReportStart,
     "<home>/rec.txt",
     true},
};

void PrintTo(const LeftAloneCase& c, std::ostream* out) { *out << c.name; }

// Adds the second table to the same fixture, plus a look at what lies at the request path after
// the run.
class RequestLeftAlone : public HarnessRun, public ::testing::WithParamInterface<LeftAloneCase> {
protected:
    // What lies at the path, without following a link: its type bits, 0 when nothing.
    static mode_t kindAt(const QString& file) {
        struct stat status {};
        return ::lstat(name(file).constData(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
    }
};

} // namespace

TEST_P(RequestLeftAlone, ARequestFileThatIsNoOwnRegularFileCountsAsAbsent) {
    const LeftAloneCase& c = GetParam();
    start(c.name);
    // A well-formed request, so its content gives no reason to ignore it. Had it been obeyed, the
    // report would be in hijacked.txt, whose absence is checked below.
    const QByteArray request = path("<home>/hijacked.txt\nask\n").toUtf8();
    const QString linked = path("<home>/linked-request");
    mode_t kind = 0;
    switch (c.planted) {
    case Planted::link:
        // The link's target is a regular file of the user's own, which leaves the link itself as
        // the one thing that sets this request apart.
        RunningApp::writeFile(linked, request);
        ASSERT_EQ(::symlink(name(linked).constData(), name(c.requestFile).constData()), 0);
        kind = S_IFLNK;
        break;
    case Planted::otherUsersFile:
        RunningApp::writeFile(c.requestFile, request);
        // Without root the change of owner fails and the row is skipped; the file just written is
        // removed by the fixture.
        if (::chown(name(c.requestFile).constData(), nobody, nobody) != 0)
            GTEST_SKIP() << "only root can make a file that another user owns";
        kind = S_IFREG;
        break;
    case Planted::fifo:
        // Opening a FIFO for reading normally waits for a writer, and none comes here. A program
        // that did so would use up the time limit of run() and fail the first check of the ending.
        ASSERT_EQ(::mkfifo(name(c.requestFile).constData(), 0600), 0);
        kind = S_IFIFO;
        break;
    }

    const Finished finished = run(c.variables);
    expectHarnessEnding(finished);
    if (c.printedIsStart) {
        EXPECT_TRUE(finished.output.startsWith(c.printed)) << finished.output.toStdString();
    } else {
        EXPECT_EQ(finished.output, c.printed + "\n") << finished.errors.toStdString();
    }
    // Holds for both kinds of row, because the whole output is compared with the file and not with
    // the table's text.
    EXPECT_EQ(QString::fromUtf8(RunningApp::readFile(path(c.reportAt))) + "\n", finished.output);
    EXPECT_FALSE(FixedTmpFiles::exists(path("<home>/hijacked.txt")));
    EXPECT_EQ(kindAt(c.requestFile), kind) << "the request file was removed or replaced";
    // The file behind the link must keep its content too; checking the link alone would miss a
    // request emptied through it.
    if (c.planted == Planted::link) {
        EXPECT_EQ(RunningApp::readFile(linked), request);
    }
}

INSTANTIATE_TEST_SUITE_P(Dispatch, RequestLeftAlone, ::testing::ValuesIn(leftAloneCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither variable is a trigger, so the application has to come up as usual and the picture named
// by QUILLANE_EDITOR_SHOT must not appear. run() is not used, because it waits for the program to
// end by itself.
TEST_F(HarnessRun, AVariableOfNoRowLetsTheApplicationStart) {
    requireDisplay();
    // Held until the end of the test body, as this is the one test here that puts the
    // application's window on the display.
    X11Lock desktop;
    start("no-row");
    app->start({"QUILLANE_NOT_A_HARNESS=1", "QUILLANE_EDITOR_SHOT=" + app->home() + "/editor.png"});
    EXPECT_NE(app->waitForPanel(), 0u) << app->process().readAll().toStdString();
    EXPECT_TRUE(app->waitForLog("App launched"));
    // The signal handlers come a moment after "App launched"; a SIGTERM before them ends the
    // program the default way.
    QTest::qWait(500);
    EXPECT_EQ(app->stopWith(SIGTERM), 0) << app->process().readAll().toStdString();
    EXPECT_FALSE(QFile::exists(app->home() + "/editor.png"));
}

// Both self-tests of export and import, judged line by line, and the transfer probe leaves no
// temporary folder behind.
TEST_F(HarnessRun, TheScopeAndTransferSelfTestsReportOnlyPasses) {
    start("transfer-probes");
    // Refers to the reports instead of copying them, which works because they are globals and
    // outlive the test.
    const struct {
        const char* variable;
        const QString& expected;
    } probes[] = {{"QUILLANE_SYNC_PROBE", syncReport}, {"QUILLANE_TRANSFER_PROBE", transferReport}};
    // Given to the program as TMPDIR, so whatever it forgets to remove shows up in a folder that
    // nobody else writes to.
    const QString temporary = path("<home>/tmp");
    QDir().mkpath(temporary);
    for (const auto& probe : probes) {
        // Both probes report to the same path, so the second run also has to replace the first
        // one's report.
        const Finished finished =
            run({QString(probe.variable) + "=<home>/report.txt", "TMPDIR=" + temporary});
        expectHarnessEnding(finished);
        const QStringList written =
            QString::fromUtf8(RunningApp::readFile(path("<home>/report.txt"))).split('\n');
        const QStringList expected = probe.expected.split('\n');
        // Fatal because the loop indexes the written lines by the expected count; a shorter report
        // would be read past its end.
        ASSERT_EQ(written.size(), expected.size()) << probe.variable;
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_EQ(written[i], expected[i]) << probe.variable << " line " << i + 1;
        EXPECT_EQ(finished.output, probe.expected + "\n");
        EXPECT_TRUE(QDir(temporary).isEmpty());
    }
}
