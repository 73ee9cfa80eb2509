#pragma once
// The input panels ("Вход 1" ... "Вход 8", panel numbers 17-24): one set of controls
// on Panel6 for all eight inputs, and the live value display that goes with them
// (the two barriers and the present reading in the input's units, the reading's
// label red while it lies in the alarm zone of the active-level rule).
#include "editor/Bindings.h"
#include "editor/PanelFamily.h"
#include "image/InputReading.h"

#include <QColor>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace tarnex::editor {

class SpinnerEdit;

class InputPanel : public PanelFamily {
    Q_OBJECT
public:
    static constexpr PanelKind kKind = PanelKind::Input;

    explicit InputPanel(ConfigurationImage& image, QWidget* parent = nullptr);

    void Commit(int record) override;
    void Fill(int record) override;

    // Rewrites LabelHiBarrier, LabelLoBarrier and LabelCurrentVal from the barrier
    // track bars, the reading bar, the multiplier, the mid-point flag and the type.
    void UpdateInputLabels();
    // Recomputes AlarmZoneColour from the reading, the barriers and the active-level
    // rule, and gives it to LabelCurrentVal as background.
    void UpdateCurrentValueColour();

    // Kept for the life of the panel and shared by all eight inputs.
    QColor AlarmZoneColour() const { return alarmZoneColour_; }
    QColor NormalColour() const { return normalColour_; }
    static QColor AlarmColour() { return {255, 0, 0}; }

    // A present reading of the input on screen (0-255): the bar, its label and the
    // alarm colour follow it.
    void ShowReading(int raw);
    // How the input on screen is shown now, uncommitted edits included.
    input::InputDisplay DisplaySettings() const;

    QProgressBar* ProgressBarCurrentVal() const { return currentValue_; }
    QSlider* TrackBarHiBarrier() const { return hiBarrier_; }
    QSlider* TrackBarLoBarrier() const { return loBarrier_; }
    QLabel* LabelHiBarrier() const { return hiLabel_; }
    QLabel* LabelLoBarrier() const { return loLabel_; }
    QLabel* LabelCurrentVal() const { return currentLabel_; }
    QComboBox* ComboBoxSensType() const { return type_; }
    QComboBox* ComboBoxSensActLevel() const { return activeLevel_; }
    QCheckBox* CheckBoxSigned() const { return midPoint_; }
    SpinnerEdit* EditCorMult() const { return multiplier_; }
    QPushButton* ChartButton() const { return chart_; }

Q_SIGNALS:
    // "График…": the chart of the readings of the input on screen.
    void ChartRequested();

private:
    void BuildControls();
    void BuildLayout();
    void BindFields();
    void SetMultiplierControlsEnabled(bool on);

    void OnTypeActivated(int index);
    void OnHiBarrierChanged(int value);
    void OnLoBarrierChanged(int value);

    QLabel* heading_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* name_ = nullptr;
    QComboBox* activeText_ = nullptr;
    QComboBox* passiveText_ = nullptr;
    QComboBox* averageTime_ = nullptr;
    QComboBox* activeLevel_ = nullptr;
    QSlider* hiBarrier_ = nullptr;
    QSlider* loBarrier_ = nullptr;
    QProgressBar* currentValue_ = nullptr;
    QLabel* hiLabel_ = nullptr;
    QLabel* loLabel_ = nullptr;
    QLabel* currentLabel_ = nullptr;
    QLabel* multiplierLabel_ = nullptr;
    SpinnerEdit* multiplier_ = nullptr;
    QCheckBox* midPoint_ = nullptr;
    QPushButton* chart_ = nullptr;
    SpinnerEdit* alarmDelay_ = nullptr;
    SpinnerEdit* recoveryTime_ = nullptr;
    QComboBox* alarmLimit_ = nullptr;
    QCheckBox* alwaysGuarded_ = nullptr;
    QCheckBox* allOutputsOnAlarm_ = nullptr;
    QCheckBox* voiceCall_ = nullptr;
    std::array<QComboBox*, 7> activeReaction_{};
    std::array<QComboBox*, 7> passiveReaction_{};

    FieldBindings bindings_{InputRecord::kCount};
    QColor normalColour_;
    QColor alarmZoneColour_;
};

} // namespace tarnex::editor
