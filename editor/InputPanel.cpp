/*
 * Builds the one set of controls that all eight inputs share, binds them to the input record
 * fields and keeps the live value display in step with them. The constructor creates the controls,
 * then binds them so the fixed lists get their items, then lays them out, because the layout
 * measures those items. Fill loads a record through the bindings, sets the multiplier defaults
 * back for inputs that are not analogue, and rewrites the value labels. Commit writes the controls
 * back. The barrier handlers keep the two barriers in order on every change. ShowReading drives
 * the reading bar, its label and the alarm colour, and DisplaySettings reads the current state
 * without committing it.
 */
#include "editor/InputPanel.h"

#include "editor/MultiplierEdit.h"
#include "editor/SpinnerEdit.h"
#include "image/InputFields.h"
#include "image/InputReading.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace tarnex::editor {

namespace {

// Offered in the editable name list; the operator may type any other name of up to 8 characters.
const QStringList kNamePresets{u"SENSOR1"_qs, u"ZONE1"_qs, u"DOOR"_qs, u"WINDOW"_qs, u"HALL"_qs};
// Offered in both state-text lists, for the active state and for the passive state.
const QStringList kStatePresets{u"ON"_qs, u"OFF"_qs, u"OPEN"_qs, u"CLOSE"_qs, u"MOVE"_qs, u"SMOKE"_qs, u"CLEAR"_qs};

// When the operator picks the temperature type, OnTypeActivated writes this into both state texts.
const QString kTemperatureStateText = u"C"_qs;
// Indices in the type list: currentIndex is compared with these values, so the list's item order
// must match the input type values.
constexpr int kTypeItemTemperature = static_cast<int>(input::kTypeTemperature);
constexpr int kTypeItemAnalogue = static_cast<int>(input::kTypeAnalogue);

// The alarm delay is stored in units of 2 seconds, so its spinner steps by 2.
class DelayEdit : public SpinnerEdit {
public:
    using SpinnerEdit::SpinnerEdit;
    // One arrow click or key step moves the value by 2, so each step is one stored unit.
    void stepBy(int steps) override { SpinnerEdit::stepBy(2 * steps); }
};

// A fixed list: its items come from its field.
QComboBox* FixedList(const QString& name, QWidget* parent)
{
    // Created empty: BindFields fills it from the choices of its field.
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    return list;
}

QComboBox* NameList(const QString& name, const QStringList& presets, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    list->addItems(presets);
    // The presets are offered, never extended by what the operator types, and typing
    // is taken as typed (no completion from the presets).
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
    // Limits typed names to 8 characters, while the list stays wide enough for 10.
    list->lineEdit()->setMaxLength(8);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(10);
    return list;
}

QSlider* Barrier(const QString& name, QWidget* parent)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    // Spans the same 0-255 range as the reading bar, so barriers and reading compare directly.
    // With a tick every 16 there are 16 intervals across the bar.
    bar->setRange(0, 255);
    bar->setPageStep(16);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(16);
    return bar;
}

QLabel* Caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

QGroupBox* Group(const QString& title, QWidget* parent)
{
    return new QGroupBox(title, parent);
}

} // namespace

InputPanel::InputPanel(ConfigurationImage& image, QWidget* parent)
    : PanelFamily(image, kKind, parent)
{
    // The bindings must exist before the layout, because BuildLayout sizes the active-level
    // drop-down from its first item.
    BuildControls();
    BindFields(); // the lists get their items, which the layout measures
    BuildLayout();

    // The button colour is the label background outside the alarm zone, and the alarm colour
    // starts equal to it.
    normalColour_ = palette().color(QPalette::Button);
    alarmZoneColour_ = normalColour_;
    // Without auto-fill a label paints no Window background, and the alarm colour would never
    // show.
    currentLabel_->setAutoFillBackground(true);
    QPalette labelPalette = currentLabel_->palette();
    labelPalette.setColor(QPalette::Window, alarmZoneColour_);
    currentLabel_->setPalette(labelPalette);

    // Operator's changes only; a fill sets these controls with their signals blocked or
    // through signals they do not emit for a programmatic change.
    connect(type_, &QComboBox::activated, this, &InputPanel::OnTypeActivated);
    // PositionEdited and clicked report the operator's changes, so both refresh the unit labels at
    // once; a fill refreshes them itself at its end.
    connect(multiplier_, &SpinnerEdit::PositionEdited, this, [this] { UpdateInputLabels(); });
    connect(midPoint_, &QCheckBox::clicked, this, [this] { UpdateInputLabels(); });
    // The barrier pair reacts to every change, the fill's included: the fill relies on
    // it to keep lower <= upper.
    connect(hiBarrier_, &QSlider::valueChanged, this, &InputPanel::OnHiBarrierChanged);
    connect(loBarrier_, &QSlider::valueChanged, this, &InputPanel::OnLoBarrierChanged);
}

void InputPanel::BindFields()
{
    // Each binding pattern has "{}" where the record index goes, so the one set of controls serves
    // every input record.
    bindings_.Name(name_, "input.{}.name");
    bindings_.Name(activeText_, "input.{}.active_text");
    bindings_.Name(passiveText_, "input.{}.passive_text");
    bindings_.List(type_, "input.{}.type");
    bindings_.List(activeLevel_, "input.{}.active_level");
    bindings_.Check(midPoint_, "input.{}.mid_point");
    bindings_.Spinner(multiplier_, "input.{}.multiplier");
    // Both barriers are stored as plain numbers, with one field per record and index k.
    const RecordFields upper = bindings_.FieldsNamed("input.{}.upper_barrier", {FieldKind::Number});
    const RecordFields lower = bindings_.FieldsNamed("input.{}.lower_barrier", {FieldKind::Number});
    bindings_.Custom(
        [this, upper, lower](ConfigurationImage& img, int k) {
            // Commit stores the slider positions (0-255) unchanged.
            upper[k].set(img, static_cast<long>(hiBarrier_->value()));
            lower[k].set(img, static_cast<long>(loBarrier_->value()));
        },
        [this, upper, lower](ConfigurationImage& img, int k) {
            // Upper first, then lower, with the pushing handlers running: a stored pair
            // with lower > upper ends with both at the stored lower value.
            hiBarrier_->setValue(static_cast<int>(std::get<long>(upper[k].get(img))));
            // Setting the lower barrier second fires OnLoBarrierChanged, which may raise the upper
            // barrier to match.
            loBarrier_->setValue(static_cast<int>(std::get<long>(lower[k].get(img))));
        });
    bindings_.Check(alwaysGuarded_, "input.{}.always_guarded");
    bindings_.Check(voiceCall_, "input.{}.voice_call");
    bindings_.Check(allOutputsOnAlarm_, "input.{}.all_outputs_on_alarm");
    bindings_.List(averageTime_, "input.{}.average_time");
    // In seconds: the field keeps units of 2 seconds.
    bindings_.Spinner(alarmDelay_, "input.{}.alarm_delay");
    bindings_.Spinner(recoveryTime_, "input.{}.recovery_time");
    bindings_.List(alarmLimit_, "input.{}.alarm_limit");
    // Each output gets one reaction list for the move to the active state and one for the move to
    // the passive state, named by OutputName.
    for (int out = 0; out < input::kOutputCount; ++out) {
        bindings_.List(activeReaction_[static_cast<std::size_t>(out)], "input.{}.active." + OutputName(out));
        bindings_.List(passiveReaction_[static_cast<std::size_t>(out)], "input.{}.passive." + OutputName(out));
    }
}

void InputPanel::BuildControls()
{
    // The caption of record 0 is placeholder text; Fill replaces it with the caption of the record
    // shown.
    heading_ = new QLabel(CaptionOf(0), this);
    heading_->setObjectName(u"Label10"_qs);
    QFont bold = heading_->font();
    bold.setBold(true);
    // The heading is bold and 1.25 times the panel's font size.
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    heading_->setFont(bold);

    type_ = FixedList(u"ComboBoxSensType"_qs, this);
    name_ = NameList(u"ComboBoxSensName"_qs, kNamePresets, this);
    activeText_ = NameList(u"ComboBoxSensActSt"_qs, kStatePresets, this);
    passiveText_ = NameList(u"ComboBoxSensPassSt"_qs, kStatePresets, this);
    averageTime_ = FixedList(u"ComboBoxAverageTime"_qs, this);
    averageTime_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    averageTime_->setMinimumContentsLength(10);
    activeLevel_ = FixedList(u"ComboBoxSensActLevel"_qs, this);
    // Its items are long: the list shows the longest of them whole when the heading row
    // has the room, and the drop-down always does (see buildLayout).
    activeLevel_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    activeLevel_->setMinimumContentsLength(30);

    hiBarrier_ = Barrier(u"TrackBarHiBarrier"_qs, this);
    loBarrier_ = Barrier(u"TrackBarLoBarrier"_qs, this);
    currentValue_ = new QProgressBar(this);
    currentValue_->setObjectName(u"ProgressBarCurrentVal"_qs);
    currentValue_->setRange(0, 255);
    currentValue_->setValue(0);
    currentValue_->setTextVisible(false);

    const auto valueLabel = [this](const QString& name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText); // the unit comes from the file
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The label is wide enough for a signed temperature with a decimal and unit, plus 8
        // pixels, so the layout does not shift as values change.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(u"-50,2° C"_qs) + 8);
        return label;
    };
    hiLabel_ = valueLabel(u"LabelHiBarrier"_qs, u"0"_qs);
    loLabel_ = valueLabel(u"LabelLoBarrier"_qs, u"0"_qs);
    // A zero reading in volts until the first fill or reading rewrites it through
    // UpdateInputLabels.
    currentLabel_ = valueLabel(u"LabelCurrentVal"_qs, tr("0 В"));
    currentLabel_->setMargin(2);

    multiplierLabel_ = new QLabel(tr("Множитель приведения"), this);
    multiplierLabel_->setObjectName(u"Label48"_qs);
    // The multiplier's bounds come from input::kMultiplierMin and kMultiplierMax. The edit takes
    // at most 5 characters in a fixed 70-pixel box.
    multiplier_ = new MultiplierEdit(input::kMultiplierMin, input::kMultiplierMax, this);
    multiplier_->setObjectName(u"EditCorMult"_qs);
    multiplier_->SetMaxLength(5);
    multiplier_->setFixedWidth(70);
    midPoint_ = new QCheckBox(tr("Со средней точкой"), this);
    midPoint_->setObjectName(u"CheckBoxSigned"_qs);
    chart_ = new QPushButton(tr("График…"), this);
    chart_->setObjectName(u"ButtonInputChart"_qs);
    chart_->setToolTip(tr("Показания входа за последние минуты на графике"));
    // Connects signal to signal: a click only re-emits ChartRequested, and whoever listens opens
    // the chart.
    connect(chart_, &QPushButton::clicked, this, &InputPanel::ChartRequested);

    // A DelayEdit, so the spinner steps by 2 up to input::kAlarmDelayMax.
    alarmDelay_ = new DelayEdit(0, input::kAlarmDelayMax, this);
    alarmDelay_->setObjectName(u"EditAlarmDelay"_qs);
    alarmDelay_->SetMaxLength(3);
    alarmDelay_->setFixedWidth(70);
    recoveryTime_ = new SpinnerEdit(0, input::kRecoveryTimeMax, this);
    recoveryTime_->setObjectName(u"EditRecoveryTime"_qs);
    recoveryTime_->SetMaxLength(2);
    recoveryTime_->setFixedWidth(70);
    alarmLimit_ = FixedList(u"ComboBoxAlarmTry"_qs, this);

    alwaysGuarded_ = new QCheckBox(tr("Всегда контролировать этот вход (24 часа в сутки)"), this);
    alwaysGuarded_->setObjectName(u"CheckBox24HZone"_qs);
    allOutputsOnAlarm_ = new QCheckBox(tr("Все выходы/реле управляется тревожным событием"), this);
    allOutputsOnAlarm_->setObjectName(u"CheckBoxReleToAlarm"_qs);
    voiceCall_ = new QCheckBox(tr("Устанавливать голосовое соединение по номеру 1 из списка"), this);
    voiceCall_->setObjectName(u"CheckBoxListen"_qs);

    for (int out = 0; out < input::kOutputCount; ++out) {
        const auto i = static_cast<std::size_t>(out);
        // Object names count outputs from 1: ComboBoxActRele1 through ComboBoxActRele7, and
        // likewise for ComboBoxPassRele.
        activeReaction_[i] = FixedList(u"ComboBoxActRele%1"_qs.arg(out + 1), this);
        passiveReaction_[i] = FixedList(u"ComboBoxPassRele%1"_qs.arg(out + 1), this);
    }
}

void InputPanel::BuildLayout()
{
    // The first active-level item is the longest.
    activeLevel_->view()->setMinimumWidth(activeLevel_->fontMetrics().horizontalAdvance(activeLevel_->itemText(0)) + 24);

    // The panel area is about 711 x 500. The active-level items are the longest texts
    // of the panel, so their list takes the heading row, where it can show them whole;
    // below it two columns, and the three flags across the whole width at the bottom.
    auto* texts = new QGridLayout;
    // Each pair is a caption and its control. The loop puts the caption in column 0 and the
    // control in column 1 of one grid row.
    const std::array<std::pair<QString, QWidget*>, 4> rows{{
        {tr("Тип входа"), type_},
        {tr("Название входа"), name_},
        {tr("Название\nактивного\nсостояния входа"), activeText_},
        {tr("Название\nпассивного\nсостояния входа"), passiveText_},
    }};
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const auto& [caption, control] = rows[static_cast<std::size_t>(row)];
        texts->addWidget(Caption(caption, this), row, 0);
        texts->addWidget(control, row, 1);
    }
    // The caption column takes the spare width, so the controls keep their own widths at the
    // right.
    texts->setColumnStretch(0, 1);

    // Each barrier and the reading: caption and value in the input's units above the
    // bar, so the bars get the column's whole width.
    auto* barrierBox = Group(QString(), this);
    auto* barriers = new QGridLayout(barrierBox);
    barriers->setVerticalSpacing(2);
    // Each entry is a caption, a bar and a value label. Entry i takes grid rows 2i (caption and
    // value) and 2i+1 (the bar across both columns), so the three entries fill rows 0 to 5.
    const std::array<std::tuple<QString, QWidget*, QLabel*>, 3> bars{{
        {tr("Верхняя граница"), hiBarrier_, hiLabel_},
        {tr("Нижняя граница"), loBarrier_, loLabel_},
        {tr("Текущее значение"), currentValue_, currentLabel_},
    }};
    int row = 0;
    for (const auto& [caption, bar, value] : bars) {
        barriers->addWidget(Caption(caption, this), row, 0);
        barriers->addWidget(value, row, 1);
        barriers->addWidget(bar, row + 1, 0, 1, 2);
        row += 2;
    }
    // After the loop, row is 6: the spacer takes row 6, the multiplier row 7, and the mid-point
    // flag with the chart button row 8.
    barriers->addItem(new QSpacerItem(0, 6), row++, 0);
    auto* scale = new QHBoxLayout;
    scale->addWidget(multiplierLabel_);
    scale->addWidget(multiplier_);
    scale->addStretch(1);
    barriers->addLayout(scale, row++, 0, 1, 2);
    auto* signedRow = new QHBoxLayout;
    signedRow->addWidget(midPoint_);
    signedRow->addStretch(1);
    signedRow->addWidget(chart_);
    barriers->addLayout(signedRow, row, 0, 1, 2);
    barriers->setColumnStretch(0, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(texts);
    left->addWidget(barrierBox);
    left->addStretch(1);

    auto* timingBox = Group(QString(), this);
    auto* timing = new QGridLayout(timingBox);
    timing->setVerticalSpacing(3);
    timing->addWidget(
        Caption(tr("Задержка выдачи сигнального\nсообщения и управления выходами\nпри активизации входа, С"), this), 0,
        0);
    timing->addWidget(alarmDelay_, 0, 1);
    timing->addWidget(Caption(tr("Время восстановления опроса\nдатчика после срабатывания, Мин"), this), 1, 0);
    timing->addWidget(recoveryTime_, 1, 1);
    timing->addWidget(Caption(tr("В одной охранной сессии\nформировать тревожные сообщения"), this), 2, 0);
    timing->addWidget(alarmLimit_, 2, 1);
    timing->addWidget(Caption(tr("Время усреднения\nвходного сгнала"), this), 3, 0);
    timing->addWidget(averageTime_, 3, 1);
    timing->setColumnStretch(0, 1);

    // The output captions stand once, in the first group; the second group's lists
    // share their rows.
    auto* activeBox = Group(tr(" При переходе в акт. сост. "), this);
    auto* activeGrid = new QGridLayout(activeBox);
    activeGrid->setVerticalSpacing(3);
    auto* passiveBox = Group(tr(" При переходе в пасс. сост. "), this);
    auto* passiveGrid = new QGridLayout(passiveBox);
    passiveGrid->setVerticalSpacing(3);
    for (int out = 0; out < input::kOutputCount; ++out) {
        const auto i = static_cast<std::size_t>(out);
        activeGrid->addWidget(Caption(NodeCaption(PanelKind::Output, out), this), out, 0);
        activeGrid->addWidget(activeReaction_[i], out, 1);
        passiveGrid->addWidget(passiveReaction_[i], out, 0);
    }
    activeGrid->setColumnStretch(2, 1);
    passiveGrid->setColumnStretch(1, 1);
    auto* reactions = new QHBoxLayout;
    reactions->setSpacing(4);
    // Both groups stretch by 1, so they share the width equally.
    reactions->addWidget(activeBox, 1);
    reactions->addWidget(passiveBox, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(timingBox);
    right->addLayout(reactions);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(6);
    // Only the left column stretches; the right column keeps its natural width.
    columns->addLayout(left, 1);
    columns->addLayout(right);

    auto* top = new QHBoxLayout;
    top->addWidget(heading_);
    top->addSpacing(24);
    top->addWidget(Caption(tr("Активный входной уровень"), this));
    // The active-level list takes all of the heading row's spare width, to show its long items
    // whole.
    top->addWidget(activeLevel_, 1);

    auto* flags = new QVBoxLayout;
    flags->setSpacing(2);
    flags->addWidget(alwaysGuarded_);
    flags->addWidget(allOutputsOnAlarm_);
    flags->addWidget(voiceCall_);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(4);
    page->addLayout(top);
    page->addSpacing(2);
    page->addLayout(columns);
    page->addLayout(flags);
    page->addStretch(1);
}

void InputPanel::SetMultiplierControlsEnabled(bool on)
{
    // Enabled only for analogue inputs, by Fill and by OnTypeActivated.
    multiplierLabel_->setEnabled(on);
    multiplier_->setEnabled(on);
    midPoint_->setEnabled(on);
}

void InputPanel::Commit(int record)
{
    // Writes every bound control, the barrier pair included, into the record's fields.
    bindings_.Commit(Image(), record);
}

void InputPanel::Fill(int record)
{
    heading_->setText(CaptionOf(record));
    // The voice call goes to the entry that matches the input: record 2, shown as "Вход 3", calls
    // number 3.
    voiceCall_->setText(tr("Устанавливать голосовое соединение по номеру %1 из списка").arg(record + 1));

    bindings_.Fill(Image(), record);

    // The multiplier and the mid point belong to analogue inputs; any other type gets
    // the defaults back, which the next commit stores.
    const bool analogue = type_->currentIndex() == kTypeItemAnalogue;
    SetMultiplierControlsEnabled(analogue);
    if (!analogue) {
        // With signals blocked, these resets do not run the operator-change handlers. The stored
        // values stay in the image until the next Commit writes the defaults.
        const QSignalBlocker blockMultiplier(multiplier_);
        const QSignalBlocker blockMidPoint(midPoint_);
        multiplier_->SetPosition(input::DefaultMultiplier(record));
        midPoint_->setChecked(false);
    }
    // The type, multiplier and mid point may all have changed, so the unit labels are rewritten
    // from the new state.
    UpdateInputLabels();
}

// Connected to activated, which fires only when the operator picks an item, never when a fill sets
// the index.
void InputPanel::OnTypeActivated(int index)
{
    SetMultiplierControlsEnabled(index == kTypeItemAnalogue);
    if (index == kTypeItemTemperature) {
        // A temperature input's states are named by the unit. The texts are replaced without
        // asking, and they are stored at the next commit.
        activeText_->setEditText(kTemperatureStateText);
        passiveText_->setEditText(kTemperatureStateText);
    }
    UpdateInputLabels();
}

void InputPanel::OnHiBarrierChanged(int value)
{
    // Dragging the upper barrier below the lower one takes the lower one with it. For example,
    // with lower at 60 and upper moved to 40, lower becomes 40. That fires OnLoBarrierChanged(40),
    // which finds the pair in order and changes nothing more.
    if (!input::BarriersInOrder(loBarrier_->value(), value))
        loBarrier_->setValue(value);
    UpdateInputLabels();
    // The alarm zone depends on both barriers, so the colour is rechecked after any move.
    UpdateCurrentValueColour();
}

void InputPanel::OnLoBarrierChanged(int value)
{
    // The mirror of OnHiBarrierChanged: raising the lower barrier above the upper one pushes the
    // upper one up to the same value.
    if (!input::BarriersInOrder(value, hiBarrier_->value()))
        hiBarrier_->setValue(value);
    UpdateInputLabels();
    UpdateCurrentValueColour();
}

void InputPanel::UpdateInputLabels()
{
    const bool temperature = type_->currentIndex() == kTypeItemTemperature;
    const bool midPoint = midPoint_->isChecked();
    const int multiplier = multiplier_->Position();
    // The current locale's decimal point goes into the labels, so values read as the operator's
    // system writes numbers.
    const std::string point = QLocale().decimalPoint().toStdString();
    // input::InputLabelText converts each raw 0-255 value to text in the input's units, using the
    // type, mid point and multiplier.
    const auto labelText = [&](int raw) {
        return QString::fromStdString(input::InputLabelText(temperature, midPoint, multiplier, raw, point));
    };
    // The barrier labels and the reading label go through the same conversion, so all three are in
    // the same units.
    hiLabel_->setText(labelText(hiBarrier_->value()));
    loLabel_->setText(labelText(loBarrier_->value()));
    currentLabel_->setText(labelText(currentValue_->value()));
}

void InputPanel::UpdateCurrentValueColour()
{
    // The zone is chosen from the active-level item index, the reading and both barriers.
    switch (input::AlarmZoneOf(activeLevel_->currentIndex(), currentValue_->value(), loBarrier_->value(),
                        hiBarrier_->value())) {
    case input::AlarmZone::Alarm:
        alarmZoneColour_ = AlarmColour();
        break;
    case input::AlarmZone::Normal:
        alarmZoneColour_ = normalColour_;
        break;
    // Unchanged keeps the colour chosen by an earlier call, so the result can depend on earlier
    // readings as well as the current one.
    case input::AlarmZone::Unchanged:
        break;
    }
    // The label keeps auto-fill on from the constructor, so changing its Window colour repaints
    // the background.
    QPalette labelPalette = currentLabel_->palette();
    labelPalette.setColor(QPalette::Window, alarmZoneColour_);
    currentLabel_->setPalette(labelPalette);
}

input::InputDisplay InputPanel::DisplaySettings() const
{
    // Built from the controls as they stand, so edits not yet committed are included.
    input::InputDisplay display;
    display.temperature = type_->currentIndex() == kTypeItemTemperature;
    display.analogue = type_->currentIndex() == kTypeItemAnalogue;
    display.midPoint = midPoint_->isChecked();
    display.multiplier = multiplier_->Position();
    display.lower = loBarrier_->value();
    display.upper = hiBarrier_->value();
    // The active-level rule is passed on as the list's item index.
    display.rule = activeLevel_->currentIndex();
    return display;
}

void InputPanel::ShowReading(int raw)
{
    // The bar's 0-255 range matches the raw reading. The labels and colour are then recomputed
    // from it.
    currentValue_->setValue(raw);
    UpdateInputLabels();
    UpdateCurrentValueColour();
}

} // namespace tarnex::editor
