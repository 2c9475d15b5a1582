#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace quillane {

// The QR codes in a picture, read on the device by ZXing-cpp (QR only, trying harder). ZXing
// lives in a module of ours (`libquillane_zxing.so`) opened with the first picture searched.
class QRReader {
public:
    struct Reading {
        // The text of each code found, in ZXing's order; none for a code whose content is
        // binary rather than text.
        QList<std::optional<QString>> payloads;
        std::optional<QString> failure; // why the picture could not be searched
    };

    static Reading read(const QImage& picture);
};

} // namespace quillane
