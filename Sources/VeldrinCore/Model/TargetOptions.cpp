#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

bool isToggle(PushMode mode) {
    return enumEntry(mode).isToggle;
}

bool usesNotes(PushMode mode) {
    return enumEntry(mode).usesNotes;
}

std::string_view shortLabel(OBSPush push) {
    return enumEntry(push).shortLabel;
}

bool usesInput(OBSPush push) {
    return enumEntry(push).usesInput;
}

bool usesScene(OBSPush push) {
    return enumEntry(push).usesScene;
}

bool navigates(DAWPush push) {
    return enumEntry(push).navigates;
}

bool setsMode(DAWPush push) {
    return enumEntry(push).setsMode;
}

bool isCursor(DAWPush push) {
    return enumEntry(push).isCursor;
}

bool isGlobal(DAWPush push) {
    return navigates(push) || setsMode(push) || isCursor(push);
}

bool usesTrack(LiveTurn turn) {
    return enumEntry(turn).usesTrack;
}

bool usesParameter(LiveTurn turn) {
    return enumEntry(turn).usesParameter;
}

std::optional<int> send(LiveTurn turn) {
    return enumEntry(turn).send;
}

bool usesTrack(LivePush push) {
    return enumEntry(push).usesTrack;
}

bool isGlobal(LivePush push) {
    return push != LivePush::none && push != LivePush::toggleParameter && !usesTrack(push);
}

}  // namespace veldrin
