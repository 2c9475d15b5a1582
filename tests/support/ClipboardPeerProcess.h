/*
 * Starts the peer on construction and kills it on destruction, so its hold on the clipboard lasts
 * no longer than the object. What the peer prints is gathered in one buffer, which the queries
 * search; only owns() waits, the others judge by what has arrived so far.
 */
#pragma once

// Another program on the clipboard (support/ClipboardPeer.cpp), run as a process of its own:
// it quits, or hangs, as a real program does.

#include "support/X11Peer.h"

#include <QProcess>
#include <QStringList>

#ifndef QUILLANE_CLIPBOARD_PEER
#error "The test folder names the clipboard peer it builds (QUILLANE_CLIPBOARD_PEER)"
#endif

namespace quillane::test {

class ClipboardPeerProcess {
public:
    explicit ClipboardPeerProcess(const QStringList& arguments) {
        process_.setProgram(QStringLiteral(QUILLANE_CLIPBOARD_PEER));
        process_.setArguments(arguments);
        // Errors go straight to the test's own stderr, leaving stdout to the lines that output()
        // gathers.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~ClipboardPeerProcess() { quit(); }
    ClipboardPeerProcess(const ClipboardPeerProcess&) = delete;
    ClipboardPeerProcess& operator=(const ClipboardPeerProcess&) = delete;

    // Whether it took the clipboard.
    bool owns() {
        waitUntil([&] { return output().contains("owned") || isDone(); }, 5000);
        return output().contains("owned\n");
    }
    // The newline ends the name: "served text/plain;charset=utf-8" does not count as "text/plain".
    bool served(const QByteArray& target) { return output().contains("served " + target + "\n"); }
    bool servedText() {
        for (const char* target : {"UTF8_STRING", "STRING", "TEXT", "text/plain", "text/plain;charset=utf-8"})
            if (served(target))
                return true;
        return false;
    }
    // Also true when the program could not be started.
    bool isDone() { return process_.state() == QProcess::NotRunning; }
    void quit() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(2000);
    }
    QByteArray output() {
        // Reading drains QProcess's buffer, so the text is appended and earlier lines stay
        // searchable.
        output_ += process_.readAllStandardOutput();
        return output_;
    }

private:
    QProcess process_;
    QByteArray output_;
};

} // namespace quillane::test
