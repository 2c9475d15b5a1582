#pragma once

#include <QAction>
#include <functional>

namespace quillane {

// A menu item that runs the closure it was made with when chosen.
class ClosureMenuItem : public QAction {
    Q_OBJECT
public:
    ClosureMenuItem(const QString& title, const QKeySequence& key, std::function<void()> handler,
                    QObject* parent = nullptr);

    void fire();

private:
    std::function<void()> handler_;
};

} // namespace quillane
