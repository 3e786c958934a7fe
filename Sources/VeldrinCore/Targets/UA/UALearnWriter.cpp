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
            if (slot) engine_ = currentEngine_();
        });
    session_.onLearn = [this](const UALearned& learned) { write(learned); };
}

UALearnWriter::~UALearnWriter() {
    session_.onLearn = nullptr;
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
