// The clipboard road under a storm of what a desktop does to it, in random order: programs
// copy and quit at once or after a pause, copy with the own-write marker, copy blanks or
// private text, the keeper offers the newest card again when its program quits, the line
// copies a card back, and a window manager sends a focus message stamped ahead of the
// server's clock. Every copy a program made and served must become a card exactly once, in
// the order made, and no other card may appear.
//
// QUILLANE_CLIPBOARD_STRESS_ROUNDS (300 by default) and QUILLANE_CLIPBOARD_STRESS_SEED choose
// the run; bench/clipboard_stress runs it with 2,000 rounds and prints its figures.
#include "core/Line.h"
#include "intake/CardPasteboard.h"
#include "intake/ClipboardKeeper.h"
#include "intake/ClipboardWatcher.h"
#include "platform/AppPaths.h"
#include "platform/Pasteboard.h"
#include "platform/QtXcb.h"
#include "support/ClipboardPeerProcess.h"
#include "support/X11Peer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

int roundsToRun() {
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("QUILLANE_CLIPBOARD_STRESS_ROUNDS", &ok);
    return ok && rounds > 0 ? rounds : 300;
}

quint32 seedToUse() {
    // Seeds are printed unsigned, and most lie above what an int holds.
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("QUILLANE_CLIPBOARD_STRESS_SEED").toUInt(&ok);
    return ok ? seed : quint32(QDateTime::currentMSecsSinceEpoch());
}

using PeerProcess = test::ClipboardPeerProcess;

struct Tally {
    int rounds = 0;
    int copies = 0;        // copies made by another program that carried text worth a card
    int wellFormed = 0;    // of those, served to someone before their program quit
    int hung = 0;          // of those, hung as a card
    int lost = 0;          // well-formed, never hung
    int duplicated = 0;    // hung more than once
    int strangers = 0;     // cards nobody should have hung
    bool inOrder = true;
    QMap<QString, int> events;
};

class ClipboardStress : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        QDir(AppPaths::dataFolder()).removeRecursively();
        CardPasteboard::install(services, pasteboard);
        line = std::make_unique<Line>(services);
        watcher = std::make_unique<ClipboardWatcher>(
            [this](const Payload& payload, const Origin& origin, const std::optional<RichText>& rich) {
                line->hang(payload, origin, true, false, rich);
            });
        watcher->start();
        keeper = std::make_unique<ClipboardKeeper>(*line, *watcher, pasteboard);
        // A window of ours, as the line's panel is one: the window manager's messages reach it.
        window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        window.resize(40, 40);
        window.show();
        ASSERT_TRUE(waitUntil([&] { return window.isVisible() && window.winId() != 0; }));
    }

    QStringList texts() const {
        QStringList found;
        for (const Tolped& card : line->items())
            if (const Payload::Text* text = card.payload.asText())
                found.prepend(text->text); // oldest first
        return found;
    }

    bool hasCard(const QString& text) const { return texts().contains(text); }

    // A program copies `text`, and quits at once once it served it, or after `pauseMs`. The
    // copy counts when it could have been read: its program served it, or held it for at
    // least `readableMs`.
    void copy(const QString& text, bool atOnce, int pauseMs, Tally& tally) {
        QStringList arguments{QStringLiteral("--text"), text};
        if (atOnce)
            arguments << QStringLiteral("--quit-when-served") << QStringLiteral("text");
        else
            arguments << QStringLiteral("--quit-after") << QString::number(pauseMs);
        PeerProcess program(arguments);
        if (!program.owns())
            return;
        QElapsedTimer held;
        held.start();
        ++tally.copies;
        // Until the copy is a card, or its program is gone, or a reader had ample time.
        waitUntil([&] { return hasCard(text) || program.isDone(); }, cardWithinMs);
        // A card proves the copy was served, though its program's word of it may still be
        // on its way through the pipe.
        const bool readable = hasCard(text) || program.servedText() ||
                              (!program.isDone() && held.elapsed() >= readableMs) ||
                              (program.isDone() && !atOnce && pauseMs >= readableMs);
        if (!readable)
            return;
        ++tally.wellFormed;
        expected.append(text);
        if (!hasCard(text))
            waitUntil([&] { return hasCard(text); }, std::max(0, cardWithinMs - int(held.elapsed())));
        // Its program goes as it meant to: at once, or once its pause is over.
        waitUntil([&] { return program.isDone(); }, atOnce ? 200 : pauseMs + 500);
    }

    // A program copies something no card is made of and quits after `pauseMs`.
    void copyNothingToKeep(const QStringList& arguments, int pauseMs) {
        PeerProcess program(arguments + QStringList{QStringLiteral("--quit-after"),
                                                    QString::number(pauseMs)});
        program.owns();
        waitUntil([&] { return program.isDone(); }, pauseMs + 2000);
    }

    void copyCardBack(QRandomGenerator& random) {
        const QList<Tolped>& cards = line->items();
        if (cards.isEmpty())
            return;
        line->copy(cards.at(int(random.bounded(quint32(cards.size())))).id);
    }

    // A window manager's WM_TAKE_FOCUS for our window, stamped `aheadMs` ahead of the server.
    void focusMessageAhead(quint32 aheadMs) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const xcb_window_t target = xcb_window_t(window.winId());
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = QtXcb::atom(connection, "WM_PROTOCOLS");
        message.data.data32[0] = QtXcb::atom(connection, "WM_TAKE_FOCUS");
        message.data.data32[1] = serverTime(connection) + aheadMs;
        xcb_send_event(connection, 0, target, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        xcb_disconnect(connection);
        QCoreApplication::processEvents();
    }

    static xcb_timestamp_t serverTime(xcb_connection_t* connection) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_window_t window = xcb_generate_id(connection);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(connection);
        xcb_timestamp_t time = 0;
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
            const bool found = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            if (found)
                time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
            std::free(event);
            if (found)
                break;
        }
        xcb_destroy_window(connection, window);
        return time;
    }

    void settle(int milliseconds) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    Tally judge(Tally tally) const {
        const QStringList hung = texts();
        for (const QString& text : expected) {
            const int times = int(hung.count(text));
            if (times == 0) {
                ++tally.lost;
                std::printf("  lost: \"%s\"\n", qUtf8Printable(text));
            }
            else
                ++tally.hung;
            if (times > 1)
                ++tally.duplicated;
        }
        QStringList keptInOrder;
        for (const QString& text : hung) {
            if (!expected.contains(text)) {
                ++tally.strangers;
                std::printf("  stranger: \"%s\"\n", qUtf8Printable(text));
            }
            else if (!keptInOrder.contains(text))
                keptInOrder.append(text);
        }
        QStringList expectedHung;
        for (const QString& text : expected)
            if (hung.contains(text))
                expectedHung.append(text);
        tally.inOrder = keptInOrder == expectedHung;
        return tally;
    }

    test::X11Lock lock;
    Pasteboard& pasteboard = Pasteboard::general();
    LineServices services;
    std::unique_ptr<Line> line;
    std::unique_ptr<ClipboardWatcher> watcher;
    std::unique_ptr<ClipboardKeeper> keeper;
    QWidget window;
    QStringList expected;
    // A copy a reader may miss: its program held it for less than this.
    static constexpr int readableMs = 300;
    // A readable copy that is not a card by then is lost.
    static constexpr int cardWithinMs = 1500;
};

} // namespace

TEST_F(ClipboardStress, EveryCopyBecomesOneCardInOrderWhateverHappensAroundIt) {
    const int rounds = roundsToRun();
    const quint32 seed = seedToUse();
    QRandomGenerator random(seed);
    Tally tally;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < rounds; ++round) {
        const quint32 pause = random.bounded(500u);
        const QString text = QStringLiteral("copy %1 of seed %2").arg(round).arg(seed);
        switch (random.bounded(10u)) {
        case 0:
        case 1:
            ++tally.events["copy, quit at once"];
            copy(text + QStringLiteral(" at once"), true, 0, tally);
            break;
        case 2:
        case 3:
            ++tally.events["copy, quit after a pause"];
            copy(text + QStringLiteral(" paused %1").arg(pause), false, int(pause), tally);
            break;
        case 4:
            ++tally.events["copy with the own-write marker"];
            copyNothingToKeep({QStringLiteral("--text"), text + QStringLiteral(" (marked)"),
                               QStringLiteral("--target"), QStringLiteral("app.quillane.ownWrite=1")},
                              int(pause));
            break;
        case 5:
            ++tally.events["copy of blanks"];
            copyNothingToKeep({QStringLiteral("--text"), QStringLiteral("   ")}, int(pause));
            break;
        case 6:
            ++tally.events["copy of a private text"];
            copyNothingToKeep({QStringLiteral("--text"), text + QStringLiteral(" (secret)"),
                               QStringLiteral("--target"),
                               QStringLiteral("org.nspasteboard.ConcealedType=")},
                              int(pause));
            break;
        case 7:
            ++tally.events["a card copied back"];
            copyCardBack(random);
            settle(int(pause / 4));
            break;
        case 8:
            ++tally.events["a focus message stamped ahead"];
            focusMessageAhead(1000 + random.bounded(3'600'000u));
            break;
        default:
            ++tally.events["a pause"];
            settle(int(pause / 2));
            break;
        }
        ++tally.rounds;
    }
    settle(1500);
    tally = judge(tally);

    std::string events;
    for (auto it = tally.events.cbegin(); it != tally.events.cend(); ++it)
        events += "  " + it.key().toStdString() + ": " + std::to_string(it.value()) + "\n";
    std::printf("Clipboard stress, seed %u: %d rounds in %.1f s\n%s"
                "  copies %d, well-formed %d, hung %d, lost %d, hung twice %d, strangers %d, %s\n",
                seed, tally.rounds, clock.elapsed() / 1000.0, events.c_str(), tally.copies,
                tally.wellFormed, tally.hung, tally.lost, tally.duplicated, tally.strangers,
                tally.inOrder ? "in order" : "OUT OF ORDER");
    std::fflush(stdout);

    EXPECT_EQ(tally.lost, 0) << "seed " << seed;
    EXPECT_EQ(tally.duplicated, 0) << "seed " << seed;
    EXPECT_EQ(tally.strangers, 0) << "seed " << seed;
    EXPECT_TRUE(tally.inOrder) << "seed " << seed;
    EXPECT_GT(tally.wellFormed, rounds / 10) << "the storm must hold copies to judge";
}
