#include "VeldrinCore/Drivers/ControllerLayout.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

namespace veldrin {

namespace {

constexpr const char* kTwisterConfigKey = "VeldrinCore.config.v1";

// Reads entry `index` of an optional list; absent when the list or the entry is missing.
template <typename T>
std::optional<T> entryAt(const std::optional<std::vector<T>>& list, int index) {
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return std::nullopt;
    return (*list)[static_cast<std::size_t>(index)];
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, ' ')) {
        if (!piece.empty()) pieces.push_back(piece);
    }
    return pieces;
}

std::optional<int> decimalInteger(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [last, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || last != end || begin == end) return std::nullopt;
    return value;
}

// The first character of a word: one whole UTF-8 sequence, so tags never split a character.
std::string leadingCharacters(const std::string& word, int count) {
    std::size_t end = 0;
    for (int i = 0; i < count && end < word.size(); ++i) {
        ++end;
        while (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) ++end;
    }
    return word.substr(0, end);
}

}  // namespace

const ControllerLayout& ControllerLayout::twister() {
    static const ControllerLayout layout = [] {
        ControllerLayout twister;
        twister.deviceName = "Midi Fighter Twister";
        twister.shortName = "Twister";
        twister.bankCount = 4;
        twister.controlsPerBank = 16;
        twister.columns = 4;
        twister.controlKinds.assign(16, ControlKind::knobWithRing);
        twister.configKey = kTwisterConfigKey;
        twister.presses = PressProfile::standard();
        return twister;
    }();
    return layout;
}

ControllerLayout ControllerLayout::numbered(int n) const {
    if (n < 2) return *this;
    ControllerLayout copy = *this;
    const std::string suffix = std::to_string(n);
    copy.deviceName += " " + suffix;
    copy.shortName += " " + suffix;
    copy.configKey += "." + suffix;
    copy.instance = n;
    return copy;
}

int ControllerLayout::controlIndex(int id) {
    const int slot = ((id % 256) + 256) % 256;
    return (slot / 64) * 16 + slot % 16;
}

int ControllerLayout::bankOf(int id) {
    const int slot = ((id % 256) + 256) % 256;
    return (slot % 64) / 16;
}

ControlKind ControllerLayout::kind(int id) const {
    const int c = controlIndex(id);
    if (c < static_cast<int>(controlKinds.size())) return controlKinds[static_cast<std::size_t>(c)];
    return ControlKind::knobWithRing;
}

bool ControllerLayout::canTurn(int id) const {
    return kind(id) != ControlKind::pad;
}

bool ControllerLayout::canPress(int id) const {
    if (!pressable) return true;
    return entryAt(pressable, controlIndex(id)).value_or(false);
}

bool ControllerLayout::canLight(int id) const {
    if (!lightable) return true;
    return entryAt(lightable, controlIndex(id)).value_or(false);
}

bool ControllerLayout::padHasRim(int id) const {
    return entryAt(rims, controlIndex(id)).value_or(false);
}

std::string ControllerLayout::padShape(int id) const {
    return entryAt(shapes, controlIndex(id)).value_or(std::nullopt).value_or("square");
}

std::string ControllerLayout::knobStyle(int id) const {
    switch (kind(id)) {
        case ControlKind::knob:
            return "pot";
        case ControlKind::endlessKnob:
            return "encoder";
        default:
            return "ring";
    }
}

std::string ControllerLayout::controlName(int id) const {
    const int c = controlIndex(id);
    if (auto label = entryAt(labels, c)) return *label;
    const bool countsFaders = isFader(kind(id));
    const int listed = std::min(c, static_cast<int>(controlKinds.size()));
    const auto before = std::count_if(controlKinds.begin(), controlKinds.begin() + listed,
                                      [&](ControlKind k) { return isFader(k) == countsFaders; });
    return (countsFaders ? "Fader " : "Knob ") + std::to_string(before + 1);
}

int ControllerLayout::controlNumber(int id) const {
    const int c = controlIndex(id);
    const auto label = entryAt(labels, c);
    if (!label) return c + 1;
    const auto pieces = words(*label);
    if (!pieces.empty()) {
        if (auto number = decimalInteger(pieces.back())) return *number;
    }
    return c + 1;
}

std::string ControllerLayout::controlTag(int id) const {
    const int n = controlNumber(id);
    const std::string number = std::to_string(n);
    if (!labels) return number;
    std::set<std::string> firstWords;
    for (const auto& label : *labels) {
        const auto pieces = words(label);
        if (!pieces.empty()) firstWords.insert(pieces.front());
    }
    if (firstWords.size() <= 1) return number;
    const auto label = entryAt(labels, controlIndex(id));
    if (!label) return number;
    const auto pieces = words(*label);
    if (pieces.empty()) return number;
    const std::string initial = leadingCharacters(pieces.front(), 1);
    const auto sharing = std::count_if(firstWords.begin(), firstWords.end(), [&](const auto& w) {
        return leadingCharacters(w, 1) == initial;
    });
    return leadingCharacters(pieces.front(), sharing <= 1 ? 1 : 2) + number;
}

int ControllerLayout::gridColumns() const {
    if (!positions) return columns;
    int widest = 0;
    for (const auto& position : *positions) widest = std::max(widest, position.column + 1);
    return std::max(widest, 1);
}

int ControllerLayout::gridRows() const {
    if (!positions) {
        const int perRow = std::max(columns, 1);
        return (controlsPerBank + perRow - 1) / perRow;
    }
    int tallest = 0;
    for (const auto& position : *positions) tallest = std::max(tallest, position.row + 1);
    return std::max(tallest, 1);
}

std::optional<int> ControllerLayout::control(int row, int column) const {
    if (!positions) {
        const int index = row * columns + column;
        if (index >= 0 && index < controlsPerBank) return index;
        return std::nullopt;
    }
    const auto found = std::find(positions->begin(), positions->end(), GridPosition{row, column});
    if (found == positions->end()) return std::nullopt;
    return static_cast<int>(found - positions->begin());
}

bool ControllerLayout::contains(int slot) const {
    return bankOf(slot) < bankCount && controlIndex(slot) < controlsPerBank;
}

bool ControllerLayout::isTwister() const {
    return configKey == kTwisterConfigKey ||
           configKey.starts_with(std::string(kTwisterConfigKey) + ".");
}

bool ControllerLayout::isPluginLink() const {
    return configKey == "VeldrinCore.config.kkPlugin.v1";
}

bool ControllerLayout::isWebController() const {
    return configKey == "VeldrinCore.config.webController.v1";
}

bool ControllerLayout::hasEndlessKnobs() const {
    return std::find(controlKinds.begin(), controlKinds.end(), ControlKind::endlessKnob) !=
           controlKinds.end();
}

std::string ControllerLayout::symbol() const {
    if (isTwister()) return "dial.medium";
    if (configKey == "VeldrinCore.config.kompleteKontrol.v1" ||
        configKey == "VeldrinCore.config.slMkIII.v1" || isPluginLink()) {
        return "pianokeys";
    }
    const auto total = controlKinds.empty() ? 1 : static_cast<long>(controlKinds.size());
    const auto pads = std::count(controlKinds.begin(), controlKinds.end(), ControlKind::pad);
    if (2 * pads >= total) return "square.grid.3x3.fill";
    const auto faders = std::count_if(controlKinds.begin(), controlKinds.end(),
                                      [](ControlKind k) { return isFader(k); });
    if (2 * faders >= total) return "slider.vertical.3";
    return "dial.low";
}

}  // namespace veldrin
