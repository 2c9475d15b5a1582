/*
 * Carries one Reading through a chain of steps: cut, read paragraphs, choose the blocks to
 * translate, ask an engine, check the answers, paint. The work hops between the main thread and a
 * small pool, and each hop takes its own copy of the Reading, so no step shares mutable data with
 * another. Every path ends in a call on the surface, made only if the Reading's serial is still
 * the latest. Answers are matched to blocks purely by position, through the pending list.
 */
#include "capture/InPlaceTranslation.h"

#include "capture/AnswerCheck.h"
#include "capture/CaptureSession.h"
#include "capture/PictureCut.h"
#include "capture/TranslationRequests.h"
#include "core/QuillaneLog.h"
#include "intake/PictureText.h"
#include "platform/ScreenSpace.h"
#include "settings/TranslationTargets.h"
#include "translation/KeyVault.h"
#include "translation/ScriptConversion.h"
#include "translation/SourceLanguage.h"
#include "translation/TranslatedImage.h"
#include "translation/TranslationAPI.h"
#include "translation/Translator.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <algorithm>

namespace quillane {

namespace {

// Reading and painting run here, off the main thread.
QThreadPool& workers() {
    // Built on first use and never deleted, so no destructor waits for its threads at exit. At
    // most two jobs run at once; further ones queue.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("app.quillane.capture.inplace"));
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

// The queued connection makes the step run from the main event loop even if the caller is already
// on the main thread.
void onMain(std::function<void()> step) {
    QMetaObject::invokeMethod(qApp, std::move(step), Qt::QueuedConnection);
}

void logInPlace(const QString& line) {
    QuillaneLog::write(QStringLiteral("Capture text: in-place ") + line);
}

// Each step that shows something asks this just before it touches the surface, because the surface
// may have gone or a newer request begun while work was waiting.
bool isLatest(const InPlaceTranslation::Reading& reading) {
    return TranslationRequests::isLatest(reading.surface, reading.serial);
}

void showNothingRead(const InPlaceTranslation::Reading& reading) {
    if (isLatest(reading))
        reading.surface->showInPlaceTranslation(std::nullopt, QString(), 0, std::nullopt, {});
}

QList<QRectF> boxesOf(const QList<TextBlock>& blocks) {
    QList<QRectF> boxes;
    for (const TextBlock& block : blocks)
        boxes.append(block.box);
    return boxes;
}

// The order of this list is the contract with the engines: answer k belongs to block pending[k].
QStringList pendingTexts(const InPlaceTranslation::Reading& reading) {
    QStringList texts;
    for (qsizetype index : reading.pending)
        texts.append(reading.blocks[index].text);
    return texts;
}

} // namespace

// Without both a backdrop and a screen there is nothing to crop, and readCut is given no cut,
// which it reports as nothing read.
void InPlaceTranslation::readInPlace(CaptureSession& session, QPointer<CaptureSurface> surface,
                                     const QRectF& rect) {
    readCut(surface, session.backdrop() && session.screen()
                         ? PictureCut::crop(*session.backdrop(), rect,
                                                ScreenSpace::frame(session.screen()))
                         : std::nullopt);
}

void InPlaceTranslation::readCut(QPointer<CaptureSurface> surface, const std::optional<QImage>& cut) {
    Reading reading;
    reading.surface = surface;
    // The serial is taken before the cut is checked, so a request without a cut still supersedes
    // an earlier one whose answer is on its way.
    reading.serial = TranslationRequests::next(surface);
    if (!cut)
        return showNothingRead(reading);
    reading.cut = *cut;
    // The worker fills its own copy of the Reading and only carries the surface pointer along; the
    // surface itself is used back on the main thread.
    workers().start([reading]() mutable {
        // Width over height, so an 800×400 cut gives 2.0. The lower bound of 1 keeps an image
        // without height from dividing by zero.
        const double aspect = double(reading.cut.width()) / std::max(1, reading.cut.height());
        reading.blocks = PictureText::paragraphs(
            PictureText::joinNeighbours(PictureText::observations(reading.cut), aspect), aspect);
        if (reading.blocks.isEmpty())
            return onMain([reading] { showNothingRead(reading); });
        QStringList texts;
        for (const TextBlock& block : reading.blocks)
            texts.append(block.text);
        reading.readText = texts.join(u'\n');
        // One guess over the whole text serves as the batch's source language; translateStep
        // guesses again for each block to decide which ones need work.
        reading.source = SourceLanguage::guess(reading.readText);
        onMain([reading] { translateStep(reading); });
    });
}

void InPlaceTranslation::translateStep(Reading reading) {
    const LanguageTag target(TranslationTargets::current());
    QStringList skipped;
    for (qsizetype i = 0; i < reading.blocks.size(); ++i) {
        // A block whose language can't be guessed counts as one to translate. Of five blocks, two
        // guessed as the target and one without a guess, three become pending.
        const std::optional<LanguageTag> own = SourceLanguage::guess(reading.blocks[i].text);
        if (own && SourceLanguage::same(own, target)) {
            if (!skipped.contains(own->minimalIdentifier()))
                skipped.append(own->minimalIdentifier());
        } else {
            reading.pending.append(i);
        }
    }
    // Sorted so that the log line doesn't depend on the order of the blocks.
    std::sort(skipped.begin(), skipped.end());
    QString line = QString::number(reading.pending.size()) + u'/' +
                   QString::number(reading.blocks.size()) + QStringLiteral(" block(s) to translate into ") +
                   TranslationAPI::name(target);
    if (!skipped.isEmpty())
        line += QStringLiteral(" · already ") + skipped.join(u'/');
    logInPlace(line);
    // Nothing pending is an outcome of its own: the surface is told there was nothing to do and no
    // engine is asked.
    if (reading.pending.isEmpty()) {
        if (isLatest(reading))
            reading.surface->inPlaceNothingToDo();
        return;
    }

    // Used here only as a test of whether script conversion applies. The result is dropped,
    // because scriptConversion narrows the blocks first and converts again.
    if (ScriptConversion::convert(pendingTexts(reading), reading.source, target))
        return scriptConversion(reading, target);
    // The keyring answers later; the surface keeps showing that it reads meanwhile.
    KeyVault::read(qApp, [reading, target](const std::optional<QString>& key) {
        // A key that is present but empty counts as no key, which leads to the installed
        // translator.
        translateBy(reading, target, key && !key->isEmpty());
    });
}

// The choice is made once: if the remote engine fails, the failure is shown and the installed
// translator isn't tried. The callbacks hold the Reading by value, so its picture and blocks last
// until the answer comes.
void InPlaceTranslation::translateBy(Reading reading, const LanguageTag& target, bool keyed) {
    if (keyed) {
        TranslationAPI::translateLines(pendingTexts(reading), target, qApp,
                                       [reading, target](TranslationAPI::Result<QStringList> result) {
                                           if (const auto* failure = std::get_if<TranslationFailure>(&result))
                                               return fail(reading, failure->errorDescription());
                                           deliver(reading, std::get<QStringList>(result), true, target);
                                       });
        return;
    }
    if (Translator::isAvailable()) {
        Translator::shared().translateBlocks(
            pendingTexts(reading), reading.source, target, qApp,
            [reading, target](Translator::Result<QStringList> result) {
                if (const auto* error = std::get_if<Translator::Error>(&result)) {
                    // Only an unsupported pair is shown as a refusal; every other translator error
                    // is shown as a failed translation.
                    if (error->refusal == TranslationRefusal::unsupportedPair)
                        return refuse(reading, error->localizedDescription());
                    return fail(reading, error->localizedDescription());
                }
                deliver(reading, std::get<QStringList>(result), true, target);
            });
        return;
    }
    fail(reading, TranslationFailure::of(TranslationFailure::Case::noEngine).errorDescription());
}

// Only blocks whose own guess is Chinese in the source's script are converted; the others of
// the batch are left behind rather than painted over with their own words.
void InPlaceTranslation::scriptConversion(Reading reading, const LanguageTag& target) {
    // The full list is kept aside because reading.pending is about to be cut down to the
    // convertible blocks, while the count of blocks left behind must cover them all.
    const QList<qsizetype> pending = reading.pending;
    reading.pending.clear();
    for (qsizetype index : pending) {
        const std::optional<LanguageTag> own = SourceLanguage::guess(reading.blocks[index].text);
        if (own && own->languageCode() == QStringLiteral("zh") && SourceLanguage::same(own, reading.source))
            reading.pending.append(index);
    }
    const QStringList converted =
        ScriptConversion::convert(pendingTexts(reading), reading.source, target).value_or(QStringList());
    logInPlace(QString::number(pending.size()) + QStringLiteral(" block(s) by script conversion"));
    Reading all = reading;
    all.pending = pending;
    // Answers by position in the whole pending list: empty for the blocks left out.
    QStringList answers;
    // `next` moves on only for blocks that were converted. With pending [0, 2, 3], of which 0 and
    // 3 were converted to A and D, the answers become [A, empty, D], and deliver counts block 2 as
    // left behind.
    qsizetype next = 0;
    for (qsizetype index : pending)
        answers.append(reading.pending.contains(index) ? converted.value(next++) : QString());
    // The full rule is off because many characters are the same in both Chinese scripts: a correct
    // conversion can equal its source, and the rule would reject it as repeated words.
    deliver(all, answers, false, target);
}

// Turns answers by pending position into translations by block index. With three blocks, pending
// [0, 2] and the single answer "Hello", the result is ["Hello", empty, empty] with 1 left behind:
// block 2 had no answer, and block 1 wasn't pending, so it isn't counted.
std::pair<QStringList, int> InPlaceTranslation::take(const Reading& reading,
                                                    const QStringList& answers, bool fullRule,
                                                    const LanguageTag& target) {
    QStringList translations(reading.blocks.size(), QString());
    int leftBehind = 0;
    for (qsizetype k = 0; k < reading.pending.size(); ++k) {
        const qsizetype index = reading.pending[k];
        const QString& text = reading.blocks[index].text;
        // Reading past the end gives an empty answer, so an engine that returns too few lines
        // leaves blocks behind instead of failing the batch.
        const QString answer = k < answers.size() ? answers[k].trimmed() : QString();
        if (answer.isEmpty() ||
            (fullRule && (AnswerCheck::sameWords(answer, text) ||
                          SourceLanguage::untouched(answer, text, target)))) {
            ++leftBehind;
            continue;
        }
        translations[index] = answer;
    }
    return {translations, leftBehind};
}

// The common end of all engines: filters the answers, builds the text to show and, if at least one
// answer was taken, has the picture painted.
void InPlaceTranslation::deliver(Reading reading, const QStringList& answers, bool fullRule,
                                 const LanguageTag& target) {
    const auto [translations, leftBehind] = take(reading, answers, fullRule, target);
    logInPlace(QString::number(reading.pending.size() - leftBehind) + u'/' +
        QString::number(reading.pending.size()) + QStringLiteral(" block(s) answered"));
    QStringList shown;
    // Blocks without a translation keep their own words, so the text covers the whole area in
    // reading order.
    for (qsizetype i = 0; i < reading.blocks.size(); ++i)
        shown.append(translations[i].isEmpty() ? reading.blocks[i].text : translations[i]);
    QString words = shown.join(u'\n');
    if (words.isEmpty())
        words = reading.readText;
    // With no answer taken the painted picture would be the untouched one: no translation.
    const auto untranslated = [](const QString& translation) { return translation.isEmpty(); };
    if (std::all_of(translations.begin(), translations.end(), untranslated)) {
        if (isLatest(reading))
            reading.surface->showInPlaceTranslation(std::nullopt, words, leftBehind, reading.cut,
                                                    boxesOf(reading.blocks));
        return;
    }
    // Painting leaves the main thread again, so whether the request is still the latest is checked
    // after the picture is ready; a newer request may have started meanwhile.
    workers().start([reading, translations, words, leftBehind]() {
        const std::optional<QImage> painted =
            TranslatedImage::render(reading.cut, reading.blocks, translations);
        onMain([reading, painted, words, leftBehind] {
            if (isLatest(reading))
                reading.surface->showInPlaceTranslation(painted, words, leftBehind, reading.cut,
                                                        boxesOf(reading.blocks));
        });
    });
}

// Hands over the words as read together with the reason, and no picture or boxes, unlike fail.
void InPlaceTranslation::refuse(const Reading& reading, const QString& description) {
    QuillaneLog::write(QStringLiteral("Capture text: in-place translation refused — ") + description);
    if (isLatest(reading))
        reading.surface->showInPlaceRefused(reading.readText, CaptureState::Refusal::unsupported);
}

// Shows the untouched cut with its boxes and the words as read. The count given is that of all
// blocks, including those that were never pending.
void InPlaceTranslation::fail(const Reading& reading, const QString& description) {
    QuillaneLog::write(QStringLiteral("Capture text: in-place translation failed — ") + description);
    if (isLatest(reading))
        reading.surface->showInPlaceTranslation(std::nullopt, reading.readText,
                                                int(reading.blocks.size()), reading.cut,
                                                boxesOf(reading.blocks));
}

} // namespace quillane
