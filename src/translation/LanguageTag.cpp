/*
 * Splits an identifier once, in the constructor, into language, script and region, and finds its
 * longest and shortest forms with the likely subtags. The shortest form is found by trial: a
 * candidate counts if it expands to the same full form as the identifier.
 */
#include "translation/LanguageTag.h"

#include "platform/LikelySubtags.h"

#include <QStringList>

namespace quillane {

namespace {

// The limit of 128 keeps to ASCII, as isLetter() also accepts other alphabets.
bool isAlpha(const QString& piece) {
    for (QChar c : piece)
        if (!(c.isLetter() && c.unicode() < 128))
            return false;
    return !piece.isEmpty();
}

bool isDigits(const QString& piece) {
    for (QChar c : piece)
        if (!(c >= u'0' && c <= u'9'))
            return false;
    return !piece.isEmpty();
}

} // namespace

LanguageTag::LanguageTag(const QString& identifier)
    : identifier_(QString(identifier).replace(u'_', u'-')) {
    const QStringList pieces = identifier_.split(u'-', Qt::SkipEmptyParts);
    // `at` moves on only when a piece fits, so a missing subtag is passed over: in "zh-CN" the
    // piece "CN" fails the script test for its length and is then read as the region.
    qsizetype at = 0;
    if (at < pieces.size() && isAlpha(pieces[at]) && pieces[at].size() >= 2 &&
        pieces[at].size() <= 8)
        language_ = pieces[at++].toLower();
    if (at < pieces.size() && isAlpha(pieces[at]) && pieces[at].size() == 4) {
        script_ = pieces[at++].toLower();
        script_[0] = script_[0].toUpper();
    }
    if (at < pieces.size() && ((isAlpha(pieces[at]) && pieces[at].size() == 2) ||
                               (isDigits(pieces[at]) && pieces[at].size() == 3)))
        region_ = pieces[at].toUpper();
}

std::optional<QString> LanguageTag::languageCode() const {
    return language_.isEmpty() ? std::nullopt : std::optional(language_);
}

std::optional<QString> LanguageTag::script() const {
    return script_.isEmpty() ? std::nullopt : std::optional(script_);
}

QString LanguageTag::maximalIdentifier() const {
    return LikelySubtags::maximized(identifier_);
}

QString LanguageTag::minimalIdentifier() const {
    if (language_.isEmpty())
        return identifier_;
    const QString full = maximalIdentifier();
    const LanguageTag spelled(full);
    // ICU's own minimising keeps the region before the script ("zh-Hant" → "zh-TW"); the
    // script says more about how a text is written, so it is tried first here.
    const QString candidates[] = {language_, language_ + u'-' + spelled.script_,
                                  language_ + u'-' + spelled.region_};
    // For "en-GB" the full form is "en-Latn-GB"; "en" and "en-Latn" expand to the US form, so
    // "en-GB" is the first to match. A candidate ending in "-" comes from a full form without that
    // subtag and is skipped.
    for (const QString& candidate : candidates)
        if (!candidate.endsWith(u'-') && LikelySubtags::maximized(candidate) == full)
            return candidate;
    return full;
}

} // namespace quillane
