#pragma once

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <optional>

namespace quillane::test {

// Runs the event loop until an asynchronous operation answers; none when it did not answer
// within `limitMs` (a guard against a test hanging, not a measure of speed).
template <class T>
std::optional<T> await(const std::function<void(QObject*, std::function<void(T)>)>& start,
                       int limitMs = 60'000) {
    QObject context;
    QEventLoop loop;
    std::optional<T> answer;
    start(&context, [&](T value) {
        answer = std::move(value);
        loop.quit();
    });
    if (!answer) {
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return answer;
}

} // namespace quillane::test
