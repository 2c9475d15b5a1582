#include "lineui/SparePictures.h"

#include <QMutex>
#include <algorithm>
#include <memory>
#include <vector>

namespace quillane {

namespace {

// About eight cards' pictures at twice the screen's density.
constexpr qsizetype mostKeptBytes = 4 * 1024 * 1024;

struct Memory {
    std::unique_ptr<uchar[]> bytes;
    qsizetype size = 0;
};

// Pictures may be let go of on any thread.
class Spares {
public:
    Memory take(qsizetype bytes) {
        QMutexLocker lock(&mutex_);
        // The smallest that fits, and not one twice the size: that would be kept from a
        // picture it suits better.
        auto best = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->size >= bytes && it->size <= 2 * bytes &&
                (best == kept_.end() || it->size < best->size))
                best = it;
        if (best == kept_.end())
            return {std::make_unique_for_overwrite<uchar[]>(size_t(bytes)), bytes};
        Memory memory = std::move(*best);
        kept_.erase(best);
        keptBytes_ -= memory.size;
        return memory;
    }

    void keep(Memory memory) {
        QMutexLocker lock(&mutex_);
        if (memory.size > mostKeptBytes)
            return;
        // The oldest go first.
        while (keptBytes_ + memory.size > mostKeptBytes) {
            keptBytes_ -= kept_.front().size;
            kept_.erase(kept_.begin());
        }
        keptBytes_ += memory.size;
        kept_.push_back(std::move(memory));
    }

    qsizetype keptBytes() {
        QMutexLocker lock(&mutex_);
        return keptBytes_;
    }

private:
    QMutex mutex_;
    std::vector<Memory> kept_;
    qsizetype keptBytes_ = 0;
};

// Never destroyed: a picture held until the program ends (in a static, say) still gives its
// memory back after every static has gone.
Spares& spares() {
    static auto* instance = new Spares;
    return *instance;
}

void letGo(void* memory) {
    std::unique_ptr<Memory> held(static_cast<Memory*>(memory));
    spares().keep(std::move(*held));
}

} // namespace

QImage SparePictures::take(QSize size, QImage::Format format) {
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (depth != 32 || size.isEmpty())
        return QImage(size, format);
    const qsizetype rowBytes = qsizetype(size.width()) * 4;
    auto memory = std::make_unique<Memory>(spares().take(rowBytes * size.height()));
    uchar* pixels = memory->bytes.get();
    return QImage(pixels, size.width(), size.height(), rowBytes, format, letGo, memory.release());
}

qsizetype SparePictures::keptBytes() {
    return spares().keptBytes();
}

} // namespace quillane
