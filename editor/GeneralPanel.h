#pragma once
// Panel 1, "Общие параметры соединений": SIM PIN, SMS centre number, the DTMF and SMS
// access codes, the control-only-from-the-list flags, SMS acknowledgement, the
// dialling priority rule and the balance control with three operator presets.
#include "editor/Bindings.h"
#include "editor/PanelFamily.h"

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnex::editor {

class MaskEdit;

class GeneralPanel : public PanelFamily {
    Q_OBJECT
public:
    static constexpr PanelKind kKind = PanelKind::General;

    // The controller's states in which its SIM waits for the PIN: 0 blocked, 1 one
    // attempt left, 2 enter again.
    static constexpr int kLastPinState = 2;
    static constexpr int kPinOneAttemptLeft = 1;

    // A question with Yes and No (true for Yes), and a warning with OK; the program
    // shows message boxes, tests answer at once.
    using AskSink = std::function<bool(const QString& caption, const QString& text)>;
    using WarningSink = std::function<void(const QString& caption, const QString& text)>;

    explicit GeneralPanel(ConfigurationImage& image, QWidget* parent = nullptr);

    // Clears the preset radio buttons: none shows selected for loaded or typed values.
    void Prepare(int record) override;
    void Commit(int record) override;
    void Fill(int record) override;

    // The controller's network state as the status line shows it, or nothing when no
    // controller answers. "Установить" is shown while the SIM waits for its PIN.
    void ShowNetworkState(std::optional<int> state);
    void SetAskSink(AskSink sink) { ask_ = std::move(sink); }
    void SetWarningSink(WarningSink sink) { warn_ = std::move(sink); }

    // Controls, named as on the form.
    QCheckBox* CheckBoxACK = nullptr;
    QCheckBox* CheckBoxControlOnlyList = nullptr;
    QCheckBox* CheckBoxDTMFControlOnlyList = nullptr;
    QComboBox* ComboBoxDialPriority = nullptr;
    MaskEdit* MaskEditDTMFPass = nullptr;
    MaskEdit* MaskEditPassword = nullptr;
    MaskEdit* MaskEditPIN = nullptr;
    MaskEdit* MaskEditSMSCA = nullptr;
    QLineEdit* MaskEditBalansIdWord = nullptr;
    MaskEdit* MaskEditBalansReqCMD = nullptr;
    QLineEdit* EditBalansMinVal = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    // "Установить", shown while the SIM waits for its PIN: commits the panel, then asks
    // the live monitor to send the PIN.
    QPushButton* Button1 = nullptr;

Q_SIGNALS:
    void PinSetRequested();

private:
    void BuildControls();
    void BuildLayout();
    void BindFields();
    void ApplyPreset(const QString& requestCode, const QString& keyWord);
    void Button1Click();

    QLabel* heading_ = nullptr;
    FieldBindings bindings_;
    // The SMS access code as the last fill read it, whole (UTF-8, as the catalogue gives it).
    std::string filledPassword_;
    std::optional<int> networkState_;
    AskSink ask_;
    WarningSink warn_;
};

} // namespace tarnex::editor
