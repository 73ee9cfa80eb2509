#pragma once
// Panel 11, "Питание, индикация": power-loss and power-return messages with their
// averaging time and least interval, the battery discharge level and its message, and
// the indicator options (MainEeprom bytes 134, 135, 142).
#include "editor/Bindings.h"
#include "editor/PanelFamily.h"

class QCheckBox;
class QComboBox;

namespace tarnex::editor {

class SpinnerEdit;

class PowerPanel : public PanelFamily {
    Q_OBJECT
public:
    static constexpr PanelKind kKind = PanelKind::Power;

    explicit PowerPanel(ConfigurationImage& image, QWidget* parent = nullptr);

    void Commit(int record) override;
    void Fill(int record) override;

    QComboBox* SignalAveragingTime() const { return ComboBoxPowerSignAverTime; }
    QComboBox* MessageInterval() const { return ComboBoxRecoveryTime; }
    SpinnerEdit* DischargeLevel() const { return EditAccDischargeVal; }

private:
    void BuildControls();
    void BindFields();

    QComboBox* ComboBoxPowerSignAverTime;
    QCheckBox* CheckBoxExtPowerFault;
    QComboBox* ComboBoxRecoveryTime;
    QCheckBox* CheckBoxExtPowerRec;
    SpinnerEdit* EditAccDischargeVal;
    QCheckBox* CheckBoxBatteryDischargeEventEn;
    QCheckBox* CheckBoxIn8QualLev;
    QCheckBox* CheckBoxAllLedsDis;
    QCheckBox* CheckBoxActSvStBlinkEn;

    FieldBindings bindings_;
};

} // namespace tarnex::editor
