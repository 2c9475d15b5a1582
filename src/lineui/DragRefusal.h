#pragma once

#include "lineui/CardDrag.h"

namespace quillane {

// The alert that tells why a card did not leave the line.
class DragRefusal {
public:
    struct Text {
        QString message;
        QString informative;
    };
    // The wording for a refused drag: a gone file is told as gone, never as a permission.
    static Text text(const QUrl& url, CardDrag::Outcome why);
    static void show(const QUrl& url, CardDrag::Outcome why, const std::function<void()>& grantAccess);
};

} // namespace quillane
