#pragma once

#include "settings/TranslationLanguage.h"

#include <QList>
#include <optional>

namespace quillane {

// The ten languages the program offers to translate into, in the order of every menu
// and of the stored list of chosen targets.
class TranslationCatalogue {
public:
    TranslationCatalogue() = delete;

    static const QList<TranslationLanguage>& all();

    // The language whose code is exactly `code` (letter case included).
    static std::optional<TranslationLanguage> named(const QString& code);

    // The catalogue position of `code`, or -1.
    static int indexOf(const QString& code);
};

} // namespace quillane
