// Restoring a history of 1000 cards (200 of them pictures in real PNG files) and hanging one
// card onto a line of 1000, the whole-file save included. Runs in a throw-away HOME.
#include "SeededHistory.h"
#include "core/Attic.h"
#include "core/Line.h"
#include "intake/Inbox.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <vector>

using namespace quillane;

namespace {

constexpr int cards = bench::seededCards;
constexpr int pictures = bench::seededPictures;

LineServices inboxServices() {
    LineServices services;
    services.picturesContain = [](const QString& path) { return Inbox::contains(path); };
    services.sweepPictures = [](const QSet<QString>& keeping) { Inbox::sweep(keeping); };
    return services;
}

const QList<Attic::Entry>& history() {
    static const QList<Attic::Entry> entries = bench::makeHistory();
    return entries;
}

// Until the line can show: the history read, filtered and written back, the cards made.
void BM_RestoreHistory(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Attic().save(history());
        state.ResumeTiming();
        auto line = std::make_unique<Line>(inboxServices());
        benchmark::DoNotOptimize(line->items().size());
        state.PauseTiming();
        if (line->items().size() != cards)
            state.SkipWithError("restore lost cards");
        line.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreHistory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Until every picture card carries its thumbnail (made off the main thread).
void BM_RestoreHistoryWithThumbnails(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Attic().save(history());
        state.ResumeTiming();
        auto line = std::make_unique<Line>(inboxServices());
        line->waitForThumbnails();
        QCoreApplication::processEvents();
        state.PauseTiming();
        const auto withThumb = std::count_if(line->items().begin(), line->items().end(),
                                             [](const Tolped& card) { return bool(card.thumb); });
        if (withThumb != pictures)
            state.SkipWithError("thumbnails missing");
        line.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreHistoryWithThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_HangOntoAFullLine(benchmark::State& state) {
    Attic().save(history());
    Line line(inboxServices());
    int n = 0;
    for (auto _ : state) {
        line.hang(Payload::text(QStringLiteral("New copy %1").arg(++n)), Origin(), true);
        state.PauseTiming();
        // Keep the line at 1000 cards: the card added comes down again, unmeasured.
        const QUuid last = line.items().last().id;
        line.drop(last, true);
        state.ResumeTiming();
    }
    QThread::msleep(700);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_HangOntoAFullLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// One read of the filtered deck as the line view makes it on every keystroke of a search:
// the kind filter, a date range and a query over 1000 cards. The accented deck makes every
// card's text take the slow road of folding.
QList<Attic::Entry> accentedHistory() {
    QList<Attic::Entry> entries = history();
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].payload.asText())
            entries[i].payload = Payload::text(QStringLiteral("Crème brûlée numéro %1 — ").arg(i) +
                                               QString(200, QChar(0x00E9)));
    return entries;
}

void BM_FilterAndSearch(benchmark::State& state) {
    const bool accented = state.range(0) != 0;
    Attic().save(accented ? accentedHistory() : history());
    Line line(inboxServices());
    line.waitForThumbnails(); // measured alone, not against thumbnails made meanwhile
    QCoreApplication::processEvents();
    const QDateTime now = QDateTime::currentDateTime();
    line.setShowing(Line::Filter::text);
    line.setDateRange(DateRange(now.addDays(-1), now));
    line.setQuery(accented ? QStringLiteral("NUMERO 99") : QStringLiteral("NUMBER 99"));
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<Tolped> cards = line.matching();
        found = cards.size();
        benchmark::DoNotOptimize(cards.data());
    }
    if (found == 0)
        state.SkipWithError("the search found nothing");
    state.counters["found"] = double(found);
}
BENCHMARK(BM_FilterAndSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One read of the deck per keystroke while "invoice" is typed into the search, over 1000
// picture cards that each carry 4,000 characters of recognised text; every tenth card's text
// holds the word. Besides the mean, "slowest" is the mean time of the costliest keystroke of
// the seven (ms). Keep this case last: restoring its deck sweeps the other cases' pictures
// out of the pictures folder.
QString recognisedText(int n) {
    static const QStringList words{
        QStringLiteral("Total"), QStringLiteral("amount"),    QStringLiteral("due"),
        QStringLiteral("Order"), QStringLiteral("shipping"),  QStringLiteral("Date"),
        QStringLiteral("VAT"),   QStringLiteral("reference"), QStringLiteral("customer"),
        QStringLiteral("item")};
    QString text;
    text.reserve(4100);
    for (int i = 0; text.size() < 4000; ++i)
        text += words[(n * 7 + i * 3) % words.size()] + QLatin1Char(' ') +
                QString::number(n * 131 + i) + QLatin1Char(' ');
    if (n % 10 == 0)
        text.replace(2000, 8, QStringLiteral("INVOICE "));
    return text.left(4000);
}

void BM_SearchAsYouTypeOverRecognisedText(benchmark::State& state) {
    static QTemporaryDir pictures;
    QList<Attic::Entry> entries;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QImage pixel(4, 4, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    for (int i = 0; i < cards; ++i) {
        const QString path = pictures.filePath(QStringLiteral("scan %1.png").arg(i));
        if (!QFileInfo::exists(path))
            pixel.save(path, "PNG");
        Attic::Entry entry;
        entry.id = QUuid::createUuid();
        entry.origin = Origin(QStringLiteral("Scanner"), now.addSecs(-i * 60));
        entry.payload = Payload::image(QUrl::fromLocalFile(path));
        entry.ocr = recognisedText(i);
        entry.qrcodes = QStringList{};
        entries.append(entry);
    }
    Attic().save(entries);
    Line line(inboxServices());
    line.waitForThumbnails();
    QCoreApplication::processEvents();
    // Whatever filters an earlier case left in the settings.
    line.setDeck(Line::Deck::clipboard);
    line.setShowing(Line::Filter::all);
    line.setShowingPinned(false);
    line.setDateRange(std::nullopt);
    const QString typed = QStringLiteral("invoice");
    std::vector<double> milliseconds(typed.size(), 0.0);
    std::vector<int> counts(typed.size(), 0);
    qsizetype keystroke = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        const qsizetype letters = keystroke % typed.size() + 1;
        QElapsedTimer timer;
        timer.start();
        line.setQuery(typed.left(letters));
        const QList<Tolped> shown = line.matching();
        milliseconds[letters - 1] += double(timer.nsecsElapsed()) / 1e6;
        ++counts[letters - 1];
        found = shown.size();
        benchmark::DoNotOptimize(shown.data());
        ++keystroke;
    }
    if (line.items().size() != cards || found == 0)
        state.SkipWithError("the deck or the search came up short");
    double slowest = 0;
    for (std::size_t i = 0; i < milliseconds.size(); ++i)
        slowest = std::max(slowest, milliseconds[i] / std::max(counts[i], 1));
    state.counters["slowest"] = slowest;
}
BENCHMARK(BM_SearchAsYouTypeOverRecognisedText)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillane-bench-XXXXXX"));
    for (const auto& [name, sub] : {std::pair{"HOME", ""}, {"XDG_DATA_HOME", "/.local/share"},
                                    {"XDG_CONFIG_HOME", "/.config"}, {"XDG_CACHE_HOME", "/.cache"}}) {
        QDir().mkpath(home.path() + QString::fromLatin1(sub));
        qputenv(name, QFile::encodeName(home.path() + QString::fromLatin1(sub)));
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Defaults::reopenShared();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
