/*
 * Checks how translation answers are split, judged and shown: numbered replies, echoes, script
 * conversion, and what a capture surface says and hands over afterwards. Each helper returns one
 * item that reads ok, or WRONG with the values it found, and items() collects them in a fixed
 * order. The surface checks feed a test surface with made-up answers and read back its line of
 * text, its state or its requests. They share one target language through a TargetsSwap, so their
 * order matters: one item leaves Simplified Chinese for the next, and a later one leaves English
 * for the rest.
 */
#include "probes/AnswerChecks.h"

#include "capture/AnswerCheck.h"
#include "capture/CaptureBar.h"
#include "capture/CaptureResults.h"
#include "capture/CaptureSurface.h"
#include "core/Localization.h"
#include "intake/PictureText.h"
#include "probes/HarnessKit.h"
#include "probes/SurfaceDriver.h"
#include "probes/TargetsSwap.h"
#include "translation/ScriptConversion.h"
#include "translation/SourceLanguage.h"
#include "translation/TranslationAPI.h"

#include <functional>
#include <memory>

namespace quillane {

namespace {

using K = HarnessKit;
using Surface = std::unique_ptr<CaptureSurface>;

constexpr int keyM = 46;
const QRectF unitBox(0.1, 0.1, 0.6, 0.08);

QString lineText(const CaptureSurface& surface) { return CaptureBar::layout(surface).lineText; }

LanguageTag tag(const char* code) { return LanguageTag(QString::fromLatin1(code)); }

// The first reply mixes a tab, one space and two spaces after its numbers, and all of these must
// come off without leaving blanks in the text.
QString answerPairs() {
    const QStringList spaced = TranslationAPI::paired(
        QStringLiteral("1\t布局构建器\n2 对照\n3  原位置\n4 一键操作"), 4);
    // A line with no number belongs to the block before it and is joined by a space, so two blocks
    // come out of three lines: 甲 and 乙 丙.
    const QStringList wrapped = TranslationAPI::paired(QStringLiteral("1\t甲\n2\t乙\n丙"), 2);
    // Here the separator is a backslash and the letter t, two characters rather than a tab, and it
    // must be split off all the same.
    const QStringList escaped = TranslationAPI::paired(QStringLiteral("1\\t甲"), 1);
    if (spaced == QStringList{"布局构建器", "对照", "原位置", "一键操作"} &&
        wrapped == QStringList{"甲", "乙 丙"} && escaped == QStringList{"甲"})
        return QStringLiteral("answer pairs ok");
    return QStringLiteral("answer pairs WRONG (spaced %1, wrapped %2, escaped %3)")
        .arg(K::quotedList(spaced), K::quotedList(wrapped), K::quotedList(escaped));
}

struct Judged {
    QString answer, source;
    bool expected;
    const char* target = nullptr; // the language an answer should be in, where the rule asks
};

// "<label> ok" when every case gives what it expects, else every case's result.
QString judged(const QString& label, const QList<Judged>& cases,
               const std::function<bool(const Judged&)>& rule) {
    QStringList results;
    bool holds = true;
    for (const Judged& c : cases) {
        const bool got = rule(c);
        // The rule has already run for this case, so one failure doesn't stop the others and the
        // report shows every result.
        holds = holds && got == c.expected;
        results.append(c.answer + QStringLiteral("→") + K::boolText(got));
    }
    return label + (holds ? QStringLiteral(" ok") : QStringLiteral(" WRONG (") + K::quotedList(results) + u')');
}

// Equal text is not enough to count as the same words. The short name, the version number and the
// single word Café are equal yet expected false, since they may rightly stay as they are, while a
// whole English sentence left alone is true. 個 against 个 is a difference, so that pair is false.
QString sameWords() {
    const QList<Judged> cases{
        {"设置", "设置", true},
        {"一個月前", "一个月前", false},
        {"Quillane Notes", "Quillane Notes", false},
        {"v2.3.0", "v2.3.0", false},
        {"Café", "Café", false},
        {"This line of English words stayed as it was", "This line of English words stayed as it was", true},
    };
    return judged(QStringLiteral("same words"), cases,
                  [](const Judged& c) { return AnswerCheck::sameWords(c.answer, c.source); });
}

// Converts both ways, and the characters have to follow their words: 隻 becomes 只 in one direction,
// and 面 in 面条 becomes 麵 in the other. An English source tag must give no result even though the
// text is Chinese. The list form must keep one entry for each block.
QString scriptConversion() {
    const auto forward = ScriptConversion::convert(QStringLiteral("這裡有一隻鳥，麵條很好吃。"),
                                                   tag("zh-Hant"), tag("zh-Hans"));
    const auto back = ScriptConversion::convert(QStringLiteral("说明尾巴，面条。"), tag("zh-Hans"), tag("zh-Hant"));
    const auto notChinese = ScriptConversion::convert(QStringLiteral("设置"), tag("en"), tag("zh-Hant"));
    const auto blocks = ScriptConversion::convert(QStringList{"说明", "尾巴"}, tag("zh-Hans"), tag("zh-Hant"));
    const auto guessed = SourceLanguage::guess(QStringLiteral("这不是新增一句「说明尾巴」。"));
    // The guessed tag goes straight into the conversion, so a guess that the converter doesn't
    // take as Simplified Chinese fails here. With no guess the result stays empty, which is
    // unequal to the wanted text and fails too.
    const auto fromGuess = guessed ? ScriptConversion::convert(QStringLiteral("说明尾巴。"), guessed, tag("zh-Hant"))
                                   : std::nullopt;
    if (forward == QStringLiteral("这里有一只鸟，面条很好吃。") && back == QStringLiteral("說明尾巴，麵條。") &&
        !notChinese && blocks == QStringList{"說明", "尾巴"} && fromGuess == QStringLiteral("說明尾巴。"))
        return QStringLiteral("simplified to traditional ok");
    return QStringLiteral("simplified to traditional WRONG (fwd %1, back %2, blocks %3)")
        .arg(forward.value_or(QStringLiteral("nil")), back.value_or(QStringLiteral("nil")),
             K::quotedList(blocks.value_or(QStringList())));
}

// An answer counts as untouched when it still has the source's script and the target needs
// another. 设置好了 fails to reach English although it lost its full stop, but the same Chinese text
// passes for zh-Hant, whose script it already has. Latin names inside a Chinese sentence don't
// make it English.
QString scriptDecides() {
    const QList<Judged> cases{
        {"设置好了", "设置好了。", true, "en"},
        {"Settings are done.", "设置好了。", false, "en"},
        {"设置好了。", "设置好了。", false, "zh-Hant"},
        {"설정 완료", "설정 완료。", true, "zh-Hans"},
        {"설정 완료", "设置完成", false, "ko"},
        {"PaperKite 和 NightOwl 都能读取 Quillane 的笔记。这三个工具都可以离线使用。",
         "PaperKite and NightOwl can both read the notes of Quillane. All three tools work offline.",
         false, "zh-Hans"},
    };
    // This rule reads the target, so each case above has to name one.
    return judged(QStringLiteral("script decides"), cases, [](const Judged& c) {
        return SourceLanguage::untouched(c.answer, c.source, tag(c.target));
    });
}

// Item 22 moves the target through `targets`; the later items run into English.
QString saysWhereItGoes(TargetsSwap& targets) {
    targets.target = QStringLiteral("zh-Hant");
    Surface s = SurfaceDriver::testSurface();
    s->showTranslationForTesting(QStringLiteral("一"), QStringLiteral("the words"));
    const QString landed = lineText(*s);
    // Set by hand, as no request is running, to get the line shown while an answer is awaited.
    s->state().translating = true;
    s->redraw();
    const QString busy = lineText(*s);
    // The line is asked for again with no redraw between, so it has to be worked out from the
    // current target each time and not kept from the last drawing.
    targets.target = QStringLiteral("en");
    const QString english = lineText(*s);
    // echoedBack runs next and counts on a Chinese target: its English words then need
    // translating.
    targets.target = QStringLiteral("zh-Hans");
    if (busy.contains(QStringLiteral("繁體中文")) && english.contains(QStringLiteral("English")) &&
        landed.contains(QStringLiteral("繁體中文")))
        return QStringLiteral("says where it goes ok");
    return QStringLiteral("says where it goes WRONG (繁體「%1」, en「%2」, landed「%3」)").arg(busy, english, landed);
}

// Plays one request through: words with no translation yet, then the waiting state, then the
// answer. The state is set before the answer arrives, as it would be in a real request, and the
// line shown after it is returned.
QString answered(const QString& answer) {
    Surface s = SurfaceDriver::testSurface();
    s->showTranslationForTesting(QString(), QStringLiteral("Screenshot Preview"));
    s->state().translating = true;
    s->redraw();
    s->showTranslation(answer);
    return lineText(*s);
}

QString echoedBack() {
    const QString echo = answered(QStringLiteral("Screenshot Preview"));
    const QString good = answered(QStringLiteral("截图预览"));
    const QString failed = Localization::localized("Those words could not be translated");
    // The good answer must avoid two wrong lines, the failure and the claim that the words were
    // already in the language. Both sides go through Localization, so the check holds in any
    // interface language.
    if (echo == failed && good != failed && good != Localization::localized("Those words are already in this language"))
        return QStringLiteral("echoed back is a failure ok");
    return QStringLiteral("echoed back is a failure WRONG (echo \"%1\", good \"%2\")").arg(echo, good);
}

// The target is passed in directly, so this item doesn't depend on the shared one. An empty answer
// must count as not translated, just like the test sentence coming back unchanged.
QString testCatchesEcho() {
    const LanguageTag target = tag("zh-Hans");
    const bool echo = TranslationAPI::answeredWithoutTranslating(TranslationAPI::testSentence, target);
    const bool chinese = !TranslationAPI::answeredWithoutTranslating(QStringLiteral("这条线是事物休息的地方。"), target);
    const bool empty = TranslationAPI::answeredWithoutTranslating(QString(), target);
    if (echo && chinese && empty)
        return QStringLiteral("test catches an echo ok");
    return QStringLiteral("test catches an echo WRONG (echo %1, chinese %2, empty %3)")
        .arg(K::boolText(echo), K::boolText(chinese), K::boolText(empty));
}

// After being told there is nothing to do, the surface must say so and still take a further M. A
// surface left waiting would ignore the second press and the count would fall short of two. The
// English target set here stays in force for the items that follow.
QString nothingToTranslate(TargetsSwap& targets) {
    targets.target = QStringLiteral("en");
    int asked = 0;
    Surface s = SurfaceDriver::testSurface();
    s->state().presentation = CaptureState::Presentation::inPlace;
    s->requests.onReadInPlace = [&asked](const QRectF&) { ++asked; };
    const QRectF screen = s->screenFrame();
    s->selectForTesting(QRectF(screen.center().x() - 90, screen.center().y() - 50, 180, 100));
    SurfaceDriver::key(*s, keyM, QStringLiteral("m"));
    s->inPlaceNothingToDo();
    // Kept before the second press, which may replace the line.
    const QString said = lineText(*s);
    SurfaceDriver::key(*s, keyM, QStringLiteral("m"));
    if (said == Localization::localized("Those words are already in this language") && asked == 2)
        return QStringLiteral("nothing to translate ok");
    return QStringLiteral("nothing to translate WRONG (said %1, asked %2)").arg(lineText(*s)).arg(asked);
}

QString lostRequest() {
    Surface s = SurfaceDriver::testSurface();
    s->showTranslationForTesting(QString(), QStringLiteral("Hello"));
    // Three areas failed and one box came through, with no picture: the line must give the number
    // of failures, not the number of boxes.
    s->showInPlaceTranslation(std::nullopt, QStringLiteral("Hello"), 3, std::nullopt, {unitBox});
    // The number is put in after the text is localized, so the lookup uses the text with its %d.
    // QString::arg fills places such as %1 and would leave %d alone.
    const QString wanted = Localization::localized("%d areas could not be translated").replace(QStringLiteral("%d"), QString::number(3));
    const QString said = lineText(*s);
    if (said == wanted)
        return QStringLiteral("a lost request ok");
    return QStringLiteral("a lost request WRONG (said %1, wanted %2)").arg(said, wanted);
}

// The boxes go in lowest, highest, middle, with top edges at 0.18, 0.88 and 0.53. They must come
// out as 0.88, 0.53, 0.18, which neither the order given nor its reverse would produce.
QString topFirst() {
    Surface s = SurfaceDriver::testSurface();
    s->showTranslationForTesting(QStringLiteral("一"), QStringLiteral("one"));
    s->showInPlaceTranslation(std::nullopt, QStringLiteral("一"), 0, std::nullopt,
                              {unitBox, QRectF(0.1, 0.8, 0.6, 0.08), QRectF(0.1, 0.45, 0.6, 0.08)});
    QStringList tops;
    bool falling = true;
    const QList<QRectF>& boxes = s->state().inPlaceBoxes;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // y-up: a box's top edge is y + height.
        tops.append(K::shortestDouble(boxes[i].y() + boxes[i].height()));
        // Only a rise counts against the order; two boxes with level tops would pass.
        if (i > 0 && boxes[i].y() + boxes[i].height() > boxes[i - 1].y() + boxes[i - 1].height())
            falling = false;
    }
    // The count is checked too, because a lost or merged box could leave the rest in order.
    if (boxes.size() == 3 && falling)
        return QStringLiteral("in place top first ok");
    return QStringLiteral("in place top first WRONG (order [") + tops.join(QStringLiteral(", ")) +
           QStringLiteral("])");
}

// Each name must be in its own script, even though the target language is English by now.
QString languageNames() {
    const QString hans = TranslationAPI::name(tag("zh-Hans"));
    const QString hant = TranslationAPI::name(tag("zh-Hant"));
    if (hans == QStringLiteral("简体中文") && hant == QStringLiteral("繁體中文"))
        return QStringLiteral("language names ok");
    return QStringLiteral("language names WRONG (Hans %1, Hant %2)").arg(hans, hant);
}

// With no translated picture, the second exit offers both texts. Pressing it must hand over the
// words, a blank line and then the translation: "one", an empty line, "一".
QString bothTexts() {
    std::optional<QString> handed;
    Surface s = SurfaceDriver::testSurface();
    s->requests.onFinishTranslation = [&handed](const QString& text) { handed = text; };
    s->showTranslationForTesting(QStringLiteral("一"), QStringLiteral("one"));
    const auto bar = s->readingBarOnScreen();
    if (!bar)
        return QStringLiteral("both texts WRONG (no reading bar)");
    // The chip must end strictly before the close chip begins, so the two can't touch, and lie
    // within the capsule.
    const bool placed = bar->second.width() == 30 && bar->second.right() < bar->close.left() &&
                        bar->capsule.contains(bar->second);
    const auto name = s->secondExitNameForTesting();
    const auto second = s->chipNameForTesting(QStringLiteral("second"));
    const auto close = s->chipNameForTesting(QStringLiteral("close"));
    const bool tips = second == Localization::localized("Both texts · the words and their translation") &&
                      close == Localization::localized("Leave without taking it");
    s->takeBarClick(SurfaceDriver::surfacePoint(*s, bar->second.center()));
    // Gives the press time to reach onFinishTranslation before `handed` is read; if it never
    // arrives, the report says nothing was handed over.
    SurfaceDriver::settle(0.15);
    if (placed && name == QStringLiteral("both") && tips && handed == QStringLiteral("one\n\n一"))
        return QStringLiteral("both texts ok");
    return QStringLiteral("both texts WRONG (placed %1, named %2, tips %3 / %4, handed over %5)")
        .arg(K::boolText(placed), name.value_or(QStringLiteral("none")),
             second.value_or(QStringLiteral("none")), close.value_or(QStringLiteral("none")),
             handed.value_or(QStringLiteral("nothing")));
}

// Starts with the same texts as bothTexts and then adds a picture. The second exit must change
// from both to picture, in its name and its tip alike.
QString pictureWins() {
    Surface s = SurfaceDriver::testSurface();
    s->showTranslationForTesting(QStringLiteral("一"), QStringLiteral("one"));
    s->showInPlaceTranslation(SurfaceDriver::blankImage(), QStringLiteral("一"), 0, std::nullopt, {unitBox});
    const auto name = s->secondExitNameForTesting();
    const auto tip = s->chipNameForTesting(QStringLiteral("second"));
    if (name == QStringLiteral("picture") && tip == Localization::localized("The translated picture"))
        return QStringLiteral("picture wins ok");
    return QStringLiteral("picture wins WRONG (got %1, tip %2)")
        .arg(name.value_or(QStringLiteral("none")), tip.value_or(QStringLiteral("none")));
}

// The first line ends in a comma, so the next joins it with a space; the second ends in a full
// stop, so the line after it stays on its own.
QString paragraph() {
    const QString joined = PictureText::joined({QStringLiteral("Choose an area of the screen,"),
                                                QStringLiteral("then read it in place."),
                                                QStringLiteral("A new sentence")});
    if (joined == QStringLiteral("Choose an area of the screen, then read it in place.\nA new sentence"))
        return QStringLiteral("paragraph ok");
    return QStringLiteral("paragraph WRONG (") + joined + u')';
}

} // namespace

QStringList AnswerChecks::items() {
    QStringList items{answerPairs(), sameWords(), scriptConversion(), scriptDecides()};
    TargetsSwap targets(TargetsSwap::Lists::none);
    // The chained << runs from left to right, and the items rely on it: saysWhereItGoes leaves
    // zh-Hans for echoedBack, and nothingToTranslate leaves en for those after it. Moving an item
    // can change the target it runs under.
    items << saysWhereItGoes(targets) << echoedBack() << testCatchesEcho()
          << nothingToTranslate(targets) << lostRequest() << topFirst() << languageNames()
          << bothTexts() << pictureWins() << paragraph();
    return items;
}

} // namespace quillane
