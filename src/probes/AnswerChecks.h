#pragma once

#include <QStringList>

namespace quillane {

// The translation answer items of the capture self-test's chips line: how numbered answers
// are split back into lines, which answers count as the same words or as untranslated,
// Chinese script conversion, what the toolbar says about where a translation goes and about
// echoed answers, areas left untranslated, the order of in-place boxes, the names of the two
// Chinese targets, the result card's two exits and how read lines join into paragraphs.
class AnswerChecks {
public:
    // The fourteen items, in order. Runs while the chips line holds the targets in memory.
    static QStringList items();
};

} // namespace quillane
