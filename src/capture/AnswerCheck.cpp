/*
 * Compares an answer with the words asked for, trimmed and in one Unicode normal form, so that
 * spaces at the ends or a decomposed accent make no difference. untranslated() asks SourceLanguage
 * only when sameWords() says no.
 */
#include "capture/AnswerCheck.h"

#include "platform/Graphemes.h"
#include "settings/TranslationTargets.h"
#include "translation/LanguageTag.h"
#include "translation/SourceLanguage.h"

namespace quillane {

namespace {

bool onlyLatinish(const QString& text) {
    for (const char32_t scalar : text.toUcs4())
        if (scalar > 0x02FF)
            return false;
    return true;
}

} // namespace

bool AnswerCheck::sameWords(const QString& answer, const QString& words) {
    const QString a = answer.trimmed().normalized(QString::NormalizationForm_C);
    const QString w = words.trimmed().normalized(QString::NormalizationForm_C);
    if (w.isEmpty() || a != w)
        return false;
    // A short Latin text such as "OK" that comes back unchanged is not counted as a repeat, since
    // a word can be the same in two languages; from 21 characters on, any writing counts.
    if (Graphemes::count(w) > 20)
        return true;
    return !onlyLatinish(w);
}

bool AnswerCheck::untranslated(const QString& answer, const QString& words) {
    return sameWords(answer, words) ||
           SourceLanguage::untouched(answer.trimmed(), words,
                                     LanguageTag(TranslationTargets::current()));
}

} // namespace quillane
