/*
 * Checks, on a window that stays hidden, that pumping events runs timers, deferred deletions and
 * layout, and that a snapshot of such a window comes out as a complete picture. The tests pump
 * before they measure, because the child widgets have no settled places until the layout has run.
 * A snapshot yields either encoded picture bytes or a text saying what failed, and writing yields
 * a text on failure alone. The last test pins the wording of those failures.
 */
#include "probes/SnapshotPump.h"

#include "support/TempHome.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace quillane {
namespace {

// A window never shown: a layout holding one red block under a label.
struct Unshown {
    QWidget window;
    // Not owned here: adding the block to the window's layout makes it a child of the window,
    // which deletes it.
    QWidget* block;
    Unshown() {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(10, 10, 10, 10);
        column->addWidget(new QLabel(QStringLiteral("kept off screen")));
        block = new QWidget;
        block->setFixedSize(40, 30);
        // A plain child widget paints no background of its own, so without this the red set in the
        // palette would not appear.
        block->setAutoFillBackground(true);
        QPalette palette = block->palette();
        palette.setColor(QPalette::Window, Qt::red);
        block->setPalette(palette);
        column->addWidget(block);
        window.resize(200, 120);
    }
};

TEST(SnapshotPump, the_pump_delivers_what_is_posted_and_lays_out_a_window_that_never_shows) {
    Unshown unshown;
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    // `deleteLater` takes effect when the event loop handles it, so the QPointer turns null only
    // if the pump delivers deferred deletions too.
    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    SnapshotPump::pump(&unshown.window);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(doomed.isNull());
    EXPECT_FALSE(unshown.window.isVisible());
    EXPECT_EQ(unshown.block->geometry().width(), 40);
    EXPECT_GT(unshown.block->geometry().top(), 10) << "the label lies above the block";
}

TEST(SnapshotPump, the_snapshot_is_the_view_over_its_ground_and_is_written_whole) {
    Unshown unshown;
    SnapshotPump::pump(&unshown.window);
    const auto shot = SnapshotPump::snapshot(&unshown.window, QColor(0, 0, 255));
    ASSERT_TRUE(std::holds_alternative<QByteArray>(shot)) << std::get<QString>(shot).toStdString();
    const QString path = test::TempHome::current().path() + QStringLiteral("/shot.png");
    EXPECT_EQ(SnapshotPump::write(std::get<QByteArray>(shot), path), std::nullopt);
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(200, 120));
    const qreal ratio = unshown.window.devicePixelRatioF();
    // Geometry is in points and `pixelColor` takes pixels, hence the ratio. The corner point (195,
    // 115) lies 5 points from the right and bottom edges of the 200 × 120 window, inside the
    // 10-point margin, where no child covers it.
    const QPoint inBlock = (unshown.block->geometry().center() * ratio);
    const QPoint inCorner = QPoint(195, 115) * ratio;
    EXPECT_EQ(image.pixelColor(inBlock), QColor(Qt::red));
    // The window's own background is painted over the ground; a see-through one shows it.
    unshown.window.setAttribute(Qt::WA_TranslucentBackground);
    unshown.window.setAutoFillBackground(false);
    const auto see = SnapshotPump::snapshot(&unshown.window, QColor(0, 0, 255));
    QImage through = QImage::fromData(std::get<QByteArray>(see));
    EXPECT_EQ(through.pixelColor(inCorner), QColor(0, 0, 255));
}

TEST(SnapshotPump, failures_are_worded_for_the_renderers_lines) {
    QWidget empty;
    empty.resize(0, 0);
    const auto shot = SnapshotPump::snapshot(&empty, Qt::white);
    ASSERT_TRUE(std::holds_alternative<QString>(shot));
    EXPECT_EQ(std::get<QString>(shot), QStringLiteral("could not make a bitmap for (0.0, 0.0, 0.0, 0.0)"));
    EXPECT_EQ(SnapshotPump::describe(QRectF(0, 0, 700, 620)), QStringLiteral("(0.0, 0.0, 700.0, 620.0)"));
    EXPECT_EQ(SnapshotPump::describe(QRectF(0.5, 0, 1, 2)), QStringLiteral("(0.5, 0.0, 1.0, 2.0)"));
    // The bytes need not be a real picture; the folder that does not exist is what makes the write
    // fail.
    const std::optional<QString> failure =
        SnapshotPump::write(QByteArray("png"), QStringLiteral("/nonexistent-folder/shot.png"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
}

} // namespace
} // namespace quillane
