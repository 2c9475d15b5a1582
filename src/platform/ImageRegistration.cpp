#include "platform/ImageRegistration.h"

#include "platform/LoadedModule.h"

namespace quillane {

namespace {

LoadedModule& module() {
    static LoadedModule fftw(QStringLiteral("libquillane_fftw.so"), QStringLiteral(QUILLANE_FFTW_MODULE));
    return fftw;
}

template <typename Function>
Function* function(const char* name) {
    return reinterpret_cast<Function*>(module().resolve(name));
}

} // namespace

ImageRegistration::ImageRegistration() = default;

ImageRegistration::~ImageRegistration() {
    if (!plans_)
        return;
    if (auto* destroy = function<void(void*)>("quillane_fftw_destroy_plans"))
        destroy(plans_);
}

QList<int> ImageRegistration::verticalPeaks(const QImage& first, const QImage& second, int count) {
    if (first.size() != second.size() || first.width() < 2 || first.height() < 2)
        return {};
    auto* peaks = function<QList<int>(void*, const QImage&, const QImage&, int)>("quillane_fftw_vertical_peaks");
    if (!plans_)
        if (auto* create = function<void*()>("quillane_fftw_create_plans"))
            plans_ = create();
    if (!peaks || !plans_)
        return {};
    return peaks(plans_, first, second, count);
}

} // namespace quillane
