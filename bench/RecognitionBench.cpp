// Reading a 1600 × 1000 screenshot of English and Chinese text with a QR code in it: time per
// picture for the words and for the codes, and the main thread's time per answer.
//
// OpenMP reads its thread limit once, as the program loads, so the two figures the program's
// choice rests on come from two runs:
//   OMP_THREAD_LIMIT=1 build/bench/recognition_bench      (what the program runs with)
//   env -u OMP_THREAD_LIMIT build/bench/recognition_bench (Tesseract on every core)
// Each case's label says which limit was in force.
#include "intake/PictureText.h"
#include "intake/QRCodes.h"
#include "intake/TextScanner.h"

#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#include <benchmark/benchmark.h>
#include <ctime>
#include <omp.h>

using namespace quillane;

namespace {

QImage qrCode(const std::string& text, int side) {
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setEncoding(ZXing::CharacterSet::UTF8)
                                        .setMargin(4)
                                        .encode(text, side, side);
    QImage code(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            code.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return code;
}

// A mail program's window: a title bar, a folder list, and a message of alternating English
// and Chinese paragraphs, with a QR code beside it.
QImage screenshot() {
    QImage picture(1600, 1000, QImage::Format_RGB32);
    picture.fill(QColor(246, 246, 246));
    QPainter painter(&picture);
    QFont latin(QStringLiteral("DejaVu Sans"));
    latin.setPixelSize(15);
    QFont chinese(QStringLiteral("Noto Sans CJK SC"));
    chinese.setPixelSize(16);
    painter.fillRect(0, 0, 1600, 36, QColor(222, 222, 222));
    painter.setFont(latin);
    painter.drawText(12, 24, QStringLiteral("Quarterly report — Garden Supplies Ltd."));
    painter.fillRect(0, 36, 300, 964, QColor(232, 236, 240));
    const QStringList folders{"Inbox", "Drafts", "Sent", "Archive", "收件箱", "草稿", "已发送"};
    for (int i = 0; i < folders.size(); ++i) {
        painter.setFont(i < 4 ? latin : chinese);
        painter.drawText(20, 70 + i * 30, folders[i]);
    }
    const QString english =
        QStringLiteral("The shipment of seeds arrived on Tuesday and invoice %1 was paid in full.");
    const QString chineseText =
        QStringLiteral("第%1批种子已于周二到达，发票已全额支付，我们会尽快安排下一次发货。");
    for (int i = 0; i < 26; ++i) {
        const bool inChinese = (i / 3) % 2 == 1;
        painter.setFont(inChinese ? chinese : latin);
        painter.drawText(330, 70 + i * 34, (inChinese ? chineseText : english).arg(1000 + i));
    }
    painter.drawImage(1330, 80, qrCode("https://example.org/invoice/1000", 220));
    return picture;
}

const QUrl& screenshotFile() {
    static QTemporaryDir folder;
    static const QUrl file = [] {
        const QString path = folder.filePath(QStringLiteral("Screenshot.png"));
        screenshot().save(path, "PNG");
        return QUrl::fromLocalFile(path);
    }();
    return file;
}

void labelWithThreadLimit(benchmark::State& state) {
    const int limit = omp_get_thread_limit();
    state.SetLabel(limit == 1 ? "OMP_THREAD_LIMIT=1"
                              : "OMP thread limit " + (qEnvironmentVariableIsSet("OMP_THREAD_LIMIT")
                                                           ? std::to_string(limit)
                                                           : std::string("unset")));
}

void BM_ReadTheWordsOfAScreenshot(benchmark::State& state) {
    const QUrl& file = screenshotFile();
    PictureText::recognize(file); // the engine's models loaded once, unmeasured
    qsizetype characters = 0;
    for (auto _ : state)
        characters = PictureText::recognize(file).size();
    if (characters < 1000)
        state.SkipWithError("the screenshot was not read");
    state.counters["characters"] = double(characters);
    labelWithThreadLimit(state);
}
BENCHMARK(BM_ReadTheWordsOfAScreenshot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// The small captures of a terminal's bitmap font the tests hold, one after another: read
// enlarged, then checked against their own glyphs.
void BM_ReadTheSmallTerminalPictures(benchmark::State& state) {
    const QDir fixtures(QStringLiteral(QUILLANE_SMALL_TEXT_FIXTURES));
    QList<QUrl> files;
    for (const QString& name : fixtures.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        files.append(QUrl::fromLocalFile(fixtures.filePath(name)));
    PictureText::recognize(files.front()); // the engine's models loaded once, unmeasured
    qsizetype characters = 0;
    for (auto _ : state)
        for (const QUrl& file : files)
            characters = PictureText::recognize(file).size();
    if (files.isEmpty() || characters == 0)
        state.SkipWithError("the pictures were not read");
    state.counters["pictures"] = double(files.size());
    state.counters["s per picture"] = benchmark::Counter(
        double(files.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    labelWithThreadLimit(state);
}
BENCHMARK(BM_ReadTheSmallTerminalPictures)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_FindTheQRCodesOfAScreenshot(benchmark::State& state) {
    const QUrl& file = screenshotFile();
    qsizetype codes = 0;
    for (auto _ : state)
        codes = QRCodes::detect(file).size();
    if (codes != 1)
        state.SkipWithError("the code was not found");
}
BENCHMARK(BM_FindTheQRCodesOfAScreenshot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

double mainThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// What a scan costs the main thread: handing the picture to the queue, and taking the answer
// in. The main thread sleeps in its event loop meanwhile; only its own CPU time is counted.
void BM_MainThreadTimePerAnswer(benchmark::State& state) {
    const QUrl& file = screenshotFile();
    for (auto _ : state) {
        QEventLoop loop;
        QString answer;
        const double start = mainThreadSeconds();
        TextScanner::shared().scan(file, true, [&](QString text) {
            answer = text;
            loop.quit();
        });
        loop.exec();
        state.SetIterationTime(mainThreadSeconds() - start);
        if (answer.isEmpty())
            state.SkipWithError("the screenshot was not read");
    }
}
BENCHMARK(BM_MainThreadTimePerAnswer)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
