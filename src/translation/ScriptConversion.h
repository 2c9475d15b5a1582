#pragma once

#include "translation/LanguageTag.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// Chinese between Simplified and Traditional script, through ICU's transforms, so that such a
// pair needs no translation engine. Stateless beyond the transforms, made once; any thread.
class ScriptConversion {
public:
    // None unless both languages are Chinese and the scripts go Hans → Hant or Hant → Hans.
    static std::optional<QString> convert(const QString& text,
                                          const std::optional<LanguageTag>& source,
                                          const LanguageTag& target);
    // Every line converted (a line whose own conversion fails stays as it was); none for no
    // lines or a pair that is not convertible.
    static std::optional<QStringList> convert(const QStringList& lines,
                                              const std::optional<LanguageTag>& source,
                                              const LanguageTag& target);
};

} // namespace quillane
