/*
 * Picks the Apertium mode for a language pair, runs it on a text and hands the answer to a
 * callback. The text and line translations settle the source language and the mode first, then go
 * through one runner that turns the program's outcome into a result. Calls that can be settled
 * without a run are answered through the event loop too, so callers need not handle a callback
 * from inside their own call. Translations leave nothing behind in the object; its only state is
 * the host window.
 */
#include "translation/Translator.h"

#include "platform/Apertium.h"
#include "platform/LanguageCodes.h"
#include "translation/SourceLanguage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace quillane {

namespace {

using Error = Translator::Error;

// The zero timer puts the answer on a later turn of the event loop, and drops it if the context is
// destroyed before then.
void answerLater(QObject* context, std::function<void()> answer) {
    QTimer::singleShot(0, context, std::move(answer));
}

// A language that is not known shows as "?", as in "? → es".
QString pairName(const std::optional<LanguageTag>& source, const std::optional<LanguageTag>& target) {
    return (source ? source->identifier() : QStringLiteral("?")) + QStringLiteral(" → ") +
           (target ? target->identifier() : QStringLiteral("?"));
}

Error unsupported(const std::optional<LanguageTag>& source, const LanguageTag& target) {
    return {TranslationRefusal::unsupportedPair,
            QStringLiteral("No translator for ") + pairName(source, target) +
                QStringLiteral(" is installed")};
}

// The lines as one text for the translator, one line each: a line's own breaks become spaces,
// since the translator keeps the text's lines and the answers are told apart by them.
QString oneLineEach(const QStringList& lines) {
    QStringList flat;
    // Each line is copied, since replace edits in place. "\r\n" must go first, or it would become
    // two spaces: "a\r\nb" gives "a b".
    for (QString line : lines)
        flat.append(line.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                        .replace(u'\n', u' ')
                        .replace(u'\r', u' '));
    // Every line is closed by a break, the last one too: "a" and "b" become "a\nb\n".
    return flat.join(u'\n') + u'\n';
}

QStringList linesOf(const QString& output) {
    QStringList lines = output.split(u'\n');
    // The closing break leaves one blank piece after the split. Just that one is dropped, so an
    // empty last line keeps its place: "a\n\n" gives "a" and "".
    if (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

} // namespace

QString Translator::Error::localizedDescription() const {
    return description;
}

Translator& Translator::shared() {
    static Translator translator;
    return translator;
}

bool Translator::isAvailable() {
    return Apertium::isInstalled();
}

std::optional<QString> Translator::modeFor(const LanguageTag& source, const LanguageTag& target) {
    // Without a language code on both sides no mode name can be built, so there is no mode.
    const std::optional<QString> from = source.languageCode(), to = target.languageCode();
    if (!from || !to)
        return std::nullopt;
    const QStringList modes = Apertium::modes();
    const QString shortName = *from + u'-' + *to;
    const QString longName =
        LanguageCodes::threeLetter(*from) + u'-' + LanguageCodes::threeLetter(*to);
    // The three-letter name is tried first and wins when modes of both styles are installed.
    for (const QString& name : {longName, shortName})
        if (modes.contains(name))
            return name;
    return std::nullopt;
}

Translator::Status Translator::status(const std::optional<LanguageTag>& source,
                                      const LanguageTag& target) {
    // An unknown source counts as unsupported, and Status::supported is never returned.
    return source && modeFor(*source, target) ? Status::installed : Status::unsupported;
}

Translator::Session Translator::session(const std::optional<LanguageTag>& source,
                                        const std::optional<LanguageTag>& target) const {
    Session session{source, target, std::nullopt};
    // The mode is looked up once, here, and stays empty when either language is unknown;
    // translating with such a session is refused. A pair installed later needs a new session.
    if (source && target)
        session.mode = modeFor(*source, *target);
    return session;
}

std::optional<QString> Translator::prepareTranslation(const Session& session) const {
    // No value means ready; a string is the reason it is not.
    if (session.mode)
        return std::nullopt;
    return QStringLiteral("No translator for ") +
           pairName(session.sourceLanguage, session.targetLanguage) +
           QStringLiteral(" is installed, and none can be fetched from here");
}

void Translator::run(const QString& mode, const QString& text, QObject* context,
                     std::function<void(Result<QString>)> done) {
    Apertium::run(mode, text, context, [done](Apertium::Outcome outcome) {
        // A run without output becomes an error with no refusal, which lets callers tell it from a
        // missing pair. Its words come from the outcome.
        if (!outcome.output)
            return done(Error{std::nullopt, outcome.error});
        done(*outcome.output);
    });
}

void Translator::translate(const QString& text, const std::optional<LanguageTag>& source,
                           const LanguageTag& target, QObject* context,
                           std::function<void(Result<QString>)> done) {
    // A given source is taken as it is; the text is examined only when there is none.
    const std::optional<LanguageTag> from = source ? source : SourceLanguage::guess(text);
    if (!from)
        return answerLater(context, [done] {
            done(Error{std::nullopt, QStringLiteral("Cannot tell which language the text is in")});
        });
    // Checked before a mode is looked for, so English into English is refused as already in that
    // language and not as a missing pair.
    if (SourceLanguage::same(from, target))
        return answerLater(context, [done] {
            done(Error{TranslationRefusal::alreadyInThisLanguage,
                       QStringLiteral("The text is already in that language")});
        });
    // A pair without a mode passes through here and is refused by the session's own overload.
    translate(session(from, target), text, context, std::move(done));
}

void Translator::translate(const Session& session, const QString& text, QObject* context,
                           std::function<void(Result<QString>)> done) {
    // The session is captured by copy because the answer comes after this call has returned.
    // "und", the standard tag for an undetermined language, fills in for a missing target.
    if (!session.mode)
        return answerLater(context, [done, session] {
            done(unsupported(session.sourceLanguage,
                             session.targetLanguage.value_or(LanguageTag(QStringLiteral("und")))));
        });
    // Only a translation is trimmed, which can leave it empty; an error goes on unchanged.
    run(*session.mode, text, context, [done](Result<QString> result) {
        if (const QString* output = std::get_if<QString>(&result))
            return done(output->trimmed());
        done(result);
    });
}

void Translator::translateBlocks(const QStringList& lines, const std::optional<LanguageTag>& source,
                                 const LanguageTag& target, QObject* context,
                                 std::function<void(Result<QStringList>)> done) {
    // No lines is a success with no answers, whatever the languages.
    if (lines.isEmpty())
        return answerLater(context, [done] { done(QStringList()); });
    // The guess is made from all lines together, so one source language and one mode serve the
    // whole list.
    const std::optional<LanguageTag> from = source ? source : SourceLanguage::guess(lines.join(u'\n'));
    const std::optional<QString> mode = from ? modeFor(*from, target) : std::nullopt;
    // A source that could not be guessed ends in the same refusal as a missing mode, with "?" as
    // its name.
    if (!mode)
        return answerLater(context, [done, from, target] { done(unsupported(from, target)); });
    run(*mode, oneLineEach(lines), context, [done](Result<QString> result) {
        // The lines share one run, so a failure fails them all.
        if (const Error* error = std::get_if<Error>(&result))
            return done(*error);
        done(linesOf(std::get<QString>(result)));
    });
}

void Translator::showHostWindow() {
    // Made on first show and then reused. Closing it only hides it, and should something else
    // delete it, the QPointer reads null and a new one is made.
    if (!host_) {
        host_ = new QWidget(nullptr, Qt::Window);
        host_->setWindowTitle(QStringLiteral("Quillane"));
        host_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // The size must be set before the move, which centres by the window's width and height.
    host_->resize(360, 160);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // QRect::center() rounds down for even sizes, hence the added half. On a 1920 × 1080
        // screen at the origin the centre reads 959, 539, and the window goes to 780, 460.
        host_->move(int(std::lround(area.center().x() + 0.5 - host_->width() * 0.5)),
                    int(std::lround(area.center().y() + 0.5 - host_->height() * 0.5)));
    }
    host_->show();
    // Showing does nothing for a window already visible, so it is also brought to the front and
    // given the focus.
    host_->raise();
    host_->activateWindow();
}

void Translator::parkHostWindow() {
    if (host_)
        host_->hide();
}

// Null until the window is first shown; the caller does not own it.
QWidget* Translator::hostWindow() const {
    return host_;
}

} // namespace quillane
