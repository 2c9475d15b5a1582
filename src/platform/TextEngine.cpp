#include "platform/TextEngine.h"

#include "platform/GreyPicture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>
#include <utility>
#include <vector>

namespace quillane {

namespace {

using tesseract::PageIteratorLevel;

// Our language names and the models that read them, in the order of preference.
const std::pair<const char*, const char*> models[] = {
    {"zh-Hans", "chi_sim"},
    {"zh-Hant", "chi_tra"},
    {"en-US", "eng"},
};

std::atomic_bool stopped{false};

bool stopRequested(void*, int) {
    return stopped.load(std::memory_order_relaxed);
}

QByteArray modelsFor(const QStringList& languages) {
    QByteArrayList codes;
    for (const QString& language : languages)
        for (const auto& [name, code] : models)
            if (language == QLatin1String(name))
                codes.append(code);
    return codes.isEmpty() ? QByteArray("eng") : codes.join('+');
}

std::unique_ptr<tesseract::TessBaseAPI> loadedEngine(const QByteArray& codes) {
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    if (engine->Init(nullptr, codes.constData(), tesseract::OEM_LSTM_ONLY) != 0)
        return nullptr;
    // The whole page's layout is found, so columns come out as blocks of their own.
    engine->SetPageSegMode(tesseract::PSM_AUTO);
    engine->SetVariable("debug_file", "/dev/null");
    return engine;
}

struct KeptEngine {
    QByteArray codes;
    std::unique_ptr<tesseract::TessBaseAPI> engine;
};

KeptEngine& threadKept() {
    thread_local KeptEngine kept;
    return kept;
}

// The engine of the calling thread, loaded once for the models asked for.
tesseract::TessBaseAPI* threadEngine(const QByteArray& codes) {
    KeptEngine& kept = threadKept();
    if (!kept.engine || kept.codes != codes)
        kept = {codes, loadedEngine(codes)};
    return kept.engine.get();
}

QRect boxAt(const tesseract::ResultIterator& at, PageIteratorLevel level) {
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!at.BoundingBox(level, &left, &top, &right, &bottom))
        return {};
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

QString textAt(const tesseract::ResultIterator& at, PageIteratorLevel level) {
    const std::unique_ptr<char[]> text(at.GetUTF8Text(level));
    return text ? QString::fromUtf8(text.get()).trimmed() : QString();
}

int rightEdge(const QRect& box) {
    return box.x() + box.width();
}

// A printed line's rows of pixels, [top, bottom).
struct Band {
    int top = 0;
    int bottom = 0;
    int height() const { return bottom - top; }
};

// The band from the line's baseline and Tesseract's measure of its font (x-height, ascenders,
// descenders), not from the ink: a line without ascenders or descenders is as tall as one with
// them, which the grouping into paragraphs relies on. The ink's box where there is no measure.
Band bandAt(const tesseract::ResultIterator& at, int pictureHeight) {
    const QRect ink = boxAt(at, tesseract::RIL_TEXTLINE);
    Band band{ink.top(), ink.y() + ink.height()};
    float rowHeight = 0, descenders = 0, ascenders = 0;
    at.RowAttributes(&rowHeight, &descenders, &ascenders);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (rowHeight > 0 && at.Baseline(tesseract::RIL_TEXTLINE, &x1, &y1, &x2, &y2)) {
        const double baseline = (y1 + y2) / 2.0; // descenders are negative: below the baseline
        band = {int(std::lround(baseline - rowHeight - descenders)),
                int(std::lround(baseline - descenders))};
    }
    return {std::max(band.top, 0), std::min(band.bottom, pictureHeight)};
}

// The words' extent across, the line's band down.
QRect boxOf(const QList<TextEngine::Word>& words, const Band& band) {
    int left = words.first().box.x();
    int right = rightEdge(words.first().box);
    for (const TextEngine::Word& word : words) {
        left = std::min(left, word.box.x());
        right = std::max(right, rightEdge(word.box));
    }
    return QRect(left, band.top, right - left, band.height());
}

// The lines Tesseract found, each cut at its gutters.
QList<TextEngine::Line> linesOf(tesseract::ResultIterator& at, const QSize& picture) {
    QList<TextEngine::Line> lines;
    QList<TextEngine::Word> words;
    Band band;
    auto finishLine = [&] {
        for (const QList<TextEngine::Word>& run : TextEngine::splitAtGutters(words, band.height()))
            lines.append({TextEngine::joinedWords(run),
                          TextEngine::normalisedBox(boxOf(run, band), picture)});
        words.clear();
    };
    at.Begin();
    if (at.Empty(tesseract::RIL_WORD))
        return lines;
    do {
        if (at.IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            finishLine();
            band = bandAt(at, picture.height());
        }
        const QString text = textAt(at, tesseract::RIL_WORD);
        if (!text.isEmpty())
            words.append({text, boxAt(at, tesseract::RIL_WORD)});
    } while (at.Next(tesseract::RIL_WORD));
    finishLine();
    return lines;
}

// Characters of the scripts that put no spaces between words.
bool isWide(char32_t c) {
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
        return true;
    default:
        break;
    }
    return (c >= 0x3000 && c <= 0x303F)     // CJK symbols and punctuation
           || (c >= 0xFE30 && c <= 0xFE4F)  // CJK compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF); // full-width and half-width forms
}

} // namespace

QStringList TextEngine::installedLanguages() {
    tesseract::TessBaseAPI probe;
    if (probe.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0)
        return {};
    std::vector<std::string> available;
    probe.GetAvailableLanguagesAsVector(&available);
    QStringList installed;
    for (const auto& [name, code] : models)
        if (std::find(available.begin(), available.end(), code) != available.end())
            installed.append(QLatin1String(name));
    return installed;
}

TextEngine::Reading TextEngine::read(const QImage& picture, const QStringList& languages) {
    if (stopped || picture.isNull())
        return {};
    const QByteArray codes = modelsFor(languages);
    tesseract::TessBaseAPI* engine = threadEngine(codes);
    if (!engine)
        return {{},
                QStringLiteral("The language models %1 could not be loaded")
                    .arg(QString::fromLatin1(codes))};
    const QImage grey = GreyPicture::of(picture);
    engine->SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &stopRequested;
    const int status = engine->Recognize(&monitor);
    Reading reading;
    if (status != 0 && !stopped)
        reading.failure = QStringLiteral("Tesseract could not recognise the picture");
    else if (const std::unique_ptr<tesseract::ResultIterator> at{engine->GetIterator()})
        reading.lines = linesOf(*at, grey.size());
    engine->Clear();
    return reading;
}

void TextEngine::releaseThreadEngine() {
    threadKept() = {};
}

void TextEngine::stopAll() {
    stopped = true;
}

QRectF TextEngine::normalisedBox(const QRect& pixels, const QSize& picture) {
    const double width = std::max(picture.width(), 1);
    const double height = std::max(picture.height(), 1);
    const double bottom = pixels.y() + pixels.height();
    return QRectF(pixels.x() / width, (height - bottom) / height, pixels.width() / width,
                  pixels.height() / height);
}

QList<QList<TextEngine::Word>> TextEngine::splitAtGutters(const QList<Word>& words,
                                                          int lineHeight) {
    QList<QList<Word>> runs;
    const double gutter = gutterInLineHeights * lineHeight;
    for (const Word& word : words) {
        if (runs.isEmpty() || word.box.x() - rightEdge(runs.last().last().box) >= gutter)
            runs.append(QList<Word>());
        runs.last().append(word);
    }
    return runs;
}

QString TextEngine::joinedWords(const QList<Word>& words) {
    QStringList texts;
    texts.reserve(words.size());
    for (const Word& word : words)
        texts.append(word.text);
    return withoutSpacesBetweenWideCharacters(texts.join(QLatin1Char(' ')));
}

QString TextEngine::withoutSpacesBetweenWideCharacters(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    QList<uint> kept;
    kept.reserve(characters.size());
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (characters[i] == ' ' && !kept.isEmpty() && isWide(kept.last())) {
            qsizetype next = i;
            while (next < characters.size() && characters[next] == ' ')
                ++next;
            if (next < characters.size() && isWide(characters[next])) {
                i = next - 1;
                continue;
            }
        }
        kept.append(characters[i]);
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
}

} // namespace quillane
