// JsonReader: parses one JSON text and reads records out of it (see JsonWriter.h for how
// records list their fields).
//
// Reading is strict about types and lenient about presence: a member that is missing leaves
// its field as it was, a member of the wrong type (a string where an integer belongs, 1.5 for
// an int, 3000000000 for a 32-bit int) is an error, unknown members are ignored. The first
// error stops the reading; Error() says what and where ("at array[2]: expected an integer").
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/storage/JsonWriter.h"

namespace engine {

class JsonReader {
public:
    /// Parses `text`; a syntax error makes Ok() false at once.
    explicit JsonReader(std::string_view text);
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    [[nodiscard]] bool Ok() const { return _error.empty(); }
    [[nodiscard]] const std::string& Error() const { return _error; }

    /// Reads the member `name` of the current object into `value`, if it is there.
    template <class T>
    void Field(std::string_view name, T& value) {
        if (!Ok() || !EnterMember(name)) return;
        ReadValue(value);
        Leave();
    }

    template <class T>
    void ReadValue(T& value) {
        if (!Ok()) return;
        if constexpr (std::is_same_v<T, bool>) {
            ReadBool(value);
        } else if constexpr (std::is_integral_v<T>) {
            std::int64_t v = 0;
            constexpr auto lo = static_cast<std::int64_t>(std::numeric_limits<T>::min());
            constexpr auto hi =
                std::numeric_limits<T>::max() > std::uint64_t(std::numeric_limits<std::int64_t>::max())
                    ? std::numeric_limits<std::int64_t>::max()
                    : static_cast<std::int64_t>(std::numeric_limits<T>::max());
            if (ReadInteger(v, lo, hi)) value = static_cast<T>(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            double v = 0;
            if (ReadNumber(v, static_cast<double>(std::numeric_limits<T>::max()))) value = static_cast<T>(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            ReadString(value);
        } else if constexpr (jsondetail::IsVector<T>::value) {
            std::size_t size = 0;
            if (!ExpectArray(size)) return;
            T items(size);
            for (std::size_t i = 0; i < size && Ok(); ++i) {
                EnterElement(i);
                ReadValue(items[i]);
                Leave();
            }
            if (Ok()) value = std::move(items);
        } else if constexpr (jsondetail::IsStringMap<T>::value) {
            std::vector<std::string> keys;
            if (!ExpectObjectKeys(keys)) return;
            T items;
            for (const auto& key : keys) {
                if (!Ok()) break;
                Field(key, items[key]);
            }
            if (Ok()) value = std::move(items);
        } else {
            static_assert(JsonRecord<T>, "JsonReader: unsupported field type");
            if (!ExpectObject()) return;
            value.JsonFields(*this);
        }
    }

    // ---- cursor, for the templates above ----
    /// Steps into the member `name` of the current object; false (no error) when it is absent.
    bool EnterMember(std::string_view name);
    /// Steps into element `index` of the current array (checked by ExpectArray).
    void EnterElement(std::size_t index);
    void Leave();
    bool ExpectObject();
    bool ExpectObjectKeys(std::vector<std::string>& keys);
    bool ExpectArray(std::size_t& size);
    bool ReadBool(bool& value);
    bool ReadInteger(std::int64_t& value, std::int64_t minimum, std::int64_t maximum);
    /// Refuses numbers beyond +-maximum (and so infinities).
    bool ReadNumber(double& value, double maximum);
    bool ReadString(std::string& value);
    /// Stops the reading with `message`, prefixed by where the cursor is.
    void Fail(std::string_view message);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _error;
};

} // namespace engine
