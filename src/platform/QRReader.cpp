#include "platform/QRReader.h"

#include "platform/GreyPicture.h"

#include <ZXing/ReadBarcode.h>
#include <exception>

namespace quillane {

QRReader::Reading QRReader::read(const QImage& picture) {
    if (picture.isNull())
        return {};
    const QImage grey = GreyPicture::of(picture);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    Reading reading;
    try {
        for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
            if (!result.isValid())
                continue;
            if (result.contentType() == ZXing::ContentType::Binary)
                reading.payloads.append(std::nullopt);
            else
                reading.payloads.append(QString::fromStdString(result.text()));
        }
    } catch (const std::exception& error) {
        reading = {{}, QString::fromLocal8Bit(error.what())};
    }
    return reading;
}

} // namespace quillane
