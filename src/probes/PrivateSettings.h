#pragma once

#include "platform/Defaults.h"

#include <QString>
#include <memory>

namespace quillane {

// A private copy of the user's settings for a harness run: while this lives the shared store
// is a copy of the settings file in a fresh folder (0700) under the per-user runtime folder, so
// whatever the run stores or removes ("lastCapture", the translation targets, the presentation)
// lands in the copy and never in the user's file, even when the run is killed half-way. The
// folder goes when this ends, and when SIGTERM, SIGINT or SIGHUP ends the process meanwhile;
// after a SIGKILL it stays behind in the runtime folder, which the login session clears.
class PrivateSettings {
public:
    PrivateSettings();
    ~PrivateSettings();
    PrivateSettings(const PrivateSettings&) = delete;
    PrivateSettings& operator=(const PrivateSettings&) = delete;

    // False when no private folder could be made: the run then works on the user's settings.
    bool isPrivate() const { return !folder_.isEmpty(); }
    QString folder() const { return folder_; }

    // The start of the private folder's name.
    static constexpr const char* folderPrefix = "quillane-selftest-";

private:
    static QString makeFolder();
    static void removeFolder(const QString& folder);

    QString folder_;
    std::unique_ptr<Defaults> userStore_;
};

} // namespace quillane
