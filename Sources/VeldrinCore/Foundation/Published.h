#pragma once

#include <utility>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// An observable value: `changed` is emitted after every assignment that changes it.
template <typename T>
class Published {
  public:
    Published() = default;
    explicit Published(T value) : value_(std::move(value)) {}

    const T& get() const { return value_; }
    const T& operator*() const { return value_; }
    const T* operator->() const { return &value_; }

    void set(T value) {
        if (value_ == value) return;
        value_ = std::move(value);
        changed.notify(value_);
    }
    Published& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    // Stores `value` and announces it even when it equals the old one; gives the old value.
    T exchange(T value) {
        T old = std::exchange(value_, std::move(value));
        changed.notify(value_);
        return old;
    }

    // Changes the value in place and announces it, whether or not it compares unequal.
    template <typename Edit>
    void modify(Edit&& edit) {
        std::forward<Edit>(edit)(value_);
        changed.notify(value_);
    }

    mutable Signal<const T&> changed;

  private:
    T value_{};
};

}  // namespace veldrin
