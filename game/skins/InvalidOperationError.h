// InvalidOperationError: a call that is not valid in the current state (unlocking a skin that
// is already owned).
#pragma once

#include <stdexcept>
#include <string>

namespace Gulfway {

class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& message)
        : std::logic_error(message) {}
};

} // namespace Gulfway
