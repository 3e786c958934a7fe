#include "Veldrin/UI/Models/Inspector/UALearnRow.h"

#include <utility>

#include "VeldrinCore/Targets/UA/UAControlLabel.h"
#include "VeldrinCore/Targets/UA/UALearnSession.h"
#include "VeldrinCore/Targets/UA/UALearnWriter.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"

namespace veldrin {

UALearnRow::UALearnRow(UALearnSession& session, UALearnWriter& writer, UAMixerCatalog& catalog,
                       CapturedMapping control)
    : session_(session), writer_(writer), catalog_(catalog), control_(std::move(control)) {}

bool UALearnRow::isLearning() const {
    const ControlEngine* engine = control_.engine();
    return engine && *session_.slot() == control_.layerID() && writer_.engine() == engine;
}

bool UALearnRow::canLearn() const {
    return !catalog_.channels()->empty();
}

std::string UALearnRow::learnedLine() const {
    const UALearned& learned = **session_.lastLearned();
    const UAChannel* channel = catalog_.channel(learned.channel);
    return "Learned " + (channel ? channel->name : std::string("Channel")) + " · " +
           UAControlLabel::label(learned.control, channel) + ". Move " +
           (learned.isSwitch ? "a level" : "a switch") + " too, or click Done.";
}

std::string UALearnRow::caption() const {
    if (!isLearning()) return canLearn() ? kIdle : kNoConsole;
    if (!*session_.isReady()) return kGettingReady;
    if (!session_.lastLearned()->has_value()) return kWaiting;
    return learnedLine();
}

void UALearnRow::learn() {
    ControlEngine* engine = control_.engine();
    if (!engine) return;
    catalog_.loadIfNeeded();
    writer_.start(*engine, control_.layerID(), *catalog_.channels());
}

void UALearnRow::done() {
    if (isLearning()) session_.stop();
}

void UALearnRow::leave() {
    if (isLearning()) session_.stop();
}

}  // namespace veldrin
