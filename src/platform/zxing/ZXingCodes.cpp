/*
 * Hands a grey picture to ZXing and gathers one payload for each valid QR code, or the error text
 * when ZXing throws.
 */
#include "platform/QRReader.h"

#include <ZXing/ReadBarcode.h>
#include <exception>

using namespace quillane;

// The QR codes of a grey picture (one byte a pixel): QRReader's side in ZXing.
extern "C" Q_DECL_EXPORT QRReader::Reading quillane_zxing_read(const QImage& grey) {
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    QRReader::Reading reading;
    try {
        for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
            if (!result.isValid())
                continue;
            // A code of raw bytes still takes its place, as an empty optional, so it can be told
            // from no code at all.
            if (result.contentType() == ZXing::ContentType::Binary)
                reading.payloads.append(std::nullopt);
            else
                reading.payloads.append(QString::fromStdString(result.text()));
        }
    } catch (const std::exception& error) {
        // Replaces the whole reading, payloads already gathered included.
        reading = {{}, QString::fromLocal8Bit(error.what())};
    }
    return reading;
}
