// JsonUtility: plain records to JSON text and back (the owned-skins record, reports).
//
// Records list their fields once (see JsonWriter.h). Writing is compact, with no spaces:
// a record with one int list "array" prints as {"array":[0,5,3]}. Reading a text that is not
// JSON, or not of the record's shape, is an error the caller sees:
//   FromJson throws engine::JsonError (a std::runtime_error) with the reason, as the game's
//     "this call fails with an error" expects;
//   FromJsonOverwrite returns a Status instead and leaves the record untouched on failure.
// Either way the record never ends up half-read.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/storage/JsonReader.h"
#include "platform/storage/JsonWriter.h"
#include "platform/storage/Result.h"

namespace engine {

/// A JSON text that could not be read into a record.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonUtility {
public:
    /// The record as compact JSON text.
    template <JsonRecord T>
    [[nodiscard]] static std::string ToJson(const T& record) {
        JsonWriter writer;
        const_cast<T&>(record).JsonFields(writer); // only reads the members
        return writer.ToString();
    }

    /// A record read from `text`, starting from a default-constructed one. Throws JsonError.
    template <JsonRecord T>
    [[nodiscard]] static T FromJson(std::string_view text) {
        T record{};
        if (Status status = FromJsonOverwrite(text, record); !status) throw JsonError(status.Error());
        return record;
    }

    /// Reads `text` over `record` (members missing from the text keep their values); on
    /// failure `record` is left as it was.
    template <JsonRecord T>
    [[nodiscard]] static Status FromJsonOverwrite(std::string_view text, T& record) {
        JsonReader reader(text);
        T copy = record;
        reader.ReadValue(copy);
        if (!reader.Ok()) return Status::Failure(reader.Error());
        record = std::move(copy);
        return {};
    }
};

} // namespace engine
