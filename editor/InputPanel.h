#pragma once
// The input panels ("Вход 1" ... "Вход 8", panel numbers 17-24): one set of controls
// on Panel6 for all eight inputs, and the live value display that goes with them
// (the two barriers and the present reading in the input's units, the reading's
// label red while it lies in the alarm zone of the active-level rule).
#include "editor/Bindings.h"
#include "editor/PanelFamily.h"

#include <QColor>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QSlider;

namespace tarnex::editor {

class SpinnerEdit;

// What a raw 8-bit reading (0-255) stands for.
enum class InputScale {
    Temperature, // (raw - 77) * 58 / 89 degrees Celsius
    Plain,       // multiplier * raw / 255
    MidPoint,    // multiplier * (raw - 128) / 128
};
double InputDisplayValue(InputScale scale, int multiplier, int raw);

// General format rounded to `significantDigits`, trailing zeros and a trailing
// separator dropped, `decimalPoint` as the separator, no grouping.
QString FormatInputValue(double value, int significantDigits, const QString& decimalPoint);

// The text of one of the three value labels: temperature with 3 significant digits
// and "° C", anything else with 4 digits and no unit.
QString InputLabelText(bool temperature, bool midPoint, int multiplier, int raw, const QString& decimalPoint);

// The alarm zone of an active-level rule (item 0-5 of the rule list, -1 for none
// selected) for the reading cur against the barriers lo <= hi. The two hysteresis
// rules keep the previous colour between the barriers.
enum class AlarmZone { Normal, Alarm, Unchanged };
AlarmZone AlarmZoneOf(int rule, int cur, int lo, int hi);

class InputPanel : public PanelFamily {
    Q_OBJECT
public:
    static constexpr int kFirstPanel = 17;
    static constexpr int kLastPanel = 24;

    explicit InputPanel(ConfigurationImage& image, QWidget* parent = nullptr);

    void commit(int record) override;
    void fill(int record) override;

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

    // The reading bar the live monitor sets (0-255) before it calls the two refreshes.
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

private:
    void buildControls();
    void buildLayout();
    void rebuildTypeList(int record);
    void setMultiplierControlsEnabled(bool on);

    void onTypeActivated(int index);
    void onHiBarrierChanged(int value);
    void onLoBarrierChanged(int value);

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
    SpinnerEdit* alarmDelay_ = nullptr;
    SpinnerEdit* recoveryTime_ = nullptr;
    QComboBox* alarmLimit_ = nullptr;
    QCheckBox* alwaysGuarded_ = nullptr;
    QCheckBox* allOutputsOnAlarm_ = nullptr;
    QCheckBox* voiceCall_ = nullptr;
    std::array<QComboBox*, 7> activeReaction_{};
    std::array<QComboBox*, 7> passiveReaction_{};

    FieldBindings bindings_;
    QColor normalColour_;
    QColor alarmZoneColour_;
};

} // namespace tarnex::editor
