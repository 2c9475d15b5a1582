#pragma once

#include "core/LineServices.h"
#include "intake/ScanQueues.h"

#include <QString>
#include <QUrl>
#include <functional>

namespace quillane {

// Reads the words of picture files off the main thread, for the cards to be found by them.
class TextScanner {
public:
    static inline const QString hotLabel = QStringLiteral("app.quillane.text.hot");
    static inline const QString coldLabel = QStringLiteral("app.quillane.text.cold");

    static TextScanner& shared();

    // Reads the picture on `hot` when urgent, else on `cold`, and calls `then` on the main
    // thread with its plain text, empty when it has none or could not be read. Any thread.
    void scan(const QUrl& picture, bool urgent, std::function<void(QString)> then);

    // Fills the line's text recognition hook with this scanner.
    static void install(LineServices& services);

private:
    TextScanner();
    ~TextScanner();
    static void letEngineGo();

    ScanQueues queues_;
};

} // namespace quillane
