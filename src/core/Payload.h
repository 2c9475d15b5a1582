#pragma once

#include "core/Note.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <variant>

namespace quillane {

// What a card holds: a picture file, a text, some files, or a note. File URLs are absolute
// file URLs.
class Payload {
public:
    enum class Kind { image, text, file, note };

    struct Image {
        QUrl url;
        bool operator==(const Image&) const = default;
    };
    struct Text {
        QString text;
        bool isCode = false;  // source code, drawn in a monospaced font
        bool operator==(const Text&) const = default;
    };
    struct File {
        QList<QUrl> urls;
        bool operator==(const File&) const = default;
    };
    struct NoteCase {
        Note note;
        bool operator==(const NoteCase&) const = default;
    };

    // A text written as a colour: the trimmed text as the user wrote it, and its colour.
    struct ColorValue {
        QString hex;
        QColor color;
        bool operator==(const ColorValue&) const = default;
    };

    Payload() = default;
    static Payload image(QUrl url);
    static Payload text(QString text, bool isCode = false);
    static Payload file(QList<QUrl> urls);
    static Payload note(Note note);

    Kind kind() const;
    const Image* asImage() const { return std::get_if<Image>(&value_); }
    const Text* asText() const { return std::get_if<Text>(&value_); }
    const File* asFile() const { return std::get_if<File>(&value_); }
    const NoteCase* asNote() const { return std::get_if<NoteCase>(&value_); }

    bool operator==(const Payload& other) const = default;

    // The plain form put on the pasteboard: the URL(s) as absolute strings, the text, the
    // note's text.
    std::optional<QString> pasteboardString() const;
    // The title of a picture or file card: a file name, a shared folder name or "N places".
    QString fileHeadline() const;
    // The first URL of a picture or file payload.
    std::optional<QUrl> fileURL() const;
    bool isImage() const { return kind() == Kind::image; }
    // Present when the payload is a short text such as "#abc" or "rgb(1, 2, 3)".
    std::optional<ColorValue> colorValue() const;

    // {"<case>": {"_0": …}}; reading throws DecodeError for any other shape.
    QJsonObject toJson() const;
    static Payload fromJson(const QJsonValue& json);

    // URLs are written as absolute, fully encoded strings.
    static QString absoluteString(const QUrl& url);

private:
    using Value = std::variant<Image, Text, File, NoteCase>;
    explicit Payload(Value value) : value_(std::move(value)) {}

    QList<QUrl> urls() const;

    Value value_;
};

} // namespace quillane
