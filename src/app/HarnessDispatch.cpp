#include "app/HarnessDispatch.h"

#include "app/ActivationPolicy.h"
#include "app/EditMenu.h"
#include "platform/AtomicFile.h"
#include "platform/SystemLog.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace quillane {

namespace {

bool isSet(const char* variable) { return qEnvironmentVariableIsSet(variable); }

std::function<bool()> variable(const char* name) {
    return [name] { return isSet(name); };
}

std::optional<QString> readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

} // namespace

QList<HarnessDispatch::Row> HarnessDispatch::rowsBeforeApplication() {
    return {
        {"QUILLANE_EDITOR_PREVIEW", variable("QUILLANE_EDITOR_PREVIEW"), {}},
        {"QUILLANE_SETTINGS_SHOT", variable("QUILLANE_SETTINGS_SHOT"), {}},
        {"QUILLANE_ZOOM_SHOT", variable("QUILLANE_ZOOM_SHOT"), {}},
    };
}

QList<HarnessDispatch::Row> HarnessDispatch::rowsWithApplication() {
    QList<Row> rows;
    const auto add = [&rows](const char* name, std::function<void()> harness = {}) {
        rows.append({QString::fromLatin1(name), variable(name), std::move(harness)});
    };
    add("QUILLANE_PRIVACY_PROBE");
    add("QUILLANE_SYNC_PROBE");
    add("QUILLANE_TRANSFER_PROBE");
    add("QUILLANE_MENU_PROBE", &HarnessDispatch::runMenuProbe);
    add("QUILLANE_TRANSLATE_PROBE");
    add("QUILLANE_INPLACE_PROBE");
    add("QUILLANE_TRANSLATE_API_PROBE");
    add("QUILLANE_NOTE_SELFTEST");
    add("QUILLANE_MIC_PROBE");
    rows.append({micRequestFile, [] { return readText(micRequestFile).has_value(); }, {}});
    rows.append({QStringLiteral("QUILLANE_REC_PROBE"), &HarnessDispatch::recordingProbeRequested, {}});
    add("QUILLANE_REC_CONCURRENCY_PROBE");
    add("QUILLANE_REC_APP_PROBE");
    add("QUILLANE_REC_PAUSE_PROBE");
    add("QUILLANE_REC_PAUSE_APP_PROBE");
    add("QUILLANE_VOLUME_PROBE");
    add("QUILLANE_REC_SEEK_PROBE");
    add("QUILLANE_NOTE_HIT_PROBE");
    add("QUILLANE_CAPTURE_SELFTEST");
    add("QUILLANE_CAPTURE_PREVIEW");
    return rows;
}

// A non-empty QUILLANE_REC_PROBE, or (only when that variable is absent) a request file
// whose first non-empty line names the report.
bool HarnessDispatch::recordingProbeRequested() {
    if (isSet("QUILLANE_REC_PROBE"))
        return !qEnvironmentVariable("QUILLANE_REC_PROBE").isEmpty();
    const std::optional<QString> request = readText(recRequestFile);
    if (!request)
        return false;
    const QStringList lines = request->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return !lines.isEmpty();
}

std::optional<QString> HarnessDispatch::firstPresentTrigger() {
    for (const Row& row : rowsBeforeApplication() + rowsWithApplication())
        if (row.present())
            return row.trigger;
    return std::nullopt;
}

void HarnessDispatch::run(const QList<Row>& rows) {
    for (const Row& row : rows) {
        if (!row.present())
            continue;
        if (row.harness) {
            row.harness();
            std::exit(0);
        }
        qCWarning(lineLog, "%s: this build carries no such harness; starting normally",
                  qPrintable(row.trigger));
        return;
    }
}

void HarnessDispatch::runBeforeApplication() { run(rowsBeforeApplication()); }

void HarnessDispatch::runWithApplication() { run(rowsWithApplication()); }

void HarnessDispatch::finishWithReport(const char* variable, const QString& report) {
    const QString path = qEnvironmentVariable(variable);
    const QByteArray bytes = report.toUtf8();
    if (!path.isEmpty())
        AtomicFile::write(path, bytes);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    std::exit(0);
}

void HarnessDispatch::runMenuProbe() {
    ActivationPolicy::setAccessory();
    EditMenu::install();
    finishWithReport("QUILLANE_MENU_PROBE", EditMenu::report());
}

} // namespace quillane
