#include "Veldrin/BuiltInModels.h"

#include <QCoreApplication>
#include <QDir>

#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"

namespace veldrin {

ControllerModels builtInModels(const TwisterDriverServices& twister,
                               const KKPluginDriverServices& plugin,
                               std::vector<ResolvedProfile> descriptions) {
    ControllerModels models;
    models.push_back({"Midi Fighter Twister", [twister]() -> std::unique_ptr<ControllerDriver> {
                          return std::make_unique<TwisterDriver>(1, twister);
                      }});
    models.push_back({"Komplete Kontrol Plugin", [plugin]() -> std::unique_ptr<ControllerDriver> {
                          return std::make_unique<KKPluginDriver>(plugin);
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

}  // namespace veldrin
