#pragma once

// Pictures drawn at test time for the recognition tests: printed text in the fonts the test
// machine has (DejaVu Sans, Noto Sans CJK SC) and QR codes from ZXing's own writer.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#include <string>

namespace quillane::test {

inline const QString latinFont = QStringLiteral("DejaVu Sans");
inline const QString chineseFont = QStringLiteral("Noto Sans CJK SC");

// One printed line: where its baseline starts, in which font and size.
struct PrintedLine {
    QString text;
    QPoint baseline;
    QString family = latinFont;
    int pixelSize = 20;
};

inline QImage printed(const QList<PrintedLine>& lines, QSize size,
                      QImage::Format format = QImage::Format_RGB32) {
    QImage picture(size, format);
    picture.fill(format == QImage::Format_ARGB32 ? QColor(Qt::transparent) : QColor(Qt::white));
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    for (const PrintedLine& line : lines) {
        QFont font(line.family);
        font.setPixelSize(line.pixelSize);
        painter.setFont(font);
        painter.drawText(line.baseline, line.text);
    }
    return picture;
}

// A reading's box, normalised from the bottom left, back in the picture's pixels, top-left form
// (for readable checks).
inline QRect pixelsOf(const QRectF& box, QSize picture) {
    const double top = (1.0 - box.y() - box.height()) * picture.height();
    return QRectF(box.x() * picture.width(), top, box.width() * picture.width(),
                  box.height() * picture.height())
        .toRect();
}

// Lines of one font set one under another, 1.5 line heights apart, from (x, first baseline).
inline QList<PrintedLine> column(const QStringList& texts, QPoint start,
                                 const QString& family = latinFont, int pixelSize = 20) {
    QList<PrintedLine> lines;
    for (qsizetype i = 0; i < texts.size(); ++i)
        lines.append({texts[i], start + QPoint(0, int(i * pixelSize * 1.5)), family, pixelSize});
    return lines;
}

// Two columns of three lines on a 600 × 160 page, the gutter a little over two line heights.
struct TwoColumns {
    QStringList left{"The left column speaks of", "apples and pears that grow",
                     "in the orchard by the river"};
    QStringList right{"The right column tells of", "boats and nets that wait",
                      "on the shore for the tide"};
    QSize size{600, 160};

    QImage page() const {
        QList<PrintedLine> lines = column(left, {20, 40}, latinFont, 18);
        lines += column(right, {320, 40}, latinFont, 18);
        return printed(lines, size);
    }
};

inline QImage pictureOf(const ZXing::BitMatrix& matrix) {
    QImage code(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            code.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return code;
}

// The modules of a QR code holding the text, `side` pixels square with a quiet zone.
inline QImage qrCode(const std::string& utf8, int side) {
    return pictureOf(ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                         .setEncoding(ZXing::CharacterSet::UTF8)
                         .setMargin(4)
                         .encode(utf8, side, side));
}

// A code whose content is bytes rather than text: ZXing marks it binary (ECI 899).
inline QImage binaryQrCode(const std::string& bytes, int side) {
    std::wstring wide;
    for (const char byte : bytes)
        wide.push_back(wchar_t(static_cast<unsigned char>(byte)));
    return pictureOf(ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                         .setEncoding(ZXing::CharacterSet::BINARY)
                         .setMargin(4)
                         .encode(wide, side, side));
}

// The codes side by side on a white picture, left to right.
inline QImage codesSideBySide(const QList<QImage>& codes) {
    int width = 40;
    int height = 0;
    for (const QImage& code : codes) {
        width += code.width() + 40;
        height = std::max(height, code.height());
    }
    QImage picture(width, height + 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    int x = 40;
    for (const QImage& code : codes) {
        painter.drawImage(x, 40, code);
        x += code.width() + 40;
    }
    return picture;
}

} // namespace quillane::test
