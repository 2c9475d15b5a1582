#pragma once

#include <QImage>

namespace quillane {

// A card's resting picture brought down to the screen's own pixels, for the frames of a
// swing. The resting picture is drawn at twice the screen's density so the turn it rests at
// stays sharp; turning that anew every frame reads four times the pixels, and between frames
// they have left the processor's caches. A swinging card is in motion, so the screen's
// density is enough. Kept while the card swings, forgotten when it comes to rest.
class SwingPicture {
public:
    // `resting` at `pixelRatio`, made again when the resting picture or the ratio changes.
    const QImage& of(const QImage& resting, double pixelRatio);
    void forget();

private:
    QImage image_;
    qint64 restingKey_ = 0;
};

} // namespace quillane
