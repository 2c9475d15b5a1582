#pragma once

namespace quillane {

// What an export wrote into its bundle, or what the live store holds after an import.
struct TransferReport {
    int notes = 0;
    int cards = 0;
    int pictures = 0;
    int recordings = 0;
    // Export: live file cards never exported; import: incoming file cards dropped.
    int fileCardsLeftOut = 0;

    bool operator==(const TransferReport&) const = default;
};

} // namespace quillane
