#include "platform/Pasteboard.h"

#include "platform/QtXcb.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <xcb/xcb.h>

namespace quillane {

namespace {

// Targets that belong to the X selection protocol itself and name no content.
bool isSelectionProtocolTarget(const QString& format) {
    return format == QLatin1String("TARGETS") || format == QLatin1String("MULTIPLE") ||
           format == QLatin1String("TIMESTAMP") || format == QLatin1String("SAVE_TARGETS");
}

} // namespace

Pasteboard& Pasteboard::general() {
    static Pasteboard pasteboard(QGuiApplication::clipboard());
    return pasteboard;
}

Pasteboard::Pasteboard(QClipboard* clipboard, QObject* parent)
    : QObject(parent), clipboard_(clipboard) {
    connect(clipboard_, &QClipboard::dataChanged, this, &Pasteboard::noteChange);
}

void Pasteboard::noteChange() {
    ++changeCount_;
    emit changed();
}

bool Pasteboard::hasOwner() const {
    if (clipboard_->ownsClipboard())
        return true;
    xcb_connection_t* connection = QtXcb::connection();
    if (!connection)
        return true;
    const xcb_atom_t clipboard = QtXcb::atom(connection, "CLIPBOARD");
    const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, clipboard), nullptr));
    return !reply || reply->owner != XCB_NONE;
}

const QMimeData* Pasteboard::contents() const {
    return clipboard_->mimeData(QClipboard::Clipboard);
}

// Asked of Qt once per change: every question to its clipboard asks the X server who owns
// the clipboard, and the first asks the owner for its targets and the server for their names.
const QStringList& Pasteboard::formats() const {
    if (formatsReadAt_ != changeCount_) {
        const QMimeData* mime = contents();
        formats_ = mime ? mime->formats() : QStringList();
        formatsReadAt_ = changeCount_;
    }
    return formats_;
}

QStringList Pasteboard::types() const {
    QStringList types = formats();
    types.removeIf(isSelectionProtocolTarget);
    return types;
}

bool Pasteboard::hasType(const QString& type) const {
    // Qt answers this one from the image formats it can read, not from the owner's targets.
    if (type == QLatin1String("application/x-qt-image")) {
        const QMimeData* mime = contents();
        return mime && mime->hasFormat(type);
    }
    return formats().contains(type);
}

QByteArray Pasteboard::data(const QString& type) const {
    const QMimeData* mime = contents();
    return mime ? mime->data(type) : QByteArray();
}

QString Pasteboard::text() const {
    const QMimeData* mime = contents();
    return mime ? mime->text() : QString();
}

bool Pasteboard::write(QMimeData* item) {
    clipboard_->setMimeData(item, QClipboard::Clipboard);
    return clipboard_->ownsClipboard();
}

void Pasteboard::clear() { clipboard_->clear(QClipboard::Clipboard); }

bool Pasteboard::writePrimary(QMimeData* item) {
    if (!clipboard_->supportsSelection()) {
        delete item;
        return false;
    }
    clipboard_->setMimeData(item, QClipboard::Selection);
    return clipboard_->ownsSelection();
}

} // namespace quillane
