/*
 * Leads an export or import from the folder prompt to one closing announcement. The running line
 * and Transfer work on the same files in the data folder, so the line writes its stores out before
 * Transfer reads them and reloads them after a finished import. A TransferError becomes the text
 * of the announcement; other exceptions pass on to the caller.
 */
#include "intake/TransferActions.h"

#include "core/Line.h"
#include "core/LineKeeper.h"
#include "core/Localization.h"
#include "intake/Transfer.h"
#include "intake/TransferError.h"
#include "platform/AppPaths.h"

namespace quillane {

namespace {

// What the running line holds goes to the files before they are read or merged into.
void writeLineOut() {
    if (Line* line = LineKeeper::line())
        line->writeStores();
}

} // namespace

TransferStore TransferActions::dataStore() { return TransferStore{AppPaths::dataFolder()}; }

QString TransferActions::counts(const TransferReport& report) {
    QString text = Localization::localized("Notes %@ · Cards %@ · Pictures %@ · Recordings %@");
    // The numbers go in from left to right, so a translation has to keep the order notes, cards,
    // pictures, recordings. One with fewer placeholders loses the last numbers.
    for (const int count : {report.notes, report.cards, report.pictures, report.recordings}) {
        const qsizetype at = text.indexOf(QStringLiteral("%@"));
        if (at >= 0)
            text.replace(at, 2, QString::number(count));
    }
    return text;
}

void TransferActions::exportData(const SyncScope& scope, const Prompts& prompts) {
    if (scope.isEmpty())
        return;
    const std::optional<QString> parent = prompts.chooseFolder();
    if (!parent)
        return;
    // Done after the panel has closed, so changes made while it was open are exported too.
    writeLineOut();
    try {
        const Transfer::Exported exported = Transfer::exportFrom(dataStore(), *parent, scope);
        prompts.announce(Localization::localized("Export complete"), counts(exported.report));
    } catch (const TransferError& error) {
        prompts.announce(Localization::localized("Export failed"), error.message());
    }
}

void TransferActions::importData(const SyncScope& scope, const Prompts& prompts) {
    if (scope.isEmpty())
        return;
    const std::optional<QString> chosen = prompts.chooseFolder();
    if (!chosen)
        return;
    const std::optional<QString> bundle = Transfer::resolve(*chosen);
    if (!bundle) {
        prompts.announce(Localization::localized("Import failed"), TransferError::badBundle().message());
        return;
    }
    writeLineOut();
    try {
        const TransferReport report = Transfer::importBundle(*bundle, dataStore(), scope);
        // The line still holds the lists from before the merge and has to take up the new ones.
        if (Line* line = LineKeeper::line())
            line->reloadStores();
        prompts.announce(Localization::localized("Import complete"), counts(report) + QLatin1Char('\n') +
                                                    Localization::localized("Restart Quillane to see the imported cards."));
    } catch (const TransferError& error) {
        prompts.announce(Localization::localized("Import failed"), error.message());
    }
}

} // namespace quillane
