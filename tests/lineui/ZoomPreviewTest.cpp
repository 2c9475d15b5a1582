// The zoom preview on a real X desktop (Xvfb and openbox): what each kind of card does,
// what closes an unpinned preview and what a pinned one survives, handing the keyboard to
// and from another program, the opacity reset and the pointer poll.
#include "core/Note.h"
#include "lineui/FilePreview.h"
#include "lineui/OpacitySlider.h"
#include "lineui/PinButton.h"
#include "lineui/UpwardCoordinates.h"
#include "lineui/ZoomCard.h"
#include "lineui/ZoomController.h"
#include "lineui/ZoomPane.h"
#include "lineui/ZoomWindow.h"
#include "platform/ActiveWindow.h"
#include "platform/MediaPlayback.h"

#include "lineui/OpenedLinks.h"
#include "support/LogLines.h"
#include "support/PointerMotion.h"
#include "support/TempHome.h"
#include "support/X11Peer.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace quillane {
namespace {

using test::waitUntil;

// These tests drive one shared controller through real pointer events, so its pin, registry and
// window outlive a single test. A test usually shows a card, acts on it with a click, key or pin,
// and waits for the result, because events from the X server arrive some time after the call that
// caused them.
class ZoomPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::requireDisplay();
        // Registering lets toggleZoom find a card by its identifier alone; show() below hands the
        // card itself to toggle.
        picture = Tolped{.payload = Payload::image(QUrl::fromLocalFile(pictureFile()))};
        zoom().registerContentsOf({picture});
    }

    static ZoomController& zoom() { return ZoomController::shared(); }

    static QString pictureFile() {
        const QString path = test::TempHome::current().path() + QStringLiteral("/shot.png");
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path);
        return path;
    }

    // Shows the card under a point in the middle of the screen and waits until it is mapped.
    void show(const Tolped& card) {
        zoom().toggle(card, QPointF(960, 300), nullptr);
        // The window may not exist before the first preview, hence the null check. A failed
        // assertion leaves just this helper, and the calling test runs on.
        ASSERT_TRUE(waitUntil([] { return zoom().window() && zoom().window()->isVisible(); }));
    }

    static void click(QPoint at) {
        ASSERT_TRUE(test::movePointer(at.x(), at.y()));
        // The click goes through the X server to whatever lies under the pointer, other programs
        // included, so the pointer has to arrive first. execute() waits for xdotool to end, not
        // for the click to be handled, which is why callers wait afterwards.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    }

    // GoogleTest builds a new fixture for each test, so this is held from before SetUp until the
    // test is over.
    test::X11Lock lock;
    Tolped picture;
};

struct KindCase {
    const char* name;
    Payload payload;
    bool previews;
    std::optional<QUrl> opened;
};

TEST_F(ZoomPreviewTest, each_kind_of_card_is_previewed_opened_or_left_alone) {
    const QString folder = test::TempHome::current().path() + QStringLiteral("/folder");
    QDir().mkpath(folder);
    const KindCase cases[] = {
        {"a web link opens in the browser", Payload::text(QStringLiteral("https://example.com/x")), false,
         QUrl(QStringLiteral("https://example.com/x"))},
        {"a local file link is read, never opened", Payload::text(QStringLiteral("file:///etc/passwd")), true,
         std::nullopt},
        {"a one-folder card opens the folder", Payload::file({QUrl::fromLocalFile(folder)}), false,
         QUrl::fromLocalFile(folder)},
        {"a note has no preview", Payload::note(Note{.text = QStringLiteral("n")}), false, std::nullopt},
        {"a picture is previewed", Payload::image(QUrl::fromLocalFile(pictureFile())), true, std::nullopt},
        {"two files are previewed", Payload::file({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(pictureFile())}),
         true, std::nullopt},
    };
    for (const KindCase& c : cases) {
        // Made anew for each row, so the first entry of its list belongs to this row.
        test::OpenedLinks links;
        const Tolped card{.payload = c.payload};
        zoom().registerContentsOf({card});
        zoom().toggleZoom(card.id, QPointF(960, 300));
        EXPECT_EQ(zoom().showing() == card.id, c.previews) << c.name;
        // value(0) of an empty list is an empty QUrl, the same as value_or gives for a row that
        // opens nothing, so one line checks both kinds of row.
        EXPECT_EQ(links.opened.value(0), c.opened.value_or(QUrl())) << c.name;
        // Closing here lets the next row start with no preview, whether or not this one showed
        // any.
        zoom().dismiss();
    }
    const QUuid unknown = QUuid::createUuid();
    zoom().toggleZoom(unknown, QPointF(960, 300));
    EXPECT_FALSE(zoom().isShowingAny());
}

TEST_F(ZoomPreviewTest, a_repeated_identifier_keeps_the_first_card_and_the_same_card_toggles_closed) {
    const Tolped first{.payload = Payload::text(QStringLiteral("first"))};
    Tolped second{.payload = Payload::text(QStringLiteral("second"))};
    second.id = first.id;
    zoom().registerContentsOf({first, second});
    // Two cards went in under one identifier. The size shows that they share an entry and that the
    // picture registered in SetUp is gone; the payload then tells which of the two was kept.
    ASSERT_EQ(zoom().registry().size(), 1);
    EXPECT_EQ(zoom().registry().value(first.id).payload, first.payload);
    zoom().toggleZoom(first.id, QPointF(960, 300));
    EXPECT_EQ(zoom().showing(), first.id);
    EXPECT_EQ(zoom().window()->size(), QSize(640, 440)) << "the first preview's size";
    zoom().toggleZoom(first.id, QPointF(960, 300));
    EXPECT_FALSE(zoom().isShowingAny());
}

TEST_F(ZoomPreviewTest, outside_clicks_esc_and_a_click_on_the_body_close_it_but_not_once_pinned) {
    show(picture);
    // An x of 100 is far to the left of a preview hung around x = 960, so the click misses it.
    click(QPoint(100, 1000));
    EXPECT_TRUE(waitUntil([] { return !zoom().isShowingAny(); })) << "a click in another program";

    show(picture);
    // The key goes straight to the window's handle, so the preview needs no keyboard focus, which
    // it does not take while unpinned. It is handled within the call, so no wait follows.
    QTest::keyClick(zoom().window()->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(zoom().isShowingAny()) << "Esc";

    show(picture);
    click(zoom().window()->geometry().center());
    EXPECT_TRUE(waitUntil([] { return !zoom().isShowingAny(); })) << "a short press on the preview";

    show(picture);
    // xdotool clicks in screen coordinates, so the middle of the pin has to be mapped out of the
    // window first.
    const QPoint pin = zoom().window()->mapToGlobal(zoom().pane()->pin()->geometry().center());
    click(pin);
    ASSERT_TRUE(waitUntil([] { return zoom().pinned(); })) << "the pin is pressed by a real click";
    click(QPoint(100, 1000));
    QTest::keyClick(zoom().window()->windowHandle(), Qt::Key_Escape);
    click(zoom().window()->geometry().center());
    // The condition is never true, so the wait runs its full length. A click that did close the
    // preview would take effect in that time; checking at once could pass too early.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(zoom().isShowingAny());
    EXPECT_TRUE(zoom().window()->isVisible());
}

TEST_F(ZoomPreviewTest, pinning_takes_the_keyboard_from_the_program_in_front_and_unpinning_gives_it_back) {
    test::X11Peer peer;
    // The peer has to be open before the pin is pressed: it is then the program in front, the one
    // that loses the keyboard and must get it back.
    ASSERT_TRUE(peer.openWindow("zoompeer", "ZoomPeer"));
    test::LogSince log;
    show(picture);
    EXPECT_FALSE(zoom().window()->isActiveWindow()) << "an unpinned preview takes no keyboard";
    zoom().togglePin();
    EXPECT_TRUE(waitUntil([] { return zoom().window()->isActiveWindow(); }));
    zoom().togglePin();
    EXPECT_TRUE(waitUntil([&] { return peer.activeWindow() == peer.window(); }));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Zoom pin: took the front from ZoomPeer")));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Zoom pin: gave the front back to ZoomPeer")));
}

TEST_F(ZoomPreviewTest, the_opacity_stays_while_unpinned_and_resets_when_the_preview_goes) {
    show(picture);
    zoom().togglePin();
    zoom().pane()->opacity()->setOpacity(0.1);
    EXPECT_DOUBLE_EQ(zoom().pane()->cardAlpha(), 0.3) << "the slider stops at 0.3";
    // The tooltip names what a press would do next, not the present state, so it changes with each
    // toggle while the opacity stays as it was.
    EXPECT_EQ(zoom().pane()->pin()->toolTip(), QStringLiteral("Let it close"));
    zoom().togglePin();
    EXPECT_DOUBLE_EQ(zoom().pane()->cardAlpha(), 0.3);
    EXPECT_EQ(zoom().pane()->pin()->toolTip(), QStringLiteral("Keep this open"));
    // Unpinning left the opacity at 0.3; it is the dismissal that brings both the slider and the
    // card back to 1.0.
    zoom().dismiss();
    EXPECT_DOUBLE_EQ(zoom().pane()->opacity()->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(zoom().pane()->cardAlpha(), 1.0);
}

TEST_F(ZoomPreviewTest, a_pinned_window_moves_by_its_paper_and_resizes_by_its_edge_under_real_drags) {
    show(picture);
    zoom().togglePin();
    ZoomWindow* window = zoom().window();
    // Held by value: geometry() returns a reference to the widget's own rectangle, which would
    // follow the move and spoil the comparison.
    const QRect before = window->geometry();
    // The picture, well inside the edge bands.
    const QPoint from = before.topLeft() + QPoint(200, 200);
    ASSERT_TRUE(test::movePointer(from.x(), from.y()));
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    // Both steps are measured from the press, so the window has to end at (60, 40). Adding the
    // offset of each step to a window that has already moved would give (90, 60).
    test::movePointer(from.x() + 30, from.y() + 20);
    test::movePointer(from.x() + 60, from.y() + 40);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(waitUntil([&] { return window->geometry().topLeft() == before.topLeft() + QPoint(60, 40); }))
        << "moved to " << window->geometry().x() << "," << window->geometry().y();
    EXPECT_EQ(window->size(), before.size());
    EXPECT_TRUE(zoom().isShowingAny()) << "a move is no short press";

    const QRect moved = window->geometry();
    // QRect::right() is left + width - 1, so this point is 4 pixels in from the outer side, within
    // the resize band. The middle height keeps it clear of the corners.
    const QPoint edge(moved.right() - 3, moved.center().y());
    ASSERT_TRUE(test::movePointer(edge.x(), edge.y()));
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    test::movePointer(edge.x() + 20, edge.y());
    test::movePointer(edge.x() + 40, edge.y());
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(waitUntil([&] { return window->width() == moved.width() + 40; })) << "width " << window->width();
    // The window grows on the dragged side alone; a left side that shifted would mean it was moved
    // or resized around its middle.
    EXPECT_EQ(window->geometry().left(), moved.left());
}

TEST_F(ZoomPreviewTest, the_poll_runs_only_while_shown_and_leaving_writes_one_pointer_out_line) {
    show(picture);
    zoom().togglePin();
    ZoomPane* pane = zoom().pane();
    EXPECT_TRUE(pane->isPolling());
    const QPoint inside = zoom().window()->geometry().center();
    ASSERT_TRUE(test::movePointer(inside.x(), inside.y()));
    ASSERT_TRUE(waitUntil([&] { return pane->hovering && pane->opacity()->alpha() == 1.0; }))
        << "pinned and hovered, the slider fades in";
    // Started once the pointer is known to be inside, so the lines it collects begin with the way
    // out.
    test::LogSince log;
    ASSERT_TRUE(test::movePointer(5, 1000));
    ASSERT_TRUE(waitUntil([&] { return !pane->hovering; }));
    // The extra wait gives later polls time to write a second line, which the count would then
    // show, and gives the slider time to fade out.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(log.lines().count(QStringLiteral("Zoom cursor: pointer out")), 1);
    EXPECT_EQ(pane->opacity()->alpha(), 0.0);

    zoom().togglePin();
    zoom().dismiss();
    // The pane is read after the dismissal, so this relies on the controller keeping it alive
    // while hidden.
    EXPECT_FALSE(pane->isPolling()) << "a hidden preview looks at nothing";
}

struct PlayingCase {
    const char* name;
    const char* file;
    QStringList sources; // ffmpeg's inputs for a 6 s file
    bool pictures;
    bool sound;
};

// Our own streams on the sound server's null sink.
int ourSoundStreams() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    // The report is complete once pactl has ended, so the read has to come after this wait.
    pactl.waitForFinished();
    // The quotes around the number are part of the match: without them process 12 would also be
    // counted for a stream of process 123.
    const QString pid = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    return int(QString::fromUtf8(pactl.readAllStandardOutput()).count(pid));
}

TEST_F(ZoomPreviewTest, a_film_or_a_sound_plays_on_its_own_while_shown_and_nothing_runs_once_it_goes) {
    // ffmpeg generates its own input through lavfi: a tone of 440 Hz here and a moving test
    // pattern below. Put together, the two lists are two inputs of one file, which gives the film
    // its sound.
    const QStringList tone{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:duration=6")};
    const QStringList moving{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("testsrc=size=160x120:rate=25:duration=6")};
    const PlayingCase cases[] = {
        {"a film with sound", "film.mp4", moving + tone, true, true},
        {"a silent film", "silent.mkv", moving, true, false},
        {"a sound", "tone.m4a", tone, false, true},
    };
    for (const PlayingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = test::TempHome::current().path() + QLatin1Char('/') + QLatin1String(c.file);
        // The -y flag overwrites an existing file without asking, as a question would hold up the
        // run. An exit code other than 0 ends the test, since there would be nothing to play.
        ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                                    QStringList{QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error")} +
                                        c.sources + QStringList{path}),
                  0);
        const Tolped card{.payload = Payload::file({QUrl::fromLocalFile(path)})};
        zoom().registerContentsOf({card});
        show(card);
        const FilePreview* preview = zoom().card()->filePreview();
        ASSERT_TRUE(preview->isVisible());
        EXPECT_EQ(preview->mode(), c.pictures ? FilePreview::Mode::picture : FilePreview::Mode::summary);
        // This copy keeps the first picture while the preview moves on. More than one second of
        // play at 25 pictures a second puts the film some 25 pictures further, so the two can be
        // told apart.
        const QImage first = preview->picture();
        EXPECT_TRUE(waitUntil([&] { return preview->playback().currentTime() > 1.0; }, 10000))
            << "played " << preview->playback().currentTime() << " s";
        if (c.pictures) {
            EXPECT_NE(preview->picture(), first) << "the film moves on from its first picture";
        }
        // A silent film must open no stream at all, not a quiet one.
        EXPECT_EQ(ourSoundStreams(), c.sound ? 1 : 0) << "its sound reaches the sound server";

        zoom().dismiss();
        // The player has to be gone as soon as dismiss() returns, while the sound server drops the
        // stream in its own time, so that part is waited for. It also brings the count back to 0
        // for the next row.
        EXPECT_FALSE(preview->playback().isActive()) << "no player is left once the preview goes";
        EXPECT_TRUE(waitUntil([] { return ourSoundStreams() == 0; })) << "the sound stream is closed";
    }
}

} // namespace
} // namespace quillane
