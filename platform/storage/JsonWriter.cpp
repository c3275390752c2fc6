/*
 * Builds a JSON tree in memory and prints it on request. Each value goes through Put, which
 * appends it to the innermost open array or stores it under the pending key of the innermost open
 * object. The Begin methods push the new container on a stack and the End methods pop it, so calls
 * must nest, and inside an object each value needs its own Key call first.
 */
#include "platform/storage/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <cmath>
#include <cstdlib>

#include "platform/core/FloatText.h"

// ordered_json keeps members in the order written, so records print as they list their fields.

namespace engine {

struct JsonWriter::Impl {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    // Holds pointers into the tree. Only the innermost container grows while others are open, so
    // the containers above it do not move their children.
    std::vector<nlohmann::ordered_json*> open{&root};
    std::string key;
    bool hasKey = false;

    // Adds `value` to the innermost open container; returns where it went.
    nlohmann::ordered_json* Put(nlohmann::ordered_json value) {
        nlohmann::ordered_json& top = *open.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        assert(hasKey && "JsonWriter: a member needs a Key first");
        if (!hasKey) return nullptr;
        // A key serves one value; the next member has to set its own.
        hasKey = false;
        // A repeated key finds its existing slot, so the later value wins but keeps the first
        // one's place.
        nlohmann::ordered_json& slot = top[key];
        slot = std::move(value);
        return &slot;
    }
};

JsonWriter::JsonWriter()
    : _impl(std::make_unique<Impl>()) {}
JsonWriter::~JsonWriter() = default;

void JsonWriter::Key(std::string_view name) {
    _impl->key.assign(name);
    _impl->hasKey = true;
}

void JsonWriter::BeginObject() {
    if (nlohmann::ordered_json* slot = _impl->Put(nlohmann::ordered_json::object()))
        _impl->open.push_back(slot);
}

void JsonWriter::BeginArray() {
    if (nlohmann::ordered_json* slot = _impl->Put(nlohmann::ordered_json::array()))
        _impl->open.push_back(slot);
}

void JsonWriter::EndObject() {
    assert(_impl->open.size() > 1 && _impl->open.back()->is_object());
    // The root stays open, so there is always a container for Put.
    if (_impl->open.size() > 1) _impl->open.pop_back();
}

void JsonWriter::EndArray() {
    assert(_impl->open.size() > 1 && _impl->open.back()->is_array());
    if (_impl->open.size() > 1) _impl->open.pop_back();
}

void JsonWriter::WriteNull() {
    _impl->Put(nullptr);
}
void JsonWriter::WriteBool(bool value) {
    _impl->Put(value);
}
void JsonWriter::WriteInteger(std::int64_t value) {
    _impl->Put(value);
}

void JsonWriter::WriteNumber(double value) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(value)) return _impl->Put(nullptr), void();
    _impl->Put(value);
}

void JsonWriter::WriteFloat(float value) {
    if (!std::isfinite(value)) return _impl->Put(nullptr), void();
    // Through the float's shortest text, so 0.1f prints as 0.1 and not 0.10000000149011612.
    const ShortestText text = ShortestFloat(value);
    // The tree stores doubles, so the short text is parsed back as the double nearest to it.
    _impl->Put(std::strtod(text.CStr(), nullptr));
}

void JsonWriter::WriteString(std::string_view value) {
    _impl->Put(std::string(value));
}

std::string JsonWriter::ToString() const {
    // An indent of -1 prints on one line, and false leaves non-ASCII characters as UTF-8. The
    // replace handler matters because the default one throws on invalid UTF-8.
    return _impl->root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace engine
