#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "Veldrin/UI/Models/Settings/ControlPage.h"

namespace veldrin {

// One page of the settings window: the four general pages, a controller's page and its edit
// page (by the layout's short name), the page that adds a controller, and a target family's
// page. Pages are plain values: two are equal when they have the same case and equal
// payloads, and a page may name a controller that no engine has.
class SettingsPage {
  public:
    struct General {
        bool operator==(const General&) const = default;
    };
    struct Appearance {
        bool operator==(const Appearance&) const = default;
    };
    struct Scenes {
        bool operator==(const Scenes&) const = default;
    };
    struct Permissions {
        bool operator==(const Permissions&) const = default;
    };
    struct Controller {
        std::string id;
        bool operator==(const Controller&) const = default;
    };
    struct AddController {
        bool operator==(const AddController&) const = default;
    };
    // Reached from a controller's page only; it has no row of its own.
    struct EditController {
        std::string id;
        bool operator==(const EditController&) const = default;
    };
    struct Control {
        ControlPage page;
        bool operator==(const Control&) const = default;
    };
    // The cases in this order: a page's case number is its index here.
    using Value = std::variant<General, Appearance, Scenes, Permissions, Controller, AddController,
                               EditController, Control>;

    // The cases by number, for tables keyed by the kind of page.
    enum class Case {
        general,
        appearance,
        scenes,
        permissions,
        controller,
        addController,
        editController,
        control,
    };

    // General.
    SettingsPage() = default;
    // Implicit, so that a case's value stands where a page is expected.
    SettingsPage(Value value) : value_(std::move(value)) {}

    static SettingsPage general() { return Value{General{}}; }
    static SettingsPage appearance() { return Value{Appearance{}}; }
    static SettingsPage scenes() { return Value{Scenes{}}; }
    static SettingsPage permissions() { return Value{Permissions{}}; }
    static SettingsPage controller(std::string id) { return Value{Controller{std::move(id)}}; }
    static SettingsPage addController() { return Value{AddController{}}; }
    static SettingsPage editController(std::string id) {
        return Value{EditController{std::move(id)}};
    }
    static SettingsPage control(ControlPage page) { return Value{Control{page}}; }

    const Value& value() const { return value_; }
    Case kind() const { return static_cast<Case>(value_.index()); }
    // The controller's short name of a controller or edit page; none for the others.
    std::optional<std::string> controllerID() const;
    // The family of a target-family page; none for the others.
    std::optional<ControlPage> controlPage() const;

    // The case number, then the payload (the id text, or the control page's raw value).
    std::size_t hash() const;

    bool operator==(const SettingsPage&) const = default;

  private:
    Value value_;
};

}  // namespace veldrin

template <>
struct std::hash<veldrin::SettingsPage> {
    std::size_t operator()(const veldrin::SettingsPage& page) const { return page.hash(); }
};
