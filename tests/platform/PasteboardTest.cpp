// The pasteboard over the real X11 clipboard: other clients copy (peers of the test's own, well
// behaved or hostile), the clipboard's thread reads what the plan asks, and what this program
// offers is read back by xclip as any other program would read it.
#include "platform/Pasteboard.h"
#include "support/ClipboardPeerProcess.h"
#include "support/ClipboardReadback.h"
#include "support/X11Peer.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

// The longest the event loop went without turning, measured with a timer that asks every 5 ms.
class LoopLag {
public:
    // A tick is due every 5 ms, and restart() returns the time since the one before. If something
    // blocks the loop for 80 ms, the next tick comes late and records about 80.
    LoopLag() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            worst_ = std::max(worst_, clock_.restart());
        });
        clock_.start();
        timer_.start();
    }
    // Counts the time since the last tick as well, or a standstill that no tick has ended yet
    // would go unseen.
    qint64 worstMs() const { return std::max(worst_, clock_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 worst_ = 0;
};

// The pasteboard is one object shared by the whole process, so its count and its owner carry over
// from test to test. Tests therefore take changeCount() before they act and look for a change
// beyond it, instead of expecting fixed numbers.
class PasteboardOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT inside a helper only leaves the helper. The wrapper makes its failure end
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        ASSERT_TRUE(pasteboard.isWatching()) << "the X server must report the clipboard's owners";
        // With `context` as the receiver the connection ends with the fixture. The pasteboard
        // lives on, and would otherwise call a lambda whose `seen` is gone.
        QObject::connect(&pasteboard, &Pasteboard::changed, &context,
                         [this](const ClipboardContents& contents) { seen.append(contents); });
        readText();
    }
    void TearDown() override { pasteboard.setReadingPlan({}); }

    // Plain text (up to `maxBytes`), and then each of `more`, whole.
    void readText(qint64 maxBytes = 4 * 1024 * 1024, QStringList more = {}) {
        // The plan is asked again with what has been gathered so far, and names one type at a time
        // until it returns nothing. With readText(1024, {hint}) it asks for the text up to 1024
        // bytes, then the hint up to 1048576, then stops. It tests wasAskedFor() and not
        // wasRead(), as a type that was refused would otherwise be asked for again without end.
        // The captures are copies because the plan outlives this call.
        pasteboard.setReadingPlan([maxBytes, more](const ClipboardContents& soFar)
                                      -> std::optional<WantedType> {
            for (const QString& type : QStringList{ClipboardContents::textType} + more)
                if (soFar.hasType(type) && !soFar.wasAskedFor(type))
                    return WantedType{type, type == ClipboardContents::textType ? maxBytes : 1 << 20};
            return std::nullopt;
        });
        // Gives events already waiting their turn before the test takes its first count.
        QCoreApplication::processEvents();
    }

    // The first change after `count` the pasteboard handed over.
    std::optional<ClipboardContents> changeAfter(qint64 count, int withinMs = 5000) {
        std::optional<ClipboardContents> found;
        // Searches `seen` from its start at each try, so a change that came before this call is
        // found as well, and the oldest match wins. `count` must be taken before the copy is made:
        // taken later it may already include that copy, and the wait would run out and return
        // nothing.
        waitUntil([&] {
            for (const ClipboardContents& contents : seen)
                if (contents.count > count) {
                    found = contents;
                    return true;
                }
            return false;
        }, withinMs);
        return found;
    }

    // Declared first, so it is constructed before the pasteboard is reached and destroyed after
    // the other members.
    test::X11Lock lock;
    Pasteboard& pasteboard = Pasteboard::general();
    QObject context;
    QList<ClipboardContents> seen;
};

} // namespace

TEST_F(PasteboardOnX11, AnotherClientsCopyIsCountedAndReadAsThePlanAsks) {
    readText(1024, {QStringLiteral("x-kde-passwordManagerHint")});
    test::X11Peer peer;
    ASSERT_TRUE(peer.isConnected());
    // Read before the peer takes the clipboard, so that the peer's copy is sure to lie beyond it.
    const qint64 before = pasteboard.changeCount();
    ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", "hello"},
                                   {"app.quillane.ownWrite", "1"},
                                   {"x-kde-passwordManagerHint", "secret"},
                                   {"x-never-asked", "zzz"}}));
    const auto contents = changeAfter(before);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->count, pasteboard.changeCount());
    EXPECT_TRUE(contents->hasOwner);
    // The peer offers the type this program puts on its own writes, and still the change must not
    // count as ours: the presence of that type alone proves nothing.
    EXPECT_FALSE(contents->ours);
    // Types are listed whether or not they were read. The peer offered UTF8_STRING, and it appears
    // here as text/plain.
    for (const char* type : {"text/plain", "app.quillane.ownWrite", "x-kde-passwordManagerHint",
                             "x-never-asked"})
        EXPECT_TRUE(contents->hasType(type)) << type << ": " << contents->types.join(", ").toStdString();
    EXPECT_FALSE(contents->hasType("TARGETS")) << "selection protocol targets name no content";
    EXPECT_EQ(contents->text(), "hello");
    EXPECT_EQ(contents->dataFor("x-kde-passwordManagerHint"), "secret");
    EXPECT_FALSE(contents->wasRead("x-never-asked")) << "only what the plan asks for is read";
    EXPECT_FALSE(contents->sizes.contains("x-never-asked"));
}

// Each change brings the new owner's types, never those of the one before.
TEST_F(PasteboardOnX11, EachNewOwnerShowsItsOwnTypes) {
    QString previous;
    for (const QString own : {"x-first-owner", "x-second-owner", "x-third-owner"}) {
        // Lives for one turn of the loop, so each owner is gone before the next one copies. The
        // same word serves as type and as text, which shows a mix-up in either.
        test::X11Peer peer;
        const qint64 before = pasteboard.changeCount();
        ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", own.toUtf8()}, {own.toUtf8(), "1"}}));
        const auto contents = changeAfter(before);
        ASSERT_TRUE(contents) << own.toStdString();
        EXPECT_TRUE(contents->hasType(own)) << contents->types.join(", ").toStdString();
        if (!previous.isEmpty())
            EXPECT_FALSE(contents->hasType(previous)) << contents->types.join(", ").toStdString();
        EXPECT_EQ(contents->text(), own);
        previous = own;
    }
}

// On X11 the copy goes with the program that made it. Nothing was copied: the count stays, and
// the loss is told apart.
TEST_F(PasteboardOnX11, AnOwnerThatQuitsIsToldOfButIsNoChange) {
    QSignalSpy gone(&pasteboard, &Pasteboard::ownerGone);
    qint64 count = 0;
    qsizetype goneBefore = 0;
    {
        test::X11Peer peer;
        const qint64 before = pasteboard.changeCount();
        ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", "short-lived"}}));
        ASSERT_TRUE(changeAfter(before));
        // Taken once the copy has been seen, so the comparison at the end can only fail through
        // something the owner's leaving did.
        count = pasteboard.changeCount();
        EXPECT_TRUE(pasteboard.hasOwner());
        goneBefore = gone.size(); // an owner of an earlier test may have gone just now
    }
    // The news of the loss comes through the X server some time after the peer is destroyed, so it
    // has to be waited for before hasOwner() is asked.
    ASSERT_TRUE(waitUntil([&] { return gone.size() > goneBefore; }));
    EXPECT_FALSE(pasteboard.hasOwner());
    EXPECT_EQ(pasteboard.changeCount(), count);
}

TEST_F(PasteboardOnX11, OwnWriteIsOneItemOtherClientsCanRead) {
    const qint64 before = pasteboard.changeCount();
    auto* item = new QMimeData;
    item->setText("from the card, façade");
    item->setData("app.quillane.ownWrite", "1");
    ASSERT_TRUE(pasteboard.write(item));
    const auto contents = changeAfter(before);
    ASSERT_TRUE(contents) << "our own writes are changes too";
    EXPECT_TRUE(contents->ours);
    EXPECT_TRUE(contents->hasType("app.quillane.ownWrite"));
    ASSERT_NE(pasteboard.held(), nullptr);
    EXPECT_EQ(pasteboard.held()->text(), "from the card, façade");

    EXPECT_EQ(test::clipboardAs("app.quillane.ownWrite"), "1");
    // The ç tells the encodings apart: the 21 characters are 22 bytes as UTF8_STRING, where it
    // takes two, and 21 bytes as STRING, which is Latin-1.
    EXPECT_EQ(test::clipboardAs("UTF8_STRING"), QString("from the card, façade").toUtf8());
    EXPECT_EQ(test::clipboardAs("STRING"), QString("from the card, façade").toLatin1());
    const QStringList targets = test::clipboardTargets();
    // One setText() has to appear under all three text names, since other programs differ in which
    // they ask for. TARGETS and TIMESTAMP belong to the selection protocol and are offered beside
    // the content.
    for (const char* target : {"TARGETS", "TIMESTAMP", "UTF8_STRING", "text/plain", "STRING"})
        EXPECT_TRUE(targets.contains(target)) << target << ": " << targets.join(", ").toStdString();

    // Another program takes it: this program no longer holds anything.
    test::X11Peer peer;
    const qint64 ours = pasteboard.changeCount();
    ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", "someone else's"}}));
    ASSERT_TRUE(changeAfter(ours));
    EXPECT_EQ(pasteboard.held(), nullptr);
}

TEST_F(PasteboardOnX11, APictureHandedOverAsAnImageGoesAsPng) {
    // The sides differ, so a picture with width and height exchanged would fail. The item holds an
    // image and no PNG bytes, which means the encoding is left to the pasteboard.
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto* item = new QMimeData;
    item->setImageData(image);
    ASSERT_TRUE(pasteboard.write(item));
    const std::optional<QByteArray> png = test::clipboardAs("image/png");
    ASSERT_TRUE(png);
    EXPECT_EQ(QImage::fromData(*png, "PNG").size(), QSize(7, 5));
}

// Long data goes in pieces (INCR) both ways: a long copy of another program's is read whole,
// and a long one of ours is sent whole.
TEST_F(PasteboardOnX11, LongDataGoesInPiecesBothWays) {
    const qint64 before = pasteboard.changeCount();
    // At 65536 bytes a piece, 1,000,000 bytes make 15 full pieces and a last one of 16,960, so a
    // short final piece is covered too.
    test::ClipboardPeerProcess program({"--filler", "UTF8_STRING=1000000", "--chunk", "65536"});
    ASSERT_TRUE(program.owns());
    const auto contents = changeAfter(before);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->dataFor("text/plain"), QByteArray(1'000'000, 'a'));
    program.quit();

    // Comes to 1,088,890 characters. Each line has its own number, so a piece that is lost,
    // repeated or out of order shows, which a filler of one letter could reveal only by its
    // length.
    QString longText;
    for (int i = 0; i < 100'000; ++i)
        longText += QStringLiteral("line %1\n").arg(i);
    auto* item = new QMimeData;
    item->setText(longText);
    ASSERT_TRUE(pasteboard.write(item));
    EXPECT_EQ(test::clipboardText(), longText);
}

// Several targets in one request: each answered where it stands, and a target we do not offer
// is marked as not answered in the requestor's list.
TEST_F(PasteboardOnX11, SeveralTargetsInOneRequestAreEachAnswered) {
    auto* item = new QMimeData;
    item->setText("both at once");
    item->setData("app.quillane.ownWrite", "1");
    ASSERT_TRUE(pasteboard.write(item));

    // Used only to look up atoms. These are numbered by the server for all its clients, so they
    // hold on the separate connection below.
    test::X11Peer requestor;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // The window is never mapped. It is there because the answers to a selection request are
    // written as properties on a window of the requestor.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto atom = [&](const char* name) { return requestor.atom(name); };
    // Pairs of a target and the property its answer should go to. The second pair names a target
    // the item lacks.
    const uint32_t pairs[] = {atom("UTF8_STRING"), atom("QUILLANE_TEST_A"),
                              atom("x-not-offered"), atom("QUILLANE_TEST_B")};
    // Must come before the conversion request, which names this property as the place to find the
    // pairs. The server handles the requests of one connection in order.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("QUILLANE_TEST_LIST"),
                        atom("ATOM_PAIR"), 32, 4, pairs);
    xcb_convert_selection(connection, window, atom("CLIPBOARD"), atom("MULTIPLE"),
                          atom("QUILLANE_TEST_LIST"), XCB_CURRENT_TIME);
    // xcb collects requests in a buffer, and the loop below only polls, so without the flush they
    // might never leave this process.
    xcb_flush(connection);
    bool answered = false;
    QElapsedTimer clock;
    clock.start();
    // This process is requestor and owner at once. It polls and lets Qt's events run in between,
    // as blocking on the connection could keep the owner's side from answering.
    while (!answered && clock.elapsed() < 3000) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The top bit marks an event sent by another client, as a selection's answer is: 31
            // arrives as 159, and the mask makes it 31 again.
            answered = answered || (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
            std::free(event);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(answered);
    // The length of 64 counts units of four bytes, so up to 256 bytes are read, more than the 12
    // of the text or the 16 of the list. The bytes are copied before the reply is freed, and no
    // reply gives an empty value.
    const auto property = [&](xcb_atom_t name) {
        auto* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    };
    EXPECT_EQ(property(atom("QUILLANE_TEST_A")), "both at once");
    const QByteArray list = property(atom("QUILLANE_TEST_LIST"));
    // Four atoms of four bytes. This has to be an ASSERT, because the next check reads the fourth
    // of them.
    ASSERT_EQ(list.size(), 16);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(list.constData())[3], uint32_t(XCB_ATOM_NONE))
        << "the target not offered is marked as not answered";
    xcb_disconnect(connection);
}

// One way for an owner to misbehave: the arguments that make the peer process do it, and what the
// pasteboard must then report about the text.
struct HostileOwner {
    const char* name;
    QStringList arguments;
    // What became of the text.
    enum class Text { read, unanswered, refused, overSize, noTargets } text;
    // The default of -1 skips the check of the size.
    qint64 size = -1; // the text's length in bytes as told, where it is known
};

// Found by googletest through the type's namespace. Without it a failure would print the struct as
// raw bytes.
void PrintTo(const HostileOwner& owner, std::ostream* out) { *out << owner.name; }

class HostileOwners : public PasteboardOnX11, public ::testing::WithParamInterface<HostileOwner> {};

// Whatever the owner does, the change is handed over within its deadlines, the event loop
// never stops turning for it, and the next good copy is read at once.
TEST_P(HostileOwners, NeverHoldUpTheProgramAndTheNextCopyIsReadAtOnce) {
    // 2 MiB lies between the two long fillers: 300,000 bytes fit, so that case fails by stalling,
    // while 209,715,200 do not and are reported as over size.
    readText(2 * 1024 * 1024);
    const HostileOwner& owner = GetParam();
    LoopLag lag;
    const qint64 before = pasteboard.changeCount();
    test::ClipboardPeerProcess program(owner.arguments);
    ASSERT_TRUE(program.owns());
    // Started once the process owns the clipboard, so the time it takes to launch isn't counted
    // against the deadline.
    QElapsedTimer clock;
    clock.start();
    // Waits longer than the 4500 ms allowed, so a change that is merely late fails with its
    // measured time, and one that never comes fails at the ASSERT.
    const auto contents = changeAfter(before, 8000);
    ASSERT_TRUE(contents);
    EXPECT_LT(clock.elapsed(), 4500) << "a change is handed over within its whole deadline";
    using Text = HostileOwner::Text;
    switch (owner.text) {
    case Text::read:
        EXPECT_EQ(contents->text(), "hello");
        break;
    case Text::unanswered:
        EXPECT_TRUE(contents->unanswered.contains("text/plain")) << contents->unanswered.join(", ").toStdString();
        break;
    case Text::refused:
        EXPECT_TRUE(contents->refused.contains("text/plain")) << contents->refused.join(", ").toStdString();
        EXPECT_TRUE(contents->text().isEmpty());
        break;
    case Text::overSize:
        EXPECT_TRUE(contents->overSize.contains("text/plain"));
        EXPECT_FALSE(contents->wasRead("text/plain"));
        break;
    // With no answer to TARGETS there is no list to choose from, so the types are empty and
    // TARGETS itself is what went unanswered.
    case Text::noTargets:
        EXPECT_TRUE(contents->types.isEmpty());
        EXPECT_TRUE(contents->unanswered.contains("TARGETS"));
        break;
    }
    // The fallback of -1 can't equal an expected size, so a length that was never recorded fails
    // here.
    if (owner.size >= 0)
        EXPECT_EQ(contents->sizes.value("text/plain", -1), owner.size);

    // A good copy after it, while the hostile owner still runs: read at once.
    test::X11Peer good;
    const qint64 hostile = pasteboard.changeCount();
    clock.restart();
    ASSERT_TRUE(good.ownClipboard({{"UTF8_STRING", "the next good copy"}}));
    const auto next = changeAfter(hostile, 3000);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->text(), "the next good copy");
    EXPECT_LT(clock.elapsed(), 1000);
    // Covers both copies, as `lag` has been ticking since before the hostile process was started.
    EXPECT_LT(lag.worstMs(), 50) << "the event loop stood still";
}

// The owner with a hundred types it never sends still counts as read, with the 5 bytes of "hello",
// because the plan asks for the text alone. The names become parts of test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , HostileOwners,
    ::testing::Values(
        HostileOwner{"NeverAnswers", {"--text", "hello", "--silent", "--stay"}, HostileOwner::Text::noTargets},
        HostileOwner{"AnswersTenSecondsLate", {"--text", "hello", "--late", "10000", "--stay"},
                     HostileOwner::Text::noTargets},
        HostileOwner{"ListsAHundredTypesItNeverSends",
                     {"--text", "hello", "--made-up", "100", "--stay"}, HostileOwner::Text::read, 5},
        HostileOwner{"SendsTextAsNumbers", {"--text", "hello", "--wrong-type", "--stay"},
                     HostileOwner::Text::refused},
        HostileOwner{"DeletesItsAnswer", {"--text", "hello", "--delete-property", "--stay"},
                     HostileOwner::Text::refused},
        HostileOwner{"StartsAPieceByPieceAnswerItNeverSends",
                     {"--filler", "UTF8_STRING=300000", "--stall", "--stay"},
                     HostileOwner::Text::unanswered},
        HostileOwner{"AnnouncesTwoHundredMegabytes",
                     {"--filler", "UTF8_STRING=209715200", "--chunk", "1048576", "--stay"},
                     HostileOwner::Text::overSize, 209'715'200},
        HostileOwner{"TakesTheClipboardBackEverySecond",
                     {"--text", "hello", "--silent", "--retake", "1000"}, HostileOwner::Text::noTargets}),
    [](const auto& info) { return std::string(info.param.name); });
