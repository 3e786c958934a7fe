#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/KnobRow.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin::test {

using Texts = std::vector<std::string>;

// The rows' keys in order.
inline Texts keysOf(const std::vector<KnobRow>& rows) {
    Texts keys;
    for (const KnobRow& row : rows) keys.push_back(row.key);
    return keys;
}

// The row with `key`; fails the test when there is none.
inline const KnobRow& rowOf(const std::vector<KnobRow>& rows, const std::string& key) {
    for (const KnobRow& row : rows) {
        if (row.key == key) return row;
    }
    ADD_FAILURE() << "no row " << key;
    static const KnobRow none;
    return none;
}

// A menu as read: each entry's title ("✓" after the chosen one), "—" for a divider and
// "[title]" for a section.
inline Texts entriesOf(const KnobRow& row) {
    Texts texts;
    for (const MenuEntry& entry : row.entries) {
        switch (entry.kind) {
            case MenuEntry::Kind::separator:
                texts.push_back("—");
                break;
            case MenuEntry::Kind::section:
                texts.push_back("[" + entry.title + "]");
                break;
            default:
                texts.push_back(entry.title + (entry.isChecked ? " ✓" : ""));
        }
    }
    return texts;
}

// Counts the engine's configuration writes from its making on.
struct ConfigWrites {
    explicit ConfigWrites(const ControlEngine& engine)
        : connection(
              engine.publishedConfig().changed.connect([this](const AppConfig&) { ++count; })) {}
    int count = 0;
    Connection connection;
};

// Runs the menu entry titled `title`, as choosing it does.
inline void choose(const KnobRow& row, const std::string& title) {
    for (const MenuEntry& entry : row.entries) {
        if (entry.kind == MenuEntry::Kind::action && entry.title == title) {
            ASSERT_TRUE(entry.action) << title;
            entry.action();
            return;
        }
    }
    ADD_FAILURE() << "no entry " << title << " in " << row.label;
}

}  // namespace veldrin::test
