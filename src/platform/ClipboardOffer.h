#pragma once

#include "platform/ClipboardContents.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class QMimeData;

namespace quillane {

// What this program puts on a selection, made ready to send before it is offered: each
// target's bytes and the type they go as. Text goes as UTF8_STRING, text/plain (UTF-8 both,
// with and without the charset named), STRING (Latin-1) and TEXT; a picture handed over as
// an image goes as PNG; every other format as its own target, as it is.
class ClipboardOffer {
public:
    struct Target {
        QByteArray name;
        QByteArray type;
        QByteArray data;
    };

    static std::shared_ptr<const ClipboardOffer> from(const QMimeData& item);

    const QList<Target>& targets() const { return targets_; }
    const Target* find(const QByteArray& name) const;
    // This program's own change as a reader sees it: every type, every type's bytes.
    ClipboardContents contents() const;
    // The plain text offered, or empty.
    QString text() const { return QString::fromUtf8(data_.value(ClipboardContents::textType)); }

private:
    void add(const QByteArray& name, const QByteArray& type, const QByteArray& data);
    void addText(const QString& text);
    void addFormat(const QString& format, const QByteArray& data);

    QList<Target> targets_;
    QStringList formats_;
    QHash<QString, QByteArray> data_;
};

} // namespace quillane
