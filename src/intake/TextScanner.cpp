#include "intake/TextScanner.h"

#include "intake/PictureText.h"
#include "platform/TextEngine.h"

namespace quillane {

// The cold queue works through the cards restored at launch and then has nothing more to do:
// its engine is let go then. The hot one keeps its engine for the next picture hung.
TextScanner::TextScanner() : queues_(hotLabel, coldLabel, &TextEngine::releaseThreadEngine) {}

// At exit: the reading under way ends at its next word instead of keeping the exit waiting.
TextScanner::~TextScanner() {
    TextEngine::stopAll();
}

TextScanner& TextScanner::shared() {
    static TextScanner scanner;
    return scanner;
}

void TextScanner::scan(const QUrl& picture, bool urgent, std::function<void(QString)> then) {
    queues_.run<QString>(
        urgent, [picture] { return PictureText::recognize(picture); }, std::move(then));
}

void TextScanner::install(LineServices& services) {
    services.scanText = [](const QUrl& picture, bool urgent, LineServices::Answer<QString> then) {
        shared().scan(picture, urgent, std::move(then));
    };
}

} // namespace quillane
