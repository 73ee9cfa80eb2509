/*
 * Builds one page of controls shared by the seven output records and moves a record's fields
 * between the configuration image and those controls. The constructor lays the widgets out first
 * and then registers each one with the field bindings, so the bindings always find existing
 * controls. Fill shows a record: its caption, its enable wording, then the bound values; Commit
 * writes the controls back into the given record. Switching type and pulse length share one stored
 * number: level switching is stored as output::kLevelSwitching, a pulse as the spinner's length.
 * RadioButtonReleLevelClick enables the pulse edit only while "импульс" is checked, both after a
 * click and after each fill.
 */
#include "editor/OutputPanel.h"

#include "editor/SpinnerEdit.h"
#include "image/OutputFields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::editor {

namespace {

QCheckBox* NewCheckBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The caption's ending depends on whether output::IsRelay counts the record as a relay, so it must
// be reset whenever another record is shown.
QString EnabledCaption(int record)
{
    return output::IsRelay(record) ? OutputPanel::tr("Разрешено") : OutputPanel::tr("Разрешен");
}

} // namespace

// BuildControls must run before BindFields, whose bindings use the control pointers it creates.
OutputPanel::OutputPanel(ConfigurationImage& image, QWidget* parent)
    : PanelFamily(image, kKind, parent)
{
    BuildControls();
    BindFields();
}

void OutputPanel::BuildControls()
{
    // Starts with record 0's caption; Fill replaces it for the record shown.
    Label6 = new QLabel(CaptionOf(0), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont titleFont = Label6->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    Label6->setFont(titleFont);

    CheckBoxReleEn = NewCheckBox("CheckBoxReleEn", EnabledCaption(0), this);
    CheckBoxReleEn->setChecked(true);

    ComboBoxReleName = new QComboBox(this);
    ComboBoxReleName->setObjectName(QStringLiteral("ComboBoxReleName"));
    ComboBoxReleName->setEditable(true);
    // The presets are suggestions; a typed name must not grow the list, and is stored as
    // typed: no completion toward (and no re-casing to) a preset.
    ComboBoxReleName->setCompleter(nullptr);
    ComboBoxReleName->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxReleName->addItems({QStringLiteral("RELAY"), QStringLiteral("OUT"), QStringLiteral("HEATER"),
                                QStringLiteral("LAMP"), QStringLiteral("LOCK"), QStringLiteral("MOTOR")});
    ComboBoxReleName->lineEdit()->setMaxLength(8);
    // Index -1 leaves the edit empty instead of showing the first preset until Fill sets the
    // record's name.
    ComboBoxReleName->setCurrentIndex(-1);
    // Room for 8 of the widest letters and the arrow.
    int widest = 0;
    for (QChar c : QStringLiteral("WMЖШЩЮ"))
        widest = std::max(widest, ComboBoxReleName->fontMetrics().horizontalAdvance(c));
    // For example, a widest letter of 12 pixels gives 8 * 12 + 40 = 136 pixels; the 40 leaves room
    // for the arrow and frame.
    ComboBoxReleName->setMinimumWidth(8 * widest + 40);

    auto* general = new QFormLayout;
    general->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    general->addRow(CheckBoxReleEn);
    general->addRow(tr("Название"), ComboBoxReleName);

    auto* switching = new QGroupBox(tr(" Тип коммутации "), this);
    RadioButtonReleLevel = new QRadioButton(tr("уровень"), switching);
    RadioButtonReleLevel->setObjectName(QStringLiteral("RadioButtonReleLevel"));
    RadioButtonRelePulse = new QRadioButton(tr("импульс"), switching);
    RadioButtonRelePulse->setObjectName(QStringLiteral("RadioButtonRelePulse"));
    auto* group = new QButtonGroup(switching);
    group->addButton(RadioButtonReleLevel);
    group->addButton(RadioButtonRelePulse);
    RadioButtonReleLevel->setChecked(true);
    // The spinner's range is output::kPulseMin to output::kPulseMax, typed with at most three
    // digits.
    EditRelePulseTime = new SpinnerEdit(output::kPulseMin, output::kPulseMax, switching);
    EditRelePulseTime->setObjectName(QStringLiteral("EditRelePulseTime"));
    EditRelePulseTime->SetMaxLength(3);
    EditRelePulseTime->setFixedWidth(70);
    pulseUnit_ = new QLabel(tr("Сек."), switching);
    auto* switchingRows = new QVBoxLayout(switching);
    switchingRows->addWidget(RadioButtonReleLevel);
    auto* pulseRow = new QHBoxLayout;
    pulseRow->addWidget(RadioButtonRelePulse);
    pulseRow->addSpacing(12);
    pulseRow->addWidget(EditRelePulseTime);
    pulseRow->addWidget(pulseUnit_);
    pulseRow->addStretch(1);
    switchingRows->addLayout(pulseRow);

    auto* control = new QGroupBox(this);
    CheckBoxSMSControlEn = NewCheckBox("CheckBoxSMSControlEn", tr("Разрешено управлять командами по SMS"), control);
    CheckBoxDTMFControlEn = NewCheckBox("CheckBoxDTMFControlEn", tr("Разрешено управлять по DTMF"), control);
    CheckBoxReleInversion = NewCheckBox("CheckBoxReleInversion", tr("Инверсия выхода"), control);
    auto* controlRows = new QVBoxLayout(control);
    controlRows->addWidget(CheckBoxSMSControlEn);
    controlRows->addWidget(CheckBoxDTMFControlEn);
    controlRows->addWidget(CheckBoxReleInversion);

    auto* page = new QVBoxLayout(this);
    page->addWidget(Label6);
    page->addLayout(general);
    page->addWidget(switching);
    page->addWidget(control);
    page->addStretch(1);

    // Both buttons go to one slot that reads the checked state; the direct call sets the enabled
    // state for the initial "уровень" choice.
    connect(RadioButtonReleLevel, &QRadioButton::clicked, this, &OutputPanel::RadioButtonReleLevelClick);
    connect(RadioButtonRelePulse, &QRadioButton::clicked, this, &OutputPanel::RadioButtonReleLevelClick);
    RadioButtonReleLevelClick();
}

void OutputPanel::RadioButtonReleLevelClick()
{
    const bool pulse = RadioButtonRelePulse->isChecked();
    EditRelePulseTime->setEnabled(pulse);
    pulseUnit_->setEnabled(pulse);
}

void OutputPanel::BindFields()
{
    auto& b = bindings_;
    b.Check(CheckBoxReleEn, "{}.enabled");
    b.Name(ComboBoxReleName, "{}.name");
    // One numeric field per record holds both the switching type and the pulse length, so the two
    // radio buttons and the spinner are bound through this single custom pair.
    const RecordFields pulse = b.FieldsNamed("{}.pulse_length", {FieldKind::Number});
    b.Custom(
        [this, pulse](ConfigurationImage& image, int k) {
            // Level switching writes the kLevelSwitching value; a pulse writes the spinner's
            // committed position, not its possibly unfinished text.
            const int length = RadioButtonReleLevel->isChecked() ? output::kLevelSwitching : EditRelePulseTime->CommittedPosition();
            pulse[k].set(image, static_cast<long>(length));
        },
        [this, pulse](ConfigurationImage& image, int k) {
            const int length = static_cast<int>(std::get<long>(pulse[k].get(image)));
            // The blockers keep the buttons' signals quiet while the stored value is being shown.
            const QSignalBlocker blockLevel(RadioButtonReleLevel);
            const QSignalBlocker blockPulse(RadioButtonRelePulse);
            // A stored 251-255 shows as the longest pulse and is stored so on commit.
            (length == output::kLevelSwitching ? RadioButtonReleLevel : RadioButtonRelePulse)->setChecked(true);
            // With level switching the spinner shows the shortest pulse, so choosing "импульс"
            // later starts from kPulseMin.
            EditRelePulseTime->SetPosition(length == output::kLevelSwitching ? output::kPulseMin : length);
            // Called directly because the blocked buttons signal nothing, yet the pulse edit's
            // enabled state must match the shown record.
            RadioButtonReleLevelClick();
        });
    b.Check(CheckBoxSMSControlEn, "{}.sms_control");
    b.Check(CheckBoxDTMFControlEn, "{}.dtmf_control");
    b.Check(CheckBoxReleInversion, "{}.inverted");
}

void OutputPanel::Commit(int record)
{
    bindings_.Commit(Image(), record);
}

void OutputPanel::Fill(int record)
{
    // The caption and the enable wording differ per record, so both are set before the bound
    // values are filled.
    Label6->setText(CaptionOf(record));
    CheckBoxReleEn->setText(EnabledCaption(record));
    bindings_.Fill(Image(), record);
}

} // namespace tarnex::editor
