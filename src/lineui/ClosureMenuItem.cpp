/*
 * Adapts a plain closure to the action's triggered signal: the constructor stores it, and each
 * trigger goes through fire, which hands it to callIfSet.
 */
#include "lineui/ClosureMenuItem.h"

#include "core/CallIfSet.h"

namespace quillane {

ClosureMenuItem::ClosureMenuItem(const QString& title, const QKeySequence& key, std::function<void()> handler,
                                 QObject* parent)
    : QAction(title, parent), handler_(std::move(handler)) {
    setShortcut(key);
    connect(this, &QAction::triggered, this, &ClosureMenuItem::fire);
}

void ClosureMenuItem::fire() {
    callIfSet(handler_);
}

} // namespace quillane
