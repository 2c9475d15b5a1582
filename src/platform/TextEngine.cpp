#include "platform/TextEngine.h"

#include "platform/GreyPicture.h"
#include "platform/LoadedModule.h"
#include "platform/tesseract/TesseractReading.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace quillane {

namespace {

using namespace tesseract_module;

// Our language names and the models that read them, in the order of preference.
const std::pair<const char*, const char*> models[] = {
    {"zh-Hans", "chi_sim"},
    {"zh-Hant", "chi_tra"},
    {"en-US", "eng"},
};

std::atomic_bool stopped{false};

LoadedModule& tesseractModule() {
    static LoadedModule tesseract(QStringLiteral("libquillane_tesseract.so"),
                                  QStringLiteral(QUILLANE_TESSERACT_MODULE));
    return tesseract;
}


QByteArray modelsFor(const QStringList& languages) {
    QByteArrayList codes;
    for (const QString& language : languages)
        for (const auto& [name, code] : models)
            if (language == QLatin1String(name))
                codes.append(code);
    return codes.isEmpty() ? QByteArray("eng") : codes.join('+');
}

int rightEdge(const QRect& box) {
    return box.x() + box.width();
}

// The words' extent across, the line's band down.
QRect boxOf(const QList<TextEngine::Word>& words, const PrintedLine& line) {
    int left = words.first().box.x();
    int right = rightEdge(words.first().box);
    for (const TextEngine::Word& word : words) {
        left = std::min(left, word.box.x());
        right = std::max(right, rightEdge(word.box));
    }
    return QRect(left, line.top, right - left, line.bottom - line.top);
}

// The lines Tesseract found, each cut at its gutters.
QList<TextEngine::Line> linesOf(const QList<PrintedLine>& printed, const QSize& picture) {
    QList<TextEngine::Line> lines;
    for (const PrintedLine& line : printed)
        for (const QList<TextEngine::Word>& run :
             TextEngine::splitAtGutters(line.words, line.bottom - line.top))
            lines.append({TextEngine::joinedWords(run),
                          TextEngine::normalisedBox(boxOf(run, line), picture)});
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
    auto* available = tesseractModule().function<ModelsFunction>("quillane_tesseract_models");
    if (!available)
        return {};
    const QStringList found = available();
    QStringList installed;
    for (const auto& [name, code] : models)
        if (found.contains(QLatin1String(code)))
            installed.append(QLatin1String(name));
    return installed;
}

TextEngine::Reading TextEngine::read(const QImage& picture, const QStringList& languages) {
    if (stopped || picture.isNull())
        return {};
    auto* readLines = tesseractModule().function<ReadFunction>("quillane_tesseract_read");
    if (!readLines)
        return {{}, QStringLiteral("The text recognition module could not be loaded")};
    const QByteArray codes = modelsFor(languages);
    const QImage grey = GreyPicture::of(picture);
    QList<PrintedLine> printed;
    switch (readLines(grey, codes, stopped, printed)) {
    case Outcome::modelsMissing:
        return {{},
                QStringLiteral("The language models %1 could not be loaded")
                    .arg(QString::fromLatin1(codes))};
    case Outcome::failed:
        return {{}, QStringLiteral("Tesseract could not recognise the picture")};
    case Outcome::read:
        break;
    }
    return {linesOf(printed, grey.size()), std::nullopt};
}

void TextEngine::releaseThreadEngine() {
    // A module never opened has no engine on any thread.
    if (!tesseractModule().isLoaded())
        return;
    if (auto* release = tesseractModule().function<ReleaseFunction>("quillane_tesseract_release"))
        release();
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
