// What the program holds on the clipboard outlives it where the desktop has a clipboard
// manager: as it quits, it asks the manager to keep it and answers the manager's reading.
#include "app/RunningApp.h"
#include "support/ClipboardPeerProcess.h"
#include "support/ClipboardReadback.h"

#include <gtest/gtest.h>
#include <signal.h>

using namespace quillane;
using namespace quillane::test;

TEST(ClipboardManager, KeepsWhatTheProgramHeldWhenItQuits) {
    X11Lock lock;
    ClipboardPeerProcess manager({"--manager"});
    ASSERT_TRUE(waitUntil([&] { return manager.output().contains("keeping"); }))
        << "no clipboard manager: " << manager.output().toStdString();
    RunningApp app(QStringLiteral("clipboard-manager"));
    app.start();
    // Written once the clipboard watcher runs.
    ASSERT_TRUE(app.waitForLog("Hotkey clipboard"));

    // A program copies and quits: the program offers the card again, and holds the clipboard.
    {
        ClipboardPeerProcess program({"--text", "kept after the program quits"});
        ASSERT_TRUE(program.owns());
        ASSERT_TRUE(app.waitForLog("Text card from"));
    }
    ASSERT_TRUE(app.waitForLog("Clipboard owner gone: the newest card offered again"));
    ASSERT_TRUE(waitUntil([] { return clipboardTargets().contains("app.quillane.ownWrite"); }));

    EXPECT_EQ(app.stopWith(SIGTERM), 0);
    EXPECT_TRUE(waitUntil([&] { return manager.output().contains("saved kept after the program quits"); }))
        << manager.output().toStdString();
    EXPECT_TRUE(waitUntil([] { return clipboardText() == "kept after the program quits"; }))
        << "the manager did not take the clipboard over";
}
