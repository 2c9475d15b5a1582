// ImageRegistration's side in FFTW: phase correlation of two pictures of the same size.
#include <QImage>
#include <QList>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <complex>
#include <fftw3.h>
#include <numbers>
#include <vector>

namespace {

constexpr int widestColumns = 256;

// The picture as grey floats, `columns` wide (neighbouring pixels averaged), windowed.
void greyWindowed(const QImage& picture, int columns, std::vector<float>& out,
                  const std::vector<float>& windowX, const std::vector<float>& windowY) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    out.assign(size_t(columns) * size_t(height), 0.0f);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int c = 0; c < columns; ++c) {
            const int from = c * width / columns;
            const int to = std::max(from + 1, (c + 1) * width / columns);
            float sum = 0;
            for (int x = from; x < to; ++x)
                sum += float(qGray(line[x]));
            out[size_t(y) * size_t(columns) + size_t(c)] = sum / float(to - from) * windowX[size_t(c)] *
                                                          windowY[size_t(y)];
        }
    }
}

std::vector<float> hann(int n) {
    std::vector<float> window(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        window[size_t(i)] = n > 1 ? float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1))) : 1.0f;
    return window;
}

struct Plans {
    QSize size; // columns × rows
    std::vector<float> a, b, correlation, windowX, windowY;
    fftwf_complex* spectrumA = nullptr;
    fftwf_complex* spectrumB = nullptr;
    fftwf_plan forwardA = nullptr, forwardB = nullptr, inverse = nullptr;

    ~Plans() { release(); }

    void release() {
        if (forwardA) fftwf_destroy_plan(forwardA);
        if (forwardB) fftwf_destroy_plan(forwardB);
        if (inverse) fftwf_destroy_plan(inverse);
        fftwf_free(spectrumA);
        fftwf_free(spectrumB);
        forwardA = forwardB = inverse = nullptr;
        spectrumA = spectrumB = nullptr;
    }

    void prepare(QSize wanted) {
        if (wanted == size)
            return;
        release();
        size = wanted;
        const int w = wanted.width(), h = wanted.height();
        const size_t real = size_t(w) * size_t(h);
        const size_t complex = size_t(h) * size_t(w / 2 + 1);
        a.assign(real, 0);
        b.assign(real, 0);
        correlation.assign(real, 0);
        windowX = hann(w);
        // Rows are not windowed: the rows two frames share lie at their opposite edges, which
        // a window there would all but erase.
        windowY.assign(size_t(h), 1.0f);
        spectrumA = fftwf_alloc_complex(complex);
        spectrumB = fftwf_alloc_complex(complex);
        forwardA = fftwf_plan_dft_r2c_2d(h, w, a.data(), spectrumA, FFTW_ESTIMATE);
        forwardB = fftwf_plan_dft_r2c_2d(h, w, b.data(), spectrumB, FFTW_ESTIMATE);
        inverse = fftwf_plan_dft_c2r_2d(h, w, spectrumA, correlation.data(), FFTW_ESTIMATE);
    }
};

} // namespace

// The plans and buffers of one ImageRegistration, kept between its calls.
extern "C" Q_DECL_EXPORT void* quillane_fftw_create_plans() {
    return new Plans;
}

extern "C" Q_DECL_EXPORT void quillane_fftw_destroy_plans(void* plans) {
    delete static_cast<Plans*>(plans);
}

// ImageRegistration::verticalPeaks' side in FFTW, with the plans of one ImageRegistration.
extern "C" Q_DECL_EXPORT QList<int> quillane_fftw_vertical_peaks(void* plans, const QImage& first,
                                                                 const QImage& second, int count) {
    const int columns = std::min(first.width(), widestColumns);
    const int rows = first.height();
    Plans& p = *static_cast<Plans*>(plans);
    p.prepare(QSize(columns, rows));
    greyWindowed(first, columns, p.a, p.windowX, p.windowY);
    greyWindowed(second, columns, p.b, p.windowX, p.windowY);
    fftwf_execute(p.forwardA);
    fftwf_execute(p.forwardB);
    const size_t bins = size_t(rows) * size_t(columns / 2 + 1);
    for (size_t i = 0; i < bins; ++i) {
        const std::complex<float> fa(p.spectrumA[i][0], p.spectrumA[i][1]);
        const std::complex<float> fb(p.spectrumB[i][0], p.spectrumB[i][1]);
        std::complex<float> cross = fa * std::conj(fb);
        const float magnitude = std::abs(cross);
        cross = magnitude > 1e-12f ? cross / magnitude : std::complex<float>(0, 0);
        p.spectrumA[i][0] = cross.real();
        p.spectrumA[i][1] = cross.imag();
    }
    fftwf_execute(p.inverse);
    // Each row offset's strength: its best column offset.
    std::vector<std::pair<float, int>> strengths(static_cast<size_t>(rows));
    for (int dy = 0; dy < rows; ++dy) {
        const float* line = p.correlation.data() + size_t(dy) * size_t(columns);
        strengths[size_t(dy)] = {*std::max_element(line, line + columns), dy};
    }
    const int kept = std::min(count, rows);
    std::partial_sort(strengths.begin(), strengths.begin() + kept, strengths.end(),
                      [](const auto& x, const auto& y) { return x.first > y.first; });
    QList<int> peaks;
    for (int i = 0; i < kept; ++i)
        peaks << strengths[size_t(i)].second;
    return peaks;
}
