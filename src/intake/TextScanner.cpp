#include "intake/TextScanner.h"

#include "intake/PictureText.h"
#include "platform/FreedMemory.h"
#include "platform/TextEngine.h"

namespace quillane {

// An engine holds about 60 MB. The cold queue works through the cards restored at launch and
// then has nothing more to do: its engine is let go then. The hot one keeps its engine while
// pictures keep coming (a burst of copies is read without loading the models again) and lets
// it go once it has rested for twenty seconds.
TextScanner::TextScanner()
    : queues_(hotLabel, coldLabel, &TextScanner::letEngineGo, std::chrono::seconds(20), &TextEngine::stopAll) {}

// The engine's pages stay with the thread's heap when it is freed; they are handed back too.
void TextScanner::letEngineGo() {
    TextEngine::releaseThreadEngine();
    FreedMemory::giveBack();
}

// At exit: the reading under way ends at its next word instead of keeping the exit waiting.
TextScanner::~TextScanner() {
    TextEngine::stopAll();
}

TextScanner& TextScanner::shared() {
    static TextScanner scanner;
    return scanner;
}

// A picture the engine could not read at all gets no answer: it stays unread, and is read
// at a later launch (once the reading models are installed, say).
void TextScanner::scan(const QUrl& picture, bool urgent, std::function<void(QString)> then) {
    queues_.run<std::optional<QString>>(
        urgent, [picture] { return PictureText::recognizeWhenReadable(picture); },
        [then = std::move(then)](const std::optional<QString>& text) {
            if (text)
                then(*text);
        });
}

void TextScanner::install(LineServices& services) {
    services.scanText = [](const QUrl& picture, bool urgent, LineServices::Answer<QString> then) {
        shared().scan(picture, urgent, std::move(then));
    };
}

} // namespace quillane
