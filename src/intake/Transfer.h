#pragma once

#include "intake/SyncOption.h"
#include "intake/TransferReport.h"
#include "intake/TransferStore.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace quillane {

// Export and import bundles: a plain folder "Quillane-导出-<yyyyMMdd-HHmmss>" holding
// "Notes.json", "History.json", copies of "Pictures" and "Recordings" and "manifest.json".
// Works on files only, synchronously; failures throw TransferError.
class Transfer {
public:
    static inline const QString bundlePrefix = QStringLiteral("Quillane-导出-");
    static inline const QString backupPrefix = QStringLiteral("Backup-");
    static inline const QString manifestName = QStringLiteral("manifest.json");

    struct Exported {
        QString bundle;
        TransferReport report;
    };

    // Writes a new bundle inside `parent`. It is built in a hidden working folder and only
    // takes its name once complete (" 2", " 3", … when that name is taken). Until then a
    // record in the store's folder names the working folder.
    static Exported exportFrom(const TransferStore& store, const QString& parent,
                               const SyncScope& scope);

    // Removes the working folders of exports that never finished (the process was killed),
    // as the records in `root` name them, and the records. A working folder is removed only
    // when it is still there under its working name, a folder of this user, not a link; a
    // record whose folder's parent is missing (an unplugged disk) is kept for a later launch.
    // The number of working folders removed.
    static int removeUnfinishedExports(const QString& root);

    // The chosen folder when it is a bundle, else the newest bundle (by name) among its
    // direct, non-hidden child folders; none when there is none.
    static std::optional<QString> resolve(const QString& chosen);

    // Backs the live lists up into a new "Backup-<stamp>" folder, merges the bundle's notes
    // and cards into them and copies the pictures and recordings the store lacks.
    static TransferReport importBundle(const QString& bundle, const TransferStore& store,
                                       const SyncScope& scope);

    static QString stamp(const QDateTime& at = QDateTime::currentDateTime());
};

} // namespace quillane
