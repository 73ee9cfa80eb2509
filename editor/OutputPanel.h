#pragma once
// Panels 26-32, "Реле 1", "Реле 2", "Выход 1" ... "Выход 5": one set of controls for all
// seven. Enable flag, SMS name, level or pulse switching with the pulse length, and the
// SMS, DTMF and inversion flags.
#include "editor/Bindings.h"
#include "editor/PanelFamily.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace tarnex::editor {

class SpinnerEdit;

class OutputPanel : public PanelFamily {
    Q_OBJECT
public:
    static constexpr PanelKind kKind = PanelKind::Output;

    explicit OutputPanel(ConfigurationImage& image, QWidget* parent = nullptr);

    void Commit(int record) override;
    void Fill(int record) override;


    QComboBox* NameList() const { return ComboBoxReleName; }
    SpinnerEdit* PulseTime() const { return EditRelePulseTime; }

private:
    void BuildControls();
    void BindFields();
    // Click of either switching-type button: the pulse length is editable only for pulses.
    void RadioButtonReleLevelClick();

    QLabel* Label6;
    QCheckBox* CheckBoxReleEn;
    QComboBox* ComboBoxReleName;
    QRadioButton* RadioButtonReleLevel;
    QRadioButton* RadioButtonRelePulse;
    SpinnerEdit* EditRelePulseTime;
    QLabel* pulseUnit_;
    QCheckBox* CheckBoxSMSControlEn;
    QCheckBox* CheckBoxDTMFControlEn;
    QCheckBox* CheckBoxReleInversion;

    FieldBindings bindings_{OutputRecord::kCount, OutputName};
};

} // namespace tarnex::editor
