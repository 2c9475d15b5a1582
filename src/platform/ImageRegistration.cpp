#include "platform/ImageRegistration.h"

#include "platform/LoadedModule.h"

namespace quillane {

namespace {

LoadedModule& fftwModule() {
    static LoadedModule fftw(QStringLiteral("libquillane_fftw.so"),
                             QStringLiteral(QUILLANE_FFTW_MODULE));
    return fftw;
}

bool comparable(const QImage& first, const QImage& second) {
    return first.size() == second.size() && first.width() >= 2 && first.height() >= 2;
}

} // namespace

ImageRegistration::ImageRegistration() = default;

ImageRegistration::~ImageRegistration() {
    if (!plans_)
        return;
    if (auto* destroy = fftwModule().function<void(void*)>("quillane_fftw_destroy_plans"))
        destroy(plans_);
}

void* ImageRegistration::plans() {
    if (!plans_)
        if (auto* create = fftwModule().function<void*()>("quillane_fftw_create_plans"))
            plans_ = create();
    return plans_;
}

QList<int> ImageRegistration::verticalShifts(const QImage& first, const QImage& second, int count) {
    if (!comparable(first, second))
        return {};
    auto* shifts = fftwModule().function<QList<int>(void*, const QImage&, const QImage&, int)>(
        "quillane_fftw_vertical_shifts");
    void* kept = plans();
    return shifts && kept ? shifts(kept, first, second, count) : QList<int>();
}

QList<int> ImageRegistration::closestRowShifts(const QImage& first, const QImage& second, int count,
                                               int leastOverlap) {
    if (!comparable(first, second))
        return {};
    auto* shifts = fftwModule().function<QList<int>(void*, const QImage&, const QImage&, int, int)>(
        "quillane_fftw_closest_row_shifts");
    void* kept = plans();
    return shifts && kept ? shifts(kept, first, second, count, leastOverlap) : QList<int>();
}

} // namespace quillane
