#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Model/KeyCombo.h"

namespace veldrin {

// The app's one key recorder behind every key-combination field: it captures the next key
// press for the field that asked, so at most one field records at a time. While it records, a
// monitor takes every key press of the app, so none reaches a text field or a shortcut; any
// key press ends the recording. Main thread only.
class KeyRecorder {
  public:
    // One key press as the keyboard reports it.
    struct KeyPress {
        // The macOS virtual key code the key is stored with; none for a key that has none.
        std::optional<std::uint16_t> keyCode;
        KeyModifiers modifiers;
        // The key's text without modifiers ("k" for K); empty when it has none.
        std::string characters;
    };

    // Takes the app's key presses while it exists.
    class Monitor {
      public:
        virtual ~Monitor() = default;
    };
    // Installs a monitor that hands each key press to the handler; null when the system
    // declines one.
    using MonitorMaker =
        std::function<std::unique_ptr<Monitor>(std::function<void(const KeyPress&)> handler)>;
    // Gets the recorded combination, or none to clear the field's binding.
    using OnRecord = std::function<void(const std::optional<KeyCombo>&)>;

    // The keys named by this table rather than by their characters, by key code.
    static constexpr std::array<std::pair<std::uint16_t, std::string_view>, 34> kSpecialKeys{{
        {123, "←"},    {124, "→"},   {125, "↓"},   {126, "↑"},   {36, "↩"},    {48, "⇥"},
        {49, "Space"}, {51, "⌫"},    {117, "⌦"},   {53, "⎋"},    {115, "↖"},   {119, "↘"},
        {116, "⇞"},    {121, "⇟"},   {122, "F1"},  {120, "F2"},  {99, "F3"},   {118, "F4"},
        {96, "F5"},    {97, "F6"},   {98, "F7"},   {100, "F8"},  {101, "F9"},  {109, "F10"},
        {103, "F11"},  {111, "F12"}, {105, "F13"}, {107, "F14"}, {113, "F15"}, {106, "F16"},
        {64, "F17"},   {79, "F18"},  {80, "F19"},  {90, "F20"},
    }};
    static constexpr std::uint16_t kEscape = 53;
    static constexpr std::uint16_t kDelete = 51;
    static constexpr std::uint16_t kForwardDelete = 117;

    explicit KeyRecorder(MonitorMaker makeMonitor);
    ~KeyRecorder();
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;

    // Records for the field `id`: a recording of another field ends first, its callback
    // unheard.
    void start(std::string id, OnRecord onRecord);
    // Ends recording without a result; nothing happens while idle.
    void stop();

    // The field recording, none while idle.
    const Published<std::optional<std::string>>& recordingID() const { return recordingID_; }
    bool hasMonitor() const { return monitor_ != nullptr; }

    // The name a key is recorded with: its name in `kSpecialKeys`, else its characters in
    // upper case, else "Key " and its code.
    static std::string name(std::uint16_t keyCode, std::string_view characters);

  private:
    void handle(const KeyPress& press);

    MonitorMaker makeMonitor_;
    Published<std::optional<std::string>> recordingID_;
    OnRecord onRecord_;
    std::unique_ptr<Monitor> monitor_;
};

}  // namespace veldrin
