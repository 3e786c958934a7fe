#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

DecodingError::DecodingError(Kind kind, std::string path, std::string description)
    : std::runtime_error(path.empty() ? description : path + ": " + description),
      kind_(kind),
      path_(std::move(path)),
      description_(std::move(description)) {}

namespace {

// True when the brackets outside strings of `text` nest deeper than `limit`. Invalid text may
// pass; the parser refuses it.
bool nestsDeeperThan(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace

Json parseJson(std::string_view text) {
    if (nestsDeeperThan(text, kMaxJsonDepth)) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

std::string joinJsonPath(std::string_view path, std::string_view key) {
    if (path.empty()) return std::string(key);
    std::string joined(path);
    joined += '.';
    joined += key;
    return joined;
}

std::string joinJsonPath(std::string_view path, std::size_t index) {
    return joinJsonPath(path, std::to_string(index));
}

void throwTypeMismatch(const std::string& path, std::string_view expected, const Json& found) {
    std::string description = "Expected to decode ";
    description += expected;
    description += " but found ";
    description += found.is_null() ? "null" : found.type_name();
    description += " instead.";
    throw DecodingError(
        found.is_null() ? DecodingError::Kind::valueNotFound : DecodingError::Kind::typeMismatch,
        path, description);
}

JsonObjectReader::JsonObjectReader(const Json& json, std::string path)
    : json_(json), path_(std::move(path)) {
    if (!json_.is_object()) throwTypeMismatch(path_, "Dictionary", json_);
}

bool JsonObjectReader::has(std::string_view key) const {
    return find(key) != nullptr;
}

const Json* JsonObjectReader::find(std::string_view key) const {
    auto it = json_.find(key);
    return it == json_.end() ? nullptr : &*it;
}

Json encodeCase(std::string_view caseName) {
    Json json = Json::object();
    json[std::string(caseName)] = Json::object();
    return json;
}

Json encodeCase(std::string_view caseName, Json payload) {
    Json body = Json::object();
    body["_0"] = std::move(payload);
    Json json = Json::object();
    json[std::string(caseName)] = std::move(body);
    return json;
}

const Json& DecodedCase::payload() const {
    auto it = body.find("_0");
    if (it == body.end()) {
        throw DecodingError(DecodingError::Kind::keyNotFound, payloadPath(),
                            "No value associated with key \"_0\".");
    }
    return *it;
}

DecodedCase decodeCase(const Json& json, const std::vector<std::string_view>& caseNames,
                       const std::string& path) {
    if (!json.is_object()) throwTypeMismatch(path, "Dictionary", json);
    const Json* body = nullptr;
    std::string name;
    int found = 0;
    for (auto candidate : caseNames) {
        auto it = json.find(candidate);
        if (it != json.end()) {
            ++found;
            body = &*it;
            name = candidate;
        }
    }
    if (found != 1) {
        throw DecodingError(DecodingError::Kind::typeMismatch, path,
                            std::string(kInvalidCaseKeyCount));
    }
    std::string bodyPath = joinJsonPath(path, name);
    if (!body->is_object()) throwTypeMismatch(bodyPath, "Dictionary", *body);
    return DecodedCase{std::move(name), *body, std::move(bodyPath)};
}

}  // namespace veldrin
