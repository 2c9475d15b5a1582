#pragma once

#include "platform/GlobalKeys.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace quillane::test {

// The capture's system-wide keys held through the program's key grabber, as the app does:
// the action runs on a later turn when the key is pressed; letting go of the handle releases
// the key.
inline std::shared_ptr<void> holdKey(qint64 keysym, quint32 id, std::function<void()> action, int* status) {
    GlobalKeys& keys = GlobalKeys::shared();
    const GlobalKeys::Grab grab = keys.grab(quint32(keysym), 0, id);
    if (status)
        *status = grab.status;
    if (grab.status != GlobalKeys::ok)
        return nullptr;
    auto connection = std::make_shared<QMetaObject::Connection>(
        QObject::connect(&keys, &GlobalKeys::pressed, [id, action](quint32 pressed) {
            if (pressed == id)
                QTimer::singleShot(0, action);
        }));
    return std::shared_ptr<void>(new int(0), [connection, token = grab.token](int* p) {
        QObject::disconnect(*connection);
        GlobalKeys::shared().release(token);
        delete p;
    });
}

} // namespace quillane::test
