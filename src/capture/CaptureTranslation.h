#pragma once

#include <QPointer>
#include <QString>

namespace quillane {

class CaptureSession;
class CaptureSurface;

// The capture's card translation: the words read are translated by the first engine that
// applies (Chinese script conversion, the remote engine with a stored key, the translator
// installed here) and every outcome reaches the surface as an answer, a refusal or "already in
// this language"; and what the user keeps is copied and hung. Main thread only; waiting work
// holds the surface, not the session.
class CaptureTranslation {
public:
    static void translate(QPointer<CaptureSurface> surface, const QString& words);
    static void finishTranslation(CaptureSession& session, const QString& text);

    // The surface's fields for words that are already in the target language.
    static void endAsAlreadyThere(CaptureSurface* surface);
};

} // namespace quillane
