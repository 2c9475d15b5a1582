#pragma once

// What another program gets from the clipboard: xclip asks for it, as a program pasting does,
// while this process's event loop turns (the test's own windows may be the owner).

#include "support/X11Peer.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillane::test {

// The data offered under `target`; none when nobody owns the selection or the owner refuses.
inline std::optional<QByteArray> clipboardAs(const QString& target,
                                             const QString& selection = QStringLiteral("clipboard")) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-o", "-selection", selection, "-t", target});
    if (!waitUntil([&] { return xclip.state() == QProcess::NotRunning; }, 8000))
        xclip.kill();
    if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0)
        return std::nullopt;
    return xclip.readAllStandardOutput();
}

// The targets the owner lists.
inline QStringList clipboardTargets() {
    const std::optional<QByteArray> list = clipboardAs(QStringLiteral("TARGETS"));
    return list ? QString::fromUtf8(*list).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

inline QString clipboardText() {
    return QString::fromUtf8(clipboardAs(QStringLiteral("UTF8_STRING")).value_or(QByteArray()));
}

} // namespace quillane::test
