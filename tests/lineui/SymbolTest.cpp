/*
 * Draws the listed symbols and counts their visible pixels, so a blank result fails whatever the
 * shape should look like. A symbol is drawn two ways, straight from its SVG resource and through
 * Symbol::tinted, which tells a bad drawing from a fault in tinting. The check on the views' names
 * draws nothing: it gathers names and looks them up in Symbol::names().
 */
#include "lineui/RopeMarks.h"
#include "uikit/Symbol.h"
#include "lineui/TolpedView.h"

#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Only alpha above 64 of 255 counts, so a faint trace at an edge does not pass for a drawing.
int inkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64)
                ++inked;
    return inked;
}

QImage drawnOwnSvg(const QString& name, int pixels) {
    QSvgRenderer svg(Symbol::resourcePath(name));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels, which could count as ink. Cleared
    // first, an invalid SVG comes back blank, counts 0 and fails under the symbol's name.
    image.fill(Qt::transparent);
    if (!svg.isValid())
        return image;
    QPainter painter(&image);
    svg.render(&painter, QRectF(0, 0, pixels, pixels));
    return image;
}

// A bare machine has no icon theme: every symbol must draw from our own drawing alone.
TEST(SymbolTest, EverySymbolDrawsFromItsOwnDrawing) {
    const QStringList names = Symbol::names();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const QImage own = drawnOwnSvg(name, 32);
        EXPECT_GT(inkedPixels(own), 20) << name.toStdString() << " draws nothing on its own";
        EXPECT_GT(inkedPixels(Symbol::tinted(name, 32, Qt::red)), 20) << name.toStdString();
    }
}

TEST(SymbolTest, AnUnknownNameDrawsNothing) {
    EXPECT_TRUE(Symbol::mask(QStringLiteral("no.such.symbol"), 16).isNull());
}

// Each place that draws a symbol by name names one of the list.
TEST(SymbolTest, EveryNameTheViewsAskForIsListed) {
    // These names are written out by hand; those added below come from the functions that choose
    // them.
    QStringList asked{QStringLiteral("pin"), QStringLiteral("pin.fill"),
                      QStringLiteral("line.3.horizontal.decrease"), QStringLiteral("magnifyingglass"),
                      QStringLiteral("clock"), QStringLiteral("calendar"), QStringLiteral("ellipsis"),
                      QStringLiteral("xmark"), QStringLiteral("waveform"), QStringLiteral("checkmark"),
                      QStringLiteral("qrcode")};
    for (bool propped : {false, true})
        for (RopeMark mark : {RopeMark::note, RopeMark::prop})
            asked.append(RopeMarks::symbol(mark, propped));
    for (const Payload& payload :
         {Payload::text(QStringLiteral("words")), Payload::text(QStringLiteral("https://example.org")),
          Payload::image(QUrl::fromLocalFile(QStringLiteral("/tmp/x.png"))),
          Payload::file({QUrl::fromLocalFile(QStringLiteral("/tmp")), QUrl::fromLocalFile(QStringLiteral("/"))}),
          Payload::file({QUrl::fromLocalFile(QStringLiteral("/tmp"))})})
        asked.append(TolpedView::zoomSymbol(payload));
    for (const QString& name : asked)
        EXPECT_TRUE(Symbol::names().contains(name)) << name.toStdString() << " is not in the list";
}

} // namespace
