#include "VeldrinCore/Targets/UA/UALearnWriter.h"

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Targets/UA/UALearnSession.h"

namespace veldrin {

UALearnWriter::UALearnWriter(UALearnSession& session, const UAMixerCatalog& catalog,
                             std::function<ControlEngine*()> currentEngine,
                             std::function<bool(const ControlEngine*)> stillExists)
    : session_(session),
      catalog_(catalog),
      currentEngine_(std::move(currentEngine)),
      stillExists_(std::move(stillExists)) {
    sessionStarted_ =
        session_.slot().changed.connect([this](const std::optional<std::int64_t>& slot) {
            engine_ = !slot ? nullptr : starting_ ? starting_ : currentEngine_();
        });
    session_.onLearn = [this](const UALearned& learned) { write(learned); };
}

UALearnWriter::~UALearnWriter() {
    session_.onLearn = nullptr;
}

void UALearnWriter::start(ControlEngine& engine, std::int64_t slot,
                          const std::vector<UAChannel>& channels) {
    starting_ = &engine;
    session_.start(slot, channels);
    starting_ = nullptr;
}

const ControlEngine* UALearnWriter::engine() const {
    if (engine_ && stillExists_ && !stillExists_(engine_)) return nullptr;
    return engine_;
}

void UALearnWriter::write(const UALearned& learned) {
    if (!engine_ || learned.slot < 0 || learned.slot >= 2 * AppConfig::slotCount) return;
    if (stillExists_ && !stillExists_(engine_)) {
        engine_ = nullptr;
        return;
    }
    engine_->modifyConfig([&](AppConfig& config) {
        EncoderMapping mapping = config.mapping(learned.slot);
        applyLearned(mapping, learned, catalog_);
        config.setMapping(mapping);
    });
}

}  // namespace veldrin
