#pragma once

#include "core/Payload.h"
#include "core/RichText.h"
#include "platform/ClipboardContents.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// The text of a copy as a text card, with its RTF and HTML forms.
class ClipboardText {
public:
    static constexpr qsizetype maxCharacters = 20'000;

    struct Card {
        Payload payload;
        std::optional<RichText> rich;
    };

    // The plain text of a change, trimmed; none when it is empty or longer than maxCharacters
    // (user-perceived characters). Its types and `who` go into the text log's line.
    static std::optional<Card> textPayload(const ClipboardContents& contents, const QString& who);

    // Any line feed, "{", "}", "();", "=>", "::" or "</" marks the text as source code.
    static bool looksLikeCode(const QString& text);

private:
    static void noteTextTypes(const QString& who, qsizetype characters, const QStringList& types);
};

} // namespace quillane
