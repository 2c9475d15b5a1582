/*
 * Renders the line into an image and judges it by the colour and opacity of single pixels. The
 * main fixture runs each of its tests under a light and a dark window colour: it sets the palette,
 * hangs five cards that just fill a page 1000 wide, and lets them come to rest. Its helpers turn a
 * spot on a card into a view pixel from the card's resting point and tilt, so they hold only once
 * the swinging has stopped. Two smaller fixtures check a palette change under an open view and the
 * clip on the notes deck.
 */
#include "LineViewFixture.h"

#include "core/PayloadCard.h"
#include "lineui/TextCardFace.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPalette>
#include <QTransform>

using namespace quillane;
using namespace quillane::test;

namespace {

// Draws a fixed line of cards offscreen and looks at chosen pixels. Each picture is also
// kept as a PNG (under $QUILLANE_TEST_ARTEFACTS, else the test's working folder).
class LineRenderTest : public LineViewFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The palette is set before the view exists, so the view is made in the appearance under test.
    // Cards show newest first, so from left to right they are blue, the long text, white, the
    // picture and the files.
    void SetUp() override {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, dark() ? QColor(30, 30, 30) : QColor(236, 236, 236));
        QApplication::setPalette(palette);

        QDir files(AppPaths::dataPath(QStringLiteral("Files")));
        files.mkpath(QStringLiteral("."));
        QList<QUrl> urls;
        for (const char* name : {"report.pdf", "notes.txt"}) {
            QFile file(files.filePath(QString::fromLatin1(name)));
            // A fatal failure here makes the test framework skip the test body, which would
            // otherwise use ids that were never set.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("content");
            urls.append(QUrl::fromLocalFile(file.fileName()));
        }
        line().hang(Payload::file(urls), Origin(QStringLiteral("Files")), true);
        picture = hangPicture(QStringLiteral("Clipboard 1.png"), {320, 200}, QColor(40, 160, 90));
        white = hangText(QStringLiteral("#ffffff"));
        hangText(QStringLiteral("A few words copied from somewhere, long enough to wrap onto more lines"));
        blue = hangText(QStringLiteral("#3366cc"));
        makeView(1000);
        // Cards arrive with a motion; sampling before it ends would miss the spots the helpers
        // compute.
        settle();
    }

    // The view is destroyed first, so putting the default palette back does not reach a view that
    // is still open.
    void TearDown() override {
        LineViewFixture::TearDown();
        QApplication::setPalette(QPalette());
    }

    bool dark() const { return GetParam(); }

    // The image has one pixel per unit of the view, so view coordinates can index it directly. It
    // is cleared first because a new QImage holds arbitrary memory and the rope tests read alpha.
    QImage render(const QString& name) {
        QImage image(view->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        view->render(&image);
        const QString folder = qEnvironmentVariable("QUILLANE_TEST_ARTEFACTS", QDir::currentPath());
        QDir().mkpath(folder);
        image.save(folder + QStringLiteral("/line-%1-%2.png").arg(name, dark() ? QStringLiteral("dark") : QStringLiteral("light")));
        return image;
    }

    // A point given in the card's own coordinates (origin at its hanging point, before its
    // tilt), where it lands in the view.
    QPoint onCard(const QUuid& id, QPointF local) const {
        const TolpedView* card = view->cardView(id);
        QTransform transform;
        transform.translate(card->restingPoint().x(), card->restingPoint().y() + view->slideOffset());
        // The transform applies the call made last first: the point turns about the hanging point
        // and is then moved into the view. Swapping the two calls would turn it about the view's
        // corner.
        transform.rotate(card->item().tilt);
        return transform.map(local).toPoint();
    }

    // Taking away the resting point puts the hanging point at the origin, the form that onCard
    // expects.
    QRectF localCard(const QUuid& id) const {
        const TolpedView* card = view->cardView(id);
        return card->cardRect().translated(-card->restingPoint());
    }

    // How many pixels of the card's text area are close to the colour.
    int inkPixels(const QImage& image, const QUuid& id, QColor ink) const {
        const Tolped& item = view->cardView(id)->item();
        // The area depends on whether the card has a caption, so the same caption question is
        // asked here before counting.
        const QRectF area = TextCardFace::textArea(localCard(id).adjusted(4, 4, -4, -4),
                                                   item.origin.caption(item.payload, 132).has_value());
        int count = 0;
        // Steps by one unit in the card's own axes. On a tilted card a pixel may be hit twice or
        // missed, so the count is an estimate, to be compared with a loose bound or with zero.
        for (double y = area.top(); y < area.bottom(); y += 1) {
            for (double x = area.left(); x < area.right(); x += 1) {
                const QColor pixel = image.pixelColor(onCard(id, {x, y}));
                if (std::abs(pixel.red() - ink.red()) < 30 && std::abs(pixel.green() - ink.green()) < 30
                    && std::abs(pixel.blue() - ink.blue()) < 30)
                    ++count;
            }
        }
        return count;
    }

    // A spot 13 in from the right and top edges of the card, given in view pixels.
    QPoint zoomBadge(const QUuid& id) const {
        const QRectF card = localCard(id);
        return onCard(id, {card.right() - 13, card.top() + 13});
    }

    QUuid picture, white, blue;
};

// The largest difference in a single channel, ignoring alpha: (40, 160, 90) against (43, 158, 90)
// gives 3.
int distance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

} // namespace

TEST_P(LineRenderTest, TheRopeTakesTheEdgeColourOfTheAppearance) {
    const QImage image = render(QStringLiteral("rope"));
    // Between the first two cards, the most opaque pixel of the column is the rope's body.
    const int x = 218;
    // Starting from full transparency, the first pixel with some alpha wins, and a later one must
    // be strictly more opaque. The rope crosses this column at about y = 22, well within the rows
    // scanned.
    QColor rope(Qt::transparent);
    for (int y = 10; y < 34; ++y) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.alpha() > rope.alpha())
            rope = pixel;
    }
    // White at 32 % has an alpha of about 82, and grey 0.55 is about 140 in each channel; the
    // bounds leave room for soft edges.
    if (dark()) {
        EXPECT_GT(rope.alpha(), 50);
        EXPECT_LT(rope.alpha(), 150);  // white at 32 %
        EXPECT_GT(rope.red(), 150);
    } else {
        EXPECT_GT(rope.alpha(), 220);  // opaque grey 0.55
        EXPECT_NEAR(rope.red(), 140, 25);
        EXPECT_NEAR(rope.blue(), 140, 25);
    }
    // Red and blue close together mean a neutral rope, in either appearance.
    EXPECT_LT(std::abs(rope.red() - rope.blue()), 12);
    // The rope fades out at both ends.
    for (int y = 0; y < 40; ++y)
        EXPECT_LT(image.pixelColor(0, y).alpha(), 10) << y;
}

// The ink must contrast with the card's own colour and not with the appearance, so the same
// expectations hold in light and dark. Blue gets white ink and not one near-black pixel; white
// gets black ink.
TEST_P(LineRenderTest, AColourValueFillsItsCardWithReadableInk) {
    const QImage image = render(QStringLiteral("colours"));
    const QRectF card = localCard(blue);
    EXPECT_LE(distance(image.pixelColor(onCard(blue, card.topLeft() + QPointF(30, 8))), QColor(0x33, 0x66, 0xcc)), 3);
    EXPECT_GT(inkPixels(image, blue, Qt::white), 10);
    EXPECT_EQ(inkPixels(image, blue, Qt::black), 0);

    EXPECT_LE(distance(image.pixelColor(onCard(white, card.topLeft() + QPointF(30, 8))), Qt::white), 3);
    EXPECT_GT(inkPixels(image, white, Qt::black), 10);
}

TEST_P(LineRenderTest, APictureCardShowsItsThumbnail) {
    const QImage image = render(QStringLiteral("picture"));
    const QRectF card = localCard(picture);
    EXPECT_EQ(card.size(), PayloadCard::outerSize(view->cardView(picture)->item()));
    EXPECT_NEAR(card.width(), 164, 1e-6);
    // The picture is a single flat colour, so scaling it down cannot change what its centre shows.
    EXPECT_LE(distance(image.pixelColor(onCard(picture, card.center())), QColor(40, 160, 90)), 3);
}

TEST_P(LineRenderTest, BadgesShowOnlyOnTheHoveredCard) {
    const QImage before = render(QStringLiteral("unhovered"));
    // Without a pointer the badge's spot must show the bare card, which gives the later comparison
    // its meaning.
    EXPECT_LE(distance(before.pixelColor(zoomBadge(blue)), QColor(0x33, 0x66, 0xcc)), 3);

    const QPointF over = onCard(blue, localCard(blue).center());
    QMouseEvent move(QEvent::MouseMove, over, view->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, so the hover state can be read straight after it. What is drawn
    // still needs the clock moved on, hence the settle below.
    QCoreApplication::sendEvent(view.get(), &move);
    EXPECT_TRUE(view->cardView(blue)->hovering());
    EXPECT_FALSE(view->cardView(white)->hovering());
    settle();

    const QImage after = render(QStringLiteral("hovered"));
    EXPECT_GT(distance(after.pixelColor(zoomBadge(blue)), QColor(0x33, 0x66, 0xcc)), 60);
    EXPECT_LE(distance(after.pixelColor(zoomBadge(white)), Qt::white), 3);
}

// The parameter becomes a readable suffix in the test names; dark() gives the saved pictures
// matching ones.
INSTANTIATE_TEST_SUITE_P(Appearances, LineRenderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "dark" : "light"; });

namespace {

class AppearanceSwitchTest : public LineViewFixture {};

QColor ropeAt(const QImage& image, int x) {
    QColor rope(Qt::transparent);
    for (int y = 10; y < 34; ++y) {
        if (image.pixelColor(x, y).alpha() > rope.alpha())
            rope = image.pixelColor(x, y);
    }
    return rope;
}

} // namespace

// The view is kept open across the change. The same column must go from an alpha above 220 to one
// below 150, with no new view made.
TEST_F(AppearanceSwitchTest, SwitchingToDarkRecoloursTheOpenLine) {
    QPalette light = QApplication::palette();
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    QApplication::setPalette(light);
    makeView(1000);
    settle();
    QImage image(view->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view->render(&image);
    EXPECT_GT(ropeAt(image, 300).alpha(), 220);

    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    // Runs the event loop, so that anything the palette change has queued is handled before the
    // second picture.
    QTest::qWait(50);
    // Without clearing, the dark rope would be blended over the opaque light one and its alpha
    // would stay high.
    image.fill(Qt::transparent);
    view->render(&image);
    EXPECT_LT(ropeAt(image, 300).alpha(), 150);
    QApplication::setPalette(QPalette());
}

namespace {

class NotesDeckRenderTest : public LineViewFixture {};

} // namespace

TEST_F(NotesDeckRenderTest, NoteCardsHangByTheWoodenClip) {
    Note note;
    note.text = QStringLiteral("Buy bread");
    line().hang(note);
    // The deck is chosen before the view is made, because makeView takes the view's height from
    // it.
    line().setDeck(Line::Deck::notes);
    makeView(1000);
    settle();
    QImage image(view->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view->render(&image);
    const QString folder = qEnvironmentVariable("QUILLANE_TEST_ARTEFACTS", QDir::currentPath());
    image.save(folder + QStringLiteral("/line-notes.png"));

    // The clip hangs from the rope in the middle; its wood is a warm brown, not metal grey.
    const TolpedView* card = view->cardViews().first();
    const QPointF top = card->restingPoint();
    int wood = 0;
    for (int y = int(top.y()) + 2; y < int(top.y()) + 34; ++y) {
        for (int x = int(top.x()) - 4; x <= int(top.x()) + 4; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Red well above blue tells brown from grey, and the alpha bound leaves out shadows
            // and soft edges. The scan covers 9 by 32 pixels, 288 in all, of which more than 40
            // must be wood.
            wood += pixel.alpha() > 200 && pixel.red() > pixel.blue() + 40;
        }
    }
    EXPECT_GT(wood, 40);
}
