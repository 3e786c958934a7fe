#include "Veldrin/UI/Models/Settings/AddControllerModel.h"

#include <algorithm>
#include <utility>

#include "VeldrinCore/Devices/ControllerLearner.h"

namespace veldrin {

AddControllerModel::AddControllerModel(Services services)
    : learner_(std::move(services.learner)),
      ports_(
          services.scheduler, [this] { return learner_->freePorts(); },
          &learner_->devicesChanged()),
      requestedPort_(services.requestedPort),
      chooseAndImport_(std::move(services.chooseAndImport)),
      devicesFolder_(std::move(services.devicesFolder)) {}

AddControllerModel::~AddControllerModel() {
    pageGone();
}

AddControllerModel::Shown AddControllerModel::shown() const {
    const auto& port = learner_->port.get();
    const auto& names = *ports_.names;
    Shown shown;
    shown.options = names;
    if (!port) {
        shown.options.insert(shown.options.begin(), kChoose);
    } else if (std::find(names.begin(), names.end(), *port) == names.end()) {
        // Unplugged while it is learned: the picker still says which one it was.
        shown.options.insert(shown.options.begin(), *port);
    }
    shown.showsPicker = !names.empty() || port.has_value();
    if (port) {
        const auto found = std::find(shown.options.begin(), shown.options.end(), *port);
        shown.selectedOption = static_cast<int>(found - shown.options.begin());
    }
    shown.showsName = port.has_value();
    shown.name = *learner_->name;
    shown.showsImport = !port.has_value();
    shown.showsEditor = port.has_value();
    shown.canStartOver = !learner_->controls->empty();
    shown.canSave = !learner_->controls->empty();
    return shown;
}

std::vector<Connection> AddControllerModel::observe(const std::function<void()>& handler) const {
    std::vector<Connection> connections;
    auto redraw = [handler](const auto&) { handler(); };
    connections.push_back(learner_->port.changed.connect(redraw));
    connections.push_back(learner_->name.changed.connect(redraw));
    connections.push_back(learner_->controls.changed.connect(redraw));
    connections.push_back(ports_.names.changed.connect(redraw));
    return connections;
}

std::string AddControllerModel::editorFooter() const {
    const std::string folder =
        devicesFolder_.empty() ? std::string("your Devices folder") : devicesFolder_;
    return "It's saved to " + folder +
           " as a description you can edit (see Devices/README.md): to add bank buttons, "
           "colors, or pads that press knobs.";
}

void AddControllerModel::pageShown() {
    ports_.refresh();
    learnRequested();
    if (requestedPort_) {
        followingOffer_ =
            requestedPort_->changed.connect([this](const auto&) { learnRequested(); });
    }
}

void AddControllerModel::pageGone() {
    followingOffer_ = Connection();
    learner_->stop();
    ports_.stop();
}

void AddControllerModel::learnRequested() {
    if (!requestedPort_) return;
    const std::optional<std::string> port = requestedPort_->get();
    if (!port) return;
    *requestedPort_ = std::nullopt;
    learn(*port);
}

void AddControllerModel::learn(const std::string& port) {
    // An empty name makes the learner take the port's cleaned name.
    learner_->name = std::string();
    learner_->listen(port);
}

void AddControllerModel::choose(int index) {
    const Shown now = shown();
    if (index < 0 || index >= static_cast<int>(now.options.size())) return;
    const std::string& option = now.options[static_cast<std::size_t>(index)];
    if (!learner_->port.get() && index == 0) return;  // "Choose…"
    if (learner_->port.get() == option) return;
    learn(option);
}

void AddControllerModel::setName(const std::string& name) {
    learner_->name = name;
}

void AddControllerModel::startOver() {
    if (learner_->controls->empty()) return;
    learner_->listen(learner_->port.get().value_or(""));
}

void AddControllerModel::save() {
    if (learner_->controls->empty()) return;
    learner_->saveFile();
}

void AddControllerModel::importShared() const {
    if (chooseAndImport_) chooseAndImport_();
}

}  // namespace veldrin
