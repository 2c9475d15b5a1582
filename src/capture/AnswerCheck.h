#pragma once

#include <QString>

namespace quillane {

// Whether a translation answer is any translation of the words it was asked for.
class AnswerCheck {
public:
    // Whether an answer merely repeats the words.
    static bool sameWords(const QString& answer, const QString& words);
    // Whether an answer is no translation of the words: the same words, or still in their
    // writing although the current target is written otherwise.
    static bool untranslated(const QString& answer, const QString& words);
};

} // namespace quillane
