#pragma once

#include <QObject>

namespace quillane {

// The serial of each surface's latest translation request: an answer or a refusal reaches
// the surface only while its request is still the latest one, so a slow earlier request can
// never overwrite a later one's result.
class TranslationRequests {
public:
    // A new request of the surface; the earlier ones are stale from now on.
    static quint64 next(QObject* surface);
    static bool isLatest(const QObject* surface, quint64 serial);
};

} // namespace quillane
