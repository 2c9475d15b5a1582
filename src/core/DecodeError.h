#pragma once

#include <stdexcept>
#include <string>

namespace quillane {

// Raised when stored JSON does not have the shape a type needs; carries the message the
// store logs. The enclosing store decides what a failed record costs.
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace quillane
