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

    const QMimeData* contents = pasteboard.contents();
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
