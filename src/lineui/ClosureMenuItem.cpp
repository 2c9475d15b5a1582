#include "lineui/ClosureMenuItem.h"

namespace quillane {

ClosureMenuItem::ClosureMenuItem(const QString& title, const QKeySequence& key, std::function<void()> handler,
                                 QObject* parent)
    : QAction(title, parent), handler_(std::move(handler)) {
    setShortcut(key);
    connect(this, &QAction::triggered, this, &ClosureMenuItem::fire);
}

void ClosureMenuItem::fire() {
    if (handler_)
        handler_();
}

} // namespace quillane
