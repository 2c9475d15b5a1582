#pragma once

#include "core/NoteTintChoice.h"
#include "core/SearchStrings.h"
#include "core/Tolped.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace quillane {

class Line;

// Which cards of the `Line`'s showing deck pass its filters and its search, and the paging
// over them. The filter choices stay the `Line`'s properties, read through its public members;
// this keeps the paging offset and the folded strings of a search under way.
class LineMatching {
public:
    explicit LineMatching(Line& line);

    bool filterHidesSomething() const;
    bool narrows() const;
    QList<NoteTintChoice> pillTints() const;
    bool hasRecordings() const;
    void pruneNoteFilters();

    int liveCount() const;
    QList<Tolped> matching() const;
    int matchingCount() const;
    QList<Tolped> visibleItems(int fits) const;
    bool centre(const QUuid& id, int fits);
    void pan(int by, int fits);
    int panOffset() const { return panOffset_; }
    // Tells the line's views (Line::panOffsetChanged) only when the offset changes.
    void setPanOffset(int offset);

private:
    template <typename Visit>
    void forEachMatch(Visit visit) const;
    bool passesNoteFilters(const Tolped& card) const;
    bool passesClipboardFilters(const Tolped& card, const QString& foldedQuery) const;

    Line& line_;
    int panOffset_ = 0;
    mutable SearchStrings searchStrings_;
};

} // namespace quillane
