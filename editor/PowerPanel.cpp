/*
 * Builds the power panel's controls in three groups and binds each one to a fixed power field. The
 * panel serves a single record: its heading is taken once from record 0, and Commit and Fill pass
 * whatever record they receive straight to the bindings, which do all the reading and writing.
 * This file adds no items to the two lists; their getters let other code reach them, along with
 * the discharge spinner.
 */
#include "editor/PowerPanel.h"

#include "editor/SpinnerEdit.h"
#include "image/PowerFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnex::editor {

namespace {

// The object name is built from a Latin-1 literal, so each box can be found by the same name as
// its member.
QCheckBox* NewCheckBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

PowerPanel::PowerPanel(ConfigurationImage& image, QWidget* parent)
    : PanelFamily(image, kKind, parent)
{
    BuildControls();
    BindFields();
}

void PowerPanel::BuildControls()
{
    // The heading is set once from record 0, and Fill never changes it.
    auto* title = new QLabel(CaptionOf(0), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Bold and 1.25 times the base size, as in the perimeter panel: a 9 pt base font becomes 11.25
    // pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);

    auto* powerGroup = new QGroupBox(tr(" Внешнее питание "), this);
    ComboBoxPowerSignAverTime = new QComboBox(powerGroup);
    ComboBoxPowerSignAverTime->setObjectName(QStringLiteral("ComboBoxPowerSignAverTime"));
    CheckBoxExtPowerFault = NewCheckBox("CheckBoxExtPowerFault", tr("Формировать сообщение при падении"), powerGroup);
    CheckBoxExtPowerRec = NewCheckBox("CheckBoxExtPowerRec", tr("Формировать сообщение при восстановлении"), powerGroup);
    ComboBoxRecoveryTime = new QComboBox(powerGroup);
    ComboBoxRecoveryTime->setObjectName(QStringLiteral("ComboBoxRecoveryTime"));
    // Both lists are at least 110 px wide, and FieldsStayAtSizeHint below keeps the form from
    // stretching them further.
    for (QComboBox* list : {ComboBoxPowerSignAverTime, ComboBoxRecoveryTime})
        list->setMinimumWidth(110);

    auto* powerForm = new QFormLayout(powerGroup);
    powerForm->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    powerForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    powerForm->addRow(tr("Время усреднения сигнала"), ComboBoxPowerSignAverTime);
    powerForm->addRow(CheckBoxExtPowerFault);
    powerForm->addRow(CheckBoxExtPowerRec);
    powerForm->addRow(tr("Формировать сообщения не чаще"), ComboBoxRecoveryTime);

    auto* battery = new QGroupBox(tr(" Аккумулятор "), this);
    EditAccDischargeVal = new SpinnerEdit(power::kBatteryDischargeLevelMin, power::kBatteryDischargeLevelMax, battery);
    EditAccDischargeVal->setObjectName(QStringLiteral("EditAccDischargeVal"));
    // Typing is limited to two characters; any value outside the range is still clamped by the
    // spinner.
    EditAccDischargeVal->SetMaxLength(2);
    EditAccDischargeVal->setFixedWidth(60);
    CheckBoxBatteryDischargeEventEn =
        NewCheckBox("CheckBoxBatteryDischargeEventEn", tr("Формировать сообщение при разряде"), battery);
    auto* batteryForm = new QFormLayout(battery);
    batteryForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    batteryForm->addRow(tr("Считать разрядом значение меньше или равное, %"), EditAccDischargeVal);
    batteryForm->addRow(CheckBoxBatteryDischargeEventEn);

    auto* indication = new QGroupBox(tr(" Индикация "), this);
    CheckBoxIn8QualLev =
        NewCheckBox("CheckBoxIn8QualLev", tr("Индикатор IN8 показывает уровень принимаемого сигнала"), indication);
    CheckBoxAllLedsDis =
        NewCheckBox("CheckBoxAllLedsDis", tr("Выключить все индикаторы, кроме POWER/NET и ARM"), indication);
    CheckBoxActSvStBlinkEn =
        NewCheckBox("CheckBoxActSvStBlinkEn", tr("Показывать прошедшую активность входов вспышками"), indication);
    auto* indicationBox = new QVBoxLayout(indication);
    indicationBox->addWidget(CheckBoxIn8QualLev);
    indicationBox->addWidget(CheckBoxAllLedsDis);
    indicationBox->addWidget(CheckBoxActSvStBlinkEn);

    auto* page = new QVBoxLayout(this);
    page->addWidget(title);
    page->addWidget(powerGroup);
    page->addWidget(battery);
    page->addWidget(indication);
    // The stretch keeps the groups at the top when the panel is taller than they need.
    page->addStretch(1);
}

void PowerPanel::BindFields()
{
    using namespace power;
    auto& b = bindings_;
    b.Check(CheckBoxExtPowerFault, "power.external.fault_message");
    b.Check(CheckBoxExtPowerRec, "power.external.recovery_message");
    b.List(ComboBoxPowerSignAverTime, "power.external.averaging_time");
    b.List(ComboBoxRecoveryTime, "power.external.message_interval");
    b.Check(CheckBoxBatteryDischargeEventEn, "power.battery.discharge_message");
    b.Spinner(EditAccDischargeVal, "power.battery.discharge_level");
    b.Check(CheckBoxIn8QualLev, "power.indication.in8_signal_level");
    b.Check(CheckBoxAllLedsDis, "power.indication.all_off");
    b.Check(CheckBoxActSvStBlinkEn, "power.indication.activity_flashes");
}

void PowerPanel::Commit(int record)
{
    // No other step is needed here: this panel has no grid to finish and no keys to write.
    bindings_.Commit(Image(), record);
}

void PowerPanel::Fill(int record)
{
    // Every control on this panel is filled through a binding, so nothing else is refreshed here.
    bindings_.Fill(Image(), record);
}

} // namespace tarnex::editor
