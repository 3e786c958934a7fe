#pragma once

#include <string>

#include "VeldrinCore/Foundation/Json.h"

namespace conduo {

// Writes JSON the way Conduo peers expect it: compact, the members of every object in
// ascending order of their keys, strings as UTF-8, whole numbers as integers and doubles in
// plain decimal notation with the fewest digits that read back as the same double.
class JsonWriter {
  public:
    // Lines leave the solidus as it is; announcements write it as "\/" like the system's
    // default JSON writer.
    enum class Solidus { plain, escaped };

    static std::string write(const veldrin::Json& json, Solidus solidus = Solidus::plain);

    // A finite double as plain decimal text without exponent or trailing ".0" (0.1, 0.125,
    // -23.5, 1, 0.00001, 1 followed by 300 zeros for 1e300); NaN and infinities as "0".
    static std::string number(double value);

  private:
    static void append(std::string& out, const veldrin::Json& json);
};

}  // namespace conduo
