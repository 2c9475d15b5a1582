// Figures of the capture self-test:
//   - the whole run (QUILLANE_CAPTURE_SELFTEST) as the built program, on two cores, wall time;
//     it needs an X display for a working grab, so run it inside the test session:
//     source scripts/session.sh; quillane_session_start; build/bench/capture_selftest_bench
//   - one full-screen drawing of the capture overlay (a selection with its reading card over
//     the preview's synthetic picture) on a 1440×900 screen, at one and at two pixels a point
//     (2880×1800 pixels). These screens are the offscreen platform's, so they need no display.
#include "capture/CaptureSurface.h"
#include "probes/CapturePreviewRenderer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quillane;

namespace {

// The self-test as a user starts it, on cores 0 and 1 when taskset is there.
void BM_WholeSelfTest(benchmark::State& state, QProcessEnvironment environment) {
    QTemporaryDir folder;
    const QString taskset = QStandardPaths::findExecutable(QStringLiteral("taskset"));
    for (auto _ : state) {
        QProcess program;
        environment.insert(QStringLiteral("QUILLANE_CAPTURE_SELFTEST"), folder.filePath("report.txt"));
        program.setProcessEnvironment(environment);
        if (taskset.isEmpty())
            program.start(QStringLiteral(QUILLANE_EXECUTABLE), {});
        else
            program.start(taskset, {QStringLiteral("-c"), QStringLiteral("0,1"),
                                    QStringLiteral(QUILLANE_EXECUTABLE)});
        if (!program.waitForFinished(120'000)) {
            program.kill();
            program.waitForFinished();
            state.SkipWithError("the self-test did not end within 120 s");
            return;
        }
        const QString report = QString::fromUtf8(program.readAllStandardOutput());
        if (!report.contains(QLatin1String("capture compare:"))) {
            state.SkipWithError("the self-test wrote no full report");
            return;
        }
        if (!report.contains(QStringLiteral("— same place")))
            state.SetLabel("without a working grab");
    }
}

// The screen of the offscreen platform with this many pixels a point.
QScreen* screenAt(double ratio) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio)
            return screen;
    return nullptr;
}

void BM_FullScreenDrawing(benchmark::State& state) {
    QScreen* screen = screenAt(double(state.range(0)));
    if (!screen) {
        state.SkipWithError("no such screen");
        return;
    }
    CapturePreviewRenderer::Options options;
    options.selected = true;
    options.read = QStringLiteral("Words on the card, long enough to wrap onto a second row of it");
    const QImage backdrop = *CapturePreviewRenderer::previewPicture(screen);
    const auto surface = CapturePreviewRenderer::prepare(options, backdrop, screen);
    const double ratio = screen->devicePixelRatio();
    QImage image((QSizeF(surface->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        surface->render(&image);
        benchmark::ClobberMemory();
    }
    state.SetLabel(QStringLiteral("%1×%2 pixels").arg(image.width()).arg(image.height()).toStdString());
}
BENCHMARK(BM_FullScreenDrawing)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Two 1440×900-point screens side by side, the second at two pixels a point.
QString offscreenScreens(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [
            {"name": "one", "x": 0, "y": 0, "width": 1440, "height": 900, "logicalDpi": 96, "dpr": 1},
            {"name": "two", "x": 1440, "y": 0, "width": 1440, "height": 900, "logicalDpi": 96, "dpr": 2}]})");
    return path;
}

} // namespace

int main(int argc, char** argv) {
    // The program under test gets the session as it is: its display, its folders.
    const QProcessEnvironment session = QProcessEnvironment::systemEnvironment();
    if (!session.contains(QStringLiteral("DISPLAY")))
        std::fprintf(stderr, "No DISPLAY: the whole self-test runs without a grab.\n");
    benchmark::RegisterBenchmark("BM_WholeSelfTest", BM_WholeSelfTest, session)
        ->Iterations(3)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);

    const QTemporaryDir folder;
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + offscreenScreens(folder)).toUtf8());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
