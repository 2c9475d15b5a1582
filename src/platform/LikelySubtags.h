#pragma once

#include <QString>

namespace quillane {

// The Unicode CLDR's likely subtags (through ICU): what a language tag leaves unsaid.
class LikelySubtags {
public:
    // The tag with language, script and region spelled out ("zh-Hant" → "zh-Hant-TW",
    // "en" → "en-Latn-US"); the tag itself when ICU cannot read it.
    static QString maximized(const QString& tag);
    // The tag in canonical BCP 47 form ("zh_hans" → "zh-Hans"); empty when unreadable.
    static QString canonical(const QString& tag);
};

} // namespace quillane
