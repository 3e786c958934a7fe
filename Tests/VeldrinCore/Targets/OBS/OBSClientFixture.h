#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/CapturingLogSink.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeOBSServer.h"
#include "Support/FakeWebSocketClient.h"
#include "Support/FakeWorkspace.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/OBS/OBSClient.h"

namespace veldrin::test {

// An OBS client on the fake transport, with OBS's configuration folder in a fake home and a
// fake obs-websocket server to answer it.
class OBSClientFixture : public ::testing::Test {
  protected:
    static constexpr const char* kConfigFolder = "/home/user/.config/obs-studio";
    static constexpr const char* kConfigJson =
        "/home/user/.config/obs-studio/plugin_config/obs-websocket/config.json";

    // Writes obs-websocket's configuration file.
    void writeOwnSettings(bool enabled, int port, const std::string& password,
                          bool authRequired = true) {
        files.write(kConfigJson, Json{{"server_enabled", enabled},
                                      {"server_port", port},
                                      {"auth_required", authRequired},
                                      {"server_password", password}}
                                     .dump());
    }
    void launchOBS() { workspace.launch(OBSClient::kApplicationIdentifier, "OBS Studio"); }

    // Retains the client and lets the server accept and answer until connected.
    void connect() {
        client.retain();
        server.accept();
        server.pump();
    }

    ManualScheduler scheduler;
    FakeWebSocketClient sockets;
    FakeFileSystem files;
    FakeWorkspace workspace;
    CapturingLogSink logs;
    OBSClient client{OBSClient::Services{sockets, scheduler, files, &workspace, {kConfigFolder}}};
    FakeOBSServer server{sockets};
};

}  // namespace veldrin::test
