#include "platform/ImageRegistration.h"

#include "platform/LoadedModule.h"

namespace quillane {

namespace {

LoadedModule& fftwModule() {
    static LoadedModule fftw(QStringLiteral("libquillane_fftw.so"),
                             QStringLiteral(QUILLANE_FFTW_MODULE));
    return fftw;
}

// The registrations whose plans are made: the module is closed when none is left.
int registrationsWithPlans = 0;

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
    if (--registrationsWithPlans == 0)
        closeModule();
}

// FFTW and its planner's memory (2 MB) are needed only while a long capture runs, and opening
// them again at the next one costs a few milliseconds, once per long capture.
void ImageRegistration::closeModule() {
    if (auto* forget = fftwModule().function<void()>("quillane_fftw_forget_plans"))
        forget();
    fftwModule().unload();
}

void* ImageRegistration::plans() {
    if (!plans_)
        if (auto* create = fftwModule().function<void*()>("quillane_fftw_create_plans"))
            if ((plans_ = create()))
                ++registrationsWithPlans;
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
