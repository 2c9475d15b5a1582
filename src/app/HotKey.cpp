/*
 * Grabs one system-wide key combination through the shared GlobalKeys for as long as the object
 * lives. The constructor gets as far as the display and the values allow and keeps a status for
 * each stage, and a press with the matching id queues a copy of the action.
 */
#include "app/HotKey.h"

#include "platform/GlobalKeys.h"

#include <QCoreApplication>
#include <limits>

namespace quillane {

namespace {

// Checked on the wide values, before the casts to quint32 and int could turn a bad number into a
// different, valid key.
bool fitsAGrab(qint64 keyCode, qint64 modifiers) {
    return keyCode > 0 && keyCode <= std::numeric_limits<quint32>::max() && modifiers >= 0 &&
           (modifiers & ~qint64(GlobalKeys::allModifiers)) == 0;
}

} // namespace

HotKey::HotKey(qint64 keyCode, qint64 modifiers, quint32 id, std::function<void()> action)
    : id_(id), action_(std::move(action)), keyCode_(keyCode), modifiers_(modifiers) {
    GlobalKeys& keys = GlobalKeys::shared();
    if (!keys.isConnected()) {
        installStatus_ = registerStatus_ = GlobalKeys::notConnected;
        return;
    }
    handler_ = QObject::connect(&keys, &GlobalKeys::pressed, [this](quint32 pressedID) {
        if (pressedID == id_)
            fire();
    });
    if (!fitsAGrab(keyCode, modifiers)) {
        registerStatus_ = GlobalKeys::badValue;
        return;
    }
    const GlobalKeys::Grab grab = keys.grab(quint32(keyCode), int(modifiers), id);
    registerStatus_ = grab.status;
    if (grab.status == GlobalKeys::ok)
        ref_ = grab.token;
}

HotKey::~HotKey() {
    if (ref_)
        GlobalKeys::shared().release(*ref_);
    // The slot captures this, so it must not outlive the object.
    if (handler_)
        QObject::disconnect(handler_);
}

void HotKey::fire() const {
    // The action keeps running even when its key is dropped before the turn comes.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [action = action_] { if (action) action(); },
        Qt::QueuedConnection);
}

} // namespace quillane
