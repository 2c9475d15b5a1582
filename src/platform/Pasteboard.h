#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QClipboard;
class QMimeData;

namespace quillane {

// The system clipboard (the X11 CLIPBOARD selection, never PRIMARY) seen as a pasteboard
// with a change count. The count is our own: it moves on every change Qt reports for the
// clipboard, ours included, so reading it costs nothing and never talks to the X server.
// Everything else reads the current owner's data and may make X round trips.
class Pasteboard : public QObject {
    Q_OBJECT
public:
    // The application's clipboard. Needs a QGuiApplication.
    static Pasteboard& general();

    explicit Pasteboard(QClipboard* clipboard, QObject* parent = nullptr);

    qint64 changeCount() const noexcept { return changeCount_; }

    // MIME format names offered by the current owner, as the owner names them; empty when
    // nobody owns the clipboard.
    QStringList types() const;
    bool hasType(const QString& type) const;
    QByteArray data(const QString& type) const;
    // The plain text (UTF-8 where offered); empty when there is none.
    QString text() const;
    // Whether a program holds the clipboard. On X11 what was copied lives in the program that
    // copied it: once that program quits, nobody does until the next copy. True when there is
    // no X server to ask.
    bool hasOwner() const;
    // The current contents for readers that take a QMimeData; null when there are none.
    const QMimeData* contents() const;

    // Replaces the contents with `item` (the clipboard takes ownership) as one item. False
    // when the clipboard could not be taken over.
    bool write(QMimeData* item);
    void clear();
    // Puts `item` (taken over) on the PRIMARY selection as well: the selection terminals
    // paste on Shift+Insert.
    bool writePrimary(QMimeData* item);

signals:
    void changed();

private:
    void noteChange();
    const QStringList& formats() const;

    QClipboard* clipboard_;
    qint64 changeCount_ = 0;
    // The owner's formats, as read at that change count.
    mutable qint64 formatsReadAt_ = -1;
    mutable QStringList formats_;
};

} // namespace quillane
