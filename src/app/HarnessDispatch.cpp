#include "app/HarnessDispatch.h"

#include "app/ActivationPolicy.h"
#include "app/CapturePreviewVariables.h"
#include "app/EditMenu.h"
#include "app/HarnessVariables.h"
#include "app/HotKey.h"
#include "app/MicrophoneRequest.h"
#include "app/RecordingRequest.h"
#include "app/RequestFile.h"
#include "core/CallIfSet.h"
#include "core/QuillaneLog.h"
#include "platform/AtomicFile.h"
#include "platform/Defaults.h"
#include "platform/X11Display.h"
#include "probes/CapturePreviewRenderer.h"
#include "probes/CaptureSelfTest.h"
#include "probes/EditorPreview.h"
#include "probes/InPlaceProbe.h"
#include "probes/MicrophoneProbe.h"
#include "probes/NoteRecordingSelfTest.h"
#include "probes/PrivacyProbe.h"
#include "probes/RecordingProbe.h"
#include "probes/SelectionChecks.h"
#include "probes/SyncProbe.h"
#include "probes/TransferProbe.h"
#include "probes/TranslateAPIProbe.h"
#include "probes/TranslateProbe.h"
#include "probes/VolumeProbe.h"

#include <QList>
#include <QSizeF>
#include <QStandardPaths>
#include <QThreadPool>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace quillane {

namespace {

using V = HarnessVariables;
using Report = std::optional<QString>;

// How a harness ends the process: what it prints (with a line feed), the report file that
// text also goes to, and a last step once both are done.
struct Ending {
    std::optional<QString> printed = {};
    std::optional<QString> reportPath = {};
    std::function<void()> afterwards = {};
};

struct Row {
    // The trigger when present.
    std::function<std::optional<QString>()> trigger;
    // Runs the harness; none when its trigger is gone after all (a request file that went
    // away or no longer counts), and the next row is looked at.
    std::function<std::optional<Ending>(const QString& trigger)> run;
};

QString notCarried(const QString& trigger) {
    return trigger + QStringLiteral(": this build carries no such harness");
}

std::function<std::optional<QString>()> variable(const char* name) {
    return [name]() -> std::optional<QString> {
        return V::isPresent(name) ? std::optional(QString::fromLatin1(name)) : std::nullopt;
    };
}

// A renderer draws into its own file and prints what it likes; the dispatch prints nothing.
Row rendererRow(const char* name, std::function<bool()> render) {
    return {variable(name), [render](const QString& trigger) -> std::optional<Ending> {
                if (render())
                    return Ending{};
                return Ending{.printed = notCarried(trigger)};
            }};
}

// The report goes to the file the variable names, then to standard output.
Row reportRow(const char* name, std::function<Report()> probe) {
    return {variable(name), [name, probe](const QString& trigger) -> std::optional<Ending> {
                return Ending{.printed = probe().value_or(notCarried(trigger)),
                              .reportPath = qEnvironmentVariable(name)};
            }};
}

// The probes of on-device translation need a translator on this system.
std::function<Report()> withTranslator(const char* refusal, std::function<Report()> probe) {
    return [refusal, probe]() -> Report {
        if (QStandardPaths::findExecutable(QStringLiteral("apertium")).isEmpty())
            return QString::fromLatin1(refusal);
        return probe();
    };
}

Row microphoneRequestRow() {
    const auto trigger = []() -> std::optional<QString> {
        return MicrophoneRequest::read() ? std::optional(MicrophoneRequest::file) : std::nullopt;
    };
    return {trigger, [](const QString& trigger) -> std::optional<Ending> {
                const std::optional<MicrophoneRequest> request = MicrophoneRequest::read();
                if (!request)
                    return std::nullopt;
                RequestFile::remove(MicrophoneRequest::file);
                const Report report = MicrophoneProbe::run();
                Ending ending{.printed = report.value_or(notCarried(trigger)),
                              .reportPath = request->reportPath};
                if (report && request->ask)
                    ending.afterwards = [path = request->reportPath] {
                        MicrophoneProbe::ask(path);
                    };
                return ending;
            }};
}

Row recordingRequestRow() {
    const auto trigger = []() -> std::optional<QString> {
        const std::optional<RecordingRequest> request = RecordingRequest::find();
        return request ? std::optional(request->trigger) : std::nullopt;
    };
    return {trigger, [](const QString&) -> std::optional<Ending> {
                const std::optional<RecordingRequest> request = RecordingRequest::find();
                if (!request)
                    return std::nullopt;
                RequestFile::remove(RecordingRequest::file);
                const Report report = RecordingRequest::wantsConcurrency()
                                          ? RecordingProbe::runConcurrency()
                                          : RecordingProbe::run();
                return Ending{.printed = report.value_or(notCarried(request->trigger)),
                              .reportPath = request->reportPath};
            }};
}

// The self-test grabs its keys through the program's own hotkeys.
Report captureSelfTest() {
    SelectionChecks::tryKey = [](qint64 keysym, quint32 id) {
        const HotKey key(keysym, 0, id, {});
        return key.registerStatus();
    };
    return CaptureSelfTest::run();
}

Row capturePreviewRow() {
    return {variable("QUILLANE_CAPTURE_PREVIEW"),
            [](const QString&) -> std::optional<Ending> {
                return Ending{.printed = CapturePreviewRenderer::render(CapturePreviewVariables::read())};
            }};
}

bool renderEditor() {
    const QSizeF size(V::number("QUILLANE_EDITOR_PREVIEW_WIDTH").value_or(980), 700);
    return EditorPreview::render(
        V::text("QUILLANE_EDITOR_PREVIEW").value_or(QString()),
        // Without a path the harness picks a private place, not a fixed name in /tmp.
        V::text("QUILLANE_EDITOR_SHOT").value_or(QString()), size);
}

bool renderSettings() {
    return EditorPreview::renderSettings(V::text("QUILLANE_SETTINGS_SHOT").value_or(QString()),
                                         V::text("QUILLANE_SETTINGS_PAGE"));
}

// Sizes and the opacity end up as whole numbers in the lines printed: a value that is no
// finite number counts as absent.
std::optional<double> finiteNumber(const char* name) {
    const std::optional<double> value = V::number(name);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

bool renderZoom() {
    const QSizeF size(finiteNumber("QUILLANE_ZOOM_WIDTH").value_or(640),
                      finiteNumber("QUILLANE_ZOOM_HEIGHT").value_or(440));
    return EditorPreview::renderZoom(
        V::text("QUILLANE_ZOOM_SHOT").value_or(QString()), size, V::isPresent("QUILLANE_ZOOM_PIN"),
        V::isPresent("QUILLANE_ZOOM_DARK"), V::isPresent("QUILLANE_ZOOM_HOVER"),
        finiteNumber("QUILLANE_ZOOM_OPACITY").value_or(1.0));
}

Report menuProbe() {
    ActivationPolicy::setAccessory();
    EditMenu::install();
    return EditMenu::report();
}

Report translateProbe() {
    return TranslateProbe::run();
}

Report inPlaceProbe() {
    return InPlaceProbe::run(V::text("QUILLANE_INPLACE_IMAGE").value_or(InPlaceProbe::defaultImage()),
                             V::text("QUILLANE_INPLACE_OUT").value_or(InPlaceProbe::defaultPicture()));
}

Report translateAPIProbe() {
    return TranslateAPIProbe::run(V::text("QUILLANE_TRANSLATE_KEY"),
                                  V::isPresent("QUILLANE_TRANSLATE_KEEP"));
}

const QList<Row>& rows() {
    static const QList<Row> table{
        rendererRow("QUILLANE_EDITOR_PREVIEW", renderEditor),
        rendererRow("QUILLANE_SETTINGS_SHOT", renderSettings),
        rendererRow("QUILLANE_ZOOM_SHOT", renderZoom),
        reportRow("QUILLANE_PRIVACY_PROBE", PrivacyProbe::run),
        reportRow("QUILLANE_SYNC_PROBE", SyncProbe::run),
        reportRow("QUILLANE_TRANSFER_PROBE", TransferProbe::run),
        reportRow("QUILLANE_MENU_PROBE", menuProbe),
        reportRow("QUILLANE_TRANSLATE_PROBE",
                  withTranslator("translate probe: this system has no on-device translator",
                                 translateProbe)),
        reportRow("QUILLANE_INPLACE_PROBE",
                  withTranslator("in-place probe: this system has no on-device translator",
                                 inPlaceProbe)),
        reportRow("QUILLANE_TRANSLATE_API_PROBE", translateAPIProbe),
        reportRow("QUILLANE_NOTE_SELFTEST", NoteRecordingSelfTest::run),
        reportRow("QUILLANE_MIC_PROBE", MicrophoneProbe::run),
        microphoneRequestRow(),
        recordingRequestRow(),
        reportRow("QUILLANE_REC_CONCURRENCY_PROBE", RecordingProbe::runConcurrency),
        reportRow("QUILLANE_REC_APP_PROBE", RecordingProbe::runThroughRecorder),
        reportRow("QUILLANE_REC_PAUSE_PROBE", RecordingProbe::runPause),
        reportRow("QUILLANE_REC_PAUSE_APP_PROBE", RecordingProbe::runPauseThroughRecorder),
        reportRow("QUILLANE_VOLUME_PROBE", VolumeProbe::run),
        reportRow("QUILLANE_REC_SEEK_PROBE", RecordingProbe::runSeek),
        reportRow("QUILLANE_NOTE_HIT_PROBE", RecordingProbe::runHit),
        reportRow("QUILLANE_CAPTURE_SELFTEST", captureSelfTest),
        capturePreviewRow(),
    };
    return table;
}

void print(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Ends the process without the libraries' static teardown. Qt Multimedia's PulseAudio engine
// disconnects its context there without holding its loop's lock while the loop's thread still
// runs, so an answer of the sound server still on its way (a harness has just stopped a
// recording) can reach a context half taken apart, and libpulse aborts ("Assertion 'pd'
// failed"). What that teardown would still put out is put out first.
[[noreturn]] void endNow() {
    Defaults::shared().sync();
    QuillaneLog::flush();
    QThreadPool::globalInstance()->waitForDone();
    std::fflush(nullptr);
    std::_Exit(0);
}

// The report is written atomically (a failure is ignored: the report is still printed), and
// the process always ends with status 0.
[[noreturn]] void finish(const Ending& ending) {
    if (ending.printed && ending.reportPath && !ending.reportPath->isEmpty())
        AtomicFile::write(*ending.reportPath, ending.printed->toUtf8());
    if (ending.printed)
        print(*ending.printed);
    callIfSet(ending.afterwards);
    endNow();
}

} // namespace

std::optional<QString> HarnessDispatch::firstPresentTrigger() {
    for (const Row& row : rows())
        if (const std::optional<QString> trigger = row.trigger())
            return trigger;
    return std::nullopt;
}

void HarnessDispatch::useOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && firstPresentTrigger() &&
        !X11Display::isReachable())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void HarnessDispatch::run() {
    for (const Row& row : rows()) {
        const std::optional<QString> trigger = row.trigger();
        if (!trigger)
            continue;
        if (const std::optional<Ending> ending = row.run(*trigger))
            finish(*ending);
    }
}

} // namespace quillane
