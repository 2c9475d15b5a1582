#pragma once

// The probe request files, the mode file and the microphone report's default live at fixed
// paths in /tmp, shared with every process on this machine, other test runs included. A test
// that uses them holds a FixedTmpFiles: it takes the paths to itself (ProbeRequestLock, until
// its process ends), sets aside whatever lies at those paths and puts it back at the end.

#include "app/MicrophoneRequest.h"
#include "app/RecordingRequest.h"
#include "support/ProbeRequestLock.h"

#include <QFile>
#include <QStringList>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane::test {

class FixedTmpFiles {
public:
    static QStringList paths() {
        return {MicrophoneRequest::file, RecordingRequest::file, RecordingRequest::modeFile,
                MicrophoneRequest::defaultReportPath};
    }

    FixedTmpFiles() {
        ProbeRequestLock::takeForThisProcess();
        for (const QString& path : paths())
            if (exists(path))
                std::rename(name(path).constData(), name(setAside(path)).constData());
    }

    ~FixedTmpFiles() {
        for (const QString& path : paths()) {
            clear(path);
            if (exists(setAside(path)))
                std::rename(name(setAside(path)).constData(), name(path).constData());
        }
    }

    FixedTmpFiles(const FixedTmpFiles&) = delete;
    FixedTmpFiles& operator=(const FixedTmpFiles&) = delete;

    // Whatever lies at the path, a symbolic link included (not what it points to).
    static bool exists(const QString& path) {
        struct stat status {};
        return ::lstat(name(path).constData(), &status) == 0;
    }
    static void clear(const QString& path) {
        if (exists(path))
            ::unlink(name(path).constData());
    }

private:
    static QByteArray name(const QString& path) { return QFile::encodeName(path); }
    static QString setAside(const QString& path) {
        return path + QStringLiteral(".set-aside-by-test-") + QString::number(::getpid());
    }
};

} // namespace quillane::test
