#pragma once

#include <utility>

namespace quillane {

// Calls a hook of `LineServices` (or any empty-able function) when it is filled: an empty
// hook is a service that is not there.
template <typename Hook, typename... Args>
void callIfSet(const Hook& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace quillane
