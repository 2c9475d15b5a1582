#pragma once

#include "platform/ClipboardContents.h"
#include "platform/ClipboardOffer.h"

#include <QElapsedTimer>
#include <QObject>
#include <memory>

class QMimeData;

namespace quillane {

class ClipboardThread;

// The system clipboard (the X11 CLIPBOARD selection; PRIMARY only for what terminals paste)
// seen as a pasteboard with a change count: every time a program (this one included) takes
// the clipboard or clears it, the count moves. The clipboard is read and owned by a thread of
// its own on an X connection of its own (ClipboardThread); this side only hands it what to
// offer and receives what each change held, read as the reading plan asks, so no other
// program can hold this thread up. As the application quits, what it holds goes to the
// desktop's clipboard manager when there is one, and the thread ends. Where there is no X
// display the clipboard lives inside the program: what is written is what the next change
// holds.
class Pasteboard : public QObject {
    Q_OBJECT
public:
    static Pasteboard& general();

    explicit Pasteboard(QObject* parent = nullptr);
    ~Pasteboard() override;

    // The X server reports every change of the clipboard's owner to us.
    bool isWatching() const;
    qint64 changeCount() const;
    // Whether a program holds the clipboard. On X11 what was copied lives in the program that
    // copied it: once that program quits, nobody does until the next copy.
    bool hasOwner() const;

    // Which types of each change to read, and how much of each; without a plan a change is
    // only counted. The plan runs on the clipboard's thread.
    void setReadingPlan(ClipboardReadingPlan plan);

    // Offers `item` (taken over) as the clipboard's one item; false when the clipboard could
    // not be taken.
    bool write(QMimeData* item);
    // Offers `item` (taken over) only while the clipboard is still empty since its last owner
    // quit: a program that copied in that moment keeps its copy.
    bool writeIntoVacancy(QMimeData* item);
    void clear();
    // Puts `item` (taken over) on the PRIMARY selection as well: the selection terminals
    // paste on Shift+Insert.
    bool writePrimary(QMimeData* item);
    // What this program holds on the clipboard, while it holds it.
    std::shared_ptr<const ClipboardOffer> held() const;

signals:
    // A change, as far as the plan had it read.
    void changed(const ClipboardContents& contents);
    // The program that held the clipboard quit (or its window went), and the copy with it.
    void ownerGone();
    // The X server told of a change the toolkit's own clipboard did not report: its reports
    // have stopped (they start again at the next one it makes).
    void toolkitMissedChange();

private:
    bool take(QMimeData* item, bool onlyIfVacant);
    void receive(const ClipboardContents& contents);
    void leave();
    void noteToolkitReport();
    void checkToolkitReported(qint64 changeAt);

    std::unique_ptr<ClipboardThread> thread_;
    // Without a display: the clipboard inside the program.
    std::shared_ptr<const ClipboardOffer> localOffer_;
    qint64 localCount_ = 0;
    std::shared_ptr<const ClipboardOffer> held_;
    qint64 heldCount_ = -1;
    qint64 lastCount_ = 0;
    bool lastHadOwner_ = false;
    QElapsedTimer clock_;
    qint64 toolkitReportAt_ = -1;
    bool toolkitSilent_ = false;
};

} // namespace quillane
