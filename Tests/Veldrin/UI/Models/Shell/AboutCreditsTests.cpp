#include "Veldrin/UI/Models/Shell/AboutCredits.h"

#include <gtest/gtest.h>

namespace veldrin::about_credits_tests {
namespace {

using CreditRun = AboutCredits::Run;
using Tone = AboutCredits::Run::Tone;

const CreditRun kTagline{"Your MIDI controller, wired into your computer.\nFree, for good.\n",
                         Tone::label, 0, std::nullopt};
const CreditRun kSite{"veldrin.example", Tone::secondary, 6, "https://veldrin.example/"};
const CreditRun kDot{"  \u00B7  ", Tone::secondary, 0, std::nullopt};
const CreditRun kGuide{"User Guide", Tone::secondary, 0, "https://veldrin.example/guide.html"};
const CreditRun kNote{
    "\nAn independent app, not affiliated with the makers of the hardware and apps "
    "it works with.",
    Tone::tertiary, 6, std::nullopt};

TEST(AboutCredits, WithoutAcknowledgementsTheGuideLinkIsFollowedByTheNote) {
    EXPECT_EQ(AboutCredits::runs(std::nullopt),
              (std::vector<CreditRun>{kTagline, kSite, kDot, kGuide, kNote}));
}

TEST(AboutCredits, AcknowledgementsStandOnALineOfTheirOwnLinkingTheFile) {
    const CreditRun newline{"\n", Tone::secondary, 0, std::nullopt};
    const CreditRun acknowledgements{
        "Acknowledgements", Tone::secondary, 0,
        "file:///usr/share/veldrin/My%20Notes%C2%B7/Acknowledgements.txt"};
    EXPECT_EQ(
        AboutCredits::runs("/usr/share/veldrin/My Notes\u00B7/Acknowledgements.txt"),
        (std::vector<CreditRun>{kTagline, kSite, kDot, kGuide, newline, acknowledgements, kNote}));
}

}  // namespace
}  // namespace veldrin::about_credits_tests
