#pragma once

#include <QObject>
#include <QString>

namespace quillane {

// Tells who kept something of a file elsewhere that the file went to the Trash
// (Trash::moveToTrash, after each successful move), with its path.
class TrashNotifier : public QObject {
    Q_OBJECT
public:
    static TrashNotifier& shared();

signals:
    void fileTrashed(const QString& path);
};

} // namespace quillane
