#include "lineui/SparePictures.h"

#include <QCoreApplication>
#include <QMutex>
#include <QTimer>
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

using Clock = std::chrono::steady_clock;

// Pictures may be let go of on any thread; the rest is timed on the main thread.
class Spares {
public:
    Memory take(qsizetype bytes) {
        QMutexLocker lock(&mutex_);
        lastUse_ = Clock::now();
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
        lastUse_ = Clock::now();
        if (memory.size > mostKeptBytes)
            return;
        // The oldest go first.
        while (keptBytes_ + memory.size > mostKeptBytes) {
            keptBytes_ -= kept_.front().size;
            kept_.erase(kept_.begin());
        }
        keptBytes_ += memory.size;
        kept_.push_back(std::move(memory));
        if (!restTimed_)
            restTimed_ = timeRest(rest_);
    }

    qsizetype keptBytes() {
        QMutexLocker lock(&mutex_);
        return keptBytes_;
    }

    void setRest(std::chrono::milliseconds rest) {
        QMutexLocker lock(&mutex_);
        rest_ = rest;
        // A rest already timed may be the longer one.
        if (!kept_.empty())
            restTimed_ = timeRest(rest_);
    }

    // On the main thread, a rest after memory was kept: it goes if nothing has been taken or
    // let go of since, else the rest is timed again from the last use.
    void restOver() {
        std::vector<Memory> leaving; // freed once the lock is let go
        QMutexLocker lock(&mutex_);
        const auto rested = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastUse_);
        if (rested < rest_ && !kept_.empty()) {
            restTimed_ = timeRest(rest_ - rested);
            return;
        }
        leaving.swap(kept_);
        keptBytes_ = 0;
        restTimed_ = false;
    }

private:
    // Whether a timer was set: none without an application to run it.
    static bool timeRest(std::chrono::milliseconds after);

    QMutex mutex_;
    std::vector<Memory> kept_;
    qsizetype keptBytes_ = 0;
    Clock::time_point lastUse_;
    std::chrono::milliseconds rest_ = SparePictures::defaultRest;
    bool restTimed_ = false;
};

// Never destroyed: a picture held until the program ends (in a static, say) still gives its
// memory back after every static has gone.
Spares& spares() {
    static auto* instance = new Spares;
    return *instance;
}

bool Spares::timeRest(std::chrono::milliseconds after) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Pictures are let go of on any thread; the timer belongs to the main one.
    QMetaObject::invokeMethod(
        app, [after] { QTimer::singleShot(after, QCoreApplication::instance(), [] { spares().restOver(); }); },
        Qt::QueuedConnection);
    return true;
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

void SparePictures::setRest(std::chrono::milliseconds rest) {
    spares().setRest(rest);
}

} // namespace quillane
