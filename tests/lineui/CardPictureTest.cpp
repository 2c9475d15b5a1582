// A card at rest is drawn from a kept picture of itself. The picture must follow what the
// card shows and the appearance: after either changes, the line looks exactly as a line made
// afresh would.
#include "LineViewFixture.h"

#include <QApplication>
#include <QPalette>

using namespace quillane;
using namespace quillane::test;

namespace {

class CardPictureTest : public LineViewFixture {
protected:
    void TearDown() override {
        LineViewFixture::TearDown();
        QApplication::setPalette(QPalette());
    }

    static void useAppearance(bool dark) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(236, 236, 236));
        QApplication::setPalette(palette);
    }

    // The card's rectangle and what surrounds it, as the view draws it now.
    QImage cardArea(const QUuid& id) {
        QImage image(view->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        view->render(&image);
        const TolpedView* card = view->cardView(id);
        EXPECT_TRUE(card);
        return card ? image.copy(card->cardRect().toAlignedRect().adjusted(-10, -30, 10, 10)) : QImage();
    }

    // The same line under a view made now.
    QImage afresh(const QUuid& id) {
        view.reset();
        makeView(1000);
        settle();
        return cardArea(id);
    }
};

TEST_F(CardPictureTest, ANoteWhoseTextChangesIsDrawnAnew) {
    Note note;
    note.text = QStringLiteral("first words");
    line().hang(note);
    const QUuid id = line().notes().first().id;
    makeView(1000);
    settle();
    const QImage before = cardArea(id);

    note.text = QStringLiteral("other words");
    line().rewrite(id, note);
    settle();
    const QImage after = cardArea(id);
    EXPECT_NE(after, before) << "the kept picture still shows the old words";
    EXPECT_EQ(after, afresh(id));
}

TEST_F(CardPictureTest, ASwingingCardPinnedMidSwingSwingsWithItsPin) {
    const QUuid id = hangText(QStringLiteral("Words on a card"));
    makeView(1000);
    settle();
    ASSERT_TRUE(view->cardView(id));
    line().blowGustForTesting();
    pass(0.5);
    ASSERT_TRUE(view->cardView(id)->moving(seconds));
    const QImage before = cardArea(id);

    line().setPinned(id, true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->cardView(id)->moving(seconds));
    EXPECT_NE(cardArea(id), before) << "the swinging card is drawn without its pin";
}

TEST_F(CardPictureTest, ACardFollowsTheAppearance) {
    useAppearance(false);
    const QUuid id = hangText(QStringLiteral("Words on a card"));
    makeView(1000);
    settle();
    const QImage light = cardArea(id);

    useAppearance(true);
    QCoreApplication::processEvents();
    const QImage dark = cardArea(id);
    EXPECT_NE(dark, light) << "the kept picture stayed light";
    EXPECT_EQ(dark, afresh(id));
}

} // namespace
