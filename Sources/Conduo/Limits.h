#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace conduo {

struct Control;

// The protocol's limits, and the cleaners every side runs on texts and control lists that
// come from another app. Text lengths count Unicode scalar values; line and queue lengths
// count bytes.
struct Limits {
    static constexpr std::size_t maxLine = 1'048'576;
    static constexpr std::size_t maxLineBeforeHello = 4'096;
    static constexpr std::size_t maxControls = 512;
    static constexpr std::size_t maxName = 256;
    static constexpr std::size_t maxText = 1'024;
    static constexpr std::size_t maxQueued = 1'000;
    static constexpr std::size_t maxQueuedBytes = 8'388'608;
    static constexpr std::size_t maxConnections = 64;
    static constexpr std::size_t maxConnectionsBeforeHello = 16;
    static constexpr std::size_t maxProviders = 64;
    static constexpr double meterFloor = -160;
    static constexpr double meterCeiling = 24;

    // `text` without C0 and C1 controls, delete and the bidirectional marks, embeddings,
    // overrides and isolates, cut after `max` scalars. Nothing else changes (no trimming, no
    // normalisation). Ill-formed UTF-8 is first repaired with U+FFFD.
    static std::string clean(std::string_view text, std::size_t max);

    // The list with clean, unique, non-empty ids (the first of a duplicate wins), clean names,
    // kinds, texts and groups, values within 0…1 on a 0.001 grid, channels only for meters,
    // and at most `maxControls` entries.
    static std::vector<Control> tidy(const std::vector<Control>& controls);

    // A control's level as stored: 0 for anything not above 0 (NaN and infinities too), else
    // at most 1, rounded to three decimals with halves away from zero.
    static double limitValue(double value);
};

}  // namespace conduo
