#pragma once

#include <ostream>

#include "Conduo/Announcement.h"
#include "Conduo/Message.h"

namespace conduo {

// Failure messages show messages and controls as their wire text.
inline void PrintTo(const Message& message, std::ostream* out) {
    *out << message.encoded();
}
inline void PrintTo(const Control& control, std::ostream* out) {
    *out << Message::json(control).dump();
}

inline void PrintTo(const Announcement& announcement, std::ostream* out) {
    *out << announcement.json();
}

}  // namespace conduo
