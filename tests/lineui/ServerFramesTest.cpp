#include "lineui/ServerFrames.h"
#include "CardPictures.h"
#include "lineui/FramePainting.h"
#include "lineui/SparePictures.h"
#include "lineui/TurnedLayer.h"
#include "platform/PaintThreads.h"
#include "platform/QtXcb.h"
#include "platform/RootPixels.h"
#include "platform/ServerCanvas.h"
#include "platform/UploadSegment.h"
#include "support/X11Peer.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <functional>
#include <map>
#include <tuple>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

using Paint = std::function<void(QPainter&)>;

// A window like the line's panel: it paints what lies beneath it, replacing, and holds a
// widget that paints the scene. Like the line, the scene paints its frames itself when asked.
class Panel : public QWidget, public FramePainting {
public:
    explicit Panel(bool scenePaintsFrames = false) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, 320, 240);
        // At the screen's density, as the panel reads what lies beneath it.
        const double ratio = devicePixelRatioF();
        backdrop_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
        backdrop_.setDevicePixelRatio(ratio);
        QPainter stripes(&backdrop_);
        for (int x = 0; x < width(); x += 8)
            stripes.fillRect(x, 0, 8, height(), QColor(40 + x % 200, 90, 150 - x % 100));
        scene_ = scenePaintsFrames ? new SelfPaintingScene(this) : new Scene(this);
        scene_->setGeometry(0, 10, 320, 230);
    }
    QWidget& scene() const { return *scene_; }
    void setPaint(Paint paint) { scene_->paint = std::move(paint); }

    // What the window shows on the screen, as the X server holds it.
    QImage onScreen() const {
        return devicePixelsOnly(
            screen()->grabWindow(winId()).toImage().convertToFormat(QImage::Format_RGB32));
    }
    // What Qt paints of it.
    QImage painted() {
        return devicePixelsOnly(grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    // Both pictures are compared pixel by pixel, whatever the screen's density.
    static QImage devicePixelsOnly(QImage image) {
        image.setDevicePixelRatio(1);
        return image;
    }
    // The pixels of the pictures above that lie in `rect` (the window's coordinates).
    QRect devicePixels(const QRect& rect) const {
        const double ratio = devicePixelRatioF();
        return QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect();
    }

    void paintFrame(QPainter& painter, const QRegion& region) override {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const double ratio = backdrop_.devicePixelRatio();
        for (const QRect& rect : region)
            PaintThreads::placeInBands(
                painter, rect.topLeft(), backdrop_,
                QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio)
                    .toAlignedRect());
        painter.restore();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        paintFrame(painter, event->region());
    }

private:
    struct Scene : QWidget {
        using QWidget::QWidget;
        Paint paint;
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            if (paint)
                paint(painter);
        }
    };
    struct SelfPaintingScene : Scene, FramePainting {
        using Scene::Scene;
        void paintFrame(QPainter& painter, const QRegion&) override {
            if (paint)
                paint(painter);
        }
    };
    QImage backdrop_;
    Scene* scene_ = nullptr;
};

struct Case {
    const char* name;
    Paint paint;
};

const QImage& card() {
    static const QImage picture = cardPicture(cardBounds, 1);
    return picture;
}

const QImage& denseCard() {
    static const QImage picture = cardPicture(cardBounds, 2);
    return picture;
}

template <bool scenePaintsFrames> class ShownPanelOf : public ::testing::Test {
protected:
    void SetUp() override {
        requireDisplay();
        panel_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel_));
        QTest::qWait(50);
    }
    X11Lock lock_;
    Panel panel_{scenePaintsFrames};
};
using ShownPanel = ShownPanelOf<false>;
using SelfPaintingPanel = ShownPanelOf<true>;

class ServerFramesTest : public ShownPanel, public ::testing::WithParamInterface<Case> {};
class SelfPaintedFramesTest : public SelfPaintingPanel,
                              public ::testing::WithParamInterface<Case> {};

// Counts the paint events Qt sends a widget.
class PaintEvents : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

QImage pictureOf(QColor colour) {
    QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

// A label like the pager's count, on `parent`, over a scene holding a card.
QLabel* countOver(Panel& panel, QWidget& parent) {
    auto* label = new QLabel(QStringLiteral("1-10 / 12"), &parent);
    label->setGeometry(180, 170, 120, 30);
    label->show();
    panel.setPaint([](QPainter& p) { p.drawImage(QPointF(20, 10), card()); });
    return label;
}

} // namespace

// Text, fills and clips are Qt's to paint: such a frame is not drawn at all.
TEST_F(ShownPanel, AFrameHoldingMoreThanPicturesIsLeftToQt) {
    const QImage before = panel_.onScreen();
    for (const Paint& paint :
         {Paint([](QPainter& p) { p.fillRect(10, 10, 50, 50, Qt::red); }),
          Paint([](QPainter& p) { p.drawText(20, 20, "text"); }), Paint([](QPainter& p) {
              p.setClipRect(0, 0, 100, 100);
              p.drawImage(QPointF(10, 10), card());
          })}) {
        panel_.setPaint(paint);
        ServerFrames frames(panel_.scene());
        EXPECT_FALSE(frames.present(panel_.scene().rect()));
        EXPECT_TRUE(frames.stale().isEmpty());
        EXPECT_EQ(panel_.onScreen(), before);
    }
}

// Only the region asked for changes; an expose has Qt paint what the server drew, as the
// scene now is, before it shows its backing store.
TEST_F(ShownPanel, OnlyTheRegionAskedForIsDrawnAndAnExposeHandsItBackToQt) {
    const QImage before = panel_.onScreen();
    panel_.setPaint([](QPainter& p) { p.drawImage(QPointF(30, 20), card()); });
    const QImage after = panel_.painted();
    const QRect region(100, 40, 120, 90); // the scene's coordinates
    ServerFrames frames(panel_.scene());
    ASSERT_TRUE(frames.present(region));
    const QImage shown = panel_.onScreen();
    const QRect inWindow = region.translated(panel_.scene().pos());
    const QRect pixels = panel_.devicePixels(inWindow);
    EXPECT_LT(colourDifference(shown.copy(pixels), after.copy(pixels)).first, 1.0);
    QImage outside = shown;
    QPainter(&outside).drawImage(pixels.topLeft(), before.copy(pixels));
    EXPECT_EQ(outside, before);
    EXPECT_EQ(frames.stale(), QRegion(inWindow));

    frames.settle();
    panel_.setPaint([](QPainter& p) { p.drawImage(QPointF(120, 30), card()); });
    const QImage moved = panel_.painted();
    QWidget cover;
    cover.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    cover.setGeometry(inWindow.adjusted(-10, -10, 10, 10));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    cover.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.stale().isEmpty(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(panel_.onScreen().copy(pixels), moved.copy(pixels));
}

// A small widget that paints text is laid as a picture of itself, taken again once Qt has
// painted it anew.
TEST_F(ShownPanel, ASmallWidgetPaintingTextIsLaidAsAPictureOfItself) {
    QLabel* label = countOver(panel_, panel_);
    QTest::qWait(100);
    ServerFrames frames(panel_.scene());
    for (const QString& text : {QStringLiteral("1-10 / 12"), QStringLiteral("11-12 / 12")}) {
        label->setText(text);
        QTest::qWait(100);
        ASSERT_TRUE(frames.present(panel_.scene().rect())) << qPrintable(text);
        const QRect area = panel_.devicePixels(label->geometry());
        const auto [mean, largest] =
            colourDifference(panel_.onScreen().copy(area), panel_.painted().copy(area));
        EXPECT_LT(mean, 0.5) << qPrintable(text) << ", largest " << largest;
    }
}

// The server keeps a picture while frames lay it, and lets it go once they no longer do.
TEST_F(ShownPanel, TheServerKeepsOnlyThePicturesStillLaid) {
    const auto canvas = ServerCanvas::forWindow(quint32(panel_.winId()), panel_.size());
    ASSERT_TRUE(canvas);
    const PictureRecorder::Placed red{pictureOf(Qt::red), QRect(0, 0, 40, 30), QTransform()};
    const PictureRecorder::Placed blue{pictureOf(Qt::blue), QRect(0, 0, 40, 30),
                                       QTransform::fromTranslate(50, 0)};
    canvas->draw(QRect(0, 0, 100, 40), {red, blue});
    canvas->draw(QRect(0, 0, 100, 40), {red, blue});
    EXPECT_EQ(canvas->keptPictures(), 2);
    canvas->forgetUnused();
    EXPECT_EQ(canvas->keptPictures(), 2);
    canvas->draw(QRect(0, 0, 100, 40), {red});
    canvas->forgetUnused();
    EXPECT_EQ(canvas->keptPictures(), 1);
    const QImage shown = panel_.onScreen();
    EXPECT_EQ(shown.pixel(10, 10), QColor(Qt::red).rgb());
    EXPECT_EQ(shown.pixel(60, 10), qRgb(0, 0, 0)) << "cleared, with nothing laid there";
}

// A picture let go of and painted again for another card is sent up anew: the server's copy
// of what it showed before is not laid in its place.
TEST_F(ShownPanel, ASparePicturePaintedAgainIsLaidAsItIsNow) {
    const auto canvas = ServerCanvas::forWindow(quint32(panel_.winId()), panel_.size());
    ASSERT_TRUE(canvas);
    QImage picture = SparePictures::take(QSize(40, 30), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    canvas->draw(QRect(0, 0, 100, 40), {{picture, picture.rect(), QTransform()}});
    ASSERT_EQ(panel_.onScreen().pixel(10, 10), QColor(Qt::red).rgb());
    const uchar* pixels = picture.constBits();
    picture = QImage();
    QImage again = SparePictures::take(QSize(40, 30), QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(again.constBits(), pixels);
    again.fill(Qt::blue);
    canvas->draw(QRect(0, 0, 100, 40), {{again, again.rect(), QTransform()}});
    EXPECT_EQ(panel_.onScreen().pixel(10, 10), QColor(Qt::blue).rgb());
}

// Laid by the server, the frame looks as Qt paints it.
TEST_P(ServerFramesTest, TheServerLaysTheFrameAsQtPaintsIt) {
    panel_.setPaint(GetParam().paint);
    ServerFrames frames(panel_.scene());
    ASSERT_TRUE(frames.present(panel_.scene().rect()));
    const QImage shown = panel_.onScreen();
    const QImage painted = panel_.painted();
    ASSERT_EQ(shown.size(), painted.size());
    const auto [mean, largest] = colourDifference(shown, painted);
    EXPECT_LT(mean, 1.0) << "largest " << largest;
}

// Painted by the window and the scene themselves, with no paint event, the frame looks the same.
TEST_P(SelfPaintedFramesTest, TheFrameLooksAsQtPaintsIt) {
    panel_.setPaint(GetParam().paint);
    PaintEvents paints;
    panel_.scene().installEventFilter(&paints);
    ServerFrames frames(panel_.scene());
    ASSERT_TRUE(frames.present(panel_.scene().rect()));
    EXPECT_EQ(paints.count, 0) << "the frame went through Qt's widget painting";
    const auto [mean, largest] = colourDifference(panel_.onScreen(), panel_.painted());
    EXPECT_LT(mean, 1.0) << "largest " << largest;
}

// A widget of Qt's showing where the frame draws has the frame go through Qt's painting, with
// the widget laid as a picture of itself; one elsewhere does not.
TEST_F(SelfPaintingPanel, AnotherWidgetWhereTheFrameDrawsHasItPaintedTheUsualWay) {
    QLabel* label = countOver(panel_, panel_);
    QTest::qWait(100);
    PaintEvents paints;
    panel_.scene().installEventFilter(&paints);
    ServerFrames frames(panel_.scene());
    ASSERT_TRUE(frames.present(QRect(0, 0, 150, 100)));
    EXPECT_EQ(paints.count, 0) << "the label lies outside this frame";
    ASSERT_TRUE(frames.present(panel_.scene().rect()));
    EXPECT_GT(paints.count, 0);
    const QRect area = panel_.devicePixels(label->geometry());
    const auto [mean, largest] =
        colourDifference(panel_.onScreen().copy(area), panel_.painted().copy(area));
    EXPECT_LT(mean, 0.5) << "largest " << largest;
}

// A rider standing where it is drawn keeps the frame out of Qt's painting too: it is laid from
// its own pictures, taken once.
TEST_F(SelfPaintingPanel, ARiderInPlaceIsLaidFromItsPicturesAsQtPaintsIt) {
    QLabel* label = countOver(panel_, panel_.scene());
    QTest::qWait(100);
    PaintEvents scenePaints;
    panel_.scene().installEventFilter(&scenePaints);
    PaintEvents labelPaints;
    label->installEventFilter(&labelPaints);
    ServerFrames frames(panel_.scene());
    ASSERT_TRUE(frames.present(panel_.scene().rect(), {label, label->pos()}));
    const int labelPaintsFirst = labelPaints.count;
    ASSERT_TRUE(frames.present(panel_.scene().rect(), {label, label->pos()}));
    EXPECT_EQ(scenePaints.count, 0) << "the frame went through Qt's widget painting";
    EXPECT_EQ(labelPaints.count, labelPaintsFirst) << "the rider was painted for every frame";
    const auto [mean, largest] = colourDifference(panel_.onScreen(), panel_.painted());
    EXPECT_LT(mean, 0.5) << "largest " << largest;
}

// Frame after frame the same picture is laid moved, scaled, turned, then as at first: each
// frame shows it as laid then, not as the frame before laid it.
TEST_F(SelfPaintingPanel, APictureLaidAgainShowsAsLaidThisTime) {
    const QList<Paint> frames = {
        [](QPainter& p) { p.drawImage(QPointF(40, 20), card()); },
        [](QPainter& p) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(QPointF(60, 30), cardBounds.size() * 1.25), card());
        },
        [](QPainter& p) {
            p.translate(150, 8);
            p.rotate(9);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(cardBounds, card());
        },
        [](QPainter& p) { p.drawImage(QPointF(40, 20), card()); },
    };
    ServerFrames server(panel_.scene());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        panel_.setPaint(frames[i]);
        ASSERT_TRUE(server.present(panel_.scene().rect()));
        const auto [mean, largest] = colourDifference(panel_.onScreen(), panel_.painted());
        EXPECT_LT(mean, 1.0) << "frame " << i << ", largest " << largest;
    }
}

// What fails to be a picture leaves the frame to Qt, painted by the widgets themselves or not.
TEST_F(SelfPaintingPanel, AFrameHoldingMoreThanPicturesIsLeftToQt) {
    panel_.setPaint([](QPainter& p) { p.drawText(20, 20, "text"); });
    ServerFrames frames(panel_.scene());
    EXPECT_FALSE(frames.present(panel_.scene().rect()));
}

const auto pictureCases = ::testing::Values(
    Case{"placed_on_whole_pixels", [](QPainter& p) { p.drawImage(QPointF(40, 20), card()); }},
    Case{"turned_and_faded",
         [](QPainter& p) {
             p.translate(160, 5);
             p.rotate(7);
             p.setOpacity(0.6);
             p.setRenderHint(QPainter::SmoothPixmapTransform);
             p.drawImage(cardBounds, card());
         }},
    Case{"turned_from_a_denser_picture", [](QPainter& p) {
             p.translate(150, 8);
             TurnedLayer::drawTurning(p, denseCard(), cardBounds, -12);
         }});
const auto caseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Pictures, ServerFramesTest, pictureCases, caseName);
INSTANTIATE_TEST_SUITE_P(Pictures, SelfPaintedFramesTest, pictureCases, caseName);

// Pixels read off the root and kept on the server are laid from there, with nothing sent up.
TEST_F(ShownPanel, RootPixelsKeptOnTheServerAreLaidWithoutAnUpload) {
    const QRect beneath(400, 300, 200, 120);
    const std::optional<QImage> root = RootPixels::read(beneath, /*alsoOnServer=*/true);
    ASSERT_TRUE(root);
    const auto canvas = ServerCanvas::forWindow(quint32(panel_.winId()), panel_.size());
    ASSERT_TRUE(canvas);
    const PictureRecorder::Placed placed{*root, root->rect(), QTransform::fromTranslate(10, 10),
                                         1.0,   false,        true};
    canvas->draw(QRect(0, 0, 320, 240), {placed});
    EXPECT_EQ(canvas->uploadedBytes(), 0);
    EXPECT_EQ(panel_.onScreen().copy(10, 10, 200, 120),
              root->convertToFormat(QImage::Format_RGB32));

    const PictureRecorder::Placed copy{root->copy(), root->rect(), QTransform(), 1.0, false, true};
    canvas->draw(QRect(0, 0, 320, 240), {copy});
    EXPECT_EQ(canvas->uploadedBytes(), root->sizeInBytes()) << "a copy's pixels lie elsewhere";
}

// A part of a picture, scaled, shows only that part: none of the pixels around it (here the
// card's dark border) along its edges.
TEST_F(ShownPanel, APartOfAPictureShowsNothingAroundIt) {
    panel_.setPaint([](QPainter& p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(40.5, 20.25, 150, 120), card(), QRectF(16, 24, 100, 80));
    });
    ServerFrames frames(panel_.scene());
    ASSERT_TRUE(frames.present(panel_.scene().rect()));
    EXPECT_LT(colourDifference(panel_.onScreen(), panel_.painted()).first, 1.0);
}

// A rider is laid where the frame asks, over the rest, and not where it stands; once Qt has
// painted the window again, frames show the rider as it looks now.
TEST_F(ShownPanel, ARiderIsLaidWhereAskedAndAsItLooksNow) {
    QLabel* label = countOver(panel_, panel_.scene());
    const QPoint standing = label->pos();
    const QPoint at(60, 40);
    // What Qt paints with the label where the frame draws it.
    const auto paintedWithLabelAt = [&](QPoint place) {
        label->move(place);
        const QImage picture = panel_.painted();
        label->move(standing);
        return picture;
    };
    QTest::qWait(100);
    ServerFrames frames(panel_.scene());
    for (const QString& text : {QStringLiteral("1-10 / 12"), QStringLiteral("11-12 / 12")}) {
        label->setText(text);
        QTest::qWait(100);
        const QImage expected = paintedWithLabelAt(at);
        QTest::qWait(100);
        ASSERT_TRUE(frames.present(panel_.scene().rect(), {label, at})) << qPrintable(text);
        EXPECT_EQ(label->pos(), standing);
        const QImage shown = panel_.onScreen();
        const QRect riding =
            panel_.devicePixels(QRect(label->mapTo(&panel_, at - standing), label->size()));
        const auto [mean, largest] = colourDifference(shown.copy(riding), expected.copy(riding));
        EXPECT_LT(mean, 0.5) << qPrintable(text) << ", largest " << largest;
        EXPECT_LT(colourDifference(shown, expected).first, 0.5) << "elsewhere";
    }
}

// A swinging card turned by this program and sent up looks as the server turns it, faded or
// not, partly off the canvas too; and it goes the way asked.
TEST_F(ShownPanel, ATurnedPictureLooksTheSameTurnedHereOrByTheServer) {
    if (!UploadSegment::attach(QtXcb::connection(), 4096))
        GTEST_SKIP() << "this X server shares no memory with its clients: it turns every picture";
    QList<PictureRecorder::Placed> frame;
    for (const auto& [degrees, opacity, at] :
         {std::tuple{11.0, 1.0, QPointF(90, -20)}, std::tuple{-4.5, 0.55, QPointF(210, 40)},
          std::tuple{2.2, 1.0, QPointF(290, 100)}}) {
        QTransform transform;
        transform.translate(at.x(), at.y());
        transform.rotate(degrees);
        PictureRecorder::Placed placed{card(), card().rect(), transform};
        placed.opacity = opacity;
        placed.smooth = true;
        frame.append(placed);
    }
    const QRect whole(QPoint(0, 0), panel_.size());
    std::map<ServerCanvas::Turning, QImage> shown;
    for (const ServerCanvas::Turning turning :
         {ServerCanvas::Turning::byServer, ServerCanvas::Turning::here}) {
        ServerCanvas::setTurning(turning);
        const auto canvas = ServerCanvas::forWindow(quint32(panel_.winId()), panel_.size());
        ServerCanvas::setTurning(ServerCanvas::Turning::automatic);
        ASSERT_TRUE(canvas);
        canvas->draw(whole, frame);
        shown[turning] = panel_.onScreen();
        EXPECT_EQ(canvas->turnedHere(), turning == ServerCanvas::Turning::here ? 3 : 0);
    }
    const auto [mean, largest] = colourDifference(shown[ServerCanvas::Turning::here],
                                                  shown[ServerCanvas::Turning::byServer]);
    EXPECT_LT(mean, 0.3);
    EXPECT_LE(largest, 4);
}
