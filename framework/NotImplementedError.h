// NotImplementedError: the failure of an operation that does not apply to the object it was
// called on (a z position of a UI rectangle, the colour of an object without a visual).
#pragma once

#include <stdexcept>
#include <string>

namespace Torvane {

class NotImplementedError : public std::logic_error {
public:
    /// The generic message, for failures that carry none of their own.
    NotImplementedError()
        : std::logic_error("The method or operation is not implemented.") {}
    explicit NotImplementedError(const std::string& message)
        : std::logic_error(message) {}
};

} // namespace Torvane
