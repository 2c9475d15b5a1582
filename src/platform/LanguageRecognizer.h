#pragma once

#include <QList>
#include <QString>

namespace quillane {

// The languages a text may be written in, as the device's recognizer (CLD2) judges them.
// Stateless and safe from any thread.
class LanguageRecognizer {
public:
    struct Hypothesis {
        // A BCP 47 identifier: "en", "fr", "zh-Hans", "zh-Hant", …
        QString identifier;
        // 0 … 1.
        double probability = 0;
        bool operator==(const Hypothesis&) const = default;
    };

    // At most `maximum` languages (the recognizer names three at most), most likely first;
    // none when it cannot tell.
    static QList<Hypothesis> hypotheses(const QString& text, int maximum);
};

} // namespace quillane
