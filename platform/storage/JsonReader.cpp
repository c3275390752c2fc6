/*
 * Parses a text once into a JSON tree and then walks it with a cursor, a stack of nodes that
 * starts at the root. The templates in the header move the cursor with EnterMember or
 * EnterElement, check or read the current node, then call Leave. The error string doubles as the
 * state: while it is empty reading goes on, and the first failure fills it. The Read methods write
 * to their output only after their checks pass, but they do not test Ok() themselves, so ReadValue
 * does that first.
 */
#include "platform/storage/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

namespace {

std::string_view TypeName(const nlohmann::json& value) {
    // Tested before is_number, which is also true for integers: 3 gives "an integer", 1.5 gives "a
    // number".
    if (value.is_number_integer()) return "an integer";
    if (value.is_number()) return "a number";
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "something else";
    }
}

} // namespace

struct JsonReader::Impl {
    nlohmann::json root;
    struct Frame {
        const nlohmann::json* node;
        std::string segment;
    };
    // The first entry is the root and is never popped, so Current() has a node to return. The
    // pointers stay valid because the tree does not change after parsing.
    std::vector<Frame> path;

    const nlohmann::json& Current() const { return *path.back().node; }

    std::string Where() const {
        std::string where;
        // Skips the root's empty segment. The segments ".array" and "[2]" join to ".array[2]", and
        // dropping the leading dot gives "array[2]".
        for (std::size_t i = 1; i < path.size(); ++i)
            where += path[i].segment;
        if (!where.empty() && where.front() == '.') where.erase(0, 1);
        return where.empty() ? "the top level" : where;
    }
};

JsonReader::JsonReader(std::string_view text)
    : _impl(std::make_unique<Impl>()) {
    try {
        _impl->root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string_view message = e.what();
        if (auto end = message.find("] ");
            message.starts_with("[json.exception") && end != std::string_view::npos)
            message.remove_prefix(end + 2);
        _error = "JSON: " + std::string(message);
        if (_error == "JSON: ") _error = "JSON: parse error";
    }
    // Pushed even after a failed parse, when root is still null, so the path is not empty for
    // later calls.
    _impl->path.push_back({&_impl->root, ""});
}

JsonReader::~JsonReader() = default;

void JsonReader::Fail(std::string_view message) {
    // Keeps the first error; later ones are dropped.
    if (!Ok()) return;
    _error = "JSON: at " + _impl->Where() + ": " + std::string(message);
}

bool JsonReader::EnterMember(std::string_view name) {
    if (!Ok()) return false;
    const nlohmann::json& node = _impl->Current();
    if (!node.is_object()) return Fail("expected an object"), false;
    auto it = node.find(name);
    // An absent member is no error and pushes nothing, so the caller must call Leave only after a
    // true result.
    if (it == node.end()) return false;
    _impl->path.push_back({&*it, "." + std::string(name)});
    return true;
}

void JsonReader::EnterElement(std::size_t index) {
    const nlohmann::json& node = _impl->Current();
    // at() throws on a bad index or a node that is not an array, so ExpectArray has to come first
    // and bound the index.
    _impl->path.push_back({&node.at(index), "[" + std::to_string(index) + "]"});
}

void JsonReader::Leave() {
    if (_impl->path.size() > 1) _impl->path.pop_back();
}

bool JsonReader::ExpectObject() {
    if (!Ok()) return false;
    const nlohmann::json& node = _impl->Current();
    if (!node.is_object()) return Fail("expected an object, found " + std::string(TypeName(node))), false;
    return true;
}

bool JsonReader::ExpectObjectKeys(std::vector<std::string>& keys) {
    if (!ExpectObject()) return false;
    // Appends to `keys` without clearing it.
    for (const auto& item : _impl->Current().items())
        keys.push_back(item.key());
    return true;
}

bool JsonReader::ExpectArray(std::size_t& size) {
    if (!Ok()) return false;
    const nlohmann::json& node = _impl->Current();
    if (!node.is_array()) return Fail("expected an array, found " + std::string(TypeName(node))), false;
    size = node.size();
    return true;
}

bool JsonReader::ReadBool(bool& value) {
    const nlohmann::json& node = _impl->Current();
    if (!node.is_boolean()) return Fail("expected a boolean, found " + std::string(TypeName(node))), false;
    value = node.get<bool>();
    return true;
}

bool JsonReader::ReadInteger(std::int64_t& value, std::int64_t minimum, std::int64_t maximum) {
    const nlohmann::json& node = _impl->Current();
    std::int64_t v = 0;
    if (node.is_number_unsigned()) {
        const auto u = node.get<std::uint64_t>();
        // Literals without a minus sign are stored as unsigned. Comparing before the cast keeps
        // 9223372036854775808 from turning negative; with a maximum of 2147483647, 3000000000
        // stops here.
        if (u > static_cast<std::uint64_t>(maximum)) return Fail("integer out of range"), false;
        v = static_cast<std::int64_t>(u);
    } else if (node.is_number_integer()) {
        v = node.get<std::int64_t>();
    } else {
        return Fail("expected an integer, found " + std::string(TypeName(node))), false;
    }
    if (v < minimum || v > maximum) return Fail("integer out of range"), false;
    value = v;
    return true;
}

bool JsonReader::ReadNumber(double& value, double maximum) {
    const nlohmann::json& node = _impl->Current();
    if (!node.is_number()) return Fail("expected a number, found " + std::string(TypeName(node))), false;
    const double v = node.get<double>();
    // Written as a negated <= so that NaN would fail too. For a float field the maximum is about
    // 3.4e38, so 1e39 is refused before the caller narrows it.
    if (!(std::fabs(v) <= maximum)) return Fail("number out of range"), false;
    value = v;
    return true;
}

bool JsonReader::ReadString(std::string& value) {
    const nlohmann::json& node = _impl->Current();
    if (!node.is_string()) return Fail("expected a string, found " + std::string(TypeName(node))), false;
    value = node.get<std::string>();
    return true;
}

} // namespace engine
