// LongStitcher::append on 1600×1000 frames of a text-like page scrolled 240 rows at a time
// (the long capture appends one every 0.3 s on the main thread), and the peak memory of a
// 200-frame to-and-fro run, which stays with the stitched picture instead of the frame count.
#include "capture/LongStitcher.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace quillane;

namespace {

// Draws rows of word-like bars, 12 pixels high every 22 rows, so a 10-row gap stays between lines.
// The fixed seed gives the same page in each run, which keeps timings comparable.
QImage page(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QRandomGenerator random(11);
    for (int y = 6; y + 12 < height; y += 22) {
        int x = 12;
        while (x < width - 30) {
            const int word = 14 + int(random.bounded(70));
            // The bar is cut at the right margin: at width 1600 an x of 1560 leaves 28 pixels,
            // even for a word of 80.
            painter.fillRect(QRect(x, y, std::min(word, width - 12 - x), 12),
                             QColor(int(random.bounded(90)), int(random.bounded(90)), 70));
            x += word + 10;
        }
    }
    return image;
}

const QImage& source() {
    static const QImage image = page(1600, 6000);
    return image;
}

void BM_Append(benchmark::State& state) {
    const QImage& p = source();
    LongStitcher stitcher;
    int from = 0;
    int step = 240;
    stitcher.start(p.copy(0, 0, 1600, 1000));
    for (auto _ : state) {
        // Turns round before a frame would leave the page. From 4800 the next step gives 5040, and
        // 6040 rows exceed 6000, so the step becomes -240 and from drops by 480 to 4560.
        // Neighbouring frames thus overlap by 760 rows.
        from += step;
        if (from + 1000 > p.height() || from < 0) {
            step = -step;
            from += 2 * step;
        }
        // The copy is inside the timed loop, so its cost counts too.
        const QImage frame = p.copy(0, from, 1600, 1000);
        benchmark::DoNotOptimize(stitcher.append(frame));
    }
}
BENCHMARK(BM_Append)->Unit(benchmark::kMillisecond);

void BM_ToAndFroPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        const QImage& p = source();
        LongStitcher stitcher;
        stitcher.start(p.copy(0, 0, 1600, 1000));
        int from = 0, step = 240;
        // 20 steps down and 20 back make one round, so 200 frames are five rounds ending at row 0.
        for (int i = 0; i < 200; ++i) {
            from += step;
            if (from + 1000 > p.height() || from < 0) {
                step = -step;
                from += 2 * step;
            }
            stitcher.append(p.copy(0, from, 1600, 1000));
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["frames"] = stitcher.frameCount();
        state.counters["stitched_MB"] = stitcher.height() * 1600.0 * 4 / 1e6;
        // ru_maxrss is in KiB on Linux and is the whole process's high-water mark, which never
        // falls: the source page and earlier benchmarks count too.
        state.counters["peak_RSS_MB"] = usage.ru_maxrss / 1024.0;
    }
}
BENCHMARK(BM_ToAndFroPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
