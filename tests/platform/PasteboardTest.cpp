#include "platform/Pasteboard.h"
#include "support/X11Peer.h"

#include <QMimeData>
#include <QProcess>
#include <gtest/gtest.h>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

class PasteboardOnX11 : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(test::requireDisplay()); }

    // Waits until the pasteboard has seen one more change than `count`.
    bool changedSince(qint64 count) {
        return waitUntil([&] { return pasteboard.changeCount() > count; });
    }

    test::X11Lock lock;
    Pasteboard& pasteboard = Pasteboard::general();
};

QByteArray readWithXclip(const QString& type) {
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard", "-t", type});
    // The clipboard owner is this very process: keep its event loop turning while xclip asks.
    waitUntil([&] { return xclip.state() == QProcess::NotRunning; });
    return xclip.readAllStandardOutput();
}

} // namespace

TEST_F(PasteboardOnX11, AnotherClientsCopyMovesTheCountAndShowsItsTypes) {
    test::X11Peer peer;
    ASSERT_TRUE(peer.isConnected());
    const qint64 before = pasteboard.changeCount();
    ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", "hello"},
                                   {"app.quillane.ownWrite", "1"},
                                   {"x-kde-passwordManagerHint", "secret"}}));
    ASSERT_TRUE(changedSince(before));

    const QStringList types = pasteboard.types();
    EXPECT_TRUE(types.contains("text/plain")) << types.join(", ").toStdString();
    EXPECT_TRUE(types.contains("app.quillane.ownWrite"));
    EXPECT_FALSE(types.contains("TARGETS")) << "selection protocol targets name no content";
    EXPECT_EQ(pasteboard.text(), "hello");
    EXPECT_EQ(pasteboard.data("x-kde-passwordManagerHint"), "secret");

    // Reading is not a change.
    const qint64 afterReading = pasteboard.changeCount();
    pasteboard.types();
    pasteboard.data("app.quillane.ownWrite");
    QCoreApplication::processEvents();
    EXPECT_EQ(pasteboard.changeCount(), afterReading);
}

// Each change brings the new owner's types, never those of the one before.
TEST_F(PasteboardOnX11, EachNewOwnerShowsItsOwnTypes) {
    QString previous;
    for (const QString own : {"x-first-owner", "x-second-owner", "x-third-owner"}) {
        test::X11Peer peer;
        const qint64 before = pasteboard.changeCount();
        ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", own.toUtf8()}, {own.toUtf8(), "1"}}));
        ASSERT_TRUE(changedSince(before)) << own.toStdString();
        const QStringList types = pasteboard.types();
        EXPECT_TRUE(types.contains(own)) << types.join(", ").toStdString();
        EXPECT_TRUE(pasteboard.hasType(own));
        if (!previous.isEmpty()) {
            EXPECT_FALSE(types.contains(previous)) << types.join(", ").toStdString();
            EXPECT_FALSE(pasteboard.hasType(previous));
        }
        EXPECT_EQ(pasteboard.text(), own);
        previous = own;
    }
}

TEST_F(PasteboardOnX11, OwnerGoingAwayLeavesNoTypes) {
    qint64 count = 0;
    {
        test::X11Peer peer;
        ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", "short-lived"}}));
        ASSERT_TRUE(changedSince(pasteboard.changeCount() - 1));
        ASSERT_TRUE(waitUntil([&] { return pasteboard.text() == "short-lived"; }));
        count = pasteboard.changeCount();
    }
    ASSERT_TRUE(changedSince(count));
    EXPECT_TRUE(pasteboard.types().isEmpty());
}

TEST_F(PasteboardOnX11, OwnWriteIsOneItemOtherClientsCanRead) {
    const qint64 before = pasteboard.changeCount();
    auto* item = new QMimeData;
    item->setText("from the card");
    item->setData("app.quillane.ownWrite", "1");
    ASSERT_TRUE(pasteboard.write(item));
    EXPECT_GT(pasteboard.changeCount(), before) << "our own writes are changes too";

    EXPECT_EQ(readWithXclip("app.quillane.ownWrite"), "1");
    EXPECT_EQ(readWithXclip("UTF8_STRING"), "from the card");
}
