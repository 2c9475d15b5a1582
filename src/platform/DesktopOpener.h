#pragma once

#include <QObject>
#include <QUrl>

namespace quillane {

// What QDesktopServices::openUrl hands to the desktop for the schemes the program opens (web
// and mail links, files and folders): xdg-open, started under the user's own file-creation
// mask, so that the browser, viewer or file manager it starts does not make the user's files
// private the way this program makes its own (`CreationMask`).
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    // Installs the opener as the handler of those schemes; a handler installed later for a
    // scheme (a test's) takes its place.
    static void install();

public slots:
    void open(const QUrl& url);
};

} // namespace quillane
