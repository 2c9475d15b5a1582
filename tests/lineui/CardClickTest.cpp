#include "core/Line.h"
#include "intake/CardPasteboard.h"
#include "lineui/LineView.h"
#include "platform/Pasteboard.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QStyleHints>
#include <QWheelEvent>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// What xclip reads from the X11 clipboard. Our own process owns the selection and must go on
// answering while xclip asks, so the event loop keeps turning.
QString clipboardThroughXclip() {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard")});
    QElapsedTimer waited;
    waited.start();
    // qWait runs the event loop in 20 ms slices, which is what lets this process serve the
    // selection. The loop gives up after 5 seconds, and ends at once if xclip could not be
    // started.
    while (xclip.state() != QProcess::NotRunning && waited.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_EQ(xclip.exitStatus(), QProcess::NormalExit);
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

// A real line view over a text card, pressed with real mouse events.
class CardClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no view is made without a
        // display.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_FAIL() << "these tests need an X display (run them inside the test session)";
    }

    void makeView(LineServices services) {
        line = std::make_unique<Line>(std::move(services));
        line->setDeck(Line::Deck::clipboard);
        line->setRevealed(true);
        id = line->hang(Payload::text(QStringLiteral("copied back from the line")), Origin(QStringLiteral("Editor")),
                        true);
        // The view takes its time from seconds, which stays at 1000 here, so timing does not
        // depend on how fast the test runs.
        view = std::make_unique<LineView>(*line, nullptr, [this] { return seconds; });
        view->resize(1000, 210);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QPoint body() const { return view->cardView(id)->cardRect().center().toPoint(); }

    double seconds = 1000;
    // Declared before view, so it is destroyed after it: the view is built on a reference to this
    // line.
    std::unique_ptr<Line> line;
    std::unique_ptr<LineView> view;
    QUuid id;
};

TEST_F(CardClickTest, AClickOnATextCardPutsItsTextOnTheX11Clipboard) {
    LineServices services;
    CardPasteboard::install(services, Pasteboard::general());
    makeView(std::move(services));
    // Other text goes in first, so a click that copies nothing cannot pass on what the clipboard
    // already held.
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, body());
    EXPECT_EQ(clipboardThroughXclip(), QStringLiteral("copied back from the line"));
    EXPECT_EQ(line->copiedID(), id);
}

TEST_F(CardClickTest, RealPressesAreCountedIntoClicks) {
    int copies = 0;
    int pastes = 0;
    int questions = 0;
    LineServices services;
    // The counter goes up before the comparison, so each call is counted and also reports success.
    services.copyToPasteboard = [&](const Payload&, const std::optional<RichText>&, bool) { return ++copies > 0; };
    services.pasteIntoFront = [&](const Payload&, const std::optional<RichText>&) { return ++pastes > 0; };
    // Answering no leaves the pinned card where it is, so a second question from the same double
    // click would show in the count.
    services.confirm = [&](const LineServices::Question&) {
        ++questions;
        return false;
    };
    makeView(std::move(services));

    // The first click of a double click copies, the second pastes.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, body());
    EXPECT_EQ(copies, 1);
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, body());
    EXPECT_EQ(pastes, 1);
    // Still 1: the double click pasted without copying a second time.
    EXPECT_EQ(copies, 1);

    // A double click on the remove corner of a pinned card asks once.
    line->setPinned(id, true);
    const QPoint corner = (view->cardView(id)->cardRect().topLeft() + QPointF(6, 6)).toPoint();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, corner);
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, corner);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(pastes, 1);
    EXPECT_FALSE(line->pressedID());
}

TEST_F(CardClickTest, TheWheelOverACardThatDoesNotScrollGoesOnToTheLine) {
    makeView({});
    QWheelEvent wheel(QPointF(body()), view->mapToGlobal(QPointF(body())), {}, QPoint(0, 120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    // The event starts out accepted, so the false expected below has to come from its handling.
    wheel.setAccepted(true);
    QApplication::sendEvent(view.get(), &wheel);
    EXPECT_FALSE(wheel.isAccepted());
}

} // namespace
