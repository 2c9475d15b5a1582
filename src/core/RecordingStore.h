#pragma once

#include <QString>
#include <optional>

namespace quillane {

// The folder of voice-note takes, "Recordings" in the data folder. A take is one file named
// by an upper-case UUID followed by ".m4a"; notes refer to it by that file name alone.
class RecordingStore {
public:
    static QString folder();

    // Creates the recordings folder and its missing parents (each created folder 0700). False,
    // with the reason in `error`, when it cannot.
    static bool prepare(QString* error = nullptr);

    // Deletes the take's boosted playback copy, then the take itself. Names that the app does
    // not make are ignored, so a name read from a file can never reach anything else.
    static void discard(const QString& name);

    // True for exactly the names the recorder gives: "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX.m4a"
    // in upper-case hexadecimal.
    static bool isTakeName(const QString& name);

    // The take's path inside the recordings folder; nothing for a name the app does not make.
    static std::optional<QString> pathOf(const QString& name);

    // The playback cache: "Playback" in the cache folder.
    static QString playbackFolder();

    // The boosted WAV copy of a take in the playback cache ("Playback" in the cache folder);
    // nothing for a name the app does not make.
    static std::optional<QString> playbackCopyOf(const QString& name);

    // Creates `path` with its missing parents; only the folders created here get 0700, folders
    // that already exist keep their permissions.
    static bool makeFolders(const QString& path, QString* error = nullptr);
};

} // namespace quillane
