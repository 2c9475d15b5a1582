#include "intake/ClipboardText.h"

#include "core/QuillaneLog.h"
#include "platform/Graphemes.h"
#include "platform/Pasteboard.h"

#include <QMimeData>

namespace quillane {

std::optional<ClipboardText::Card> ClipboardText::textPayload(const Pasteboard& pasteboard,
                                                              const QStringList& types,
                                                              const QString& who) {
    const QString text = pasteboard.text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype characters = Graphemes::count(text);
    if (characters > maxCharacters)
        return std::nullopt;
    noteTextTypes(who, characters, types);

    // The owner is asked for rich text only when it offers some.
    const bool offersRichText =
        types.contains(RichText::rtfType) || types.contains(RichText::htmlType);
    const QMimeData* contents = offersRichText ? pasteboard.contents() : nullptr;
    return Card{Payload::text(text, looksLikeCode(text)),
                contents ? RichText::from(*contents) : std::nullopt};
}

bool ClipboardText::looksLikeCode(const QString& text) {
    static const QStringList markers{QStringLiteral("\n"),  QStringLiteral("{"),
                                     QStringLiteral("}"),   QStringLiteral("();"),
                                     QStringLiteral("=>"),  QStringLiteral("::"),
                                     QStringLiteral("</")};
    for (const QString& marker : markers)
        if (text.contains(marker))
            return true;
    return false;
}

void ClipboardText::noteTextTypes(const QString& who, qsizetype characters,
                                  const QStringList& types) {
    QuillaneLog::write(QStringLiteral("Text card from %1, %2 character(s), types: %3")
                           .arg(who, QString::number(characters),
                                types.join(QStringLiteral(", "))));
}

} // namespace quillane
