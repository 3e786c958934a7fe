#include "Platform/StoreValueCoding.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "VeldrinCore/Foundation/Base64.h"

namespace veldrin::StoreValueCoding {

Json encode(const StoreValue& value) {
    struct Encoder {
        Json operator()(bool b) const { return b; }
        Json operator()(std::int64_t i) const { return i; }
        Json operator()(double d) const {
            if (std::isfinite(d)) return d;
            return Json{{"double", std::isnan(d) ? "nan" : (d > 0 ? "inf" : "-inf")}};
        }
        Json operator()(const std::string& s) const { return s; }
        Json operator()(const Bytes& data) const { return Json{{"data", Base64::encode(data)}}; }
    };
    return std::visit(Encoder{}, value);
}

std::optional<StoreValue> decode(const Json& json) {
    if (json.is_boolean()) return StoreValue{json.get<bool>()};
    if (json.is_number_integer()) {
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > INT64_MAX) {
            return StoreValue{json.get<double>()};
        }
        return StoreValue{json.get<std::int64_t>()};
    }
    if (json.is_number_float()) return StoreValue{json.get<double>()};
    if (json.is_string()) return StoreValue{json.get<std::string>()};
    if (json.is_object() && json.size() == 1) {
        if (auto data = json.find("data"); data != json.end() && data->is_string()) {
            if (auto bytes = Base64::decode(data->get_ref<const std::string&>())) {
                return StoreValue{std::move(*bytes)};
            }
        }
        if (auto number = json.find("double"); number != json.end() && number->is_string()) {
            const auto& text = number->get_ref<const std::string&>();
            if (text == "nan") return StoreValue{std::nan("")};
            if (text == "inf") return StoreValue{HUGE_VAL};
            if (text == "-inf") return StoreValue{-HUGE_VAL};
        }
    }
    return std::nullopt;
}

}  // namespace veldrin::StoreValueCoding
