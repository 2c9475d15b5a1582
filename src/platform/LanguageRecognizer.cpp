/*
 * Passes the question to a function in a module opened at the first call; without that function
 * the answer is an empty list.
 */
#include "platform/LanguageRecognizer.h"

#include "platform/LoadedModule.h"

namespace quillane {

QList<LanguageRecognizer::Hypothesis> LanguageRecognizer::hypotheses(const QString& text,
                                                                     int maximum) {
    using Guess = QList<Hypothesis>(const QString& text, int maximum);
    // Static, so one module object serves every call and stays open between them.
    static LoadedModule cld2(QStringLiteral("libquillane_cld2.so"),
                             QStringLiteral(QUILLANE_CLD2_MODULE));
    // The lookup goes by name alone, so Guess must match the module's function exactly; the
    // compiler cannot check it.
    auto* guess = cld2.function<Guess>("quillane_cld2_hypotheses");
    return guess ? guess(text, maximum) : QList<Hypothesis>();
}

} // namespace quillane
