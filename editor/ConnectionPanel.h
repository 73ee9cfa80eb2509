#pragma once
// Panels 2-9, "Соединение 1" ... "Соединение 8": one set of controls for the eight
// connection records of ModemEeprom (phone number, call and SMS settings and sources).
#include "editor/Bindings.h"
#include "editor/PanelFamily.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

namespace tarnex::editor {

class MaskEdit;

class ConnectionPanel : public PanelFamily {
    Q_OBJECT
public:
    static constexpr PanelKind kKind = PanelKind::Connection;

    explicit ConnectionPanel(ConfigurationImage& image, QWidget* parent = nullptr);

    void Commit(int record) override;
    void Fill(int record) override;

    QLabel* Heading() const { return heading_; }
    MaskEdit* PhoneEdit() const { return phone_; }
    QComboBox* GroupList() const { return group_; }

private:
    // One source group (" Дозвон " or " SMS "): its count and drop-time lists and
    // its event check boxes, named with the group's letter (D or S).
    struct Sources {
        QComboBox* count = nullptr;
        QComboBox* dropAfter = nullptr;
        std::array<QCheckBox*, 8> inputs{};
        std::array<QCheckBox*, 4> arm{};
        std::array<QCheckBox*, 4> disarm{};
        QCheckBox* power = nullptr;
        QCheckBox* test = nullptr;
    };

    void BuildControls();
    void BuildLayout();
    void BindFields();

    QLabel* heading_ = nullptr;
    MaskEdit* phone_ = nullptr;
    QComboBox* group_ = nullptr;
    Sources call_;
    Sources sms_;
    QComboBox* onLineTime_ = nullptr;
    QComboBox* transportPriority_ = nullptr;
    QComboBox* incomingCall_ = nullptr;
    QComboBox* voiceData_ = nullptr;
    QLabel* voiceDataLabel_ = nullptr;
    QCheckBox* notAck_ = nullptr;
    QCheckBox* noModeNotice_ = nullptr;
    FieldBindings bindings_{ConnectionRecord::kCount};
};

} // namespace tarnex::editor
