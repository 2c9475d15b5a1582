// What one look at a folder of 10,000 pictures costs the main thread, for both watchers: the
// listing itself runs on a thread of its own, and the main thread only takes its result in.
// Measured as the main thread's CPU time from asking for the look until it has been taken in.
#include "intake/FolderWatchStore.h"
#include "intake/FolderWatcher.h"
#include "intake/ScreenshotWatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace quillane;

namespace {

constexpr int files = 10'000;

double mainThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

const QString& fullFolder() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quillane-bench-folder-XXXXXX"));
    static const bool filled = [] {
        for (int k = 0; k < files; ++k) {
            QFile file(dir.path() +
                       QStringLiteral("/Screenshot %1.png").arg(k, 5, 10, QLatin1Char('0')));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write("p");
        }
        // A screenshot watcher made now counts them all as older than itself.
        QThread::msleep(50);
        return true;
    }();
    static const QString path = filled ? dir.path() : QString();
    return path;
}

// Runs the event loop until the watcher has taken in one more look.
template <typename Watcher> void awaitLook(Watcher& watcher) {
    QEventLoop loop;
    const QMetaObject::Connection done =
        QObject::connect(&watcher, &Watcher::looked, &loop, [&loop] { loop.quit(); });
    loop.exec();
    QObject::disconnect(done);
}

template <typename Watcher>
void measureLooks(benchmark::State& state, Watcher& watcher, const int& reported) {
    watcher.start();
    awaitLook(watcher); // the first look: what the folder holds is known from here on
    QElapsedTimer wall;
    double wallSeconds = 0;
    for (auto _ : state) {
        wall.start();
        const double before = mainThreadSeconds();
        watcher.refresh();
        awaitLook(watcher);
        state.SetIterationTime(mainThreadSeconds() - before);
        wallSeconds += double(wall.nsecsElapsed()) / 1e9;
    }
    state.counters["listing_ms_wall"] =
        benchmark::Counter(wallSeconds * 1000 / double(state.iterations()));
    if (reported != 0)
        state.SkipWithError("a picture that was there all along was reported");
}

void BM_ScreenshotWatcherLookAt10000Files(benchmark::State& state) {
    if (fullFolder().isEmpty())
        return state.SkipWithError("could not fill the folder");
    int reported = 0;
    ScreenshotWatcher watcher(
        fullFolder(), [&reported](const QString&) { ++reported; }, [] {});
    measureLooks(state, watcher, reported);
}
BENCHMARK(BM_ScreenshotWatcherLookAt10000Files)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

void BM_FolderWatcherLookAt10000Files(benchmark::State& state) {
    if (fullFolder().isEmpty())
        return state.SkipWithError("could not fill the folder");
    int reported = 0;
    const FolderWatchStore::Entry entry{QUuid::createUuid(),
                                        *FolderWatchStore::bookmark(fullFolder()), true,
                                        QStringLiteral("full")};
    FolderWatcher watcher(entry, [&reported](const QString&) { ++reported; });
    measureLooks(state, watcher, reported);
}
BENCHMARK(BM_FolderWatcherLookAt10000Files)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

// The first look, which learns the whole folder: once for each watcher started.
void BM_FolderWatcherFirstLookAt10000Files(benchmark::State& state) {
    if (fullFolder().isEmpty())
        return state.SkipWithError("could not fill the folder");
    const FolderWatchStore::Entry entry{QUuid::createUuid(),
                                        *FolderWatchStore::bookmark(fullFolder()), true,
                                        QStringLiteral("full")};
    for (auto _ : state) {
        FolderWatcher watcher(entry, [](const QString&) {});
        const double before = mainThreadSeconds();
        watcher.start();
        awaitLook(watcher);
        state.SetIterationTime(mainThreadSeconds() - before);
        watcher.stop();
    }
}
BENCHMARK(BM_FolderWatcherFirstLookAt10000Files)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillane-bench-XXXXXX"));
    for (const auto& [name, sub] : {std::pair{"HOME", ""},
                                    {"XDG_DATA_HOME", "/.local/share"},
                                    {"XDG_CONFIG_HOME", "/.config"},
                                    {"XDG_CACHE_HOME", "/.cache"}}) {
        QDir().mkpath(home.path() + QString::fromLatin1(sub));
        qputenv(name, QFile::encodeName(home.path() + QString::fromLatin1(sub)));
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
