#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quillane {

// What one change of the clipboard held, as far as it was read. Types are MIME-style names
// as the owner offers them (X's own text targets UTF8_STRING, STRING and TEXT all show as
// "text/plain"; the selection protocol's TARGETS, MULTIPLE, TIMESTAMP and SAVE_TARGETS not at
// all), in the owner's order. Only the types a reading plan asked for are read, each at most
// once; what could not be read says why.
struct ClipboardContents {
    // The change this is, counted from the program's start.
    qint64 count = 0;
    // Whether a program held the clipboard.
    bool hasOwner = false;
    // Whether this program held it.
    bool ours = false;
    QStringList types;
    // What was read of each type: the bytes; text/plain as UTF-8 whatever it was sent as.
    QHash<QString, QByteArray> data;
    // The bytes each type read had, or announced where it was not pulled.
    QHash<QString, qint64> sizes;
    // Types asked for and not read: larger than their plan allowed, refused by the owner,
    // sent as the wrong kind of data, or not sent in time.
    QStringList overSize;
    QStringList refused;
    QStringList unanswered;

    bool hasType(const QString& type) const { return types.contains(type); }
    bool wasRead(const QString& type) const { return data.contains(type); }
    bool wasAskedFor(const QString& type) const;
    QByteArray dataFor(const QString& type) const { return data.value(type); }
    // The plain text read, or empty.
    QString text() const;

    // The type name a target of the X selection protocol shows as; empty for the protocol's
    // own targets, which name no content.
    static QString typeForTarget(const QByteArray& target);
    static inline const QString textType = QStringLiteral("text/plain");
};

// What to read next of a change: a type it offers, with the most bytes worth pulling.
struct WantedType {
    QString type;
    qint64 maxBytes = 0;
};

// Asked after the types are known and again after each read, on the clipboard's own thread:
// the next type to read, or none when the change has told enough. Must not touch anything
// another thread changes.
using ClipboardReadingPlan = std::function<std::optional<WantedType>(const ClipboardContents&)>;

} // namespace quillane
