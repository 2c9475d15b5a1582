#pragma once

#include "translation/LanguageTag.h"
#include "translation/TranslationFailure.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <variant>

namespace quillane {

// One numbered batch of the remote engine: the lines asked for in one request, and the lines
// its answer left out asked for once more. Answers one slot per line, empty where none came.
class LineBatch {
public:
    using Result = std::variant<QStringList, TranslationFailure>;

    static void start(const QStringList& lines, const LanguageTag& target, QObject* context,
                      std::function<void(Result)> done);

private:
    // One numbered request; a reply cut off at the length limit loses its last slot.
    static void ask(const QStringList& lines, const LanguageTag& target, QObject* context,
                    std::function<void(Result)> done);
    static void askAgain(QStringList answers, const QStringList& lines, const LanguageTag& target,
                         QObject* context, std::function<void(Result)> done);
    static QList<qsizetype> missing(const QStringList& answers);
};

} // namespace quillane
