/*
 * Opens an editor window on a real PNG for each test, hands the test its controller and canvas,
 * and closes the window afterwards. The window belongs to the shared ImageEditor, which outlives a
 * test, so TearDown waits for its controller to go before the next test starts. Helpers turn
 * picture points into canvas points and send mouse events there.
 */
#pragma once

#include "MarkFixtures.h"

#include "editor/EditorCanvasView.h"
#include "editor/EditorStore.h"
#include "editor/EditorWindowController.h"
#include "editor/ImageEditor.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace quillane::test {

// Checks done before the deadline, so a condition that already holds succeeds without any event
// being processed. Otherwise events run here between the checks, which lets timers and queued
// calls fulfil it.
inline bool waitUntil(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// An editor window on a real PNG: upper half blue, lower half red, 800 × 600.
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "editor window tests need the test session's X server";
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QPainter(&picture).fillRect(0, 0, 800, 300, Qt::blue);
        path = dir.filePath("picture.png");
        ASSERT_TRUE(picture.save(path));
        ImageEditor::shared().open(QUrl::fromLocalFile(path));
        controller = ImageEditor::shared().controller(path);
        ASSERT_NE(controller, nullptr);
        canvas = controller->canvas();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
    }
    void TearDown() override {
        // Looked up anew, because a test may have closed the window and left controller dangling.
        // saved is set first, so the close finds it true.
        if (auto* c = ImageEditor::shared().controller(path)) {
            c->saved = true;
            c->window()->close();
        }
        waitUntil([this] { return ImageEditor::shared().controller(path) == nullptr; }, 2000);
    }

    // A picture point (from the bottom-left) as a point of the canvas.
    QPoint at(double x, double y) const {
        return canvas->geometry().pictureToView().map(QPointF(x, y)).toPoint();
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(canvas, Qt::LeftButton, modifiers, from);
        // Two moves, so the canvas sees the pointer on its way and not just at the end.
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, modifiers, to);
    }
    void click(QPoint at) { QTest::mouseClick(canvas, Qt::LeftButton, {}, at); }

    QTemporaryDir dir;
    QString path;
    EditorWindowController* controller = nullptr;
    EditorCanvasView* canvas = nullptr;
};

} // namespace quillane::test
