/*
 * Delivers named posts through one Qt signal: each observer's connection receives every post and
 * compares the name itself, so names need no registration.
 */
#include "platform/NotificationBus.h"

namespace quillane {

NotificationBus& NotificationBus::shared() {
    static NotificationBus bus;
    return bus;
}

void NotificationBus::post(const QString& name, const QVariant& object, const QVariantMap& userInfo) {
    emit posted(name, object, userInfo);
}

QMetaObject::Connection NotificationBus::observe(const QString& name, QObject* context,
                                                 Handler handler) {
    // The lambda keeps its own copies of the name and handler, which last as long as the
    // connection.
    return connect(this, &NotificationBus::posted, context,
                   [name, handler = std::move(handler)](const QString& posted, const QVariant& object,
                                                        const QVariantMap& userInfo) {
                       if (posted == name)
                           handler(object, userInfo);
                   });
}

} // namespace quillane
