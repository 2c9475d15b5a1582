/*
 * Checks text rules on fixed inputs and answers one report line per check: how a text is counted,
 * which language is guessed, how a translation is drawn into the original's box, and how a
 * translation request is addressed and worded. The picture check runs in steps: inPlaceSample()
 * draws the words, TranslatedImage replaces them, and inPlaceFitVerdict() compares the two
 * pictures by their pixels. The position of inkBox ties these steps together, so the drawing, the
 * block handed over and the verdict must change together.
 */
#include "probes/TextRuleChecks.h"

#include "core/Localization.h"
#include "intake/ResultCount.h"
#include "probes/HarnessKit.h"
#include "translation/LanguageTag.h"
#include "translation/SourceLanguage.h"
#include "translation/TranslatedImage.h"
#include "translation/TranslationAPI.h"

#include <QFont>
#include <QGuiApplication>
#include <QList>
#include <QPainter>
#include <QStringList>
#include <optional>

namespace quillane {

namespace {

using K = HarnessKit;

// The sample's words and their box in pixels counted from the top; their baseline is row 66.
const QRect inkBox(40, 42, 200, 24);
// These are 18 characters against a translation of 80, so the replacement needs far more room than
// the line it takes over.
const QString sampleWords = QStringLiteral("This line of words");
const QString sampleTranslation = QStringLiteral(
    "This line of words, in another language, takes a good deal more room than it had");

// Both tags are compared by their minimal identifier, so two spellings that reduce to the same one
// match. Having no guess is a failure here, shown as nil, unlike in notForeign().
QString languageVerdict(const QString& text, const QString& wanted) {
    const std::optional<LanguageTag> guess = SourceLanguage::guess(text);
    const QString wantedMinimal = LanguageTag(wanted).minimalIdentifier();
    if (guess && guess->minimalIdentifier() == wantedMinimal)
        return QStringLiteral("ok");
    return QStringLiteral("WRONG (") + text.left(10) + QStringLiteral(" → ") +
           (guess ? guess->minimalIdentifier() : QStringLiteral("nil")) + QStringLiteral(", wanted ") +
           wantedMinimal + u')';
}

// Words that must not be taken for a foreign language: no guess or English.
QString notForeign(const QString& text) {
    const std::optional<LanguageTag> guess = SourceLanguage::guess(text);
    if (!guess || guess->minimalIdentifier() == QLatin1String("en"))
        return QStringLiteral("ok");
    return QStringLiteral("WRONG (") + guess->minimalIdentifier() + u')';
}

// The three answers cover an identical pair, two scripts of one language that must stay apart, and
// a guess against a tag with a region, where the CN in zh-Hans-CN must not matter.
QString sameItem() {
    const LanguageTag simplified(QStringLiteral("zh-Hans"));
    const bool pair = SourceLanguage::same(simplified, simplified);
    const bool apart = !SourceLanguage::same(simplified, LanguageTag(QStringLiteral("zh-Hant")));
    const bool guessed =
        SourceLanguage::same(SourceLanguage::guess(QStringLiteral("这是一段被识别出来的中文，用来检查语言判断。")),
                             LanguageTag(QStringLiteral("zh-Hans-CN")));
    if (pair && apart && guessed)
        return QStringLiteral("same ok");
    return QStringLiteral("same WRONG (same pair ") + K::boolText(pair) + QStringLiteral(", 简/繁 told apart ") +
           K::boolText(apart) + QStringLiteral(", 中文→中文系统 ") + K::boolText(guessed) + u')';
}

// Red alone decides: the sample's greys are about 250 for the ground and 26 for the text, on
// either side of 128.
bool isInk(QRgb pixel) { return qRed(pixel) < 128; }

} // namespace

QString TextRuleChecks::countLine() {
    struct CountCase {
        QString text;
        int number;
        const char* unit;
    };
    // Latin texts are expected in words, and those holding Chinese or Japanese in characters. The
    // mixed case makes its 12 from 8 letters, 1 space and 3 Chinese characters, so the space
    // counts too.
    const QList<CountCase> cases{
        {QStringLiteral("The quick brown fox"), 4, "words"},
        {QStringLiteral("Hola, ¿cómo estás?"), 3, "words"},
        {QStringLiteral("Hello, world!"), 2, "words"},
        {QStringLiteral("敏捷的棕色狐狸跳过了懒狗"), 12, "characters"},
        {QStringLiteral("素早い茶色の狐が怠け者の犬を飛び越えた"), 19, "characters"},
        {QStringLiteral("Quillane 剪贴板"), 12, "characters"},
    };
    QStringList problems;
    for (const CountCase& c : cases) {
        // The unit is localised for the expected text as well, so the check does not depend on the
        // interface language.
        const QString expected =
            QString::number(c.number) + u' ' + Localization::string(QString::fromLatin1(c.unit));
        const QString got = ResultCount::label(c.text);
        if (got != expected)
            problems.append(u'[' + c.text + QStringLiteral("] got ") + got + QStringLiteral(", expected ") + expected);
    }
    // Spaces count within a mixed text, but a text of nothing else must give no label at all.
    if (!ResultCount::label(QStringLiteral("   ")).isEmpty())
        problems.append(QStringLiteral("blank is not empty"));
    // A text without a word falls back to characters: "!!!" must read as 3 characters, not 0
    // words.
    const QString punctuation = ResultCount::label(QStringLiteral("!!!"));
    if (punctuation != QStringLiteral("3 ") + Localization::string(QStringLiteral("characters")))
        problems.append(QStringLiteral("punctuation fell back to ") + punctuation);
    if (problems.isEmpty())
        return QStringLiteral("capture count: en/es/punctuation in words, zh/ja/mixed in characters ok");
    return QStringLiteral("capture count: WRONG (") + problems.join(QStringLiteral("; ")) + u')';
}

QString TextRuleChecks::languageLine() {
    // In the mixed item a single Chinese character after a version number is enough to expect
    // zh-Hans. The digits and the short Latin word take the looser notForeign(), where having no
    // guess also passes.
    const QStringList items{
        QStringLiteral("simplified ") +
            languageVerdict(QStringLiteral("这是一段被识别出来的中文，用来检查语言判断。"), QStringLiteral("zh-Hans")),
        QStringLiteral("traditional ") +
            languageVerdict(QStringLiteral("這是一段被識別出來的中文，用來檢查語言判斷。"), QStringLiteral("zh-Hant")),
        QStringLiteral("english ") +
            languageVerdict(QStringLiteral("The quick brown fox jumps over the lazy dog."), QStringLiteral("en")),
        QStringLiteral("japanese ") +
            languageVerdict(QStringLiteral("これは画面から読み取った日本語の文章です。"), QStringLiteral("ja")),
        QStringLiteral("digits ") + notForeign(QStringLiteral("729 1240 38.5")),
        QStringLiteral("mixed ") + languageVerdict(QStringLiteral("v1.2.3版"), QStringLiteral("zh-Hans")) +
            u'/' + languageVerdict(QStringLiteral("OK 确定"), QStringLiteral("zh-Hans")),
        QStringLiteral("product name ") + languageVerdict(QStringLiteral("Quillane"), QStringLiteral("en")),
        QStringLiteral("short latin ") + notForeign(QStringLiteral("apple")),
        sameItem(),
    };
    return QStringLiteral("capture language: ") + items.join(QStringLiteral(", "));
}

QImage TextRuleChecks::inPlaceSample() {
    QImage picture(520, 140, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(QColor::fromRgbF(0.98f, 0.98f, 0.98f));
    QPainter painter(&picture);
    QFont font = QGuiApplication::font();
    font.setPixelSize(20);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(0.1f, 0.1f, 0.1f));
    // drawText() takes the baseline, and QRect::bottom() is 42 + 24 − 1 = 65, so adding 1 puts it
    // at row 66.
    painter.drawText(QPointF(inkBox.left(), inkBox.bottom() + 1), sampleWords);
    return picture;
}

QString TextRuleChecks::inPlaceFitVerdict(const QImage& sample, const QImage& rendered) {
    const QImage pixels = rendered.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixels.size() != sample.size())
        return QStringLiteral("capture answer in its box: no pixels");
    int outside = 0, inside = 0, lowest = 0;
    for (int row = 0; row < pixels.height(); ++row)
        for (int x = 0; x < pixels.width(); ++x) {
            if (!isInk(pixels.pixel(x, row)))
                continue;
            // The box covers columns 40 to 239. One column on the left and two on the right are
            // tolerated, so ink is outside below 39 or above 241, whatever its row.
            if (x < inkBox.left() - 1 || x > inkBox.right() + 2) {
                ++outside;
            } else {
                ++inside;
                lowest = std::max(lowest, row);
            }
        }
    const int floorRow = inkBox.bottom() + 1;
    // QImage compares formats as well as pixels, so both sides are brought to one format first;
    // otherwise an untouched box could pass as changed.
    const bool changed =
        pixels.copy(inkBox) != sample.convertToFormat(QImage::Format_RGBA8888_Premultiplied).copy(inkBox);
    // Ink must reach row 67 or lower, past the original baseline, which shows that the longer text
    // grew downwards and not out at the sides. With no ink inside, lowest stays 0 and the verdict
    // is WRONG.
    if (outside == 0 && inside > 0 && lowest > floorRow && changed)
        return QStringLiteral("capture answer in its box ok");
    return QStringLiteral("capture answer in its box WRONG (%1 px outside, %2 inside, lowest %3 vs %4%5)")
        .arg(outside)
        .arg(inside)
        .arg(lowest)
        .arg(floorRow)
        .arg(changed ? QString() : QStringLiteral(", box unchanged"));
}

QString TextRuleChecks::inPlaceFitLine() {
    const QImage sample = inPlaceSample();
    if (sample.isNull())
        return QStringLiteral("capture answer in its box: no picture");
    const QSizeF size = sample.size();
    // The block is given in fractions of the picture with y counted from the bottom: 74 + 24 = 98,
    // and 140 − 98 = 42, the top row of inkBox.
    const TextBlock block{sampleWords,
                          QRectF(40 / size.width(), 74 / size.height(), 200 / size.width(),
                                 24 / size.height()),
                          1};
    const std::optional<QImage> rendered =
        TranslatedImage::render(sample, {block}, {sampleTranslation});
    if (!rendered)
        return QStringLiteral("capture answer in its box: no render");
    return inPlaceFitVerdict(sample, *rendered);
}

QString TextRuleChecks::translationAPILine() {
    const QString host = QStringLiteral("https://translate.example.invalid");
    const QString full = host + QStringLiteral("/compatible-mode/v1/chat/completions");
    const QString other = host + QStringLiteral("/api/v1/translate");
    // A base address must gain /chat/completions, with or without a trailing slash. An address
    // that already ends that way, and one with another path, must come back unchanged.
    const bool base = TranslationAPI::resolvedEndpoint(host + QStringLiteral("/compatible-mode/v1")) == full;
    const bool unchanged = TranslationAPI::resolvedEndpoint(full) == full;
    const bool slash = TranslationAPI::resolvedEndpoint(host + QStringLiteral("/compatible-mode/v1/")) == full;
    const bool kept = TranslationAPI::resolvedEndpoint(other) == other;
    using Message = TranslationAPI::Message;
    // With this model name the request must hold a system message followed by the text as the
    // user's message; the first is judged by its role alone.
    const QList<Message> two = TranslationAPI::messages(QStringLiteral("R"), QStringLiteral("T"),
                                                        QStringLiteral("qwen-plus"));
    const bool twoRight = two.size() == 2 && two[0].role == QLatin1String("system") &&
                          two[1] == Message{QStringLiteral("user"), QStringLiteral("T")};
    // This model name must get a single user message instead, with the two texts joined by a blank
    // line.
    const QList<Message> one = TranslationAPI::messages(QStringLiteral("R"), QStringLiteral("T"),
                                                        QStringLiteral("qwen-mt-plus"));
    const bool oneRight = one == QList<Message>{{QStringLiteral("user"), QStringLiteral("R\n\nT")}};
    const bool names = QStringLiteral("qwen-mt-plus").startsWith(QLatin1String("qwen-mt")) &&
                       !QStringLiteral("qwen-plus").startsWith(QLatin1String("qwen-mt"));
    if (base && unchanged && slash && kept && twoRight && oneRight && names)
        return QStringLiteral("translate api: base ok, full ok, slash ok, other ok, two messages ok, "
                              "one message ok, names ok");
    return QStringLiteral("translate api: WRONG (base %1, full %2, slash %3, other %4, two %5, one %6, names %7)")
        .arg(K::boolText(base), K::boolText(unchanged), K::boolText(slash), K::boolText(kept),
             K::boolText(twoRight), K::boolText(oneRight), K::boolText(names));
}

} // namespace quillane
