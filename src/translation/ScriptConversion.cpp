/*
 * Chooses one of two script transforms from the tags of source and target and runs the text
 * through it. Both overloads rest on the same choice, and an empty optional tells the caller that
 * nothing was converted. The list overload calls the single-text one for each line, so the pair is
 * checked again per line while each transform is built once.
 */
#include "translation/ScriptConversion.h"

#include "platform/ScriptTransform.h"

namespace quillane {

namespace {

// Built on the first call that needs it; initialising a local static is thread-safe, so two
// threads cannot build it twice.
const ScriptTransform& toTraditional() {
    static const ScriptTransform transform(QStringLiteral("Hans-Hant"));
    return transform;
}

const ScriptTransform& toSimplified() {
    static const ScriptTransform transform(QStringLiteral("Hant-Hans"));
    return transform;
}

const ScriptTransform* transformFor(const std::optional<LanguageTag>& source,
                                    const LanguageTag& target) {
    const QString chinese = QStringLiteral("zh");
    if (!source || source->languageCode() != chinese || target.languageCode() != chinese)
        return nullptr;
    // A tag that gives no script becomes an empty string here and matches neither direction, so
    // the pair is refused rather than guessed.
    const QString from = source->script().value_or(QString());
    const QString to = target.script().value_or(QString());
    if (from == QStringLiteral("Hans") && to == QStringLiteral("Hant"))
        return &toTraditional();
    if (from == QStringLiteral("Hant") && to == QStringLiteral("Hans"))
        return &toSimplified();
    return nullptr;
}

} // namespace

std::optional<QString> ScriptConversion::convert(const QString& text,
                                                 const std::optional<LanguageTag>& source,
                                                 const LanguageTag& target) {
    const ScriptTransform* transform = transformFor(source, target);
    return transform ? transform->apply(text) : std::nullopt;
}

std::optional<QStringList> ScriptConversion::convert(const QStringList& lines,
                                                     const std::optional<LanguageTag>& source,
                                                     const LanguageTag& target) {
    // The first line doubles as the test of the pair: if it gives nothing, the whole list gives
    // nothing, and the fallback to the unchanged line below serves only later lines.
    if (lines.isEmpty() || !convert(lines.first(), source, target))
        return std::nullopt;
    QStringList converted;
    for (const QString& line : lines)
        converted.append(convert(line, source, target).value_or(line));
    return converted;
}

} // namespace quillane
