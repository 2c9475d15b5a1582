// Reading short lines of small text (tests/support/SmallLineSet.h): a few thousand lines of
// words, numbers, addresses and paths at 8–13 pixels in DejaVu, Liberation, Noto (1-bit and
// smoothed) and the X server's bitmap fonts, read as the program reads a picture
// (PictureText). For the tuning half and the held-out half apart: characters right, number
// groups exact, and number groups read as another number (wrong) or not at all (missing), over
// all lines, by font, by size and for the worst styles. Run it inside the test session (the
// bitmap fonts are drawn by its X server):
//   build/bench/small_text_bench [lines]          (default: the full set)
//   SMALL_TEXT_MISSES=file   writes every tuning line read wrong, with its reading
//   SMALL_TEXT_THREADS=n     readers side by side (default: the cores less one)
//   SMALL_TEXT_PICTURES=dir  writes each line's picture there as INDEX.png
#include "intake/PictureText.h"
#include "support/SmallLineScore.h"
#include "support/SmallLineSet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QThread>
#include <QTextStream>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using namespace quillane;
using namespace quillane::test;

namespace {

struct Read {
    SmallLine line;
    QImage picture;
    QString reading;
    SmallLineTally tally;
};

void readAll(std::vector<Read>& reads, int threads) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < threads; ++t)
        readers.emplace_back([&] {
            for (size_t i = next++; i < reads.size(); i = next++) {
                reads[i].reading = PictureText::recognize(reads[i].picture).replace(u'\n', u' ');
                reads[i].tally = tallyOf(reads[i].line.text, reads[i].reading);
            }
        });
    for (std::thread& reader : readers)
        reader.join();
}

void printRow(const QString& name, const SmallLineTally& tally) {
    std::printf("  %-34s %5lld  %6.2f %%  %6.2f %%  %5.2f %%  %5.2f %%\n", qUtf8Printable(name),
                static_cast<long long>(tally.lines), 100 * tally.charactersRight(), 100 * tally.groupsExact(),
                100 * tally.groupsWrong(), 100 * tally.groupsMissing());
}

void printHalf(const char* title, const std::vector<Read>& reads, bool heldOut) {
    SmallLineTally all;
    QMap<QString, SmallLineTally> byFont, bySize, byStyle;
    for (const Read& read : reads) {
        if (read.line.heldOut != heldOut)
            continue;
        all += read.tally;
        const SmallLineStyle& style = read.line.style;
        byFont[style.coreFont ? QStringLiteral("misc-fixed (X bitmap)")
                              : style.family + (style.smoothed ? " smooth" : " 1-bit")] += read.tally;
        bySize[QStringLiteral("%1 px%2").arg(style.pixelSize, 2).arg(style.coreFont ? " bitmap" : "")] += read.tally;
        byStyle[style.name()] += read.tally;
    }
    std::printf("\n%s                                lines  chars right  groups exact  wrong  missing\n", title);
    printRow(QStringLiteral("all"), all);
    std::printf(" by font\n");
    for (auto it = byFont.cbegin(); it != byFont.cend(); ++it)
        printRow(it.key(), it.value());
    std::printf(" by size\n");
    for (auto it = bySize.cbegin(); it != bySize.cend(); ++it)
        printRow(it.key(), it.value());
    QList<std::pair<QString, SmallLineTally>> styles;
    for (auto it = byStyle.cbegin(); it != byStyle.cend(); ++it)
        styles.append({it.key(), it.value()});
    std::sort(styles.begin(), styles.end(), [](const auto& a, const auto& b) {
        return a.second.charactersRight() < b.second.charactersRight();
    });
    std::printf(" worst styles\n");
    for (qsizetype i = 0; i < std::min<qsizetype>(8, styles.size()); ++i)
        printRow(styles[i].first, styles[i].second);
}

void writeMisses(const std::vector<Read>& reads, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    for (const Read& read : reads)
        if (!read.line.heldOut && read.tally.errors > 0)
            out << read.line.index << '\t' << read.line.style.name() << (read.line.lightOnDark ? " dark" : "")
                << "\t" << read.line.text << "\t" << read.reading << '\n';
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : SmallLineSet::fullCount;
    const int threads = qEnvironmentVariableIsSet("SMALL_TEXT_THREADS")
                            ? qEnvironmentVariableIntValue("SMALL_TEXT_THREADS")
                            : std::max(1, QThread::idealThreadCount() - 1);
    const QString pictures = qEnvironmentVariable("SMALL_TEXT_PICTURES");
    std::vector<Read> reads;
    for (int index = 0; index < count; ++index) {
        Read read{SmallLineSet::line(index), {}, {}, {}};
        read.picture = SmallLineSet::picture(read.line);
        if (read.picture.isNull()) {
            std::fprintf(stderr, "cannot draw %s (no display, or the font is missing)\n",
                         qUtf8Printable(read.line.style.name()));
            return 1;
        }
        if (!pictures.isEmpty())
            read.picture.save(QStringLiteral("%1/%2.png").arg(pictures).arg(index));
        reads.push_back(std::move(read));
    }
    QElapsedTimer clock;
    clock.start();
    readAll(reads, threads);
    std::printf("%d lines read in %.1f s on %d threads\n", count, clock.elapsed() / 1000.0, threads);
    printHalf("tuning half", reads, false);
    printHalf("held-out half", reads, true);
    if (const QString misses = qEnvironmentVariable("SMALL_TEXT_MISSES"); !misses.isEmpty())
        writeMisses(reads, misses);
    return 0;
}
