/*
 * Passes a grey copy of the picture to a function found in a module loaded at run time, and
 * reports a missing function as a failure text.
 */
#include "platform/QRReader.h"

#include "platform/GreyPicture.h"
#include "platform/LoadedModule.h"

namespace quillane {

namespace {

using ReadFunction = QRReader::Reading(const QImage& grey);

ReadFunction* zxingRead() {
    static LoadedModule zxing(QStringLiteral("libquillane_zxing.so"),
                              QStringLiteral(QUILLANE_ZXING_MODULE));
    return zxing.function<ReadFunction>("quillane_zxing_read");
}

} // namespace

QRReader::Reading QRReader::read(const QImage& picture) {
    // A null picture gives no payloads and no failure, before the module is needed.
    if (picture.isNull())
        return {};
    ReadFunction* read = zxingRead();
    if (!read)
        return {{}, QStringLiteral("The QR code module could not be loaded")};
    return read(GreyPicture::of(picture));
}

} // namespace quillane
