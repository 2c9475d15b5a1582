// What was copied stays pasteable after the program that copied it quits: the keeper offers
// the newest card again, over the real X11 clipboard, with peers of the test's own as the
// programs that copy and quit and xclip as the program that reads.
#include "core/Line.h"
#include "intake/CardPasteboard.h"
#include "intake/ClipboardKeeper.h"
#include "intake/ClipboardWatcher.h"
#include "platform/AppPaths.h"
#include "platform/Pasteboard.h"
#include "support/ClipboardReadback.h"
#include "support/X11Peer.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

class ClipboardKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty());
        QDir(AppPaths::dataFolder()).removeRecursively();
        CardPasteboard::install(services, pasteboard);
        line = std::make_unique<Line>(services);
        watcher = std::make_unique<ClipboardWatcher>(
            [this](const Payload& payload, const Origin& origin, const std::optional<RichText>& rich) {
                line->hang(payload, origin, true, false, rich);
            });
        watcher->start();
        keeper = std::make_unique<ClipboardKeeper>(*line, *watcher, pasteboard);
        ASSERT_TRUE(keeper->isListening()) << "the X server must tell when the owner goes";
    }

    // What another client reads as text; none when nobody owns the clipboard.
    static std::optional<QByteArray> readText() {
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"), {"-o", "-selection", "clipboard", "-t", "UTF8_STRING"});
        if (!waitUntil([&] { return xclip.state() == QProcess::NotRunning; }))
            xclip.kill();
        if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0)
            return std::nullopt;
        return xclip.readAllStandardOutput();
    }

    // A program copies, the line takes it (or passes it over), and the program quits.
    bool copyAndQuit(const test::X11Peer::Targets& targets, int cardsAfter, bool clearFirst = false) {
        QSignalSpy lost(keeper.get(), &ClipboardKeeper::ownerLost);
        QSignalSpy taken(watcher.get(), &ClipboardWatcher::taken);
        QSignalSpy passedOver(watcher.get(), &ClipboardWatcher::passedOver);
        {
            test::X11Peer program;
            if (!program.ownClipboard(targets))
                return false;
            if (!waitUntil([&] { return taken.size() + passedOver.size() > 0; }))
                return false;
            if (line->items().size() != cardsAfter)
                return false;
            QCoreApplication::processEvents();
            if (clearFirst) {
                program.clearClipboard();
                if (!waitUntil([&] { return !pasteboard.hasOwner(); }))
                    return false;
            }
        }
        // A cleared clipboard has no owner left to lose.
        if (clearFirst)
            return true;
        if (!waitUntil([&] { return lost.size() > 0; }))
            return false;
        offered = lost.first().first().toBool();
        return true;
    }

    test::X11Lock lock;
    Pasteboard& pasteboard = Pasteboard::general();
    LineServices services;
    std::unique_ptr<Line> line;
    std::unique_ptr<ClipboardWatcher> watcher;
    std::unique_ptr<ClipboardKeeper> keeper;
    bool offered = false;
};

} // namespace

TEST_F(ClipboardKeeperTest, TheNewestCardIsOfferedAgainWhenItsProgramQuits) {
    ASSERT_TRUE(copyAndQuit({{"UTF8_STRING", "kept after quitting"}}, 1));
    EXPECT_TRUE(offered);
    ASSERT_TRUE(waitUntil([] { return readText() == QByteArray("kept after quitting"); }));
    EXPECT_TRUE(test::clipboardTargets().contains(ClipboardWatcher::ourWrite));
    QCoreApplication::processEvents();
    EXPECT_EQ(line->items().size(), 1) << "offering it again hangs nothing";
}

TEST_F(ClipboardKeeperTest, APrivateCopyIsNeverOfferedAgain) {
    ASSERT_TRUE(copyAndQuit({{"UTF8_STRING", "an earlier card"}}, 1));
    ASSERT_TRUE(offered);
    // A password manager copies a secret and quits: the earlier card must not come back.
    ASSERT_TRUE(copyAndQuit({{"UTF8_STRING", "hunter2"}, {"x-kde-passwordManagerHint", "secret"}}, 1));
    EXPECT_FALSE(offered);
    EXPECT_EQ(readText(), std::nullopt);
    EXPECT_EQ(line->items().size(), 1);
}

// The word that the owner quit reaches the keeper a moment late, and a program may have copied
// in that moment: its copy is neither taken over nor lost.
TEST_F(ClipboardKeeperTest, ACopyMadeJustAfterTheOwnerQuitStaysTheClipboards) {
    {
        test::X11Peer first;
        ASSERT_TRUE(first.ownClipboard({{"UTF8_STRING", "the copy of a program that quits"}}));
        ASSERT_TRUE(waitUntil([&] { return line->items().size() == 1; }));
        QCoreApplication::processEvents();
    }
    // The clipboard's thread hears the owner go while the keeper's thread is busy elsewhere.
    QSignalSpy lost(keeper.get(), &ClipboardKeeper::ownerLost);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    test::X11Peer next;
    ASSERT_TRUE(next.ownClipboard({{"UTF8_STRING", "the copy made right after"}}));
    ASSERT_TRUE(waitUntil([&] { return lost.size() > 0; }));
    EXPECT_FALSE(lost.first().first().toBool()) << "the newest card was offered over the new copy";
    ASSERT_TRUE(waitUntil([&] { return line->items().size() == 2; })) << "the new copy was lost";
    ASSERT_NE(line->items().first().payload.asText(), nullptr);
    EXPECT_EQ(line->items().first().payload.asText()->text, "the copy made right after");
    EXPECT_EQ(readText(), QByteArray("the copy made right after"));
}

TEST_F(ClipboardKeeperTest, AClipboardItsProgramClearedStaysCleared) {
    ASSERT_TRUE(copyAndQuit({{"UTF8_STRING", "cleared by its program"}}, 1, true));
    QCoreApplication::processEvents();
    EXPECT_EQ(readText(), std::nullopt);
}
