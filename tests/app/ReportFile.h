// Reading a --report file back: the report, and a scene module's record inside it.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "app/Report.h"
#include "platform/storage/JsonUtility.h"

namespace apptest {

/// The text of a file ("" when it cannot be read).
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

/// The report a run wrote (throws engine::JsonError when it is not one).
inline stackrun::Report ReadReport(const std::string& path) {
    return engine::JsonUtility::FromJson<stackrun::Report>(ReadText(path));
}

/// The record a scene module wrote under `name` into the report at `path`.
template <class Record>
Record ReadRecord(const std::string& path, std::string_view name) {
    struct Holder {
        std::string_view name;
        Record record{};
        void JsonFields(engine::JsonReader& json) { json.Field(name, record); }
        void JsonFields(engine::JsonWriter& json) { json.Field(name, record); }
    };
    Holder holder{.name = name};
    if (engine::Status read = engine::JsonUtility::FromJsonOverwrite(ReadText(path), holder); !read)
        throw engine::JsonError(read.Error());
    return holder.record;
}

} // namespace apptest
