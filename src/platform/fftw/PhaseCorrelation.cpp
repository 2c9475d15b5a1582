// ImageRegistration's side in FFTW. Its callers have checked that both pictures have the same
// size, at least 2 × 2.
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

// Fills `out` (twice the picture's rows, `columns` wide) with the picture's grey less a middle
// grey, neighbouring pixels averaged into each column; the lower half stays zero, so that the
// rows two pictures do not share never meet wrapped round.
void greyPadded(const QImage& picture, int columns, std::vector<float>& out) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    out.assign(size_t(columns) * size_t(height) * 2, 0.0f);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int c = 0; c < columns; ++c) {
            const int from = c * width / columns;
            const int to = std::max(from + 1, (c + 1) * width / columns);
            float sum = 0;
            for (int x = from; x < to; ++x)
                sum += float(qGray(line[x]));
            out[size_t(y) * size_t(columns) + size_t(c)] = sum / float(to - from) - 128.0f;
        }
    }
}

// The picture rows of a padded grey less their mean, windowed across.
void centreAndWindow(std::vector<float>& grey, int columns, int rows, const std::vector<float>& windowX) {
    const size_t count = size_t(columns) * size_t(rows);
    double total = 0;
    for (size_t i = 0; i < count; ++i)
        total += grey[i];
    const float mean = float(total / double(count));
    for (size_t i = 0; i < count; ++i)
        grey[i] = (grey[i] - mean) * windowX[i % size_t(columns)];
}

// Each row's sum of squares, as running totals: sums[r] covers rows 0 … r − 1.
std::vector<double> runningRowEnergy(const std::vector<float>& grey, int columns, int rows) {
    std::vector<double> sums(size_t(rows) + 1, 0.0);
    for (int r = 0; r < rows; ++r) {
        double energy = 0;
        for (int c = 0; c < columns; ++c) {
            const double v = grey[size_t(r) * size_t(columns) + size_t(c)];
            energy += v * v;
        }
        sums[size_t(r) + 1] = sums[size_t(r)] + energy;
    }
    return sums;
}

std::vector<float> hann(int n) {
    std::vector<float> window(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        window[size_t(i)] = n > 1 ? float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1))) : 1.0f;
    return window;
}

// The `count` values of the smallest (or largest) key, in that order.
QList<int> ranked(std::vector<std::pair<double, int>> keyed, int count, bool largestFirst) {
    const int kept = std::min(count, int(keyed.size()));
    std::partial_sort(keyed.begin(), keyed.begin() + kept, keyed.end(), [largestFirst](const auto& x, const auto& y) {
        return largestFirst ? x.first > y.first : x.first < y.first;
    });
    QList<int> values;
    for (int i = 0; i < kept; ++i)
        values << keyed[size_t(i)].second;
    return values;
}

struct Plans {
    QSize size; // the pictures' columns × rows; the transforms run over twice the rows
    std::vector<float> a, b, correlation, windowX;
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
        const int w = wanted.width(), h = 2 * wanted.height();
        const size_t real = size_t(w) * size_t(h);
        const size_t complex = size_t(h) * size_t(w / 2 + 1);
        a.assign(real, 0);
        b.assign(real, 0);
        correlation.assign(real, 0);
        windowX = hann(w);
        spectrumA = fftwf_alloc_complex(complex);
        spectrumB = fftwf_alloc_complex(complex);
        forwardA = fftwf_plan_dft_r2c_2d(h, w, a.data(), spectrumA, FFTW_ESTIMATE);
        forwardB = fftwf_plan_dft_r2c_2d(h, w, b.data(), spectrumB, FFTW_ESTIMATE);
        inverse = fftwf_plan_dft_c2r_2d(h, w, spectrumA, correlation.data(), FFTW_ESTIMATE);
    }

    // correlation[dy][dx] = Σ a[r + dy][c + dx] · b[r][c], rows and columns wrapped round, times
    // the number of samples; whitened keeps only each frequency's phase.
    void correlate(bool whitened) {
        fftwf_execute(forwardA);
        fftwf_execute(forwardB);
        const size_t bins = size_t(2 * size.height()) * size_t(size.width() / 2 + 1);
        for (size_t i = 0; i < bins; ++i) {
            const std::complex<float> fa(spectrumA[i][0], spectrumA[i][1]);
            const std::complex<float> fb(spectrumB[i][0], spectrumB[i][1]);
            std::complex<float> cross = fa * std::conj(fb);
            if (whitened) {
                const float magnitude = std::abs(cross);
                cross = magnitude > 1e-12f ? cross / magnitude : std::complex<float>(0, 0);
            }
            spectrumA[i][0] = cross.real();
            spectrumA[i][1] = cross.imag();
        }
        fftwf_execute(inverse);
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

// What FFTW's planner keeps of every plan it made, dropped before the module is closed; only
// when no plans are left.
extern "C" Q_DECL_EXPORT void quillane_fftw_forget_plans() {
    fftwf_cleanup();
}

extern "C" Q_DECL_EXPORT QList<int> quillane_fftw_vertical_shifts(void* plans, const QImage& first,
                                                                  const QImage& second, int count) {
    const int columns = std::min(first.width(), widestColumns);
    const int rows = first.height();
    Plans& p = *static_cast<Plans*>(plans);
    p.prepare(QSize(columns, rows));
    greyPadded(first, columns, p.a);
    greyPadded(second, columns, p.b);
    centreAndWindow(p.a, columns, rows, p.windowX);
    centreAndWindow(p.b, columns, rows, p.windowX);
    p.correlate(true);
    // Each row offset's strength: its best column offset. Offsets past the height are moves
    // back up.
    std::vector<std::pair<double, int>> strengths;
    for (int dy = 0; dy < 2 * rows; ++dy) {
        if (dy == rows)
            continue;
        const float* line = p.correlation.data() + size_t(dy) * size_t(columns);
        strengths.emplace_back(*std::max_element(line, line + columns), dy < rows ? dy : dy - 2 * rows);
    }
    return ranked(std::move(strengths), count, true);
}

extern "C" Q_DECL_EXPORT QList<int> quillane_fftw_closest_row_shifts(void* plans, const QImage& first,
                                                                     const QImage& second, int count,
                                                                     int leastOverlap) {
    const int columns = std::min(first.width(), widestColumns);
    const int rows = first.height();
    Plans& p = *static_cast<Plans*>(plans);
    p.prepare(QSize(columns, rows));
    greyPadded(first, columns, p.a);
    greyPadded(second, columns, p.b);
    const std::vector<double> energyA = runningRowEnergy(p.a, columns, rows);
    const std::vector<double> energyB = runningRowEnergy(p.b, columns, rows);
    p.correlate(false);
    const double samples = 2.0 * rows * columns;
    // For a shift d ≥ 0, rows d … rows − 1 of the first meet rows 0 … rows − d − 1 of the
    // second; for d < 0 rows 0 … rows + d − 1 meet rows −d … rows − 1.
    std::vector<std::pair<double, int>> differences;
    for (int d = -(rows - 1); d < rows; ++d) {
        const int overlap = rows - std::abs(d);
        if (overlap < std::max(leastOverlap, 1))
            continue;
        const int fromA = std::max(d, 0);
        const int fromB = std::max(-d, 0);
        const double squares = energyA[size_t(fromA + overlap)] - energyA[size_t(fromA)] +
                               energyB[size_t(fromB + overlap)] - energyB[size_t(fromB)];
        const double cross = p.correlation[size_t(d >= 0 ? d : 2 * rows + d) * size_t(columns)] / samples;
        const double mean = std::max(0.0, squares - 2 * cross) / (double(overlap) * columns);
        // Among equals the larger overlap comes first.
        differences.emplace_back(mean + std::abs(d) * 1e-9, d);
    }
    // Only the bottoms of the valleys: a shift one row off the best is no second answer.
    std::vector<std::pair<double, int>> valleys;
    for (size_t i = 0; i < differences.size(); ++i) {
        const bool belowLeft = i == 0 || differences[i].first <= differences[i - 1].first;
        const bool belowRight = i + 1 == differences.size() || differences[i].first <= differences[i + 1].first;
        if (belowLeft && belowRight)
            valleys.push_back(differences[i]);
    }
    return ranked(std::move(valleys), count, false);
}
