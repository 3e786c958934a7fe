#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Targets/Live/AbletonLiveTrack.h"

namespace veldrin::liveMessage {

// Members of the script's messages, each read as its JSON type or else given its default:
// a wrong type never fails a message. Arrays must hold the stated element type throughout,
// else they read as empty.
std::string string(const Json& object, const char* key, std::string fallback = {});
double number(const Json& object, const char* key, double fallback = 0);
std::optional<std::int64_t> integer(const Json& object, const char* key);
std::optional<bool> boolean(const Json& object, const char* key);
std::vector<std::string> strings(const Json& object, const char* key);
std::vector<std::int64_t> integers(const Json& object, const char* key);
std::vector<double> numbers(const Json& object, const char* key);

AbletonLiveTrack track(const Json& object);
AbletonLiveParameter parameter(const Json& object);
// An array of track or parameter objects; any element that is not an object empties it.
std::vector<AbletonLiveTrack> tracks(const Json& object, const char* key);
std::vector<AbletonLiveParameter> parameters(const Json& object, const char* key);
// A page of parameters: an element that is not an object is an empty slot.
std::vector<std::optional<AbletonLiveParameter>> pageParameters(const Json& object,
                                                                const char* key);

}  // namespace veldrin::liveMessage
