/*
 * Detects the languages of a text with CLD2 and returns them as identifiers with shares between 0
 * and 1. The text goes in as UTF-8 without hints, and CLD2 fills three slots, from which unknown
 * languages and empty shares are dropped.
 */
#include "platform/LanguageRecognizer.h"

// CLD2's header uses FILE without including its declaration.
#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>
#include <cstdio>

using namespace quillane;

namespace {

// CLD2 says "zh" for Chinese in Simplified characters and "zh-Hant" for Traditional.
QString identifierOf(CLD2::Language language) {
    const QString code = QString::fromLatin1(CLD2::LanguageCode(language));
    return code == QStringLiteral("zh") ? QStringLiteral("zh-Hans") : code;
}

} // namespace

// LanguageRecognizer::hypotheses' side in CLD2.
extern "C" Q_DECL_EXPORT QList<LanguageRecognizer::Hypothesis>
quillane_cld2_hypotheses(const QString& text, int maximum) {
    const QByteArray utf8 = text.toUtf8();
    CLD2::CLDHints hints{nullptr, nullptr, CLD2::UNKNOWN_ENCODING, CLD2::UNKNOWN_LANGUAGE};
    CLD2::Language languages[3];
    int percents[3];
    double scores[3];
    int textBytes = 0;
    bool reliable = false;
    // `true` declares plain text, so angle brackets are not treated as markup.
    CLD2::ExtDetectLanguageSummary(utf8.constData(), int(utf8.size()), true, &hints, 0, languages,
                                   percents, scores, nullptr, &textBytes, &reliable);
    QList<LanguageRecognizer::Hypothesis> found;
    // A `maximum` above 3 still gives at most three, and 0 gives none. A percent of 85 becomes
    // 0.85.
    for (int i = 0; i < 3 && found.size() < maximum; ++i) {
        if (languages[i] == CLD2::UNKNOWN_LANGUAGE || percents[i] <= 0)
            continue;
        found.append({identifierOf(languages[i]), percents[i] / 100.0});
    }
    return found;
}
