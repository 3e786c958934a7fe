#include "Veldrin/UI/Models/Inspector/UAChannelChooser.h"

#include <algorithm>
#include <set>
#include <utility>

#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"

namespace veldrin {
namespace {

constexpr const char* kDefaultPush = "Mute";

bool offers(const std::vector<UAControl>& options, const std::string& path) {
    return std::any_of(options.begin(), options.end(),
                       [&](const UAControl& option) { return option.path == path; });
}

// The interfaces' names in code-point order (UTF-8 bytes compare in that order).
std::vector<std::string> interfaces(const std::vector<UAChannel>& channels) {
    std::set<std::string> names;
    for (const auto& channel : channels) names.insert(channel.deviceName);
    return {names.begin(), names.end()};
}

struct Section {
    const char* title;
    bool (*holds)(const UAChannel&);
};

constexpr Section kSections[] = {
    {"Inputs", [](const UAChannel& c) { return c.kind == UAChannel::Kind::input && !c.isHidden; }},
    {"Aux", [](const UAChannel& c) { return c.kind == UAChannel::Kind::aux; }},
    {"Monitor", [](const UAChannel& c) { return c.kind == UAChannel::Kind::monitor; }},
    {"Hidden in Console",
     [](const UAChannel& c) { return c.kind == UAChannel::Kind::input && c.isHidden; }},
};

}  // namespace

UAChannelChooser::UAChannelChooser(UAMixerCatalog& catalog, CapturedMapping mapping)
    : catalog_(catalog), mapping_(std::move(mapping)) {}

std::string UAChannelChooser::parameter() const {
    const auto mapping = mapping_.mapping();
    return mapping ? mapping->parameter : std::string();
}

std::string UAChannelChooser::label() const {
    const std::string path = parameter();
    if (path.empty()) return kNothingChosen;
    const UAChannel* channel = catalog_.channel(path);
    return channel ? channel->name : path;
}

bool UAChannelChooser::isLoading() const {
    return *catalog_.isLoading();
}

std::optional<std::string> UAChannelChooser::error() const {
    if (!catalog_.channels()->empty()) return std::nullopt;
    return *catalog_.loadError();
}

std::vector<MenuEntry> UAChannelChooser::section(
    const std::string& title, const std::vector<const UAChannel*>& channels) const {
    if (channels.empty()) return {};
    const std::string chosen = parameter();
    std::vector<MenuEntry> rows{MenuEntry::section(title)};
    for (const UAChannel* channel : channels) {
        rows.push_back(
            MenuEntry::toggle(menuLiteral(channel->name), channel->path == chosen,
                              [catalog = &catalog_, mapping = mapping_, path = channel->path] {
                                  choose(*catalog, mapping, path);
                              }));
    }
    return rows;
}

std::vector<MenuEntry> UAChannelChooser::entries() const {
    const auto& channels = *catalog_.channels();
    const auto names = interfaces(channels);
    std::vector<MenuEntry> rows;
    for (const auto& interface : names) {
        for (const Section& kind : kSections) {
            std::vector<const UAChannel*> members;
            for (const auto& channel : channels) {
                if (channel.deviceName == interface && kind.holds(channel))
                    members.push_back(&channel);
            }
            const std::string title =
                names.size() > 1 ? interface + " · " + kind.title : std::string(kind.title);
            for (auto& row : section(title, members)) rows.push_back(std::move(row));
        }
    }
    rows.push_back(MenuEntry::separator());
    rows.push_back(MenuEntry::button(kReload, [catalog = &catalog_] { catalog->reload(); }));
    return rows;
}

void UAChannelChooser::appear() {
    catalog_.loadIfNeeded();
}

void UAChannelChooser::choose(const UAMixerCatalog& catalog, const CapturedMapping& mapping,
                              const std::string& path) {
    mapping.modify([&](EncoderMapping& m) {
        const UAChannel* old = catalog.channel(m.parameter);
        m.parameter = path;
        const UAChannel* channel = catalog.channel(path);
        if (!channel) return;
        const auto [turn, push] = channel->defaultControls();
        if (!old || old->kind != channel->kind || (m.uaTurn.empty() && m.uaPush.empty())) {
            m.uaTurn = turn;
            m.uaPush = push;
        }
        if (!m.uaTurn.empty() && !offers(channel->turnOptions(), m.uaTurn)) m.uaTurn = turn;
        if (!m.uaPush.empty() && !offers(channel->pushOptions(), m.uaPush)) m.uaPush = kDefaultPush;
    });
}

}  // namespace veldrin
