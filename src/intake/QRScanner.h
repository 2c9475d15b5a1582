#pragma once

#include "core/LineServices.h"
#include "intake/ScanQueues.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace quillane {

// Looks for QR codes in picture files off the main thread.
class QRScanner {
public:
    static inline const QString hotLabel = QStringLiteral("app.quillane.qr.hot");
    static inline const QString coldLabel = QStringLiteral("app.quillane.qr.cold");

    static QRScanner& shared();

    // Searches the picture on `hot` when urgent, else on `cold`, and calls `then` on the main
    // thread with its payloads (QRCodes::detect), empty when none or unreadable. Any thread.
    void scan(const QUrl& picture, bool urgent, std::function<void(QStringList)> then);

    // Fills the line's QR recognition hook with this scanner.
    static void install(LineServices& services);

private:
    QRScanner();

    ScanQueues queues_;
};

} // namespace quillane
