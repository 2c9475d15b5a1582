#pragma once

#include <QtGlobal>

namespace quillane {

// What the keeping page shows: the stored clipboard cards and the pictures folder's files.
struct StorageStats {
    qint64 cards = 0;
    qint64 pictures = 0;
    qint64 bytes = 0;

    // Counts the cards that loading the history keeps and the files (not folders, hidden
    // ones too) directly in the pictures folder with their sizes. Never fails: what cannot be
    // read counts as nothing.
    static StorageStats measure();
};

} // namespace quillane
