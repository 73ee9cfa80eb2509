#pragma once
// Panel 10, "Часы и тестовые сообщения": four daily time points with their day patterns
// and test/information flags, the content of the information message, and the clock
// controls through which the operator reads and sets the controller's clock (they talk
// to the live monitor through MonitorRequests, not to the image).
#include "editor/Bindings.h"
#include "editor/PanelFamily.h"
#include "image/ClockFields.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tarnex {
class MonitorRequests;
}

namespace tarnex::editor {

class MaskEdit;

class ClockPanel : public PanelFamily {
    Q_OBJECT
public:
    static constexpr int kPanelNumber = 10;
    // Blank positions of the controller's clock; its seconds are always "00".
    static inline const QString kEmptyControllerClock = QStringLiteral("  .  .     :  :00");
    static inline const QString kEmptyComputerClock = QStringLiteral("  .  .     :  :  ");

    // Shows a warning box (caption, text); tests replace it so that nothing blocks.
    using WarningSink = std::function<void(const QString& caption, const QString& text)>;

    explicit ClockPanel(ConfigurationImage& image, QWidget* parent = nullptr);

    void commit(int record) override;
    void fill(int record) override;

    // The flags and the clock text the clock buttons hand to the live monitor; may be
    // null (the buttons then do nothing beyond their checks).
    void setMonitorRequests(MonitorRequests* requests) { requests_ = requests; }
    void setWarningSink(WarningSink sink) { warn_ = std::move(sink); }

    // For the live monitor, called on the window's thread. Texts in the layout
    // "DD.MM.YY HH:MM:SS"; the controller's clock keeps its fixed seconds "00".
    void setControllerClockText(const QString& text);
    void setComputerClockText(const QString& text);
    QString controllerClockText() const;
    QString computerClockText() const;

    MaskEdit* controllerClock() const { return MaskEditContrCurTime; }
    MaskEdit* computerClock() const { return MaskEditPCCurTime; }
    QPushButton* setClockButton() const { return Button2; }
    QPushButton* syncClockButton() const { return Button3; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void bindFields();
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
    MonitorRequests* requests_ = nullptr;
    WarningSink warn_;
};

} // namespace tarnex::editor
