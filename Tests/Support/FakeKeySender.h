#pragma once

#include <vector>

#include "VeldrinCore/Targets/Local/KeySender.h"

namespace veldrin::test {

// Keeps every posted key action; `trusted` says whether posting is allowed.
class FakeKeySender : public KeySender {
  public:
    bool isTrusted() const override { return trusted; }
    void post(const KeyAction& action) override { posted.push_back(action); }

    bool trusted = true;
    std::vector<KeyAction> posted;
};

}  // namespace veldrin::test
