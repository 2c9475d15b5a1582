#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace quillane {

// Tells when something changes in one folder: an entry made, removed, renamed, written and
// closed, or given new attributes, or the folder itself removed or moved. An inotify
// descriptor of its own, read on the thread the object lives on.
class FolderEvents : public QObject {
    Q_OBJECT
public:
    struct Opened {
        int descriptor = -1; // -1 when the folder cannot be watched
        QString error;       // why not
    };

    // Opens a descriptor watching `folder`. May block on a slow or network file system, so it
    // is called off the main thread. Fails when the folder cannot be read, is no folder, or
    // the user's inotify instances or watches are used up.
    static Opened open(const QString& folder);
    // Closes a descriptor that open() gave and that nobody took; nothing for -1.
    static void discard(int descriptor);

    // Takes over the descriptor.
    explicit FolderEvents(int descriptor, QObject* parent = nullptr);
    ~FolderEvents() override;

signals:
    // Once for every batch of events read.
    void changed();

private:
    void drain();

    int descriptor_;
    QSocketNotifier* notifier_;
};

} // namespace quillane
