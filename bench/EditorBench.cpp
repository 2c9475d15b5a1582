// Figures of the image editor's model on large pictures: what the undo history holds, the
// mosaic's blocks, flattening and writing back, and one pointer move's hit test. Run by hand:
//   build/bench/editor_bench --benchmark_counters_tabular=true
#include "editor/EditorCanvasView.h"
#include "editor/EditorDocument.h"
#include "editor/EditorRenderer.h"
#include "editor/EditorStore.h"
#include "editor/StrokeMark.h"
#include "editor/TextMark.h"

#include <QFile>
#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace quillane;

namespace {

// A repeatable picture whose colours change from pixel to pixel, so it has no large flat areas.
// Each channel wraps at 256: at x = 37, y = 0 red is 259 & 0xFF = 3. Rows are written through
// scanLine as 4-byte pixels, which ties the loop to Format_RGB32.
QImage photo(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 7 + y) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF);
    }
    return image;
}

// Resident memory of this process, from /proc.
double residentMB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field is the resident size in pages, taken here as 4096 bytes each: 25,000 pages
    // come to 102.4 MB.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / 1e6 : 0;
}

ToolStyle penStyle() {
    ToolStyle style;
    style.color = Qt::red;
    style.width = 6;
    return style;
}

// A sine wave around the middle of the picture. The index moves its start by 97 pixels and its
// phase by one radian, so strokes do not lie on each other. x advances 2.7 pixels a point and
// wraps at the right edge: 2,000 points cover about 5,400 pixels. In a picture 4000 high, y stays
// between about 667 and 3333.
MarkPtr stroke(int index, int points, QSize picture) {
    std::vector<QPointF> path;
    path.reserve(size_t(points));
    for (int i = 0; i < points; ++i)
        path.emplace_back(std::fmod(i * 2.7 + index * 97, picture.width()),
                          picture.height() / 2 + std::sin(i * 0.01 + index) * picture.height() / 3);
    return std::make_shared<StrokeMark>(std::move(path), penStyle(), false);
}

void BM_HistoryAfterFiftyMarkEdits(benchmark::State& state) {
    const QImage picture = photo(6000, 4000);
    for (auto _ : state) {
        // Read after the picture is made, so its own pixels are not counted. picture_MB, 96 MB
        // here, stands beside the result for scale: a history holding whole copies would show as
        // multiples of it.
        const double before = residentMB();
        EditorDocument document(picture);
        for (int i = 0; i < 50; ++i)
            document.add(stroke(i, 200, picture.size()));
        state.counters["history_MB"] = residentMB() - before;
        state.counters["picture_MB"] = double(picture.sizeInBytes()) / 1e6;
    }
}
// One iteration only, as memory freed by a first round could be reused by a second and hide its
// growth.
BENCHMARK(BM_HistoryAfterFiftyMarkEdits)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HistoryAfterFiftyCropsAndUndo(benchmark::State& state) {
    const QImage picture = photo(6000, 4000);
    for (auto _ : state) {
        const double before = residentMB();
        EditorDocument document(picture);
        // Each rectangle is 20 pixels narrower and lower than the one before, from 5980×3980 down
        // to 5000×3000 at the fiftieth.
        for (int i = 1; i <= 50; ++i)
            document.crop(QRectF(10, 10, 6000 - 20 * i, 4000 - 20 * i));
        for (int i = 0; i < 50; ++i)
            document.undo();
        // Read while the document is still alive, so whatever it keeps after fifty undos is
        // counted.
        state.counters["history_MB"] = residentMB() - before;
    }
}
BENCHMARK(BM_HistoryAfterFiftyCropsAndUndo)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Pixelated16(benchmark::State& state) {
    const QImage picture = photo(6000, 4000);
    for (auto _ : state) {
        // A new document every time, so blocks kept by an earlier one cannot answer for this one.
        EditorDocument document(picture);
        benchmark::DoNotOptimize(document.pixelated(16));
    }
}
BENCHMARK(BM_Pixelated16)->Unit(benchmark::kMillisecond);

void BM_FlattenAndWriteBack(benchmark::State& state) {
    const QSize size(int(state.range(0)), int(state.range(1)));
    const QImage picture = photo(size.width(), size.height());
    // The document and its strokes are made once, outside the timed loop. Every round writes to
    // the same path, so the later ones meet the file left by the first.
    EditorDocument document(picture);
    for (int i = 0; i < 50; ++i)
        document.add(stroke(i, 2000, size));
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    for (auto _ : state) {
        const std::optional<QImage> flat = EditorRenderer::flatten(document);
        benchmark::DoNotOptimize(EditorStore::write(*flat, path));
    }
}
BENCHMARK(BM_FlattenAndWriteBack)->Args({6000, 4000})->Args({7680, 4320})->Unit(benchmark::kMillisecond)->Iterations(3);

// The same picture size and strokes as the 6000×4000 case above but without the write, so the
// difference between the two figures is the cost of writing.
void BM_FlattenOnly(benchmark::State& state) {
    const QImage picture = photo(6000, 4000);
    EditorDocument document(picture);
    for (int i = 0; i < 50; ++i)
        document.add(stroke(i, 2000, picture.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(EditorRenderer::flatten(document));
}
BENCHMARK(BM_FlattenOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every mark is asked, top to bottom, and none is hit: the most a move can cost.
void BM_PointerMoveHitTest(benchmark::State& state) {
    const QSize size(6000, 4000);
    std::vector<MarkPtr> marks;
    for (int i = 0; i < 50; ++i)
        marks.push_back(stroke(i, 2000, size));
    ToolStyle text = penStyle();
    text.fontSize = 40;
    // Twenty columns by ten rows, filled from the bottom upwards; the last note, i = 199, is
    // placed at (5560, 3000).
    for (int i = 0; i < 200; ++i)
        marks.push_back(std::make_shared<TextMark>(QStringLiteral("Note %1\nsecond line").arg(i),
                                                   QPointF(50 + (i % 20) * 290, 3900 - (i / 20) * 100), text));
    // In the top right corner, clear of everything: the strokes stay below y = 667 and the notes
    // start at y = 3000 or lower. Moving it onto a mark would end the search early and spoil the
    // figure.
    const QPointF pointer(5990, 5);
    for (auto _ : state) {
        bool hit = false;
        for (auto it = marks.rbegin(); it != marks.rend() && !hit; ++it)
            hit = (*it)->hitTest(pointer, 3);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_PointerMoveHitTest)->Unit(benchmark::kMicrosecond);

// The event rounds let the show and resize events arrive first. repaint() then draws before it
// returns, where update() would only ask for a later paint.
void showAndSettle(QWidget& widget) {
    widget.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    widget.repaint();  // the first frame draws the kept pictures
}

// A 3840 × 2160 picture with 50 strokes of 2,000 points and 200 text marks.
std::shared_ptr<EditorDocument> busyDocument() {
    const QSize size(3840, 2160);
    auto document = std::make_shared<EditorDocument>(photo(size.width(), size.height()));
    for (int i = 0; i < 50; ++i)
        document->add(stroke(i, 2000, size));
    ToolStyle text = penStyle();
    text.fontSize = 40;
    for (int i = 0; i < 200; ++i)
        document->add(std::make_shared<TextMark>(QStringLiteral("Note %1").arg(i),
                                                 QPointF(50 + (i % 20) * 185, 2100 - (i / 20) * 200), text));
    return document;
}

// One frame of a 1920 × 1080 canvas fitting a 3840 × 2160 picture with 50 strokes of 2,000
// points and 200 text marks, as while the pointer, the loupe or a draft moves; and the frame
// after the marks changed, which draws them again.
void BM_CanvasFrame(benchmark::State& state) {
    EditorCanvasView canvas;
    canvas.resize(1920, 1080);
    canvas.document = busyDocument();
    showAndSettle(canvas);  // the first frame draws the kept pictures
    for (auto _ : state)
        canvas.repaint();
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond);

void BM_CanvasFrameAfterAnEdit(benchmark::State& state) {
    EditorCanvasView canvas;
    canvas.resize(1920, 1080);
    canvas.document = busyDocument();
    showAndSettle(canvas);
    // marksChanged() comes before every repaint; without it this would time the same frame as
    // BM_CanvasFrame.
    for (auto _ : state) {
        canvas.marksChanged();
        canvas.repaint();
    }
}
BENCHMARK(BM_CanvasFrameAfterAnEdit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must be set before the application is made, since its constructor picks the platform. The
    // canvas benchmarks create widgets, so the application also has to exist before any benchmark
    // runs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
