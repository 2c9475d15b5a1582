#pragma once

#include "core/Line.h"
#include "lineui/LineView.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace quillane::test {

// A line with a view over it, on a clock the test moves by hand.
class LineViewFixture : public ::testing::Test {
protected:
    void TearDown() override {
        view.reset();
        line_.reset();
    }

    // The line reads its deck and marks from the settings when it is made.
    void beforeTheLine(const QString& key, const QVariant& value) {
        ASSERT_FALSE(line_) << "settings must come before the line";
        Defaults::shared().set(key, value);
    }

    Line& line() {
        if (!line_)
            line_ = std::make_unique<Line>();
        return *line_;
    }

    LineView& makeView(int width, bool revealed = true) {
        line().setRevealed(revealed);
        view = std::make_unique<LineView>(line(), nullptr, [this] { return seconds; });
        view->resize(width, line().deck() == Line::Deck::notes ? 344 : 210);
        view->show();
        return *view;
    }

    QUuid hangText(const QString& text) {
        return line().hang(Payload::text(text), Origin(QStringLiteral("Editor")), true);
    }

    // A real PNG in the pictures folder, hung as a picture card with its thumbnail.
    QUuid hangPicture(const QString& name, QSize size, QColor colour) {
        const QString folder = AppPaths::dataPath(QStringLiteral("Pictures"));
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "PNG"));
        const QUuid id = line().hang(Payload::image(QUrl::fromLocalFile(path)), Origin(std::nullopt), true);
        EXPECT_TRUE(line().waitForThumbnails(5000));
        QCoreApplication::processEvents();
        return id;
    }

    // Moves the clock on and lets the view's frame timer see it.
    void pass(double by) {
        seconds += by;
        for (int i = 0; i < 5 && view && view->isAnimating(); ++i)
            QTest::qWait(20);
    }

    // Long enough for every swing to die down.
    void settle() { pass(60); }

    double seconds = 1000;
    std::unique_ptr<Line> line_;
    std::unique_ptr<LineView> view;
};

} // namespace quillane::test
