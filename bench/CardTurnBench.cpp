// Turning a card's resting picture for one frame of a swing: into the kept turned picture, in
// bands straight onto the panel, and in one piece (which the painter hands to helper threads).
// Figures are per card and frame; a gust turns every card of the page.
#include "lineui/SwingPicture.h"
#include "lineui/TurnedLayer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <benchmark/benchmark.h>
#include <vector>

using namespace quillane;

namespace {

// A card-like picture: an opaque rounded body inside a clear margin, at twice the density
// unless told otherwise.
QImage cardPicture(const QRectF& bounds, double density = 2) {
    QImage picture((bounds.size() * density).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(density);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 248, 244));
    painter.setPen(QPen(QColor(180, 190, 210), 2));
    painter.drawRoundedRect(QRectF(14, 22, bounds.width() - 28, bounds.height() - 40), 10, 10);
    return picture;
}

const QRectF bounds(-100, -12, 200, 230);

// A card's kept turned picture made again for a new angle, and placed.
void BM_TurnedLayer(benchmark::State& state) {
    const QImage source = cardPicture(bounds);
    QImage device(1920, 210, QImage::Format_ARGB32_Premultiplied);
    TurnedLayer layer;
    double degrees = 1.5;
    for (auto _ : state) {
        QPainter painter(&device);
        painter.translate(900, 12);
        layer.draw(painter, source, bounds, degrees);
        degrees += 0.01;
    }
}
BENCHMARK(BM_TurnedLayer)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A swinging card, turned in bands straight onto the panel. Argument: the source's density.
void BM_DrawTurning(benchmark::State& state) {
    const QImage source = cardPicture(bounds, double(state.range(0)));
    QImage device(1920, 210, QImage::Format_ARGB32_Premultiplied);
    double degrees = 1.5;
    for (auto _ : state) {
        QPainter painter(&device);
        painter.translate(900, 12);
        TurnedLayer::drawTurning(painter, source, bounds, degrees);
        degrees += 0.01;
    }
}
BENCHMARK(BM_DrawTurning)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// As in the running program, where a frame's other work has pushed the card out of the
// processor's caches: the caches are flushed between frames. Argument: the source's density.
void BM_DrawTurningCold(benchmark::State& state) {
    const QImage source = cardPicture(bounds, double(state.range(0)));
    QImage device(1920, 210, QImage::Format_ARGB32_Premultiplied);
    std::vector<char> flush(64 << 20);
    double degrees = 1.5;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < flush.size(); i += 64)
            flush[i] = char(flush[i] + 1);
        benchmark::DoNotOptimize(flush.data());
        state.ResumeTiming();
        QPainter painter(&device);
        painter.translate(900, 12);
        TurnedLayer::drawTurning(painter, source, bounds, degrees);
        degrees += 0.01;
    }
}
BENCHMARK(BM_DrawTurningCold)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A card starting to swing brings its resting picture down to the screen's density once; a
// gust does it for every card of the page.
void BM_SwingPicture(benchmark::State& state) {
    QImage source = cardPicture(bounds);
    for (auto _ : state) {
        SwingPicture swing;
        benchmark::DoNotOptimize(swing.of(source, 1).constBits());
        state.PauseTiming();
        source.detach(); // a new resting picture, so the next one is made anew
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SwingPicture)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_TurnWithPainter(benchmark::State& state) {
    const QImage source = cardPicture(bounds);
    QImage into(1920, 210, QImage::Format_ARGB32_Premultiplied);
    into.fill(Qt::white);
    double degrees = 1.5;
    for (auto _ : state) {
        QPainter painter(&into);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(900, 12);
        painter.rotate(degrees);
        painter.drawImage(bounds, source);
        degrees += 0.01;
    }
}
BENCHMARK(BM_TurnWithPainter)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
