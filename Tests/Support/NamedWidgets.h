#pragma once

#include <gtest/gtest.h>

#include <QWidget>

namespace veldrin::test {

// The child of `parent` named `name`; a failed expectation (and null) when there is none.
template <typename Widget>
Widget* namedChild(const QWidget& parent, const char* name) {
    auto* found = parent.findChild<Widget*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Whether the child named `name` would be drawn while `page` is shown.
inline bool shownIn(const QWidget& page, const char* name) {
    const auto* found = namedChild<QWidget>(page, name);
    return found && found->isVisibleTo(&page);
}

}  // namespace veldrin::test
