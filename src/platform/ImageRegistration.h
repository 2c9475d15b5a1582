#pragma once

#include <QImage>
#include <QList>

namespace quillane {

// How far the content of one picture moved up or down against another, by phase correlation
// (FFTW): both pictures as grey floats narrowed to at most 256 columns, a Hann window across, the
// normalised cross-power spectrum and its inverse. The answer is the strongest vertical
// offsets, each modulo the height: a peak at d means row r of `b` shows row r + d of `a`, or
// row r + d − height. Main thread only; plans are made once per size and kept. FFTW lives in a
// module of ours (`libquillane_fftw.so`) opened with the first comparison.
class ImageRegistration {
public:
    ImageRegistration();
    ~ImageRegistration();
    ImageRegistration(const ImageRegistration&) = delete;
    ImageRegistration& operator=(const ImageRegistration&) = delete;

    // Up to `count` offsets 0 ≤ d < height, strongest first; empty for pictures of different
    // sizes or smaller than 2 × 2.
    QList<int> verticalPeaks(const QImage& a, const QImage& b, int count = 4);

private:
    // The module's plans and buffers; made with the first comparison.
    void* plans_ = nullptr;
};

} // namespace quillane
