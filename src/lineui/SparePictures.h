#pragma once

#include <QImage>
#include <chrono>

namespace quillane {

// Pictures whose pixels lie in memory kept from pictures let go of. Each copy makes the new
// card's pictures afresh while a card leaving the page lets go of the same, and on a virtual
// machine every page of fresh memory costs a fault the first time it is touched: a card's
// picture then costs more to get than to paint. When the last copy of a picture taken here
// goes, its memory is kept for the next one that fits, up to a few megabytes in all, while
// pictures keep coming: once none has been taken or let go of for a rest, the kept memory goes
// back to the system (the line at rest needs none of it until the next copy).
class SparePictures {
public:
    static constexpr std::chrono::milliseconds defaultRest = std::chrono::seconds(20);

    // A picture of that size and format, its pixels as the memory was left: callers paint
    // every pixel or fill it first. Formats of other than 32 bits a pixel are made as usual.
    static QImage take(QSize size, QImage::Format format);
    // The bytes kept for later pictures.
    static qsizetype keptBytes();
    // How long the memory is kept without a picture taken or let go of; tests shorten it.
    static void setRest(std::chrono::milliseconds rest);
};

} // namespace quillane
