// Figures of translation: painting translations over a 2560 × 1440 cut with 50 blocks, and
// guessing the language of 4,000 characters and converting them to the other Chinese script.
// Run by hand: build/bench/translation_bench (QT_QPA_PLATFORM=offscreen is set when there is
// no display).
#include "translation/ScriptConversion.h"
#include "translation/SourceLanguage.h"
#include "translation/TranslatedImage.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace quillane {
namespace {

// 2 columns of 25 rows give the 50 blocks. The pixel positions in makePage are chosen for this
// size: the last line ends at x 2320 and y 1390, inside the picture.
constexpr int width = 2560, height = 1440, columns = 2, rows = 25;

// A screen-sized cut with 50 lines of words in two columns, and their blocks.
struct Page {
    QImage picture;
    // Parallel to translations: entry i of one belongs to entry i of the other, so both are
    // appended in the same pass.
    QList<TextBlock> blocks;
    QStringList translations;
};

Page makePage() {
    Page page;
    page.picture = QImage(width, height, QImage::Format_RGBA8888_Premultiplied);
    page.picture.fill(QColor(250, 250, 248));
    QPainter painter(&page.picture);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const QRectF line(80 + c * 1240, 40 + r * 55, 1000, 30);
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("A line of words on the screen, number %1").arg(r));
            // The box is given in fractions of the picture with y counted upwards from the bottom
            // edge, hence 1 - bottom. The first line spans pixel rows 40 to 70, so its y is 1 -
            // 70/1440, about 0.951, and its height 30/1440, about 0.021.
            page.blocks.append({QStringLiteral("words"),
                                QRectF(line.x() / width, 1 - line.bottom() / height,
                                       line.width() / width, line.height() / height),
                                1});
            // Every third row, 9 of 25 in each column, gets a much longer translation, so the run
            // covers long and short texts.
            page.translations.append(
                r % 3 == 0 ? QStringLiteral("屏幕上的一行字，第%1行，这一行的译文比原文长得多，需要换行才能放下").arg(r)
                           : QStringLiteral("屏幕上的一行字，第%1行").arg(r));
        }
    return page;
}

// The page is drawn once, outside the timed loop, so only the rendering is measured.
void BM_RenderInPlace(benchmark::State& state) {
    const Page page = makePage();
    for (auto _ : state) {
        std::optional<QImage> out = TranslatedImage::render(page.picture, page.blocks, page.translations);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RenderInPlace)->Unit(benchmark::kMillisecond);

QString chineseText() {
    const QString sentence = QStringLiteral("这是一段被识别出来的中文，用来检查语言判断和简繁转换。");
    QString text;
    // Whole sentences are added until the text reaches 4,000 characters, then the surplus is cut,
    // perhaps within a sentence.
    while (text.size() < 4000)
        text += sentence;
    return text.left(4000);
}

void BM_GuessAndConvert(benchmark::State& state) {
    const QString text = chineseText();
    const LanguageTag traditional(QStringLiteral("zh-Hant"));
    for (auto _ : state) {
        // The guess goes into the conversion as it is, so the figure is the cost of both steps
        // together.
        const std::optional<LanguageTag> source = SourceLanguage::guess(text);
        std::optional<QString> converted = ScriptConversion::convert(text, source, traditional);
        benchmark::DoNotOptimize(converted);
    }
}
BENCHMARK(BM_GuessAndConvert)->Unit(benchmark::kMicrosecond);

void BM_GuessEnglish(benchmark::State& state) {
    QString text;
    while (text.size() < 4000)
        text += QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    for (auto _ : state) {
        // The text has grown to 4,005 characters (89 sentences of 45), so left() makes a copy of
        // 4,000 in each timed pass.
        std::optional<LanguageTag> source = SourceLanguage::guess(text.left(4000));
        benchmark::DoNotOptimize(source);
    }
}
BENCHMARK(BM_GuessEnglish)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quillane

namespace quillane {
namespace {
// This and BM_PartConvert time single calls on the same text as BM_GuessAndConvert, to show where
// its time goes.
void BM_PartMostlySimplified(benchmark::State& state) {
    const QString text = chineseText();
    for (auto _ : state) benchmark::DoNotOptimize(SourceLanguage::mostlySimplified(text));
}
BENCHMARK(BM_PartMostlySimplified)->Unit(benchmark::kMicrosecond);
void BM_PartConvert(benchmark::State& state) {
    const QString text = chineseText();
    // The source language is fixed here, so no guess is timed, but building both tags is.
    for (auto _ : state) benchmark::DoNotOptimize(ScriptConversion::convert(text, LanguageTag("zh-Hans"), LanguageTag("zh-Hant")));
}
BENCHMARK(BM_PartConvert)->Unit(benchmark::kMicrosecond);
}
}

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when it is
    // constructed. An empty DISPLAY counts as none.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
