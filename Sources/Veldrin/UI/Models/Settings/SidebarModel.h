#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Settings/SettingsPage.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
class DeviceManager;
class KeyValueStore;
class SettingsModel;

// The settings window's sidebar: the general pages, a "Controllers" section with one row per
// listed controller and "Add Controller…", and a "Controls" section with the target-family
// pages. Its selection is the model's page: choosing a row shows that page, and a deselect is
// ignored, so a page is always shown. The rows follow the controllers offered (connections,
// assignments, units added) and "showInDevelopment". Main thread only.
class SidebarModel {
  public:
    static constexpr const char* kPluginConfigKey = "VeldrinCore.config.kkPlugin.v1";
    static constexpr const char* kControllersSection = "Controllers";
    static constexpr const char* kControlsSection = "Controls";
    static constexpr const char* kAddController = "Add Controller…";
    static constexpr const char* kExperimentalHelp = "Experimental";

    // Row heights and the rest of the content the sidebar's least height makes room for.
    static constexpr int kRowHeight = 28;
    static constexpr int kTopBand = 22;
    static constexpr int kSectionsAndInsets = 92;
    static constexpr int kBottomMargin = 40;
    static constexpr int kLeastHeight = 520;
    static constexpr int kHeightWithoutScreen = 860;
    // Kept between the content and the edges of the main screen's visible area.
    static constexpr int kScreenMargin = 40;

    struct Row {
        // A section's heading (no page), or a page's row.
        bool isHeader = false;
        std::string title;
        // A symbol name, or "app:" and an application id.
        std::string icon;
        bool isExperimental = false;
        std::optional<SettingsPage> page;
        bool operator==(const Row&) const = default;
    };

    // `devices` may be null (no controllers): the Controllers section then holds only "Add
    // Controller…".
    SidebarModel(SettingsModel& model, DeviceManager* devices, KeyValueStore& defaults);
    SidebarModel(const SidebarModel&) = delete;
    SidebarModel& operator=(const SidebarModel&) = delete;

    const Published<std::vector<Row>>& rows() const { return rows_; }
    // The row of the page shown; none while it has no row (an edit page, a controller no longer
    // listed).
    std::optional<std::size_t> selectedRow() const;
    // The user's choice of a row; none (a deselect), a heading or a row out of range changes
    // nothing.
    void choose(std::optional<std::size_t> row);

    // The controllers listed: those offered, in engine order, without the companion plug-in.
    static std::vector<ControlEngine*> controllers(const DeviceManager& devices);

    // The least height the window's content asks for, given how many controllers and control
    // pages are listed and the main screen's visible height (none: no screen).
    static int sidebarHeight(int controllerCount, int controlPageCount,
                             std::optional<int> visibleHeight);
    int sidebarHeight(std::optional<int> visibleHeight) const;

  private:
    void refresh();
    void follow(ControlEngine& engine);
    bool showsInDevelopment() const;

    SettingsModel& model_;
    DeviceManager* devices_;
    KeyValueStore& defaults_;
    Published<std::vector<Row>> rows_;
    int controllerCount_ = 0;
    int controlPageCount_ = 0;
    std::vector<const ControlEngine*> followed_;
    std::vector<Connection> subscriptions_;
};

}  // namespace veldrin
