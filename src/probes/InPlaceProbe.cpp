/*
 * Reads the text blocks of a picture, has them translated, paints the answers into the picture and
 * saves it, adding report lines along the way. run() calls body(), which hands over to
 * translate(); finish() or fail() then ends the job by setting the flag that run() waits for.
 * Answers may arrive on a later turn of the event loop, so everything the steps need lives in one
 * shared Run that the callbacks hold.
 */
#include "probes/InPlaceProbe.h"

#include "intake/PictureText.h"
#include "platform/AtomicFile.h"
#include "platform/Graphemes.h"
#include "probes/ProbeWait.h"
#include "settings/TranslationTargets.h"
#include "translation/KeyVault.h"
#include "translation/TranslatedImage.h"
#include "translation/TranslationAPI.h"
#include "translation/Translator.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QStandardPaths>
#include <memory>

namespace quillane {

namespace {

// The flag must be set on every path that ends the job, early exits included, or run() waits out
// its full limit.
struct Box {
    QStringList lines;
    bool done = false;
};

// Everything one run works with, shared by its steps.
struct Run {
    std::shared_ptr<Box> box;
    QString picturePath;
    QImage picture;
    QList<TextBlock> blocks;
    QElapsedTimer clock;
};

QString runtimeFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation) : folder;
}

// An empty stored key counts as none. The choice of engine and the engine line of the report both
// ask here, so they follow the same rule.
bool hasKey() {
    const std::optional<QString> key = KeyVault::read();
    return key && !key->isEmpty();
}

QString pairLine(qsizetype index, const TextBlock& block, const QString& answer) {
    const QRectF& b = block.box;
    return QStringLiteral("pair ") + QString::number(index) + QStringLiteral(" box ") +
           QString::asprintf("%.2f,%.2f %.3f×%.3f", b.x(), b.y(), b.width(), b.height()) +
           QStringLiteral(" «") + Graphemes::left(block.text, 38) + QStringLiteral("» → «") +
           Graphemes::left(answer, 38) + QStringLiteral("»");
}

// Expects the answers in the order of the blocks, since answer i is paired with block i by
// position alone.
void finish(const std::shared_ptr<Run>& run, const QStringList& answers) {
    Box& box = *run->box;
    box.lines.append(QStringLiteral("engine ") +
                     (hasKey() ? TranslationAPI::model() : QStringLiteral("system")));
    box.lines.append(QStringLiteral("batch ") + QString::number(answers.size()) +
                     QStringLiteral(" in ") + QString::number(run->clock.elapsed()) +
                     QStringLiteral(" ms"));
    // Null and empty strings compare equal, so both count as unanswered: 5 answers with 2 empty
    // ones give "answered 3/5 — 2 left in the original".
    const qsizetype empty = answers.count(QString());
    QString answered = QStringLiteral("answered ") + QString::number(answers.size() - empty) + u'/' +
                       QString::number(answers.size());
    if (empty > 0)
        answered += QStringLiteral(" — ") + QString::number(empty) + QStringLiteral(" left in the original");
    box.lines.append(answered);
    // value() yields an empty string past the end, so a list shorter than the blocks prints empty
    // answers instead of reading out of range.
    for (qsizetype i = 0; i < run->blocks.size(); ++i)
        box.lines.append(pairLine(i, run->blocks[i], answers.value(i)));

    // The renderer's own remarks are appended to the same report through the callback.
    const std::optional<QImage> rendered = TranslatedImage::render(
        run->picture, run->blocks, answers, [&box](const QString& line) { box.lines.append(line); });
    if (!rendered) {
        box.lines.append(QStringLiteral("render failed"));
        box.done = true;
        return;
    }
    box.lines.append(QStringLiteral("render ") + QString::number(rendered->width()) + u'x' +
                     QString::number(rendered->height()));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded in memory first, so the file is written only after encoding has
    // succeeded, and the "wrote" line appears only when both steps did.
    if (rendered->save(&buffer, "PNG") && AtomicFile::write(run->picturePath, png))
        box.lines.append(QStringLiteral("wrote ") + run->picturePath);
    box.lines.append(QStringLiteral("first: ") + answers.value(0));
    // Set last, so the waiting loop never takes a half-written report for a complete one.
    box.done = true;
}

void fail(const std::shared_ptr<Run>& run, const QString& description) {
    run->box->lines.append(QStringLiteral("failed: ") + description);
    run->box->done = true;
}

// Picks one of three sources in a fixed order: the environment variable, the remote engine when a
// key is stored, then the local translator. All three end in finish() with one list of answers.
void translate(const std::shared_ptr<Run>& run, QObject* context, const LanguageTag& target) {
    QStringList texts;
    for (const TextBlock& block : run->blocks)
        texts.append(block.text);
    // Being set is enough, whatever the value. The text is repeated once per block, so three
    // blocks get three equal answers and no engine is asked.
    if (qEnvironmentVariableIsSet("QUILLANE_INPLACE_ANSWER")) {
        finish(run, QStringList(texts.size(), qEnvironmentVariable("QUILLANE_INPLACE_ANSWER")));
        return;
    }
    if (hasKey()) {
        // The callback holds the run by shared pointer, so the picture, blocks and report stay
        // valid until it is released, even if the wait has ended by then.
        TranslationAPI::translateLines(texts, target, context,
                                       [run](TranslationAPI::Result<QStringList> result) {
                                           if (const auto* failure =
                                                   std::get_if<TranslationFailure>(&result))
                                               return fail(run, failure->errorDescription());
                                           finish(run, std::get<QStringList>(result));
                                       });
        return;
    }
    // The local translator is told that the source is English; the remote call above is given only
    // the target.
    Translator::shared().translateBlocks(
        texts, LanguageTag(QStringLiteral("en")), target, context,
        [run](Translator::Result<QStringList> result) {
            if (const auto* error = std::get_if<Translator::Error>(&result))
                return fail(run, error->localizedDescription());
            finish(run, std::get<QStringList>(result));
        });
}

void body(const std::shared_ptr<Run>& run, const QString& imagePath, QObject* context) {
    QImageReader reader(imagePath);
    // Applies the orientation stored in the file, so the blocks are read and painted on the
    // upright picture.
    reader.setAutoTransform(true);
    run->picture = reader.read();
    if (run->picture.isNull()) {
        run->box->lines.append(QStringLiteral("no image at ") + imagePath);
        run->box->done = true;
        return;
    }
    const int width = run->picture.width(), height = run->picture.height();
    // Width over height, so 1600×800 gives 2.0. A picture one pixel high is divided by 1, and an
    // unreadable one has already left above.
    const double aspect = double(width) / (height < 2 ? 1.0 : double(height));
    run->blocks = PictureText::paragraphs(
        PictureText::joinNeighbours(PictureText::observations(run->picture), aspect), aspect);
    run->box->lines.append(QStringLiteral("blocks ") + QString::number(run->blocks.size()) +
                           QStringLiteral(" from ") + QString::number(width) + u'x' +
                           QString::number(height));
    // Started after the blocks have been read, so the batch time covers the translation and not
    // the reading.
    run->clock.start();
    const QString code = TranslationTargets::current();
    const LanguageTag target(code);
    run->box->lines.append(QStringLiteral("into ") + code + QStringLiteral(" — ") +
                           TranslationAPI::name(target));
    translate(run, context, target);
}

} // namespace

QString InPlaceProbe::defaultImage() {
    return runtimeFolder() + QStringLiteral("/quillane-b-original.png");
}

QString InPlaceProbe::defaultPicture() {
    return runtimeFolder() + QStringLiteral("/quillane-inplace.png");
}

// On a timeout the lines gathered so far are kept and one more is added, so the caller gets a
// report either way.
std::optional<QString> InPlaceProbe::run(const QString& image, const QString& picture) {
    QObject context;
    auto run = std::make_shared<Run>();
    run->box = std::make_shared<Box>();
    run->picturePath = picture;
    body(run, image, &context);
    if (!waitFor([&] { return run->box->done; }, 30))
        run->box->lines.append(QStringLiteral("no answer in 30 s"));
    return QStringLiteral("in-place probe:\n") + run->box->lines.join(u'\n');
}

} // namespace quillane
