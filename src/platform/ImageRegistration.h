#pragma once

#include <QImage>
#include <QList>

namespace quillane {

// How far the content of one picture moved up or down against another, over FFTW: both pictures
// as grey narrowed to at most 256 columns, with zero rows below them so that rows two pictures
// do not share never meet wrapped round. A shift d means row r of `b` shows row r + d of `a`.
// Main thread only; plans are made once per size and kept. FFTW lives in a module of ours
// (`libquillane_fftw.so`) opened with the first comparison and closed again when the last
// registration that compared anything goes.
class ImageRegistration {
public:
    ImageRegistration();
    ~ImageRegistration();
    ImageRegistration(const ImageRegistration&) = delete;
    ImageRegistration& operator=(const ImageRegistration&) = delete;

    // Up to `count` shifts −height < d < height, strongest first, by phase correlation (less
    // the mean, a Hann window across, the normalised cross-power spectrum): it also finds
    // content that moved sideways. Empty for pictures of different sizes or smaller than 2 × 2.
    QList<int> verticalShifts(const QImage& a, const QImage& b, int count = 4);
    // Up to `count` shifts whose shared rows (at least `leastOverlap` of them) differ least,
    // mean squared grey difference first, the larger overlap first among equals: a move
    // followed exactly however few rows it leaves shared. Empty as above.
    QList<int> closestRowShifts(const QImage& a, const QImage& b, int count, int leastOverlap);

private:
    // The module's plans and buffers, made with the first comparison; none when the module
    // cannot be opened.
    void* plans();
    static void closeModule();

    void* plans_ = nullptr;
};

} // namespace quillane
