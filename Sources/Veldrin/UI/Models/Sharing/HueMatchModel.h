#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Sharing/SharedControl.h"
#include "VeldrinCore/Targets/Hue/HueResource.h"

namespace veldrin {

struct SharedFile;

// Matches the Hue lights, rooms and zones a shared setup names (by the names the other
// computer wrote) to this computer's. Their rooms are matched to a room here and their lights
// inside that room only; their zones to a zone or a room here; their lights without a room to
// any light here. The first choice goes by exact name (canonically equivalent spellings are
// equal, case counts); the matching window's pickers change it, and `match` is then the Hue
// finder of the import.
class HueMatchModel {
  public:
    // One of their rooms: named by a control that drives it, or as a light's room.
    struct TheirRoom {
        std::string name;
        bool hasRoomControl = false;  // some control drives the room itself
        std::vector<std::string> lights;
        friend bool operator==(const TheirRoom&, const TheirRoom&) = default;
    };

    // A picker's entry: a resource here, "Not matched" (empty value) or a divider.
    struct Option {
        std::string title;
        std::string value;
        bool isDivider = false;
        friend bool operator==(const Option&, const Option&) = default;
    };

    struct Picker {
        enum class Kind { room, zone, light };
        Kind kind = Kind::light;
        std::string label;
        // The room's or zone's name, or the light's `lightChoice` key.
        std::string key;
        std::vector<Option> options;
        std::string chosen;  // the value shown; empty for not matched
    };

    struct Section {
        std::string header;  // empty for none
        std::vector<Picker> pickers;
    };

    static constexpr const char* kIntro =
        "This setup was made with someone else's Hue lights. Choose which of yours each one "
        "becomes; choosing a room fills in its lights.";
    static constexpr const char* kNotMatched = "Not matched";
    static constexpr const char* kYourRoom = "Your room";
    static constexpr const char* kTheirZones = "Their zones";
    static constexpr const char* kTheirOtherLights = "Their other lights";
    static constexpr const char* kBottomNote =
        "Anything not matched is set up without a light; choose one in its settings later.";
    static constexpr const char* kCancel = "Cancel";
    static constexpr const char* kContinue = "Continue";

    // None when the file names no Hue resource. `resources` are this computer's, in the Hue
    // client's order.
    static std::optional<HueMatchModel> make(const SharedFile& file,
                                             std::vector<HueResource> resources);

    const std::vector<TheirRoom>& rooms() const { return rooms_; }
    const std::vector<std::string>& zones() const { return zones_; }
    const std::vector<std::string>& looseLights() const { return looseLights_; }
    const std::map<std::string, std::string>& groupChoice() const { return groupChoice_; }
    const std::map<std::string, std::string>& lightChoice() const { return lightChoice_; }

    // Matches their room to the room here with id `yours` (empty: not matched) and fills in
    // all its lights again: same names first, then the rest in order.
    void choose(const TheirRoom& room, const std::string& yours);
    // The picker of a zone or a light: their name or key and the chosen id.
    void chooseZone(const std::string& zone, const std::string& yours);
    void chooseLight(const std::string& key, const std::string& yours);

    // The lights of the room or zone here with id `group`, sorted by name.
    std::vector<HueResource> lights(const std::string& group) const;
    // Every light here, sorted by name.
    std::vector<HueResource> allLights() const;

    // The Hue finder: the chosen id for a control with these names; none when the names
    // carry no Hue name or the choice is not matched.
    std::optional<std::string> match(const SharedControl::Names& names) const;

    // The form, top to bottom after the intro: one section per room, then zones, then other
    // lights.
    std::vector<Section> sections() const;
    // "Their room “<name>”", with " (its lights)" when no control drives the room itself.
    static std::string roomHeader(const TheirRoom& room);
    // A light picker: their light's name, its key and the lights to list first.
    Picker lightPicker(const std::string& name, const std::string& key,
                       const std::vector<HueResource>& first) const;

    // The key of a light in one of their rooms ("" for a loose light).
    static std::string lightKey(const std::string& room, const std::string& light);

  private:
    explicit HueMatchModel(std::vector<HueResource> resources);

    void collect(const SharedFile& file);
    void makeFirstChoice();
    std::vector<HueResource> ofKind(HueResource::Kind kind) const;
    Picker groupPicker(Picker::Kind kind, const std::string& label, const std::string& key,
                       const std::vector<HueResource>& choices) const;

    std::vector<HueResource> resources_;
    std::vector<TheirRoom> rooms_;
    std::vector<std::string> zones_;
    std::vector<std::string> looseLights_;
    std::map<std::string, std::string> groupChoice_;
    std::map<std::string, std::string> lightChoice_;
};

}  // namespace veldrin
