#include "Veldrin/UI/Models/Settings/SaveStatusModel.h"

#include "VeldrinCore/Devices/ControllerLearner.h"

namespace veldrin {

SaveStatusModel::Shown SaveStatusModel::shown() const {
    const ControllerLearner& learner = services_.learner;
    Shown shown;
    if (learner.savedFile.get()) {
        shown.saved = kSaved;
        // A new controller's file is worth finding; an edited one stays where it was.
        const bool isNew = !learner.editing().has_value();
        shown.showsFile = isNew;
        shown.showsRestart = isNew && services_.canRestart && services_.restart;
    }
    shown.error = learner.saveError.get();
    return shown;
}

std::vector<Connection> SaveStatusModel::observe(const std::function<void()>& handler) const {
    std::vector<Connection> connections;
    connections.push_back(
        services_.learner.savedFile.changed.connect([handler](const auto&) { handler(); }));
    connections.push_back(
        services_.learner.saveError.changed.connect([handler](const auto&) { handler(); }));
    return connections;
}

void SaveStatusModel::showFile() const {
    const auto& file = services_.learner.savedFile.get();
    if (file && services_.revealFile) services_.revealFile(*file);
}

void SaveStatusModel::restartNow() const {
    if (services_.canRestart && services_.restart) services_.restart();
}

}  // namespace veldrin
