// What the settings window costs: opening the Keeping page over a history of 1,000 cards and
// a pictures folder of 10,000 files (it measures both when it is made), and one pass of the
// Permissions page's once-a-second reading on the main thread. Run by hand inside a desktop
// session (scripts/session.sh): the page reads the real X server and audio system.
// The data goes into a throw-away home of its own.
#include "bench/SeededHistory.h"
#include "core/Attic.h"
#include "intake/Inbox.h"
#include "settings/KeepingPage.h"
#include "settings/PermissionsPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quillane;

namespace {

constexpr int pictureFiles = 10'000;

void seed() {
    static const bool seeded = [] {
        QList<Attic::Entry> entries;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < bench::seededCards; ++i) {
            Attic::Entry entry;
            entry.id = QUuid::createUuid();
            entry.origin = Origin(QStringLiteral("Editor"), now.addSecs(-i * 60));
            entry.payload = Payload::text(QStringLiteral("Card %1 with a line of text to keep").arg(i));
            entries.append(entry);
        }
        Attic().save(entries);
        Inbox::prepare();
        for (int k = 0; k < pictureFiles; ++k) {
            QFile file(Inbox::folder() + QStringLiteral("/Clipboard %1.png").arg(k, 5, 10, QLatin1Char('0')));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(QByteArray(512, 'p'));
        }
        return true;
    }();
    if (!seeded)
        std::abort();
}

void BM_OpenKeepingPage(benchmark::State& state) {
    seed();
    for (auto _ : state) {
        KeepingPage page;
        benchmark::DoNotOptimize(page.stats().cards);
        if (page.stats().cards != bench::seededCards || page.stats().pictures != pictureFiles)
            state.SkipWithError("the page did not count the seeded cards and pictures");
    }
}
BENCHMARK(BM_OpenKeepingPage)->Unit(benchmark::kMillisecond);

void BM_OnePermissionsPass(benchmark::State& state) {
    PermissionsPage page;
    page.readStates();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        page.readStates();
        // The notification service's answer comes later, on the bus: it is not waited for.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OnePermissionsPass)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    QDir().mkpath(home.path() + QStringLiteral("/data"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
