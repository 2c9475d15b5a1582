#pragma once

#include <utility>

namespace quillane {

// Calls a hook (a std::function, or anything else that can be empty) when it is filled: an
// empty hook is a service that is not there. The arguments are made either way; where making
// them costs, test the hook first.
template <typename Hook, typename... Args>
void callIfSet(const Hook& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace quillane
