/*
 * Gets a list of lines translated with at most two chat requests. The first asks for all the
 * lines; the second asks for those whose slots came back empty, and its answers are merged in by
 * position. An empty slot is the one sign of a missing answer throughout, so clearing a slot is
 * enough to have its line asked for again. Nothing is stored between the steps: lines, answers and
 * callback travel in the lambdas' captures.
 */
#include "translation/LineBatch.h"

#include "core/QuillaneLog.h"
#include "translation/ChatRequest.h"
#include "translation/NumberedLines.h"
#include "translation/TranslationAPI.h"

#include <QTimer>

namespace quillane {

namespace {

using Failure = TranslationFailure;

QString count(qsizetype n) {
    return QString::number(n);
}

} // namespace

QList<qsizetype> LineBatch::missing(const QStringList& answers) {
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < answers.size(); ++i)
        if (answers[i].isEmpty())
            positions.append(i);
    return positions;
}

// Slots are counted against the lines of this request, not of the whole batch, so on the second
// request the caller has to map them back to the original positions.
void LineBatch::ask(const QStringList& lines, const LanguageTag& target, QObject* context,
                    std::function<void(Result)> done) {
    const QString system = NumberedLines::systemPrompt(TranslationAPI::name(target));
    ChatRequest::send(NumberedLines::userMessage(lines), system, 4096, context,
                      [done, count = lines.size()](ChatRequest::Result result) {
                          if (const Failure* failure = std::get_if<Failure>(&result))
                              return done(*failure);
                          const ChatRequest::Reply& reply = std::get<ChatRequest::Reply>(result);
                          const QString trimmed = reply.content.trimmed();
                          if (trimmed.isEmpty())
                              return done(Failure::of(Failure::Case::emptyAnswer));
                          NumberedLines::Pairing pairing = NumberedLines::paired(trimmed, count);
                          // The words of a reply cut off at the length limit end mid-line.
                          if (reply.finishReason == QStringLiteral("length") && pairing.last)
                              pairing.answers[*pairing.last].clear();
                          done(pairing.answers);
                      });
}

void LineBatch::start(const QStringList& lines, const LanguageTag& target, QObject* context,
                      std::function<void(Result)> done) {
    if (lines.isEmpty()) {
        // Even with nothing to send, the answer goes through the event loop, so `done` does not
        // run before start() has returned, just as with a real request.
        QTimer::singleShot(0, context, [done] { done(QStringList()); });
        return;
    }
    ask(lines, target, context, [lines, target, context, done](Result result) {
        if (std::holds_alternative<Failure>(result))
            return done(result);
        const QStringList answers = std::get<QStringList>(result);
        const QList<qsizetype> left = missing(answers);
        if (left.isEmpty())
            return done(answers);
        // With no slot filled, a second request would repeat the first one unchanged, so the empty
        // slots are handed back as a result, not as a failure. A single line cut off at the length
        // limit ends here too.
        if (left.size() == lines.size()) {
            QuillaneLog::write(QStringLiteral("Translation: no line paired in an answer of ") +
                               count(lines.size()));
            return done(answers);
        }
        QuillaneLog::write(QStringLiteral("Translation: answer left ") + count(left.size()) +
                           u'/' + count(lines.size()) +
                           QStringLiteral(" line(s) out — asking again"));
        askAgain(answers, lines, target, context, done);
    });
}

void LineBatch::askAgain(QStringList answers, const QStringList& lines, const LanguageTag& target,
                         QObject* context, std::function<void(Result)> done) {
    const QList<qsizetype> left = missing(answers);
    QStringList again;
    for (qsizetype position : left)
        again.append(lines[position]);
    // The callback outlives this call, so it owns a copy of the answers; `mutable` lets it fill
    // that copy in.
    ask(again, target, context, [answers, left, done](Result result) mutable {
        // A failure of the second request fails the whole call.
        if (std::holds_alternative<Failure>(result))
            return done(result);
        const QStringList second = std::get<QStringList>(result);
        // Just the slots that were empty are written, so the second reply cannot overwrite an
        // answer from the first.
        for (qsizetype j = 0; j < left.size() && j < second.size(); ++j)
            if (!second[j].isEmpty())
                answers[left[j]] = second[j];
        const qsizetype still = missing(answers).size();
        if (still > 0)
            QuillaneLog::write(QStringLiteral("Translation: ") + count(still) +
                               QStringLiteral(" line(s) still unanswered — left as they were"));
        done(answers);
    });
}

} // namespace quillane
