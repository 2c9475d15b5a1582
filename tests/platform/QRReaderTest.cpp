// ZXing on codes drawn with ZXing's own writer.
#include "platform/QRReader.h"
#include "support/PictureFixtures.h"

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

using Payloads = QList<std::optional<QString>>;

// Makes the comparison independent of the order in which codes are found, while duplicates still
// count: two equal payloads stay two entries. An empty optional orders before any text, so
// {"text", nullopt} becomes {nullopt, "text"}.
Payloads sorted(Payloads payloads) {
    std::sort(payloads.begin(), payloads.end());
    return payloads;
}

} // namespace

TEST(QRReader, ReadsEveryCodeOfAPicture) {
    const struct {
        const char* name;
        QImage picture;
        Payloads payloads;
    } cases[] = {
        {"one code",
         codesSideBySide({qrCode("https://example.org/a", 200)}),
         {QStringLiteral("https://example.org/a")}},
        {"two codes",
         codesSideBySide({qrCode("first", 200), qrCode("second", 200)}),
         {QStringLiteral("first"), QStringLiteral("second")}},
        {"the same code twice",
         codesSideBySide({qrCode("same", 200), qrCode("same", 200)}),
         {QStringLiteral("same"), QStringLiteral("same")}},
        {"text in UTF-8", codesSideBySide({qrCode("你好 QR", 240)}), {QStringLiteral("你好 QR")}},
        {"binary content beside text",
         codesSideBySide(
             {binaryQrCode(std::string("\x00\x01\xfe\xff\x80\x10", 6), 200), qrCode("text", 200)}),
         {std::nullopt, QStringLiteral("text")}},
        {"no code", codesSideBySide({}), {}},
    };
    for (const auto& c : cases) {
        const QRReader::Reading reading = QRReader::read(c.picture);
        // Finding no code is no failure either: the last case expects an empty list with `failure`
        // unset.
        EXPECT_FALSE(reading.failure.has_value()) << c.name;
        EXPECT_EQ(sorted(reading.payloads), sorted(c.payloads)) << c.name;
    }
}

TEST(QRReader, ACodeOnATransparentGroundIsRead) {
    const QImage code = qrCode("transparent", 200);
    QImage picture(code.size() + QSize(80, 80), QImage::Format_ARGB32);
    // Transparent pixels are black with zero alpha, so only alpha parts them from the black
    // modules drawn below.
    picture.fill(Qt::transparent);
    {
        // The block ends the painter before the picture is read.
        QPainter painter(&picture);
        // Only dark pixels are copied, 40 in from the edges, half of the 80 added to the size;
        // light ones stay transparent.
        for (int y = 0; y < code.height(); ++y)
            for (int x = 0; x < code.width(); ++x)
                if (qGray(code.pixel(x, y)) < 128)
                    painter.fillRect(40 + x, 40 + y, 1, 1, Qt::black);
    }
    EXPECT_EQ(QRReader::read(picture).payloads, Payloads{QStringLiteral("transparent")});
}
