#include "VeldrinCore/Devices/ProfileLayout.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <algorithm>
#include <limits>
#include <map>

#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {

namespace {

using Profile = DeviceProfile;
using Problem = ResolvedProfile::Problem;

constexpr double kDefaultCorner = 12;
constexpr std::int64_t kMaxColumns = 16;

std::string quotedCell(const std::string& text) {
    return "“" + text + "”";
}

ControlKind kindOf(Profile::ControlType type) {
    switch (type) {
        case Profile::ControlType::knob:
            return ControlKind::knob;
        case Profile::ControlType::fader:
            return ControlKind::fader;
        case Profile::ControlType::encoder:
            return ControlKind::endlessKnob;
        case Profile::ControlType::knobWithRing:
            return ControlKind::knobWithRing;
        case Profile::ControlType::litFader:
            return ControlKind::litFader;
        case Profile::ControlType::pad:
        case Profile::ControlType::button:
            return ControlKind::pad;
    }
    return ControlKind::knob;
}

// The point a control stands at: its own from `at`, else one from the group's grid.
std::optional<std::vector<double>> pointOf(const Profile::ControlGroup& group, std::int64_t i) {
    if (group.at) {
        if (group.at->isOne()) {
            if (i == 0) return std::get<std::vector<double>>(group.at->value);
        } else {
            const auto& points = std::get<std::vector<std::vector<double>>>(group.at->value);
            if (i < static_cast<std::int64_t>(points.size())) {
                return points[static_cast<std::size_t>(i)];
            }
        }
    }
    if (!group.grid) return std::nullopt;
    const auto& grid = *group.grid;
    if (grid.origin.size() != 2 || grid.pitch.size() != 2 || grid.columns < 1) return std::nullopt;
    const std::int64_t row = i / grid.columns;
    const std::int64_t column = i - row * grid.columns;
    return std::vector<double>{grid.origin[0] + grid.pitch[0] * static_cast<double>(column),
                               grid.origin[1] + grid.pitch[1] * static_cast<double>(row)};
}

// The number part of `label` for `stem`: the second word of a two-word label whose first word
// is the stem (case ignored).
std::optional<std::string> numberPart(const std::string& label, const std::string& stem) {
    const auto parts = ProfileLayout::words(label);
    if (parts.size() != 2) return std::nullopt;
    if (ProfileLayout::lowercased(parts[0]) != ProfileLayout::lowercased(stem)) {
        return std::nullopt;
    }
    return parts[1];
}

// The keys by which turn and press controls find each other.
class PairKeys {
  public:
    PairKeys(const std::vector<ProfileLayout::Control>& controls, const Profile::Pairs& pairs,
             const std::optional<ProfileLayout::Rows>& layout)
        : byPosition_(pairs.by == Profile::PairBy::position) {
        if (!byPosition_) return;
        if (!layout) throw Problem::badLayout("is needed to pair by position");
        for (std::size_t r = 0; r < layout->size(); ++r) {
            const auto& row = (*layout)[r];
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (row[c].empty()) continue;
                cells_[ProfileLayout::lowercased(row[c])] = {static_cast<long>(r),
                                                             static_cast<long>(c)};
            }
        }
        origins_[ProfileLayout::lowercased(pairs.turns)] = originOf(controls, pairs.turns);
        origins_[ProfileLayout::lowercased(pairs.presses)] = originOf(controls, pairs.presses);
    }

    std::optional<std::string> key(const ProfileLayout::Control& control,
                                   const std::string& stem) const {
        auto number = numberPart(control.label, stem);
        if (!number || !byPosition_) return number;
        const auto cell = cells_.find(ProfileLayout::lowercased(control.label));
        const auto origin = origins_.find(ProfileLayout::lowercased(stem));
        if (cell == cells_.end() || origin == origins_.end()) return std::nullopt;
        return std::to_string(cell->second.first - origin->second.first) + "," +
               std::to_string(cell->second.second - origin->second.second);
    }

  private:
    using Cell = std::pair<long, long>;

    // The smallest row and, separately, the smallest column of the stem's controls.
    Cell originOf(const std::vector<ProfileLayout::Control>& controls, const std::string& stem) {
        std::optional<Cell> origin;
        for (const auto& control : controls) {
            if (!numberPart(control.label, stem)) continue;
            const auto cell = cells_.find(ProfileLayout::lowercased(control.label));
            if (cell == cells_.end()) continue;
            if (!origin) {
                origin = cell->second;
            } else {
                origin->first = std::min(origin->first, cell->second.first);
                origin->second = std::min(origin->second, cell->second.second);
            }
        }
        return origin.value_or(Cell{0, 0});
    }

    bool byPosition_;
    std::map<std::string, Cell> cells_;
    std::map<std::string, Cell> origins_;
};

ProfileLayout::Control joined(const ProfileLayout::Control& turn,
                              const ProfileLayout::Control& press) {
    ProfileLayout::Control control = turn;
    control.presses.insert(control.presses.end(), press.presses.begin(), press.presses.end());
    control.shiftPresses.insert(control.shiftPresses.end(), press.shiftPresses.begin(),
                                press.shiftPresses.end());
    if (!control.feedback) control.feedback = press.feedback;
    if (control.lights.empty()) {
        control.lights = press.lights;
        control.lightColors = press.lightColors;
    }
    control.place = std::nullopt;
    return control;
}

// The face, the controls' places and the bank buttons' places, when every control is placed.
void addFace(ControllerLayout& layout, const ProfileLayout::Inputs& in) {
    const auto& face = in.description.face;
    if (!face || !(face->width > 0) || !(face->height > 0) || in.paired) return;
    std::vector<Place> places;
    for (const auto& control : in.banks.front()) {
        if (!control.place) return;
        places.push_back(*control.place);
    }
    layout.face = Face{face->width, face->height, face->corner.value_or(kDefaultCorner), {}};
    layout.places = std::move(places);
    if (in.bankButtonPlaces.empty()) return;
    std::vector<Place> buttons;
    for (const auto& place : in.bankButtonPlaces) {
        if (!place) return;
        buttons.push_back(*place);
    }
    if (buttons.size() > in.banks.size()) buttons.resize(in.banks.size());
    layout.bankButtonPlaces = std::move(buttons);
}

}  // namespace

std::string ProfileLayout::lowercased(std::string_view text) {
    std::string lowered;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(lowered);
    return lowered;
}

std::vector<std::string> ProfileLayout::words(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = std::min(text.find(' ', at), text.size());
        if (end > at) parts.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

std::optional<Place> ProfileLayout::place(const Profile::ControlGroup& group, std::int64_t i) {
    if (!group.size || group.size->size() != 2) return std::nullopt;
    const auto point = pointOf(group, i);
    if (!point || point->size() != 2) return std::nullopt;
    const double width = (*group.size)[0];
    const double height = (*group.size)[1];
    Place place;
    place.x = (*point)[0];
    place.y = (*point)[1];
    place.width = width;
    place.height = height;
    if (group.orientation) {
        place.orientation = *group.orientation;
    } else {
        place.orientation =
            group.type == Profile::ControlType::fader && width > height ? "horizontal" : "vertical";
    }
    if (group.shape) place.shape = std::string(rawValue(*group.shape));
    if (group.segments) {
        place.segments = static_cast<int>(std::clamp<std::int64_t>(
            *group.segments, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return place;
}

std::vector<ProfileLayout::Control> ProfileLayout::paired(const std::vector<Control>& controls,
                                                          const Profile::Pairs& pairs,
                                                          const std::optional<Rows>& layout) {
    const PairKeys keys(controls, pairs, layout);
    std::map<std::string, const Control*> pressTable;
    for (const auto& control : controls) {
        if (auto key = keys.key(control, pairs.presses)) pressTable.emplace(*key, &control);
    }
    std::vector<Control> result;
    for (const auto& control : controls) {
        if (numberPart(control.label, pairs.presses)) continue;
        const auto key = keys.key(control, pairs.turns);
        const auto press = key ? pressTable.find(*key) : pressTable.end();
        if (press != pressTable.end()) {
            result.push_back(joined(control, *press->second));
        } else {
            result.push_back(control);
        }
    }
    return result;
}

ProfileLayout::Rows ProfileLayout::compact(const Rows& rows, const std::set<std::string>& keeping) {
    Rows kept = rows;
    std::size_t width = 0;
    for (auto& row : kept) {
        width = std::max(width, row.size());
        for (auto& cell : row) {
            if (!keeping.contains(lowercased(text::trimmingWhitespace(cell)))) cell.clear();
        }
    }
    std::vector<std::size_t> columns;
    for (std::size_t c = 0; c < width; ++c) {
        const bool used = std::any_of(kept.begin(), kept.end(), [&](const auto& row) {
            return c < row.size() && !row[c].empty();
        });
        if (used) columns.push_back(c);
    }
    Rows result;
    for (const auto& row : kept) {
        const bool used =
            std::any_of(row.begin(), row.end(), [](const auto& cell) { return !cell.empty(); });
        if (!used) continue;
        std::vector<std::string> cells;
        for (const auto c : columns) cells.push_back(c < row.size() ? row[c] : std::string());
        result.push_back(std::move(cells));
    }
    return result;
}

std::vector<GridPosition> ProfileLayout::positions(const Rows& rows,
                                                   const std::vector<std::string>& labels) {
    std::vector<std::string> loweredLabels;
    for (const auto& label : labels) loweredLabels.push_back(lowercased(label));
    std::vector<std::optional<GridPosition>> found(labels.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& cell = rows[r][c];
            const std::string trimmed = text::trimmingWhitespace(cell);
            if (trimmed.empty()) continue;
            const auto match =
                std::find(loweredLabels.begin(), loweredLabels.end(), lowercased(trimmed));
            if (match == loweredLabels.end()) {
                throw Problem::badLayout("names " + quotedCell(cell) + ", which isn't a control");
            }
            auto& position = found[static_cast<std::size_t>(match - loweredLabels.begin())];
            if (position) throw Problem::badLayout("has " + quotedCell(cell) + " twice");
            position = GridPosition{static_cast<int>(r), static_cast<int>(c)};
        }
    }
    std::vector<GridPosition> result;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!found[i]) throw Problem::badLayout("leaves out " + quotedCell(labels[i]));
        result.push_back(*found[i]);
    }
    return result;
}

ControllerLayout ProfileLayout::make(const Inputs& in) {
    const auto& description = in.description;
    const auto& first = in.banks.front();
    ControllerLayout layout;
    layout.deviceName = description.name;
    layout.shortName = description.shortName.value_or(description.name);
    layout.bankCount = static_cast<int>(in.banks.size());
    layout.controlsPerBank = static_cast<int>(first.size());
    layout.columns = static_cast<int>(std::clamp<std::int64_t>(
        description.columns.value_or(layout.controlsPerBank), 1, kMaxColumns));
    std::vector<std::string> labels;
    bool anyPress = false;
    for (const auto& control : first) {
        layout.controlKinds.push_back(kindOf(control.type));
        labels.push_back(control.label);
        anyPress = anyPress || !control.presses.empty();
    }
    layout.configKey = "VeldrinCore.config.device." + layout.shortName + ".v1";
    layout.instance = 1;
    layout.presses = anyPress ? PressProfile::buttons() : PressProfile::none();
    layout.hasSecondDisplay = false;
    layout.labels = labels;

    const auto& banks = description.banks;
    if (banks && std::any_of(banks->begin(), banks->end(), [](const auto& b) { return b.name; })) {
        layout.bankNames = in.bankNames;
    }

    if (description.layout) {
        std::set<std::string> keep;
        for (const auto& label : labels) keep.insert(lowercased(label));
        Rows rows = *description.layout;
        for (auto& row : rows) {
            for (auto& cell : row) {
                const auto& names = in.bankButtonNames;
                if (std::find(names.begin(), names.end(), lowercased(cell)) != names.end()) {
                    cell.clear();
                }
            }
        }
        if (in.paired || !in.bankButtonNames.empty()) rows = compact(rows, keep);
        layout.positions = positions(rows, labels);
    }

    std::vector<bool> pressable, lightable, rims;
    std::vector<std::optional<std::string>> shapes;
    bool anyMidiFighter = false;
    for (const auto& control : first) {
        pressable.push_back(!control.presses.empty());
        lightable.push_back(control.feedback == Profile::Feedback::led);
        shapes.push_back(control.shape ? std::optional(std::string(rawValue(*control.shape)))
                                       : std::nullopt);
        const bool midiFighter = control.lightColors == Profile::LightColors::midiFighter;
        rims.push_back(midiFighter);
        anyMidiFighter = anyMidiFighter || midiFighter;
    }
    layout.pressable = std::move(pressable);
    layout.lightable = std::move(lightable);
    layout.shapes = std::move(shapes);
    if (anyMidiFighter) layout.rims = std::move(rims);
    addFace(layout, in);
    return layout;
}

}  // namespace veldrin
