#include "Conduo/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace conduo {

std::string JsonWriter::write(const veldrin::Json& json, Solidus solidus) {
    std::string out;
    append(out, json);
    if (solidus == Solidus::escaped) {
        // A solidus can only stand inside a string of the written text.
        std::string escaped;
        escaped.reserve(out.size() + 8);
        for (char c : out) {
            if (c == '/') escaped += '\\';
            escaped += c;
        }
        return escaped;
    }
    return out;
}

std::string JsonWriter::number(double value) {
    if (!std::isfinite(value)) return "0";
    // The shortest round-trip digits, then the exponent spelled out as zeros.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    std::string out;
    std::string digits;
    for (char c : mantissa) {
        if (c == '-') {
            out += '-';
        } else if (c != '.') {
            digits += c;
        }
    }
    const int pointAt = exponent + 1;  // digits before the decimal point
    const int count = static_cast<int>(digits.size());
    if (pointAt <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-pointAt), '0');
        out += digits;
    } else if (pointAt >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(pointAt - count), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(pointAt));
        out += '.';
        out.append(digits, static_cast<std::size_t>(pointAt));
    }
    return out;
}

void JsonWriter::append(std::string& out, const veldrin::Json& json) {
    using Type = veldrin::Json::value_t;
    switch (json.type()) {
        case Type::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : json.items()) {
                if (!first) out += ',';
                first = false;
                append(out, veldrin::Json(key));
                out += ':';
                append(out, member);
            }
            out += '}';
            break;
        }
        case Type::array: {
            out += '[';
            bool first = true;
            for (const auto& element : json) {
                if (!first) out += ',';
                first = false;
                append(out, element);
            }
            out += ']';
            break;
        }
        case Type::number_float:
            out += number(json.get<double>());
            break;
        case Type::string:
            // Texts made on this side may hold ill-formed UTF-8; they go out repaired.
            out += json.dump(-1, ' ', false, veldrin::Json::error_handler_t::replace);
            break;
        default:
            out += json.dump();
            break;
    }
}

}  // namespace conduo
