#pragma once

#include "platform/ClipboardContents.h"

#include <QHash>
#include <QList>
#include <chrono>
#include <cstdint>

struct xcb_connection_t;
struct xcb_selection_notify_event_t;
struct xcb_property_notify_event_t;

namespace quillane {

class XcbAtomNames;

// Reads one change of a selection from its owner, as its plan asks: the targets first, then
// one type at a time, each as one answer or in pieces (INCR). The owner has `perAnswer` for
// each answer and each piece, and the change `whole` for everything; what it does not send
// in time, sends too large or as the wrong kind of data is left out and said so. Answers
// come to a window of the reader's own, made for this change and destroyed with the reader,
// so that nothing a slow owner sends later is mistaken for another change's. Never waits:
// the thread that owns the connection hands it its events and the time.
class SelectionReader {
public:
    using Clock = std::chrono::steady_clock;
    struct Limits {
        std::chrono::milliseconds perAnswer{1000};
        std::chrono::milliseconds whole{4000};
    };

    SelectionReader(xcb_connection_t* connection, uint32_t root, XcbAtomNames& atoms,
                    uint32_t selection, uint32_t time, ClipboardContents start,
                    ClipboardReadingPlan plan, Limits limits);
    ~SelectionReader();
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    void start();
    void onSelectionNotify(const xcb_selection_notify_event_t& event);
    void onPropertyNotify(const xcb_property_notify_event_t& event);
    void onTime(Clock::time_point now);

    bool isDone() const { return stage_ == Stage::done; }
    Clock::time_point deadline() const { return std::min(answerDeadline_, wholeDeadline_); }
    const ClipboardContents& contents() const { return contents_; }

private:
    enum class Stage { targets, data, pieces, done };
    struct PropertyHead {
        uint32_t type = 0;
        uint8_t format = 0;
        qint64 bytes = 0;
    };

    void ask(uint32_t target);
    void readTargets(uint32_t property);
    void readData(uint32_t property);
    void readPiece();
    void askNextType();
    uint32_t rawTarget(const QString& type) const;
    PropertyHead head(uint32_t property);
    QByteArray take(uint32_t property, qint64 bytes, bool keepIt = false);
    bool isFitFor(const QString& type, const PropertyHead& head);
    void keep(QByteArray data, uint32_t sentAs);
    void drop(QStringList& why, qint64 size = -1);
    void finish();

    xcb_connection_t* connection_;
    uint32_t root_;
    XcbAtomNames& atoms_;
    uint32_t selection_;
    uint32_t time_;
    ClipboardReadingPlan plan_;
    Limits limits_;
    uint32_t window_ = 0;
    ClipboardContents contents_;
    // Each type offered, with the targets it was offered under.
    QHash<QString, QList<uint32_t>> targetsOf_;

    Stage stage_ = Stage::targets;
    WantedType wanted_;
    uint32_t askedTarget_ = 0;
    uint32_t property_ = 0;
    int asked_ = 0;
    QByteArray pieces_;
    uint32_t piecesType_ = 0;
    Clock::time_point answerDeadline_;
    Clock::time_point wholeDeadline_;
};

} // namespace quillane
