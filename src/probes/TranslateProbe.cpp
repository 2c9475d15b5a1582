/*
 * Times three translations in a row on one session and reports how each went, with a shorter form
 * that only asks for statuses and a session. The translations form a chain of callbacks: each
 * success starts the next, and the first failure or the third result sets the shared `done` flag.
 * The caller waits on that flag in two stages and shows the host window if the first stage passes
 * without a result.
 */
#include "probes/TranslateProbe.h"

#include "probes/ProbeWait.h"
#include "translation/Translator.h"

#include <QElapsedTimer>
#include <QStringList>
#include <functional>
#include <memory>

namespace quillane {

namespace {

struct Pair {
    QString label;
    LanguageTag source;
    LanguageTag target;
};

// The order counts: body() and line() open their session with the first pair, and body()
// recognises that pair by how its label begins.
const QList<Pair>& pairs() {
    static const QList<Pair> list{
        {QStringLiteral("en → zh-Hans"), LanguageTag(QStringLiteral("en")),
         LanguageTag(QStringLiteral("zh-Hans"))},
        {QStringLiteral("zh-Hans → en"), LanguageTag(QStringLiteral("zh-Hans")),
         LanguageTag(QStringLiteral("en"))},
    };
    return list;
}

const QString firstSentence = QStringLiteral(
    "The line is a place where things rest, not a place where they pile up. A card you copied "
    "a week ago is still where you hung it.");
const QString secondSentence = QStringLiteral("A second sentence, same pair.");
const QString thirdSentence = QStringLiteral("A third, after the window moved twice.");

// What the waiting code and the body share, on the main thread.
struct Report {
    QStringList lines;
    bool done = false;
};

QString word(Translator::Status status) {
    switch (status) {
    case Translator::Status::installed:
        return QStringLiteral("installed");
    case Translator::Status::supported:
        return QStringLiteral("supported (needs a download)");
    case Translator::Status::unsupported:
        return QStringLiteral("unsupported");
    }
    // Reached only by a value outside the three cases. With no default label, a compiler can warn
    // when a new status is left unhandled.
    return QStringLiteral("unknown");
}

QString languageOf(const std::optional<LanguageTag>& language) {
    return language ? language->maximalIdentifier() : QStringLiteral("nil");
}

QString ms(const QElapsedTimer& clock) {
    return QString::number(clock.elapsed());
}

// One timed translation on the session; a failure ends the body.
void timed(const Translator::Session& session, const QString& text, QObject* context,
           std::shared_ptr<Report> report, std::function<QString(QString, QString)> line,
           std::function<void()> next) {
    // On the heap and shared, because this function returns before a later answer needs the clock.
    // It starts just ahead of the request, so the time covers the whole wait for the answer.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    Translator::shared().translate(
        session, text, context, [report, clock, line, next](Translator::Result<QString> result) {
            // A failure sets `done` and skips `next`, so the remaining sentences are never
            // requested and the waiting code is released at once.
            if (const Translator::Error* error = std::get_if<Translator::Error>(&result)) {
                report->lines.append(QStringLiteral("translate failed: ") +
                                     error->localizedDescription());
                report->done = true;
                return;
            }
            // The line is added before `next` runs, which keeps the report in the order of the
            // sentences.
            report->lines.append(line(ms(*clock), std::get<QString>(result)));
            next();
        });
}

void body(QObject* context, std::shared_ptr<Report> report) {
    bool englishPack = false;
    for (const Pair& pair : pairs()) {
        const Translator::Status status = Translator::status(pair.source, pair.target);
        report->lines.append(pair.label + QStringLiteral(": ") + word(status));
        // Only the first label starts with "en →"; "zh-Hans → en" merely ends in "en". A status of
        // supported leaves the flag false, which leads to the request for the pack below.
        if (pair.label.startsWith(QStringLiteral("en →")) && status == Translator::Status::installed)
            englishPack = true;
    }
    QElapsedTimer clock;
    clock.start();
    Translator& translator = Translator::shared();
    const Translator::Session session = translator.session(pairs()[0].source, pairs()[0].target);
    // The clock is read after session() has returned, so the figure is the time that call took.
    report->lines.append(QStringLiteral("session arrived after ") + ms(clock) +
                         QStringLiteral(" ms (source ") + languageOf(session.sourceLanguage) +
                         QStringLiteral(", target ") + languageOf(session.targetLanguage) +
                         QStringLiteral(")"));
    if (!englishPack) {
        report->lines.append(QStringLiteral("not installed — asking the system for the pack"));
        // An empty optional means success. A failure is only noted and the translations are tried
        // regardless, so the report also shows what they answer.
        const std::optional<QString> failure = translator.prepareTranslation(session);
        report->lines.append(failure ? QStringLiteral("prepare failed: ") + *failure
                                     : QStringLiteral("pack ready"));
    }
    // The steps are nested because each has to wait for the one before. The first carries the cost
    // of starting up, the second shows the time on a session already used, and the third runs only
    // after the window was shown and parked, to see that the session survives it.
    timed(session, firstSentence, context, report,
          [](QString ms, QString text) { return "translated in " + ms + " ms: " + text; },
          [session, context, report] {
              timed(session, secondSentence, context, report,
                    [](QString ms, QString) { return "second sentence in " + ms + " ms"; },
                    [session, context, report] {
                        Translator::shared().showHostWindow();
                        report->lines.append(QStringLiteral("window stood up"));
                        Translator::shared().parkHostWindow();
                        report->lines.append(QStringLiteral("window parked"));
                        timed(session, thirdSentence, context, report,
                              [](QString ms, QString text) {
                                  return "after parking " + ms + " ms: " + text;
                              },
                              [report] { report->done = true; });
                    });
          });
}

} // namespace

std::optional<QString> TranslateProbe::run() {
    QObject context;
    auto report = std::make_shared<Report>();
    body(&context, report);
    // Six seconds without the window, then up to 25 more with it shown, in case something needs it
    // to go on. If that runs out too, the lines gathered so far are still returned, so the last
    // one tells how far the chain came.
    if (!waitFor([&] { return report->done; }, 6)) {
        report->lines.append(QStringLiteral("translate is waiting on something — standing the window up"));
        Translator::shared().showHostWindow();
        if (!waitFor([&] { return report->done; }, 25))
            report->lines.append(QStringLiteral("no answer in 30 s"));
    }
    return QStringLiteral("translate probe:\n") + report->lines.join(u'\n');
}

// Translates nothing and never enters body(): it asks for both statuses, opens one session and
// reports the time that took.
QString TranslateProbe::line() {
    QStringList statuses;
    for (const Pair& pair : pairs())
        statuses.append(pair.label + u' ' + word(Translator::status(pair.source, pair.target)));
    QElapsedTimer clock;
    clock.start();
    // Sessions come at once here: there is nothing to wait for.
    const Translator::Session session =
        Translator::shared().session(pairs()[0].source, pairs()[0].target);
    // An example of the result, with invented values: "translate: session 3 ms ok (en → zh), en →
    // zh-Hans installed, zh-Hans → en installed", the languages being whatever maximalIdentifier()
    // gives.
    return QStringLiteral("translate: session ") + ms(clock) + QStringLiteral(" ms ok (") +
           languageOf(session.sourceLanguage) + QStringLiteral(" → ") +
           languageOf(session.targetLanguage) + QStringLiteral("), ") + statuses.join(QStringLiteral(", "));
}

} // namespace quillane
