// The line's copy and paste over the real X11 clipboard, wired as the application wires it:
// another X client (xclip) reads what a copied card left there.
#include "ClipboardTestSupport.h"

#include "core/Line.h"
#include "intake/CardPasteboard.h"
#include "intake/ClipboardWatcher.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "platform/Pasteboard.h"
#include "support/ClipboardReadback.h"
#include "support/X11Peer.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>
#include <gtest/gtest.h>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

// Members are built in order and destroyed in reverse, so the lock is taken before the peer exists
// and held until the peer is gone.
class LineClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            << "xclip reads the clipboard as another client would";
        QDir(AppPaths::dataFolder()).removeRecursively();
        Defaults::shared().remove(Line::copyWithFormattingKey);
        // Has to come before a test builds its Line, which receives these services in its
        // constructor.
        CardPasteboard::install(services, pasteboard);
    }

    test::X11Lock lock;
    test::X11Peer peer;
    Pasteboard& pasteboard = Pasteboard::general();
    LineServices services;
};

} // namespace

TEST_F(LineClipboardTest, ACopiedCardIsOneMarkedItemThatTheWatcherLeavesAlone) {
    Line line(services);
    const RichText bold{std::nullopt, QStringLiteral("<b>copied back</b>")};
    const QUuid id = line.hang(Payload::text("copied back"), Origin(), true, false, bold);
    // Counts cards the watcher would add, while the other counter records its passes over the
    // clipboard.
    int hung = 0;
    int looked = 0;
    ClipboardWatcher watcher(
        [&](const Payload&, const Origin&, const std::optional<RichText>&) { ++hung; });
    watcher.start();
    QObject::connect(&watcher, &ClipboardWatcher::looked, [&] { ++looked; });

    line.copy(id);
    EXPECT_EQ(test::clipboardAs(QStringLiteral("UTF8_STRING")), QByteArray("copied back"));
    // The marker travels as a clipboard target of its own beside the text; it is how the watcher
    // tells the app's own write from someone else's.
    EXPECT_EQ(test::clipboardAs(ClipboardWatcher::ourWrite), QByteArray("1"));
    EXPECT_FALSE(test::clipboardTargets().contains(QStringLiteral("text/html")))
        << "formatting goes along only when asked for";
    // A count of zero says nothing until the watcher has looked at least once.
    ASSERT_TRUE(waitUntil([&] { return looked > 0; }));
    EXPECT_EQ(hung, 0);

    // Asking for formatting adds the HTML, and the marker has to be there in this form as well.
    line.copy(id, true);
    EXPECT_EQ(test::clipboardAs(QStringLiteral("text/html")), QByteArray("<b>copied back</b>"));
    EXPECT_EQ(test::clipboardAs(ClipboardWatcher::ourWrite), QByteArray("1"));
}

TEST_F(LineClipboardTest, APasteWithNowhereToGoLeavesTheCardOnTheClipboard) {
    Line line(services);
    const QUuid id = line.hang(Payload::text("for pasting by hand"), Origin(), true);
    QWindow own;
    own.resize(100, 50);
    own.show();
    own.requestActivate();
    // The window manager activates windows in its own time. Pasting before this window is in front
    // could send the text to another one.
    ASSERT_TRUE(waitUntil([&] { return peer.activeWindow() == uint32_t(own.winId()); }));
    const test::LogSince log;

    EXPECT_FALSE(line.paste(id));
    // The failed paste leaves the card marked as copied, in contrast to the successful one in the
    // next test, so the user can still paste it by hand.
    EXPECT_EQ(line.copiedID(), id);
    EXPECT_EQ(test::clipboardAs(QStringLiteral("UTF8_STRING")), QByteArray("for pasting by hand"));
    EXPECT_EQ(test::clipboardAs(ClipboardWatcher::ourWrite), QByteArray("1"));
    // Guards the call to last(), which must not be made on an empty list.
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_TRUE(log.lines().last().startsWith(QStringLiteral("Paste card: sent=false")))
        << log.lines().last().toStdString();
}

TEST_F(LineClipboardTest, APasteReachesTheWindowInFront) {
    ASSERT_TRUE(peer.openWindow("typist", "PeerTypist"));
    Line line(services);
    const QUuid id = line.hang(Payload::text("typed in for you"), Origin(), true);
    // Started just before the paste, so that lines logged during setup are not searched.
    const test::LogSince log;

    EXPECT_TRUE(line.paste(id));
    // The paste reaches the other client asynchronously; the assertion also protects the
    // dereference that follows.
    ASSERT_TRUE(waitUntil([&] { return peer.pasted().has_value(); }));
    EXPECT_EQ(*peer.pasted(), "typed in for you");
    EXPECT_FALSE(line.copiedID().has_value()) << "a card that was pasted is not marked copied";
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Paste card: sent=true, front app: PeerTypist")))
        << log.lines().join('\n').toStdString();
}
