#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>
#include <vector>

namespace quillane::test {

// A D-Bus daemon of the test's own (no service activation, so a missing service fails at
// once) with python-dbusmock services on it. Every process started here is stopped by the
// destructor. Each test gets its own bus, so tests never share a server's state.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();

    // Empty when the bus is up; otherwise what is missing.
    QString failure() const { return failure_; }
    QString address() const { return address_; }

    // A new connection of its own, with its own unique name.
    QDBusConnection connect();

    // Starts python3 -m dbusmock with a template on this bus and waits for its name. False,
    // with the reason in failure(), when it does not come up.
    bool startMock(const QString& templateName, const QString& busName,
                   const QString& parameters = {});
    // Stops the mock serving `busName` (its process only).
    void stopMock(const QString& busName);

    // A call on the mock's control interface (org.freedesktop.DBus.Mock).
    QDBusMessage mockCall(const QString& busName, const QString& path, const QString& method,
                          const QVariantList& arguments = {});
    // The argument lists of every call of `method` the mock has seen.
    QList<QVariantList> callsOf(const QString& busName, const QString& path, const QString& method);

private:
    struct Mock {
        QString busName;
        std::unique_ptr<QProcess> process;
    };

    bool waitForName(const QString& busName, bool present);
    QDBusConnection control();
    static void startWithParent(QProcess& process, const QString& program,
                                const QStringList& arguments);

    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QString failure_;
    std::vector<Mock> mocks_;
    QStringList connectionNames_;
};

} // namespace quillane::test
