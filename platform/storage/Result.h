// Result: a value or an error message, for service calls whose failure the caller handles
// (bad files, failed writes). Errors are plain text meant for the log: they name what failed
// and why ("settings.db: disk is full").
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

/// Outcome of a call that returns nothing: success, or an error message.
class [[nodiscard]] Status {
public:
    /// Success.
    Status() = default;
    [[nodiscard]] static Status Failure(std::string error) {
        Status s;
        s._error = std::move(error);
        s._failed = true;
        return s;
    }

    [[nodiscard]] bool Ok() const { return !_failed; }
    explicit operator bool() const { return Ok(); }
    /// Empty on success.
    [[nodiscard]] const std::string& Error() const { return _error; }

private:
    std::string _error;
    bool _failed = false;
};

/// A T, or an error message.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : _state(std::in_place_index<0>, std::move(value)) {}
    [[nodiscard]] static Result Failure(std::string error) { return Result(Tag{}, std::move(error)); }

    [[nodiscard]] bool Ok() const { return _state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    /// Only on success.
    [[nodiscard]] T& Value() & {
        assert(Ok());
        return std::get<0>(_state);
    }
    [[nodiscard]] const T& Value() const& {
        assert(Ok());
        return std::get<0>(_state);
    }
    [[nodiscard]] T&& Value() && {
        assert(Ok());
        return std::get<0>(std::move(_state));
    }
    /// Empty on success.
    [[nodiscard]] const std::string& Error() const {
        static const std::string none;
        return Ok() ? none : std::get<1>(_state);
    }
    /// The error as a Status (drops the value).
    [[nodiscard]] Status ToStatus() const { return Ok() ? Status() : Status::Failure(Error()); }

private:
    struct Tag {};
    Result(Tag, std::string error)
        : _state(std::in_place_index<1>, std::move(error)) {}
    std::variant<T, std::string> _state;
};

} // namespace engine
