#pragma once

#include <ostream>

#include "Conduo/Message.h"

namespace conduo {

// Failure messages show messages and controls as their wire text.
inline void PrintTo(const Message& message, std::ostream* out) {
    *out << message.encoded();
}
inline void PrintTo(const Control& control, std::ostream* out) {
    *out << Message::json(control).dump();
}

}  // namespace conduo
