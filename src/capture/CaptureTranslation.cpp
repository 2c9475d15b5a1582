/*
 * Turns words read from a capture into a translation and hands the finished text over. A request
 * first records its selection and takes a serial, then tries script conversion, which needs no
 * engine; failing that it waits for the keyring and goes to the remote or the on-device
 * translator. Answers come back through callbacks, so the serial decides whether a result may
 * still touch the surface, while outcomes are logged even when it may not. Copying the text and
 * closing the session is a separate, later step that works on the session alone.
 */
#include "capture/CaptureTranslation.h"

#include "capture/CaptureResults.h"
#include "capture/CaptureSession.h"
#include "capture/CaptureSurface.h"
#include "capture/LastCapture.h"
#include "capture/TranslationRequests.h"
#include "core/QuillaneLog.h"
#include "platform/Graphemes.h"
#include "platform/Pasteboard.h"
#include "settings/TranslationTargets.h"
#include "translation/KeyVault.h"
#include "translation/ScriptConversion.h"
#include "translation/SourceLanguage.h"
#include "translation/TranslationAPI.h"
#include "translation/Translator.h"

#include <QMimeData>
#include <QGuiApplication>

namespace quillane {

namespace {

using Refusal = CaptureState::Refusal;

void logReading(const QString& line) {
    QuillaneLog::write(QStringLiteral("Capture text: ") + line);
}

// An unknown language gives an empty string, so log lines can be built without checking first.
QString minimal(const std::optional<LanguageTag>& language) {
    return language ? language->minimalIdentifier() : QString();
}

// Stores the selection whatever becomes of the translation, since it runs before any engine is
// chosen. Both sides must be at least one point: a selection 0.5 wide and 200 high is not
// remembered.
void rememberRequest(CaptureSurface* surface) {
    if (!surface || !surface->state().selection)
        return;
    const QRectF selection = *surface->state().selection;
    if (selection.width() >= 1 && selection.height() >= 1)
        LastCapture::remember(LastCapture::Kind::translate, selection);
}

void alreadyThere(CaptureSurface* surface, const std::optional<LanguageTag>& source) {
    CaptureTranslation::endAsAlreadyThere(surface);
    logReading(QStringLiteral("already ") + minimal(source));
}

// Takes no source language, so this path also serves words whose language could not be guessed.
void askRemote(QPointer<CaptureSurface> surface, quint64 serial, const QString& words,
               const LanguageTag& target) {
    TranslationAPI::translate(words, target, qApp,
                              [surface, serial](TranslationAPI::Result<QString> result) {
                                  // Checked when the answer arrives, not when it was asked for,
                                  // because a newer request may have started in between. It is
                                  // also the only guard before the surface is dereferenced below,
                                  // so it has to be false once the surface is gone.
                                  const bool latest = TranslationRequests::isLatest(surface, serial);
                                  if (const auto* failure = std::get_if<TranslationFailure>(&result)) {
                                      logReading(QStringLiteral("remote translation failed — ") +
                                          failure->errorDescription());
                                      if (latest)
                                          surface->showTranslationRefused(Refusal::failed);
                                      return;
                                  }
                                  if (latest)
                                      surface->showTranslation(std::get<QString>(result));
                              });
}

void askOnDevice(QPointer<CaptureSurface> surface, quint64 serial, const QString& words,
                 const std::optional<LanguageTag>& source, const LanguageTag& target) {
    Translator::shared().translate(
        words, source, target, qApp,
        [surface, serial, source, target](Translator::Result<QString> result) {
            const bool latest = TranslationRequests::isLatest(surface, serial);
            if (const QString* answer = std::get_if<QString>(&result)) {
                if (latest)
                    surface->showTranslation(*answer);
                return;
            }
            const Translator::Error& error = std::get<Translator::Error>(result);
            // The two refusals that have an ending of their own are told apart here; every other
            // error shows an empty answer and logs its description.
            if (error.refusal == TranslationRefusal::unsupportedPair) {
                if (latest)
                    surface->showTranslationRefused(Refusal::unsupported);
                logReading(QStringLiteral("no pair ") + minimal(source) + QStringLiteral(" → ") +
                    target.minimalIdentifier());
            } else if (error.refusal == TranslationRefusal::alreadyInThisLanguage) {
                if (latest)
                    CaptureTranslation::endAsAlreadyThere(surface);
            } else {
                if (latest)
                    surface->showTranslation(std::nullopt);
                logReading(QStringLiteral("translation failed — ") + error.localizedDescription());
            }
        });
}

// The remote engine when a key is stored, else the one on this computer.
void translateBy(QPointer<CaptureSurface> surface, quint64 serial, const QString& words,
                 const std::optional<LanguageTag>& source, const LanguageTag& target, bool keyed) {
    // A newer request may have come while the keyring answered: only the latest one shows.
    CaptureSurface* shown = TranslationRequests::isLatest(surface, serial) ? surface.data() : nullptr;
    if (keyed) {
        // An unknown source skips this test and is sent on, whereas the on-device path below has
        // to stop without one.
        if (source && SourceLanguage::same(source, target))
            return alreadyThere(shown, source);
        return askRemote(surface, serial, words, target);
    }
    // Comes before the source check, so with no engine present the user gets the empty answer even
    // when the language is unknown too.
    if (!Translator::isAvailable()) {
        if (shown)
            shown->showTranslation(std::nullopt);
        logReading(QStringLiteral("no translation on this computer (needs Apertium)"));
        return;
    }
    if (!source) {
        if (shown)
            shown->showTranslationRefused(Refusal::unsure);
        logReading(QStringLiteral("cannot tell which language ") + QString::number(Graphemes::count(words)) +
            QStringLiteral(" character(s) are in"));
        return;
    }
    if (SourceLanguage::same(source, target))
        return alreadyThere(shown, source);
    // The surface and serial are passed on rather than `shown`, as the request can still be
    // overtaken while the translator works.
    askOnDevice(surface, serial, words, source, target);
}

} // namespace

// Ends the waiting state without an answer. Clearing the refusal keeps an earlier request's reason
// from standing beside the new outcome. Accepts null, which callers pass for an overtaken request.
void CaptureTranslation::endAsAlreadyThere(CaptureSurface* surface) {
    if (!surface)
        return;
    surface->state().translating = false;
    surface->state().translateNoop = true;
    surface->state().refusal.reset();
    surface->redraw();
    logReading(QStringLiteral("already in that language"));
}

void CaptureTranslation::translate(QPointer<CaptureSurface> surface, const QString& words) {
    rememberRequest(surface);
    // Taken before the conversion is tried, so that even an immediate result makes answers still
    // under way for earlier requests outdated.
    const quint64 serial = TranslationRequests::next(surface);
    const LanguageTag target(TranslationTargets::current());
    const std::optional<LanguageTag> source = SourceLanguage::guess(words);

    if (source) {
        // A conversion is shown at once and returns, so neither the keyring nor an engine is
        // asked.
        if (const std::optional<QString> converted = ScriptConversion::convert(words, source, target)) {
            if (surface)
                surface->showTranslation(*converted);
            logReading(minimal(source) + QStringLiteral(" → ") + target.minimalIdentifier() +
                QStringLiteral(" by script conversion"));
            return;
        }
    }
    // The keyring answers later: the card keeps showing that it translates meanwhile.
    KeyVault::read(qApp, [surface, serial, words, source, target](const std::optional<QString>& key) {
        // A missing key and an empty one both choose the on-device translator.
        translateBy(surface, serial, words, source, target, key && !key->isEmpty());
    });
}

void CaptureTranslation::finishTranslation(CaptureSession& session, const QString& text) {
    CaptureResults::put(text);
    session.close();
    if (CaptureSession::services().hangText)
        CaptureSession::services().hangText(text);
    // What this program offers now: the clipboard's thread answers others with just that.
    const std::shared_ptr<const ClipboardOffer> offer = Pasteboard::general().held();
    const QString held = offer ? offer->text() : QString();
    // Kept apart from the text itself: an offer without a text type logs -1, while one holding
    // empty text logs 0.
    const bool holds = offer && offer->contents().hasType(ClipboardContents::textType);
    QString line = QStringLiteral("translation of ") + QString::number(Graphemes::count(text)) +
                   QStringLiteral(" character(s) copied, pasteboard holds ") +
                   (holds ? QString::number(Graphemes::count(held)) : QStringLiteral("-1")) +
                   QStringLiteral(" character(s)");
    // Compares the whole text, not the counts, so two different texts of five characters each are
    // still reported as a mismatch.
    if (!holds || held != text)
        line += QStringLiteral(" — NOT what was handed over");
    logReading(line);
}

} // namespace quillane
