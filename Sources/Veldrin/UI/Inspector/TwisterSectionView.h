#pragma once

#include <cstdint>
#include <vector>

#include "Veldrin/UI/Inspector/FormSection.h"
#include "Veldrin/UI/Models/Inspector/TwisterSection.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace veldrin {

struct InspectorObjects;
class KnobInspector;
class NumberFieldWidget;

// The "Twister" section: the knob's ring style and MIDI numbers, read-only once the Twister's
// settings were read, entered by hand until then; under them the knob's hardware problems,
// the knobs that share its numbers and where the read values come from.
class TwisterSectionView : public FormSection {
  public:
    explicit TwisterSectionView(InspectorObjects& objects, QWidget* parent = nullptr);

    void display(const KnobInspector& inspector);

    QLabel* readRing() const { return readRing_; }
    QLabel* readMIDI() const { return readMIDI_; }
    QComboBox* ringStyle() const { return ring_; }
    QPushButton* useForAll() const { return useForAll_; }
    NumberFieldWidget* encoderCC() const { return encoder_; }
    NumberFieldWidget* pushCC() const { return push_; }
    QLabel* pushLabel() const { return pushLabel_; }
    // The footer's lines as shown.
    std::vector<QLabel*> footerLines() const;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void showFooter(const std::vector<TwisterSection::FooterLine>& lines);

    InspectorObjects& o_;
    std::int64_t id_ = 0;
    std::vector<TwisterSection::FooterLine> shownLines_;
    QWidget* readRingRow_;
    QLabel* readRing_;
    QWidget* readMIDIRow_;
    QLabel* readMIDI_;
    QWidget* ringRow_;
    QComboBox* ring_;
    QPushButton* useForAll_;
    QWidget* numbersRow_;
    NumberFieldWidget* encoder_;
    QLabel* pushLabel_;
    NumberFieldWidget* push_;
    QWidget* footerLines_;
};

}  // namespace veldrin
