#include "intake/ClipboardText.h"

#include "core/QuillaneLog.h"
#include "platform/Graphemes.h"

#include <QMimeData>

namespace quillane {

std::optional<ClipboardText::Card> ClipboardText::textPayload(const ClipboardContents& contents,
                                                              const QString& who) {
    const QString text = contents.text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype characters = Graphemes::count(text);
    if (characters > maxCharacters)
        return std::nullopt;
    noteTextTypes(who, characters, contents.types);

    QMimeData formatted;
    for (const QString& type : {RichText::rtfType, RichText::htmlType})
        if (contents.wasRead(type))
            formatted.setData(type, contents.dataFor(type));
    return Card{Payload::text(text, looksLikeCode(text)), RichText::from(formatted)};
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
