#pragma once

#include <QString>

namespace quillane {

// The data folder an export reads from or an import merges into.
struct TransferStore {
    QString root;

    QString notesFile() const { return root + QStringLiteral("/Notes.json"); }
    QString historyFile() const { return root + QStringLiteral("/History.json"); }
    QString picturesFolder() const { return root + QStringLiteral("/Pictures"); }
    QString recordingsFolder() const { return root + QStringLiteral("/Recordings"); }
};

} // namespace quillane
