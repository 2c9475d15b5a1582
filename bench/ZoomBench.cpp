// What the zoom preview costs: the time from asking for a card to its first paint (a
// 6000 × 4000 PNG, a card of 1,000 files), the decodes a refresh of the same card makes,
// and one tick of the pointer poll while the preview shows (it asks the X server where the
// pointer is). Run by hand inside a desktop session:
//   source scripts/session.sh; quillane_session_start; build/bench/zoom_bench; quillane_session_stop
#include "lineui/OpacitySlider.h"
#include "lineui/PinButton.h"
#include "lineui/ZoomCard.h"
#include "lineui/ZoomFiles.h"
#include "lineui/ZoomPane.h"
#include "lineui/ZoomWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quillane;

namespace {

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

QString bigPicture() {
    static const QString path = [] {
        const QString file = scratch().path() + QStringLiteral("/big.png");
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 6000, 4000);
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(image.rect(), gradient);
        for (int i = 0; i < 400; ++i)
            painter.fillRect(QRect((i * 97) % 6000, (i * 53) % 4000, 120, 80), QColor::fromHsv(i % 360, 200, 200));
        painter.end();
        image.save(file);
        return file;
    }();
    return path;
}

QList<QUrl> thousandFiles() {
    static const QList<QUrl> urls = [] {
        QList<QUrl> list;
        for (int i = 0; i < 1000; ++i) {
            const QString folder = scratch().path() + QStringLiteral("/files/%1").arg(i % 7);
            QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/file-%1.%2").arg(i).arg(i % 3 ? "txt" : "png");
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("x");
            list.append(QUrl::fromLocalFile(path));
        }
        return list;
    }();
    return urls;
}

// A fresh card each time, shown and drawn once: what the user waits for.
void firstPaint(benchmark::State& state, const Payload& payload) {
    for (auto _ : state) {
        ZoomCard card;
        card.resize(640, 440);
        card.show(ZoomPreview{payload, Origin{}, QPointF(), std::nullopt});
        QImage target(card.size(), QImage::Format_ARGB32_Premultiplied);
        card.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}

void BM_FirstPaintOf6000x4000PNG(benchmark::State& state) {
    firstPaint(state, Payload::image(QUrl::fromLocalFile(bigPicture())));
}
BENCHMARK(BM_FirstPaintOf6000x4000PNG)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstPaintOf1000FileCard(benchmark::State& state) {
    firstPaint(state, Payload::file(thousandFiles()));
}
BENCHMARK(BM_FirstPaintOf1000FileCard)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RefreshOfTheSameCard(benchmark::State& state) {
    ZoomCard card;
    card.resize(640, 440);
    const ZoomPreview preview{Payload::image(QUrl::fromLocalFile(bigPicture())), Origin{}, QPointF(), std::nullopt};
    card.show(preview);
    const int before = ZoomFiles::decodes();
    for (auto _ : state)
        card.show(preview);
    state.counters["decodes"] = ZoomFiles::decodes() - before;
}
BENCHMARK(BM_RefreshOfTheSameCard)->Unit(benchmark::kMicrosecond);

void BM_PollTickWhileShown(benchmark::State& state) {
    auto* pane = new ZoomPane(new ZoomCard, new PinButton, new OpacitySlider);
    ZoomWindow window(pane);
    window.resize(640, 440);
    window.present();
    QCoreApplication::processEvents();
    for (auto _ : state)
        pane->tickCursor();
    window.hide();
    state.counters["polling after hide"] = pane->isPolling() ? 1 : 0;
}
BENCHMARK(BM_PollTickWhileShown)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
