#pragma once

#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace quillane {

// Everything this program creates is for the user alone: from the start of main the process's
// file-creation mask is 077, whatever the user's is, so every file is made 0600 at most and
// every folder 0700 at most, including those written by Qt and the libraries (the file
// dialog's QtProject.conf, the voice takes' muxer). The mask is set before any thread starts,
// so no writer ever sees another. Programs started for the user get the user's mask back.
class CreationMask {
public:
    // Keeps the user's mask, sets 077 and hands the desktop's openers of links, files and
    // folders to `DesktopOpener`. Once, first thing in main.
    static void makePrivate();
    // The mask the program was started with (the current one before makePrivate).
    static mode_t usersMask();
    // For QProcess::setChildProcessModifier: between fork and exec, the user's mask again.
    static void restoreInChild();
    // Starts `program` detached from this process, under the user's mask.
    static bool startDetachedForUser(const QString& program, const QStringList& arguments);
};

} // namespace quillane
