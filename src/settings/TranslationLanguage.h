#pragma once

#include <QHashFunctions>
#include <QString>

namespace quillane {

// One language translations can go into: the code handed to the engines, and the
// language's name in itself (shown as it is in every interface language).
struct TranslationLanguage {
    QString code;
    QString name;

    friend bool operator==(const TranslationLanguage&, const TranslationLanguage&) = default;
};

inline size_t qHash(const TranslationLanguage& language, size_t seed = 0) {
    return qHashMulti(seed, language.code, language.name);
}

} // namespace quillane
