#pragma once

#include <QByteArray>
#include <QString>

namespace quillane {

// Whole-file writes that never leave a half-written file behind and never expose the
// contents to other users: the temporary file is created with the final permissions,
// flushed to disk and renamed over the target.
class AtomicFile {
public:
    // Writes `bytes` to `path` atomically with the given permissions (0600 by default).
    // On failure the old file stays as it was; `error` (when given) receives the reason.
    static bool write(const QString& path, const QByteArray& bytes, int permissions = 0600,
                      QString* error = nullptr);
    // The same, but the final rename refuses to replace anything at `path` (a file, a link):
    // false then, with `exists` (when given) set.
    static bool create(const QString& path, const QByteArray& bytes, int permissions = 0600,
                       QString* error = nullptr, bool* exists = nullptr);

    // Whether `name` has the form of the temporary files these writes make beside their
    // targets: "." + the target's name + "." + a UUID + ".tmp".
    static bool isTemporaryName(const QString& name);
    // Removes from `folder` (not below it) what a write cut short left: regular files of this
    // user with a temporary name; links and anything else are kept. One listing of the folder.
    // The number removed.
    static int removeLeftovers(const QString& folder);

private:
    static bool store(const QString& path, const QByteArray& bytes, int permissions,
                      QString* error, bool replacing, bool* exists);
};

} // namespace quillane
