// Pasting a card: the clipboard item it makes, and the real paste into another client's
// window on X11 through XTEST.
#include "ClipboardTestSupport.h"

#include "intake/ClipboardWatcher.h"
#include "intake/FormatCopy.h"
#include "intake/PasteInto.h"
#include "intake/TerminalWindows.h"
#include "platform/ActiveWindow.h"
#include "platform/Defaults.h"
#include "platform/Pasteboard.h"
#include "support/ClipboardReadback.h"
#include "support/X11Peer.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

// PasteInto::item hands back a raw pointer, so it is wrapped here at once and the test owns and
// frees the item. With the defaults there is no rich text and no formatting, which is all that
// files, pictures and notes need.
std::unique_ptr<QMimeData> itemFor(const Payload& payload, const std::optional<RichText>& rich = {},
                                   bool withFormatting = false) {
    return std::unique_ptr<QMimeData>(PasteInto::item(payload, rich, withFormatting));
}

// The RTF form comes first and the HTML form second. Both are compared byte for byte with what
// lands in the item and on the clipboard, so a change here must be repeated in those checks.
const RichText boldRich{QByteArray("{\\rtf1 {\\b hi}}"), QStringLiteral("<b>hi</b>")};

} // namespace

// --- The item ---

TEST(PasteItem, TextCarriesItsFormattingOnlyWhenAsked) {
    const Payload text = Payload::text("hi");
    // The rich text is passed in even here, so that only the flag can keep it out. The two formats
    // have to be absent, not merely empty, since a reader chooses by the formats on offer.
    const auto plain = itemFor(text, boldRich, false);
    EXPECT_EQ(plain->text(), "hi");
    EXPECT_FALSE(plain->hasFormat("text/html"));
    EXPECT_FALSE(plain->hasFormat("text/rtf"));
    // The marker goes along with each kind of item tested here. The clock test below relies on a
    // paste of ours not being hung again by the watcher.
    EXPECT_EQ(plain->data(ClipboardWatcher::ourWrite), "1");

    const auto formatted = itemFor(text, boldRich, true);
    EXPECT_EQ(formatted->text(), "hi");
    EXPECT_EQ(formatted->data("text/html"), "<b>hi</b>");
    EXPECT_EQ(formatted->data("text/rtf"), "{\\rtf1 {\\b hi}}");
    EXPECT_EQ(formatted->data(ClipboardWatcher::ourWrite), "1");
}

TEST(PasteItem, FilesGoAsOneListOfUrlLines) {
    // The middle name has a space to show the percent-encoding: "two words.txt" has to come out as
    // "two%20words.txt".
    const Payload files = Payload::file({QUrl::fromLocalFile("/a/one.txt"),
                                         QUrl::fromLocalFile("/b/two words.txt"),
                                         QUrl::fromLocalFile("/c/three.txt")});
    const auto item = itemFor(files);
    // One URI list (Qt writes it with the CRLF line ends the format asks for).
    EXPECT_EQ(item->data("text/uri-list"),
              "file:///a/one.txt\r\nfile:///b/two%20words.txt\r\nfile:///c/three.txt\r\n");
    EXPECT_EQ(item->data(ClipboardWatcher::ourWrite), "1");
}

TEST(PasteItem, PictureGoesAsPngWithItsUrl) {
    QTemporaryDir place;
    const QString jpeg = place.filePath("photo.jpg");
    test::writeFile(jpeg, test::encoded(test::sampleImage(20, 10), "JPEG"));
    const QString png = place.filePath("shot.PNG");
    // Bytes after the end of the PNG would be lost if the picture were decoded and encoded again,
    // so finding them in the item proves that the file was copied as it is. The upper-case ending
    // "PNG" has to be recognised too.
    const QByteArray pngBytes = test::encoded(test::sampleImage(), "PNG") + "trailing bytes kept";
    test::writeFile(png, pngBytes);
    const QString gone = place.filePath("gone.png");

    // A JPEG has to be converted. The signature shows that the bytes are a PNG, and decoding them
    // back to 20 by 10 shows that the picture kept its size. The URL still names the JPEG file
    // itself.
    const auto fromJpeg = itemFor(Payload::image(QUrl::fromLocalFile(jpeg)));
    EXPECT_TRUE(fromJpeg->data("image/png").startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(fromJpeg->data("image/png")).size(), QSize(20, 10));
    EXPECT_EQ(fromJpeg->urls(), QList<QUrl>{QUrl::fromLocalFile(jpeg)});

    EXPECT_EQ(itemFor(Payload::image(QUrl::fromLocalFile(png)))->data("image/png"), pngBytes)
        << "a .png file goes byte for byte";

    // With no file to read there is no picture data, yet the item is still made and carries the
    // URL.
    const auto fromGone = itemFor(Payload::image(QUrl::fromLocalFile(gone)));
    EXPECT_FALSE(fromGone->hasFormat("image/png"));
    EXPECT_EQ(fromGone->urls(), QList<QUrl>{QUrl::fromLocalFile(gone)});
}

TEST(PasteItem, NoteGoesAsItsText) {
    Note note;
    note.text = "- milk\n- bread";
    const auto item = itemFor(Payload::note(note));
    EXPECT_EQ(item->text(), "- milk\n- bread");
    EXPECT_EQ(item->data(ClipboardWatcher::ourWrite), "1");
}

// --- The paste on X11 ---

namespace {

class PasteOnX11 : public ::testing::Test {
protected:
    // A fatal failure inside a helper only leaves that helper, hence the wrapper around
    // requireDisplay: it ends SetUp as well, and the test body is then not run.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        ASSERT_TRUE(peer.isConnected());
    }
    // The formatting setting is stored outside the fixture, so it would carry over into the next
    // test if it were not removed here. TearDown also runs when a test stops at a failed ASSERT.
    void TearDown() override { Defaults::shared().remove(FormatCopy::key); }

    // Members are constructed in this order and destroyed in reverse, so the lock is there before
    // the peer connects and outlasts it. Keep it first.
    test::X11Lock lock;
    test::X11Peer peer;
    Pasteboard& pasteboard = Pasteboard::general();
};

} // namespace

TEST_F(PasteOnX11, CardArrivesInTheWindowInFrontAQuarterSecondLater) {
    ASSERT_TRUE(peer.openWindow("typist", "PeerTypist"));
    // Both counters are declared before the watcher because its callbacks hold references to them:
    // they must be destroyed after it.
    int hung = 0;
    int looked = 0;
    ClipboardWatcher watcher(
        [&](const Payload&, const Origin&, const std::optional<RichText>&) { ++hung; });
    watcher.start();
    QObject::connect(&watcher, &ClipboardWatcher::looked, [&] { ++looked; });

    // Started before the paste, so the time measured below covers the whole wait. The limit of 240
    // leaves 10 ms of slack under the quarter second.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(PasteInto::shared().paste(Payload::text("pasted through the keyboard"), {}));
    // No event loop has run since paste() returned, so this shows that it reports success before
    // the key is sent.
    EXPECT_TRUE(peer.keyPresses().isEmpty()) << "the keystroke waits";

    ASSERT_TRUE(waitUntil([&] { return !peer.keyPresses().isEmpty(); }));
    EXPECT_GE(clock.elapsed(), 240);
    ASSERT_TRUE(waitUntil([&] { return peer.pasted().has_value(); }))
        << "the window got Ctrl+V but could not read the clipboard";
    EXPECT_EQ(*peer.pasted(), "pasted through the keyboard");

    // Without this wait the next check would prove nothing: the count would also be zero if the
    // watcher had not yet looked at the change.
    ASSERT_TRUE(waitUntil([&] { return looked > 0; })) << "the watcher looks at every change";
    EXPECT_EQ(hung, 0) << "the watcher never hangs a paste of ours";
}

TEST_F(PasteOnX11, OwnWindowInFrontRefusesAndLeavesTheClipboardAlone) {
    const qint64 before = pasteboard.changeCount();
    ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", "the user's own copy"}}));
    // The new owner is heard of through an X event, which can come after the text is already
    // readable: wait for it, or it would count as a write of the paste below.
    ASSERT_TRUE(waitUntil([&] {
        return pasteboard.changeCount() != before && test::clipboardText() == "the user's own copy";
    }));

    QWindow own;
    own.resize(100, 50);
    own.show();
    own.requestActivate();
    // Activation is a request that the window manager answers later. Pasting before the peer sees
    // this window as active would test whatever window was in front before.
    ASSERT_TRUE(waitUntil([&] { return peer.activeWindow() == uint32_t(own.winId()); }));

    // Counted afresh, after the peer's copy has been heard of and the window is in front, so that
    // any later step can only come from the refused paste.
    const qint64 count = pasteboard.changeCount();
    EXPECT_FALSE(PasteInto::shared().paste(Payload::text("not pasted"), {}));
    // A clipboard change is reported through events. They are given a chance to arrive, or a
    // wrongful write could go unnoticed by the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(pasteboard.changeCount(), count);
    EXPECT_EQ(test::clipboardText(), "the user's own copy");
}

TEST_F(PasteOnX11, TheDesktopInFrontIsNoTarget) {
    // The window is in front like any other and differs by its type alone, which is enough to
    // leave target() empty and make paste() refuse.
    ASSERT_TRUE(peer.openWindow("desktop", "PeerFiles", "_NET_WM_WINDOW_TYPE_DESKTOP"));
    EXPECT_FALSE(PasteInto::target().has_value());
    EXPECT_FALSE(PasteInto::shared().paste(Payload::text("nowhere to go"), {}));
}

TEST_F(PasteOnX11, FormattingSettingDecidesWhatThePasteCarries) {
    ASSERT_TRUE(peer.openWindow("writer", "PeerWriter"));
    // The same text and the same rich text are pasted twice, so the setting is the only thing that
    // can explain the difference.
    FormatCopy::setEnabled(true);
    ASSERT_TRUE(PasteInto::shared().paste(Payload::text("hi"), boldRich));
    EXPECT_EQ(test::clipboardAs("text/html"), "<b>hi</b>");

    FormatCopy::setEnabled(false);
    ASSERT_TRUE(PasteInto::shared().paste(Payload::text("hi"), boldRich));
    // The list of targets is asked, not the data, because an offered but empty text/html would
    // still count as formatting.
    EXPECT_FALSE(test::clipboardTargets().contains("text/html"));
    EXPECT_EQ(test::clipboardAs(ClipboardWatcher::ourWrite), "1");
}

// Terminals read Ctrl+V as a control character: a real xterm running `cat` gets the card
// through PRIMARY and Shift+Insert, and nothing else.
TEST_F(PasteOnX11, ATerminalInFrontGetsTheCardThroughShiftInsert) {
    const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
    ASSERT_FALSE(xterm.isEmpty()) << "xterm is in the run packages";
    QTemporaryDir folder;
    const QString landed = folder.filePath(QStringLiteral("landed"));
    QProcess terminal;
    // Raw and without echo, so that cat writes every byte as it comes.
    terminal.start(xterm, {"-class", "XTerm", "-e", "sh", "-c",
                           QStringLiteral("stty raw -echo; exec cat > '%1'").arg(landed)});
    ASSERT_TRUE(terminal.waitForStarted());
    const auto xtermInFront = [] {
        const auto front = ActiveWindow::shared().refresh();
        return front && front->name == QStringLiteral("XTerm");
    };
    // The shell opens the file for cat only after stty has finished, so once the file exists the
    // terminal is already raw and without echo. A paste sent earlier could be echoed or held back
    // until a line end.
    ASSERT_TRUE(waitUntil([&] { return xtermInFront() && QFileInfo::exists(landed); }, 10000));

    ASSERT_TRUE(PasteInto::shared().paste(Payload::text("pasted into a terminal"), {}));
    // Opened anew on each look, because another process is writing the file. A file that cannot be
    // opened reads as empty, and the wait just goes on.
    const auto read = [&] {
        QFile file(landed);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The whole content is compared, so a stray control character before or after the text would
    // fail the test.
    EXPECT_TRUE(waitUntil([&] { return read() == "pasted into a terminal"; }, 5000)) << read().toStdString();
    EXPECT_EQ(test::clipboardAs("UTF8_STRING", "primary"), "pasted into a terminal");
    EXPECT_EQ(test::clipboardText(), "pasted into a terminal") << "the clipboard holds the card too";
    // Ended here because a QProcess destroyed while its program still runs prints a warning and
    // kills it anyway.
    terminal.kill();
    terminal.waitForFinished(5000);
}

// A Qt text field in another program takes the card through Ctrl+V, as typed there.
TEST_F(PasteOnX11, AQtTextFieldInFrontGetsTheCardThroughCtrlV) {
    QTemporaryDir folder;
    const QString landed = folder.filePath(QStringLiteral("landed"));
    QProcess field;
    // The path of the helper program is set at build time. It is given the file in which the text
    // is expected to appear.
    field.start(QStringLiteral(QUILLANE_LINE_EDIT_PEER), {landed});
    ASSERT_TRUE(field.waitForStarted());
    const auto fieldInFront = [] {
        const auto front = ActiveWindow::shared().refresh();
        return front && front->name == QStringLiteral("LineEditPeer");
    };
    // Both conditions are needed: the window must be in front to be the target, and the file
    // serves as the sign that the helper is up.
    ASSERT_TRUE(waitUntil([&] { return fieldInFront() && QFileInfo::exists(landed); }, 10000));

    ASSERT_TRUE(PasteInto::shared().paste(Payload::text("pasted into a text field"), {}));
    const auto read = [&] {
        QFile file(landed);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_TRUE(waitUntil([&] { return read() == "pasted into a text field"; }, 5000)) << read().toStdString();
    field.kill();
    field.waitForFinished(5000);
}

TEST(TerminalWindows, TheListKnowsTheCommonTerminalsWhateverTheCase) {
    for (const char* name : {"XTerm", "URxvt", "kitty", "Alacritty", "konsole", "Gnome-terminal", "Xfce4-terminal"})
        EXPECT_TRUE(TerminalWindows::isTerminal(QString::fromLatin1(name))) << name;
    // The empty name stands for a window that gives none, which must not pass for a terminal.
    for (const char* name : {"firefox", "Gedit", "PeerTypist", ""})
        EXPECT_FALSE(TerminalWindows::isTerminal(QString::fromLatin1(name))) << name;
}
