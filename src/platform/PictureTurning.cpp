#include "platform/PictureTurning.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quillane {

namespace {

constexpr int fixedShift = 16;
constexpr double fixedOne = 65536.0;

// The four pixels around a sample: top left, top right, bottom left, bottom right.
struct Four {
    quint32 tl, tr, bl, br;
};

// Pixels are weighed in 1/256ths. Each step rounds, so a channel may land one off the exact
// weighing, as the server's own (which weighs in 1/128ths) does too.
#if defined(__SSE2__)
// `top` and `bottom` hold two pixels each, left and right, in their low 64 bits.
inline __attribute__((always_inline)) quint32 weighedPairs(__m128i top, __m128i bottom, int wx,
                                                           int wy, int alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i rounding = _mm_set1_epi16(128);
    top = _mm_unpacklo_epi8(top, zero);
    bottom = _mm_unpacklo_epi8(bottom, zero);
    // Down first: both columns at once; at most 255 × 256 + 128 stays within 16 bits.
    const __m128i down = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - wy))),
                                    _mm_mullo_epi16(bottom, _mm_set1_epi16(short(wy)))),
                      rounding),
        8);
    const __m128i across = _mm_mullo_epi16(
        down, _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - wx)), _mm_set1_epi16(short(wx))));
    __m128i sum = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), rounding), 8);
    if (alpha < 255) {
        // x · a / 255, rounded, as the server fades through a mask.
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(sum, _mm_set1_epi16(short(alpha))),
                                        rounding);
        sum = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    }
    return quint32(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
}

inline __attribute__((always_inline)) quint32 weighed(const Four& four, int wx, int wy,
                                                      int alpha) {
    return weighedPairs(_mm_set_epi32(0, 0, int(four.tr), int(four.tl)),
                        _mm_set_epi32(0, 0, int(four.br), int(four.bl)), wx, wy, alpha);
}

inline __attribute__((always_inline)) quint32 weighedInside(const quint32* upper,
                                                            const quint32* lower, int wx, int wy,
                                                            int alpha) {
    return weighedPairs(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper)),
                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower)), wx, wy, alpha);
}
#else
quint32 weighed(const Four& four, int wx, int wy, int alpha) {
    quint32 result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto channel = [shift](quint32 pixel) { return int((pixel >> shift) & 0xff); };
        const int top = (channel(four.tl) * (256 - wy) + channel(four.bl) * wy + 128) >> 8;
        const int right = (channel(four.tr) * (256 - wy) + channel(four.br) * wy + 128) >> 8;
        int value = (top * (256 - wx) + right * wx + 128) >> 8;
        if (alpha < 255) {
            const int t = value * alpha + 128;
            value = (t + (t >> 8)) >> 8;
        }
        result |= quint32(value) << shift;
    }
    return result;
}

quint32 weighedInside(const quint32* upper, const quint32* lower, int wx, int wy, int alpha) {
    return weighed({upper[0], upper[1], lower[0], lower[1]}, wx, wy, alpha);
}
#endif

#if defined(__x86_64__)
// Two neighbouring samples weighed at once, unfaded, where the processor has AVX2: the same
// sums as weighedPairs, in the two halves of one register.
__attribute__((target("avx2"))) void weighedTwo(const quint32* upperA, const quint32* upperB,
                                                qsizetype rowWords, int wxa, int wya, int wxb,
                                                int wyb, quint32* out) {
    const auto pair = [](const quint32* a, const quint32* b) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    };
    const __m256i top = _mm256_cvtepu8_epi16(pair(upperA, upperB));
    const __m256i bottom = _mm256_cvtepu8_epi16(pair(upperA + rowWords, upperB + rowWords));
    const __m256i rounding = _mm256_set1_epi16(128);
    const __m256i wy = _mm256_set_m128i(_mm_set1_epi16(short(wyb)), _mm_set1_epi16(short(wya)));
    const __m256i wyLeft = _mm256_sub_epi16(_mm256_set1_epi16(256), wy);
    const __m256i down = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(top, wyLeft), _mm256_mullo_epi16(bottom, wy)),
                         rounding),
        8);
    const auto weights = [](int wx) {
        return _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - wx)), _mm_set1_epi16(short(wx)));
    };
    const __m256i across = _mm256_mullo_epi16(down, _mm256_set_m128i(weights(wxb), weights(wxa)));
    const __m256i sum = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(across, _mm256_srli_si256(across, 8)), rounding), 8);
    const __m256i packed = _mm256_packus_epi16(sum, sum);
    out[0] = quint32(_mm_cvtsi128_si32(_mm256_castsi256_si128(packed)));
    out[1] = quint32(_mm_cvtsi128_si32(_mm256_extracti128_si256(packed, 1)));
}

bool weighsTwoAtOnce() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

class Sampler {
public:
    explicit Sampler(const QImage& picture)
        : bits_(picture.constBits()), stride_(picture.bytesPerLine()), width_(picture.width()),
          height_(picture.height()) {}

    // The sample at `u`, `v` (16.16, already moved by half a pixel to the pixels' corners).
    inline __attribute__((always_inline)) quint32 at(qint32 u, qint32 v, int alpha) const {
        const int x = u >> fixedShift;
        const int y = v >> fixedShift;
        if (x < -1 || y < -1 || x >= width_ || y >= height_)
            return 0;
        const int wx = (u >> 8) & 0xff;
        const int wy = (v >> 8) & 0xff;
        if (unsigned(x) < unsigned(width_ - 1) && unsigned(y) < unsigned(height_ - 1)) {
            const quint32* upper = row(y) + x;
            return weighedInside(upper, upper + stride_ / 4, wx, wy, alpha);
        }
        return weighed({pixel(x, y), pixel(x + 1, y), pixel(x, y + 1), pixel(x + 1, y + 1)}, wx,
                       wy, alpha);
    }

    // `count` samples from `u`, `v` on, a step apart: those whose four pixels all lie inside
    // the picture without a test each.
    void row(qint32 u, qint32 v, qint32 stepU, qint32 stepV, int alpha, quint32* out,
             int count) const {
        const auto [begin, end] = inside(u, v, stepU, stepV, count);
        int column = 0;
        for (; column < begin; ++column, u += stepU, v += stepV)
            out[column] = at(u, v, alpha);
#if defined(__x86_64__)
        if (alpha == 255 && weighsTwoAtOnce())
            for (; column + 1 < end; column += 2, u += 2 * stepU, v += 2 * stepV) {
                const qint32 u2 = u + stepU, v2 = v + stepV;
                const quint32* upperA = this->row(v >> fixedShift) + (u >> fixedShift);
                const quint32* upperB = this->row(v2 >> fixedShift) + (u2 >> fixedShift);
                if (flat(upperA) && flat(upperB)) {
                    out[column] = upperA[0];
                    out[column + 1] = upperB[0];
                    continue;
                }
                weighedTwo(upperA, upperB, stride_ / 4, (u >> 8) & 0xff, (v >> 8) & 0xff,
                           (u2 >> 8) & 0xff, (v2 >> 8) & 0xff, out + column);
            }
#endif
        for (; column < end; ++column, u += stepU, v += stepV) {
            const quint32* upper = this->row(v >> fixedShift) + (u >> fixedShift);
            const quint32* lower = upper + stride_ / 4;
            if (alpha == 255 && flat(upper)) {
                out[column] = upper[0];
                continue;
            }
            out[column] = weighedInside(upper, lower, (u >> 8) & 0xff, (v >> 8) & 0xff, alpha);
        }
        for (; column < count; ++column, u += stepU, v += stepV)
            out[column] = at(u, v, alpha);
    }

private:
    // Most of a card is one colour (its paper, its tint): four equal pixels weigh as any one
    // of them.
    bool flat(const quint32* upper) const {
        const quint32* lower = upper + stride_ / 4;
        return upper[0] == upper[1] && lower[0] == lower[1] && upper[0] == lower[0];
    }

    // The columns [begin, end) of a row whose samples have their four pixels inside: where
    // 0 ≤ u and u < width − 1 (in whole pixels), and the same for v.
    std::pair<int, int> inside(qint32 u, qint32 v, qint32 stepU, qint32 stepV, int count) const {
        double begin = 0, end = count;
        const auto keep = [&](qint32 start, qint32 step, int pixels) {
            // start + i · step within [0, (pixels − 1) · one − 1].
            const double low = 0, high = double(pixels - 1) * fixedOne - 1;
            if (step == 0) {
                if (start < low || start > high)
                    end = begin;
                return;
            }
            double a = (low - start) / step, b = (high - start) / step;
            if (a > b)
                std::swap(a, b);
            begin = std::max(begin, std::ceil(a));
            end = std::min(end, std::floor(b) + 1);
        };
        keep(u, stepU, width_);
        keep(v, stepV, height_);
        if (end <= begin)
            return {0, 0};
        // The inside of a row is one run: its ends settle what rounding left unsure.
        int first = int(begin), last = int(end);
        const auto fits = [&](int i) {
            const qint64 x = (qint64(u) + qint64(i) * stepU) >> fixedShift;
            const qint64 y = (qint64(v) + qint64(i) * stepV) >> fixedShift;
            return x >= 0 && y >= 0 && x < width_ - 1 && y < height_ - 1;
        };
        while (first < last && !fits(first))
            ++first;
        while (last > first && !fits(last - 1))
            --last;
        return {first, last};
    }

    const quint32* row(int y) const {
        return reinterpret_cast<const quint32*>(bits_ + qsizetype(y) * stride_);
    }
    quint32 pixel(int x, int y) const {
        return x < 0 || y < 0 || x >= width_ || y >= height_ ? 0 : row(y)[x];
    }

    const uchar* bits_;
    qsizetype stride_;
    int width_, height_;
};

qint32 toFixed(double value) {
    return qint32(std::floor(value * fixedOne + 0.5));
}

} // namespace

void PictureTurning::turn(const QImage& picture, const QTransform& toPicture, const QRect& area,
                          double opacity, uchar* target, qsizetype stride) {
    const int alpha = int(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    if (picture.isNull() || alpha == 0 || picture.format() != QImage::Format_ARGB32_Premultiplied) {
        for (int row = 0; row < area.height(); ++row)
            std::memset(target + row * stride, 0, size_t(area.width()) * 4);
        return;
    }
    const Sampler sampler(picture);
    const qint32 stepU = toFixed(toPicture.m11());
    const qint32 stepV = toFixed(toPicture.m12());
    for (int row = 0; row < area.height(); ++row) {
        // The centre of the row's first pixel, taken to the picture and moved half a pixel
        // back to where the four pixels around it begin.
        const QPointF first =
            toPicture.map(QPointF(area.x() + 0.5, area.y() + row + 0.5)) - QPointF(0.5, 0.5);
        const qint32 u = toFixed(first.x());
        const qint32 v = toFixed(first.y());
        sampler.row(u, v, stepU, stepV, alpha, reinterpret_cast<quint32*>(target + row * stride),
                    area.width());
    }
}

} // namespace quillane
