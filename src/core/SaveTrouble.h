#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

namespace quillane {

// Whether the stores ("History.json", "Notes.json") can be written, for the whole program: a
// home that cannot be written fails every save, and the user is told once a start, not at
// every copy. The first failure since the start is logged (one line on stderr) and begins
// the trouble; later failures are kept quiet; a store that saves again ends its part of it.
// Main thread only.
class SaveTrouble : public QObject {
    Q_OBJECT
public:
    static SaveTrouble& shared();

    // A save of the store named `what` ("history", "notes") failed for `why`.
    void failed(const QString& what, const QString& why);
    void succeeded(const QString& what);
    // One of the two, as a save's outcome says (no failure: it went through).
    void report(const QString& what, const std::optional<QString>& failure);

    // Why the stores cannot be saved now; none while they can.
    const std::optional<QString>& reason() const { return reason_; }

    // For tests: as after a start.
    void resetForTesting();

signals:
    // The first failure of this run: tell the user.
    void began(const QString& why);
    // Every store that failed saved again.
    void ended();

private:
    QSet<QString> failing_;
    std::optional<QString> reason_;
    bool told_ = false;
};

} // namespace quillane
