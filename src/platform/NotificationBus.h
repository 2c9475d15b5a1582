#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace quillane {

// The app-wide notification bus: a name, an optional object and a user-info map, posted on
// the main thread and delivered synchronously to every observer of that name.
class NotificationBus : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QVariant& object, const QVariantMap& userInfo)>;

    static NotificationBus& shared();

    void post(const QString& name, const QVariant& object = {}, const QVariantMap& userInfo = {});

    // Calls `handler` for every post of `name` while `context` lives; disconnect the returned
    // connection to stop earlier.
    QMetaObject::Connection observe(const QString& name, QObject* context, Handler handler);

signals:
    void posted(const QString& name, const QVariant& object, const QVariantMap& userInfo);
};

} // namespace quillane
