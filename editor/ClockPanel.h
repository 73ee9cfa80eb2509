#pragma once
// Panel 10, "Часы и тестовые сообщения": four daily time points with their day patterns
// and test/information flags, the content of the information message, and the clock
// controls through which the operator reads and sets the controller's clock (they ask
// for a clock setting through signals, not through the image).
#include "editor/Bindings.h"
#include "editor/PanelFamily.h"
#include "image/ClockFields.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tarnex::editor {

class MaskEdit;

class ClockPanel : public PanelFamily {
    Q_OBJECT
public:
    static constexpr PanelKind kKind = PanelKind::Clock;
    // Blank positions of the controller's clock; its seconds are always "00".
    static inline const QString kEmptyControllerClock = QStringLiteral("  .  .     :  :00");
    static inline const QString kEmptyComputerClock = QStringLiteral("  .  .     :  :  ");

    // Shows a warning box (caption, text); tests replace it so that nothing blocks.
    using WarningSink = std::function<void(const QString& caption, const QString& text)>;

    explicit ClockPanel(ConfigurationImage& image, QWidget* parent = nullptr);

    void Commit(int record) override;
    void Fill(int record) override;

    void SetWarningSink(WarningSink sink) { warn_ = std::move(sink); }

    // For the live monitor, called on the window's thread. Texts in the layout
    // "DD.MM.YY HH:MM:SS"; the controller's clock keeps its fixed seconds "00".
    void SetControllerClockText(const QString& text);
    void SetComputerClockText(const QString& text);
    QString ControllerClockText() const;
    QString ComputerClockText() const;

    MaskEdit* ControllerClock() const { return MaskEditContrCurTime; }
    MaskEdit* ComputerClock() const { return MaskEditPCCurTime; }
    QPushButton* SetClockButton() const { return Button2; }
    QPushButton* SyncClockButton() const { return Button3; }

Q_SIGNALS:
    // A clock button asks for the controller's clock to be set to these values.
    void ClockSetRequested(const tarnex::clocks::ClockValues& values);
    // The operator entered (true) or left (false) the controller's clock edit; while in
    // it, the clock read from the controller must not overwrite what is being typed.
    void ControllerClockEditing(bool editing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BindFields();
    // Button2, on the mouse press: checks the typed clock and raises the request.
    void Button2MouseDown();
    // Button3: the computer's clock as shown, without checks.
    void Button3Click();

    std::array<MaskEdit*, clocks::kTimePointCount> MaskEditTestTime{};
    std::array<QComboBox*, clocks::kTimePointCount> ComboBoxTestTime{};
    std::array<QCheckBox*, clocks::kTimePointCount> CheckBoxTest{};
    std::array<QCheckBox*, clocks::kTimePointCount> CheckBoxInfo{};
    std::array<QCheckBox*, clocks::kInfoInputCount> CheckBoxInfoIn{};
    std::array<QCheckBox*, clocks::kInfoOutputCount> CheckBoxInfoOut{};
    MaskEdit* MaskEditContrCurTime = nullptr;
    MaskEdit* MaskEditPCCurTime = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

    FieldBindings bindings_;
    WarningSink warn_;
};

} // namespace tarnex::editor
