#pragma once

#include <QString>
#include <optional>

namespace quillane {

// A language as a BCP 47 identifier ("en", "zh-Hans", "pt-BR"): its language code, its
// script when the identifier names one, and the CLDR's minimal and maximal forms of it.
class LanguageTag {
public:
    explicit LanguageTag(const QString& identifier);

    // As given, with "_" read as "-".
    const QString& identifier() const { return identifier_; }
    // Lower case ("zh"); none when the identifier starts with no language.
    std::optional<QString> languageCode() const;
    // Title case ("Hans"); none when the identifier names no script.
    std::optional<QString> script() const;

    // Every subtag dropped that the likely subtags would add back, keeping the script before
    // the region: "zh-Hans-CN" → "zh", "zh-Hant" stays, "en-GB" stays, "pt-BR" → "pt".
    QString minimalIdentifier() const;
    // Language, script and region spelled out: "en" → "en-Latn-US".
    QString maximalIdentifier() const;

    bool operator==(const LanguageTag& other) const { return identifier_ == other.identifier_; }

private:
    QString identifier_;
    QString language_;
    QString script_;
    QString region_;
};

} // namespace quillane
