// Export and import run on the main thread between two modal windows: the merge of 1,000 local
// and 1,000 incoming entries, and a whole import of a bundle with 200 pictures of 1 MB.
// Runs in a throw-away folder.
#include "core/Attic.h"
#include "intake/Transfer.h"
#include "intake/TransferLists.h"
#include "intake/TransferMerge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quillane;

namespace {

const SyncScope everything{SyncOption::clipboardText, SyncOption::images, SyncOption::notes,
                           SyncOption::noteRecordings};

// Half of the incoming entries share an identifier with a local one.
QList<Attic::Entry> entries(int count, int firstId, qint64 secondsBack) {
    QList<Attic::Entry> list;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < count; ++i) {
        Attic::Entry entry;
        entry.payload = Payload::text(QStringLiteral("card %1").arg(i));
        entry.origin = Origin(std::nullopt, now.addSecs(-secondsBack - i * 7));
        entry.id = QUuid(uint(firstId + i), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        list.append(entry);
    }
    return list;
}

void BM_Merge1000And1000(benchmark::State& state) {
    const QList<Attic::Entry> local = entries(1000, 0, 0);
    const QList<Attic::Entry> incoming = entries(1000, 500, 3);
    for (auto _ : state) {
        auto merged = TransferMerge::merged(local, incoming);
        TransferMerge::capUnpinned(merged, Attic::unpinnedCap);
        benchmark::DoNotOptimize(merged.entries.size());
    }
}
BENCHMARK(BM_Merge1000And1000)->Unit(benchmark::kMillisecond);

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// A bundle of 1,000 cards, 200 of them pictures of 1 MB, imported into a store of 1,000.
void BM_ImportWith200Pictures(benchmark::State& state) {
    QTemporaryDir root;
    const QString bundle = root.path() + QStringLiteral("/bundle");
    QDir().mkpath(bundle + QStringLiteral("/Pictures"));
    QList<Attic::Entry> cards = entries(1000, 5000, 0);
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("Clipboard %1.png").arg(i);
        QByteArray bytes(1 << 20, char(i));
        writeFile(bundle + QStringLiteral("/Pictures/") + name, bytes);
        cards[i * 5].payload = Payload::image(QUrl::fromLocalFile(QStringLiteral("/elsewhere/") + name));
    }
    TransferLists::writeHistory(cards, bundle + QStringLiteral("/History.json"));
    TransferLists::writeNotes({}, bundle + QStringLiteral("/Notes.json"));
    writeFile(bundle + QStringLiteral("/manifest.json"),
              R"({"version":1,"exportedAt":0,"notes":0,"history":1000,"pictures":200,"recordings":0})");
    const QList<Attic::Entry> local = entries(1000, 0, 0);

    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const TransferStore store{root.path() + QStringLiteral("/store-%1").arg(run++)};
        TransferLists::writeHistory(local, store.historyFile());
        state.ResumeTiming();
        benchmark::DoNotOptimize(Transfer::importBundle(bundle, store, everything));
        state.PauseTiming();
        QDir(store.root).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportWith200Pictures)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // The retention setting is read from a throw-away home, never the user's.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillane-bench-XXXXXX"));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
