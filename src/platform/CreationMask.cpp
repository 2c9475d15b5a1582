#include "platform/CreationMask.h"

#include "platform/DesktopOpener.h"

#include <QProcess>
#include <sys/stat.h>

namespace quillane {

namespace {

// Read between fork and exec, where only async-signal-safe work is allowed: a plain value.
mode_t& savedMask() {
    static mode_t mask = [] {
        const mode_t current = ::umask(0);
        ::umask(current);
        return current;
    }();
    return mask;
}

} // namespace

void CreationMask::makePrivate() {
    savedMask() = ::umask(077);
    DesktopOpener::install();
}

mode_t CreationMask::usersMask() { return savedMask(); }

void CreationMask::restoreInChild() { ::umask(savedMask()); }

bool CreationMask::startDetachedForUser(const QString& program, const QStringList& arguments) {
    // Qt 6.4 runs no child-process modifier for a detached start, so a shell sets the mask
    // and becomes the program; the mask and the arguments travel as positional parameters,
    // never as shell text.
    const QString mask = QStringLiteral("0%1").arg(uint(usersMask()), 3, 8, QLatin1Char('0'));
    return QProcess::startDetached(QStringLiteral("/bin/sh"),
                                   QStringList{QStringLiteral("-c"),
                                               QStringLiteral("umask \"$0\" && exec \"$@\""), mask,
                                               program} +
                                       arguments);
}

} // namespace quillane
