#include "Veldrin/BuiltInModels.h"

#include <QCoreApplication>
#include <QDir>

#include "VeldrinCore/Drivers/KompleteKontrol/KompleteKontrolDriver.h"
#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"
#include "VeldrinCore/Drivers/SLMkIII/SLMkIIIDriver.h"
#include "VeldrinCore/Drivers/WebController/WebControllerDriver.h"

namespace veldrin {

ControllerModels builtInModels(const TwisterDriverServices& twister, Workspace& workspace,
                               const KKPluginDriverServices& plugin,
                               std::vector<ResolvedProfile> descriptions) {
    ControllerModels models;
    models.push_back({"Midi Fighter Twister", [twister]() -> std::unique_ptr<ControllerDriver> {
                          return std::make_unique<TwisterDriver>(1, twister);
                      }});
    const KompleteKontrolDriverServices keyboard{twister.midi, twister.scheduler, twister.clock,
                                                 workspace};
    models.push_back({"Komplete Kontrol", [keyboard]() -> std::unique_ptr<ControllerDriver> {
                          return std::make_unique<KompleteKontrolDriver>(keyboard);
                      }});
    const SLMkIIIDriverServices slMkIII{twister.midi, twister.scheduler, workspace};
    models.push_back({"SL MkIII", [slMkIII]() -> std::unique_ptr<ControllerDriver> {
                          return std::make_unique<SLMkIIIDriver>(slMkIII);
                      }});
    models.push_back({"Komplete Kontrol Plugin", [plugin]() -> std::unique_ptr<ControllerDriver> {
                          return std::make_unique<KKPluginDriver>(plugin);
                      }});
    // The web server's controller page; its engine is driven by the page.
    models.push_back({"Web Controller", []() -> std::unique_ptr<ControllerDriver> {
                          return std::make_unique<WebControllerDriver>();
                      }});
    const ProfileDriverServices described{twister.midi, twister.scheduler, twister.clock,
                                          twister.defaults};
    for (auto& description : descriptions) {
        auto kept = std::make_shared<const ResolvedProfile>(std::move(description));
        models.push_back(
            {kept->layout.deviceName, [kept, described]() -> std::unique_ptr<ControllerDriver> {
                 return std::make_unique<ProfileDriver>(*kept, 1, described);
             }});
    }
    return models;
}

std::string pluginSocketPath(const FileSystem& files) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const std::string folder = !runtime.isEmpty() && QDir::isAbsolutePath(runtime)
                                   ? runtime.toStdString() + "/Veldrin"
                                   : files.appDataFolder();
    return folder + "/plugin.sock";
}

std::optional<std::string> builtInDescriptionsFolder() {
    const QDir installed(QCoreApplication::applicationDirPath() + "/../share/veldrin/Devices");
    if (installed.exists()) return installed.canonicalPath().toStdString();
    const QDir source(QStringLiteral(VELDRIN_SOURCE_DEVICES_DIR));
    if (source.exists()) return source.absolutePath().toStdString();
    return std::nullopt;
}

std::optional<std::string> bundledLiveScriptFolder() {
    const QDir installed(QCoreApplication::applicationDirPath() +
                         "/../share/veldrin/Ableton/Veldrin");
    if (installed.exists()) return installed.canonicalPath().toStdString();
    const QDir source(QStringLiteral(VELDRIN_SOURCE_LIVE_SCRIPT_DIR));
    if (source.exists()) return source.absolutePath().toStdString();
    return std::nullopt;
}

}  // namespace veldrin
