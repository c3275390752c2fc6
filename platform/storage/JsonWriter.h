// JsonWriter: builds one JSON object and prints it compactly (no spaces: {"array":[0,5,3]}).
//
// Records describe themselves with a member template that names each field once, used for
// writing and reading alike (see JsonUtility.h):
//     template <class Json> void JsonFields(Json& json) { json.Field("array", array); }
// Members print in the order the record lists them. Field values may be bools, integers, floats, strings,
// std::vector and std::map<std::string,_> of those, and other records. Floats print as the shortest text that
// reads back the same; strings that are not valid UTF-8 get U+FFFD in place of the bad bytes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class JsonWriter;
class JsonReader;

/// A type that lists its fields with JsonFields (see above).
template <class T>
concept JsonRecord = requires(T& record, JsonWriter& writer, JsonReader& reader) {
    record.JsonFields(writer);
    record.JsonFields(reader);
};

namespace jsondetail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
} // namespace jsondetail

class JsonWriter {
public:
    /// Starts the top-level object.
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    /// Writes `value` as the member `name` of the current object.
    template <class T>
    void Field(std::string_view name, const T& value) {
        Key(name);
        WriteValue(value);
    }

    template <class T>
    void WriteValue(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            WriteBool(value);
        } else if constexpr (std::is_integral_v<T>) {
            WriteInteger(static_cast<std::int64_t>(value));
        } else if constexpr (std::is_same_v<T, float>) {
            WriteFloat(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            WriteNumber(static_cast<double>(value));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            WriteString(std::string_view(value));
        } else if constexpr (jsondetail::IsVector<T>::value) {
            BeginArray();
            for (const auto& element : value)
                WriteValue(element);
            EndArray();
        } else if constexpr (jsondetail::IsStringMap<T>::value) {
            BeginObject();
            for (const auto& [key, element] : value)
                Field(key, element);
            EndObject();
        } else {
            static_assert(JsonRecord<T>, "JsonWriter: unsupported field type");
            BeginObject();
            // JsonFields only hands members to the writer, which reads them.
            const_cast<T&>(value).JsonFields(*this);
            EndObject();
        }
    }

    // ---- building blocks ----
    void Key(std::string_view name);
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void WriteNull();
    void WriteBool(bool value);
    void WriteInteger(std::int64_t value);
    void WriteNumber(double value);
    void WriteFloat(float value);
    void WriteString(std::string_view value);

    /// The text so far (containers still open are printed as they stand).
    [[nodiscard]] std::string ToString() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
