/*
 * Runs `QRCodes::detect` on one of two queues, chosen by urgency, and passes the payloads to a
 * callback. `install` connects the process-wide scanner to the line's services, so callers there
 * need no scanner of their own.
 */
#include "intake/QRScanner.h"

#include "intake/QRCodes.h"

namespace quillane {

QRScanner::QRScanner() : queues_(hotLabel, coldLabel) {}

QRScanner& QRScanner::shared() {
    static QRScanner scanner;
    return scanner;
}

void QRScanner::scan(const QUrl& picture, bool urgent, std::function<void(QStringList)> then) {
    queues_.run<QStringList>(
        urgent, [picture] { return QRCodes::detect(picture); }, std::move(then));
}

void QRScanner::install(LineServices& services) {
    services.scanQRCodes = [](const QUrl& picture, bool urgent,
                              LineServices::Answer<QStringList> then) {
        shared().scan(picture, urgent, std::move(then));
    };
}

} // namespace quillane
