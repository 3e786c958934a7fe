#include "VeldrinCore/Devices/ControllerLearner.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "VeldrinCore/Devices/DeviceProfiles.h"
#include "VeldrinCore/Devices/ProfileLayout.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Platform/RandomSource.h"

namespace veldrin {

namespace {

using Profile = DeviceProfile;
using Type = Profile::ControlType;
using Numbers = Profile::Numbers;

// The first number of a group's numbers: the start, or a list's first entry (none for an
// empty list).
std::optional<std::int64_t> firstNumber(const std::optional<Numbers>& numbers) {
    if (!numbers) return std::nullopt;
    if (numbers->isStart()) return std::get<std::int64_t>(numbers->value);
    const auto& list = std::get<std::vector<std::int64_t>>(numbers->value);
    if (list.empty()) return std::nullopt;
    return list.front();
}

// Number `index` of a run: a start counted on, or a list's entry (-1 past its end).
std::optional<Numbers> learnedNumberAt(const std::optional<Numbers>& numbers, std::int64_t index) {
    if (!numbers) return std::nullopt;
    if (numbers->isStart()) return Numbers::start(std::get<std::int64_t>(numbers->value) + index);
    const auto& list = std::get<std::vector<std::int64_t>>(numbers->value);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return Numbers::start(-1);
    return Numbers::start(list[static_cast<std::size_t>(index)]);
}

std::optional<Profile::Push> pushAt(const std::optional<Profile::Push>& push, std::int64_t index) {
    if (!push) return std::nullopt;
    Profile::Push single = *push;
    single.cc = learnedNumberAt(push->cc, index);
    single.note = learnedNumberAt(push->note, index);
    single.program = learnedNumberAt(push->program, index);
    return single;
}

// A light's numbers (with its SysEx light index) count on like the control's; its channel,
// SysEx template and colour scheme are the group's and stay, so editing keeps them.
std::optional<Profile::Light> lightAt(const std::optional<Profile::Light>& light,
                                      std::int64_t index) {
    if (!light) return std::nullopt;
    Profile::Light single = *light;
    single.cc = learnedNumberAt(light->cc, index);
    single.note = learnedNumberAt(light->note, index);
    single.red = learnedNumberAt(light->red, index);
    single.index = learnedNumberAt(light->index, index);
    return single;
}

bool allValues(const std::set<int>& values, auto&& rule) {
    return std::all_of(values.begin(), values.end(), rule);
}

// Takes the kind a control's values suggest (see the class comment). A type the user set is
// subject to it too; a fader, ring knob or lit fader is only ever set by the user.
void reclassify(ControllerLearner::Control& control) {
    auto& group = control.group;
    const bool oneValue = control.values.size() == 1;
    if (control.isNote()) {
        group.type = oneValue && control.repeats >= 2 ? Type::button : Type::pad;
        return;
    }
    if (allValues(control.values, [](int v) { return v == 0 || v == 127; })) {
        group.type = Type::button;
        group.encoding.reset();
        return;
    }
    const bool tooFewToTell = oneValue && control.repeats <= 1;
    if (!tooFewToTell) {
        if (allValues(control.values, [](int v) { return v >= 57 && v <= 71 && v != 64; })) {
            group.type = Type::encoder;
            group.encoding = Profile::Encoding::relativeOffset;
            return;
        }
        if (allValues(control.values, [](int v) { return (v >= 1 && v <= 7) || v >= 121; })) {
            group.type = Type::encoder;
            group.encoding = Profile::Encoding::relativeTwos;
            return;
        }
    }
    if (group.type == Type::encoder || group.type == Type::button) {
        group.type = Type::knob;
        group.encoding.reset();
    }
}

std::string stem(const Profile::ControlGroup& group) {
    return group.label ? *group.label : std::string(Profile::defaultLabel(group.type));
}

std::vector<std::string> labelsOf(std::span<const ControllerLearner::Control> controls) {
    std::map<std::string, int> counts;
    std::vector<std::string> labels;
    labels.reserve(controls.size());
    for (const auto& control : controls) {
        const std::string word = stem(control.group);
        labels.push_back(word + " " + std::to_string(++counts[word]));
    }
    return labels;
}

// The indexes of the controls, in rows.
std::vector<std::vector<std::size_t>> rowsOf(std::span<const ControllerLearner::Control> controls,
                                             int columns) {
    std::vector<std::vector<std::size_t>> rows;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (rows.empty() || controls[i].startsRow ||
            static_cast<int>(rows.back().size()) >= columns) {
            rows.emplace_back();
        }
        rows.back().push_back(i);
    }
    return rows;
}

std::string withoutSuffix(std::string text, std::string_view suffix) {
    if (text.ends_with(suffix)) text.resize(text.size() - suffix.size());
    return text;
}

}  // namespace

int ControllerLearner::Control::channel() const {
    return static_cast<int>(group.channel.value_or(1));
}

std::int64_t ControllerLearner::Control::number() const {
    const auto& numbers = group.cc ? group.cc : group.note;
    if (!numbers) return 0;
    return firstNumber(numbers).value_or(0);
}

std::string ControllerLearner::Control::message() const {
    const bool cc = group.cc.has_value() || !group.note.has_value();
    return std::string(cc ? "CC" : "Note") + " " + std::to_string(number()) + " · channel " +
           std::to_string(channel());
}

ControllerLearner::ControllerLearner(MidiEngine& midi, DeviceProfiles& profiles,
                                     RandomSource& random)
    : midi_(midi), profiles_(profiles), random_(random) {
    // A control that becomes the last touched one is also the selected one.
    touchSelects_ = lastTouched.changed.connect([this](const std::optional<Uuid>& id) {
        if (id) selected = *id;
    });
}

// The link's and the tap's callbacks reach this object, so they go with it.
ControllerLearner::~ControllerLearner() {
    stop();
}

std::string ControllerLearner::cleanName(std::string_view port) {
    std::string name(port);
    name = withoutSuffix(std::move(name), " MIDI");
    name = withoutSuffix(std::move(name), " Port 1");
    return withoutSuffix(std::move(name), " Bluetooth");
}

void ControllerLearner::listen(const std::string& portName) {
    stop();
    port = portName;
    if (name->empty()) name = cleanName(portName);
    controls = std::vector<Control>{};
    savedFile = std::nullopt;
    saveError = std::nullopt;
    link_ = midi_.link("Learning " + portName,
                       [portName](const std::string& source) { return source == portName; });
    link_->onMessage = [this](const MIDIMessage& message) { heard(message); };
}

void ControllerLearner::stop() {
    if (link_) {
        link_->onMessage = nullptr;
        midi_.removeLink(*link_);
        link_.reset();
    }
    if (tappedDevice_) {
        midi_.tap = nullptr;
        tappedDevice_.reset();
    }
}

void ControllerLearner::touch(const Uuid& id) {
    lastTouched = id;
    selected = id;
}

void ControllerLearner::heard(const MIDIMessage& message) {
    using Kind = MIDIMessage::Kind;
    if (message.kind == Kind::programChange) return;
    const bool isCC = message.kind == Kind::controlChange;
    const int channel = message.channel + 1;
    const auto& list = *controls;
    const auto found = std::find_if(list.begin(), list.end(), [&](const Control& control) {
        const auto number = firstNumber(isCC ? control.group.cc : control.group.note);
        return number == message.number && control.channel() == channel;
    });
    if (found != list.end()) {
        const Uuid id = found->id;
        if (message.kind != Kind::noteOff) {
            const auto index = static_cast<std::size_t>(found - list.begin());
            controls.modify([&](std::vector<Control>& all) {
                Control& control = all[index];
                control.repeats = control.last == message.value ? control.repeats + 1 : 0;
                control.last = message.value;
                control.values.insert(message.value);
                if (!control.origin) reclassify(control);
            });
        }
        touch(id);
        return;
    }
    if (message.kind == Kind::noteOff || list.size() >= kMaxControls) return;
    Control control;
    control.id = random_.uuid();
    control.group.type = isCC ? Type::knob : Type::pad;
    (isCC ? control.group.cc : control.group.note) = Numbers::start(message.number);
    control.group.channel = channel;
    control.values = {message.value};
    control.last = message.value;
    reclassify(control);
    const Uuid id = control.id;
    controls.modify([&](std::vector<Control>& all) { all.push_back(std::move(control)); });
    touch(id);
}

template <typename Edit>
void ControllerLearner::modifyControl(const Uuid& id, Edit&& edit) {
    const auto& list = *controls;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Control& c) { return c.id == id; });
    if (found == list.end()) return;
    const auto index = static_cast<std::size_t>(found - list.begin());
    controls.modify([&](std::vector<Control>& all) { edit(all[index]); });
}

void ControllerLearner::setType(Type type, const Uuid& id) {
    modifyControl(id, [type](Control& control) {
        control.group.type = type;
        if (type == Type::encoder) {
            if (!control.group.encoding) control.group.encoding = Profile::Encoding::relativeTwos;
        } else {
            control.group.encoding.reset();
        }
    });
}

void ControllerLearner::setLabel(const std::optional<std::string>& text, const Uuid& id) {
    modifyControl(id, [&text](Control& control) {
        const std::string trimmed = text ? text::trimmingWhitespace(*text) : std::string();
        if (trimmed.empty()) {
            control.group.label.reset();
        } else {
            control.group.label = trimmed;
        }
    });
}

void ControllerLearner::setLightsFollow(bool on, const Uuid& id) {
    modifyControl(id, [on](Control& control) {
        if (!on) {
            control.group.feedback.reset();
        } else if (control.type() == Type::pad || control.type() == Type::button) {
            control.group.feedback = Profile::Feedback::led;
        } else {
            control.group.feedback = Profile::Feedback::ring;
        }
    });
}

void ControllerLearner::setStartsRow(bool on, const Uuid& id) {
    modifyControl(id, [on](Control& control) { control.startsRow = on; });
}

void ControllerLearner::moveTo(const Uuid& id, std::ptrdiff_t index) {
    const auto& list = *controls;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Control& c) { return c.id == id; });
    if (found == list.end()) return;
    const std::ptrdiff_t old = found - list.begin();
    controls.modify([&](std::vector<Control>& all) {
        Control moving = std::move(all[static_cast<std::size_t>(old)]);
        all.erase(all.begin() + old);
        const std::ptrdiff_t target = old < index ? index - 1 : index;
        const auto at =
            std::clamp<std::ptrdiff_t>(target, 0, static_cast<std::ptrdiff_t>(all.size()));
        all.insert(all.begin() + at, std::move(moving));
    });
}

void ControllerLearner::moveBy(const Uuid& id, std::ptrdiff_t offset) {
    const auto& list = *controls;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Control& c) { return c.id == id; });
    if (found == list.end()) return;
    const std::ptrdiff_t old = found - list.begin();
    controls.modify([&](std::vector<Control>& all) {
        Control moving = std::move(all[static_cast<std::size_t>(old)]);
        all.erase(all.begin() + old);
        const auto at =
            std::clamp<std::ptrdiff_t>(old + offset, 0, static_cast<std::ptrdiff_t>(all.size()));
        all.insert(all.begin() + at, std::move(moving));
    });
}

void ControllerLearner::remove(const Uuid& id) {
    const auto& list = *controls;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Control& c) { return c.id == id; });
    if (found == list.end()) return;
    const auto position = static_cast<std::size_t>(found - list.begin());
    controls.modify([&](std::vector<Control>& all) {
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(position));
    });
    if (lastTouched.get() == id) lastTouched = std::nullopt;
    if (selected.get() == id) {
        const auto& rest = *controls;
        if (position < rest.size()) {
            selected = rest[position].id;
        } else if (!rest.empty()) {
            selected = rest.back().id;
        } else {
            selected = std::nullopt;
        }
    }
}

std::vector<std::string> ControllerLearner::labels() const {
    return labelsOf(*controls);
}

std::vector<std::vector<ControllerLearner::Control>> ControllerLearner::rows() const {
    std::vector<std::vector<Control>> rows;
    for (const auto& row : rowsOf(*controls, *columns)) {
        auto& made = rows.emplace_back();
        for (std::size_t i : row) made.push_back((*controls)[i]);
    }
    return rows;
}

std::vector<std::optional<int>> ControllerLearner::origins() const {
    std::vector<std::optional<int>> origins;
    for (const auto& control : *controls) origins.push_back(control.origin);
    return origins;
}

void ControllerLearner::settleOrigins() {
    controls.modify([](std::vector<Control>& all) {
        for (std::size_t i = 0; i < all.size(); ++i) all[i].origin = static_cast<int>(i);
    });
}

Profile::ControlGroup ControllerLearner::single(const Profile::ControlGroup& group,
                                                std::int64_t index) {
    Profile::ControlGroup one = group;
    one.count.reset();
    one.cc = learnedNumberAt(group.cc, index);
    one.note = learnedNumberAt(group.note, index);
    one.push = pushAt(group.push, index);
    one.shift = pushAt(group.shift, index);
    one.light = lightAt(group.light, index);
    return one;
}

void ControllerLearner::edit(const Profile& description, const std::optional<std::string>& file) {
    stop();
    editing_ = description;
    editedFile_ = file;
    name = description.name;
    port = description.match.empty() ? std::nullopt
                                     : std::optional<std::string>(description.match.front());
    columns = description.columns ? static_cast<int>(*description.columns) : kDefaultColumns;
    savedFile = std::nullopt;
    saveError = std::nullopt;
    controls = controlsOf(description);
    // The description's driver links to its controller under its short name (further units
    // add their number), so only the first unit's messages are heard.
    tappedDevice_ = description.shortName.value_or(description.name);
    midi_.tap = [this](const MIDIDeviceLink& link, const MIDIMessage& message) {
        if (tappedDevice_ && link.label() == *tappedDevice_) heard(message);
    };
}

std::vector<ControllerLearner::Control> ControllerLearner::controlsOf(const Profile& description) {
    std::vector<Control> taken;
    std::map<std::string, std::size_t> byName;
    std::map<std::string, int> counts;
    for (const auto& group : description.controls.value_or(std::vector<Profile::ControlGroup>{})) {
        const std::int64_t count = group.count && *group.count >= 2 ? *group.count : 1;
        // A description that loads has at most this many controls; more are never written.
        for (std::int64_t i = 0; i < count && taken.size() < kMaxControls; ++i) {
            Control control;
            control.id = random_.uuid();
            control.group = single(group, i);
            control.group.channel = group.channel.value_or(description.channel.value_or(1));
            control.origin = static_cast<int>(taken.size());
            const std::string word = stem(group);
            byName[ProfileLayout::lowercased(word + " " + std::to_string(++counts[word]))] =
                taken.size();
            taken.push_back(std::move(control));
        }
    }
    if (!description.layout) return taken;

    std::vector<Control> ordered;
    std::vector<bool> placed(taken.size(), false);
    for (const auto& row : *description.layout) {
        bool firstInRow = true;
        for (const auto& text : row) {
            if (text.empty()) continue;
            const auto found = byName.find(ProfileLayout::lowercased(text));
            if (found == byName.end() || placed[found->second]) continue;
            placed[found->second] = true;
            Control control = taken[found->second];
            control.startsRow = firstInRow && !ordered.empty();
            firstInRow = false;
            ordered.push_back(std::move(control));
        }
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (!placed[i]) ordered.push_back(taken[i]);
    }
    return ordered;
}

bool ControllerLearner::canEdit(const Profile& description,
                                const std::optional<std::string>& file) const {
    return canEdit(description, file, profiles_.userFolder());
}

bool ControllerLearner::canEdit(const Profile& description, const std::optional<std::string>& file,
                                const std::string& userFolder) {
    if (!file || userFolder.empty() || description.banks || description.bankButtons) return false;
    const auto folderOf = std::filesystem::path(*file).lexically_normal().parent_path();
    auto folder = std::filesystem::path(userFolder).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    return folderOf == folder;
}

Profile ControllerLearner::profile() const {
    const std::span<const Control> listed(controls->data(),
                                          std::min(controls->size(), kMaxControls));
    std::string title = *name;
    if (text::trimmingWhitespace(title).empty()) title = cleanName(port->value_or("Controller"));

    std::vector<Profile::ControlGroup> groups;
    for (const auto& control : listed) {
        if (!groups.empty()) {
            auto& lastGroup = groups.back();
            const std::int64_t n = lastGroup.count.value_or(1);
            if (single(lastGroup, n) == control.group) {
                lastGroup.count = n + 1;
                continue;
            }
        }
        groups.push_back(control.group);
    }

    Profile description;
    if (editing_) {
        description = *editing_;
        description.name = title;
    } else {
        description.name = title;
        description.shortName = title;
        description.match = {port->value_or(title)};
    }
    description.columns = *columns;
    description.channel.reset();
    description.controls = std::move(groups);
    description.layout.reset();
    const bool arranged = std::any_of(listed.begin(), listed.end(),
                                      [](const Control& control) { return control.startsRow; });
    if (arranged) {
        const auto names = labelsOf(listed);
        std::vector<std::vector<std::string>> layout;
        for (const auto& row : rowsOf(listed, *columns)) {
            auto& cells = layout.emplace_back();
            for (std::size_t i : row) cells.push_back(names[i]);
        }
        description.layout = std::move(layout);
    }
    return description;
}

std::string ControllerLearner::save() {
    return profiles_.install(profile(), editedFile_);
}

void ControllerLearner::saveFile() {
    try {
        savedFile = save();
        saveError = std::nullopt;
    } catch (const std::exception& error) {
        saveError = std::string("Couldn't save: ") + error.what();
    }
}

}  // namespace veldrin
