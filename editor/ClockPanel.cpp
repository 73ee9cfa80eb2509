/*
 * Builds the clock panel's widgets, binds the time points and message flags to the catalogue's
 * clock fields, and handles its two clock buttons. The constructor builds the controls before
 * binding, since BindFields reads the widget arrays that BuildControls fills. Each time point uses
 * a custom binding that writes its day pattern and then its encoded time, and the flags use Check
 * bindings; Commit and Fill forward the record to these bindings. The clock edits are not bound to
 * the image: the monitor sets them through the Set…Text methods, focus on the controller's clock
 * is reported by ControllerClockEditing, and the buttons raise ClockSetRequested.
 */
#include "editor/ClockPanel.h"

#include "editor/Cp1251.h"
#include "editor/MaskEdit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarnex::editor {

namespace {

QCheckBox* NewCheckBox(const QString& name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Appends the number to a Latin-1 name: ("CheckBoxTest", 2) gives "CheckBoxTest2".
QString Numbered(const char* name, int n)
{
    return QString::fromLatin1(name) + QString::number(n);
}

} // namespace

ClockPanel::ClockPanel(ConfigurationImage& image, QWidget* parent)
    : PanelFamily(image, kKind, parent)
{
    // The default sink shows a modal box; SetWarningSink can replace it later.
    warn_ = [this](const QString& caption, const QString& text) {
        QMessageBox::warning(this, caption, text, QMessageBox::Ok);
    };
    BuildControls();
    BindFields();
}

void ClockPanel::BuildControls()
{
    auto* title = new QLabel(tr("Часы, тестовые и информационные сообщения"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);

    auto* clockGroup = new QGroupBox(tr(" Текущее время и дата "), this);
    // The controller's seconds are never sent or read: they are a fixed "00".
    MaskEditContrCurTime = new MaskEdit(QStringLiteral("!99.99.99 99:99:\\0\\0;1; "), clockGroup);
    MaskEditContrCurTime->setObjectName(QStringLiteral("MaskEditContrCurTime"));
    MaskEditContrCurTime->SetMaskedText(kEmptyControllerClock);
    // The panel filters this edit's events so that eventFilter can report focus entering and
    // leaving it.
    MaskEditContrCurTime->installEventFilter(this);
    MaskEditPCCurTime = new MaskEdit(QStringLiteral("!99.99.99 99:99:99;1; "), clockGroup);
    MaskEditPCCurTime->setObjectName(QStringLiteral("MaskEditPCCurTime"));
    // Read-only: it shows only what SetComputerClockText puts there, and Button3 sends that text.
    MaskEditPCCurTime->setReadOnly(true);
    MaskEditPCCurTime->SetMaskedText(kEmptyComputerClock);
    // Fixed pitch keeps the blank positions of the clock texts visible and aligned.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font().pointSizeF());
    for (MaskEdit* edit : {MaskEditContrCurTime, MaskEditPCCurTime}) {
        edit->setFont(fixed);
        // Each edit is exactly as wide as the full clock layout in the fixed font, plus a 16-pixel
        // margin.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00 00:00:00")) + 16);
    }
    Button2 = new QPushButton(tr("Установить"), clockGroup);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(tr("Синхро."), clockGroup);
    Button3->setObjectName(QStringLiteral("Button3"));
    auto* clockGrid = new QGridLayout(clockGroup);
    clockGrid->addWidget(new QLabel(tr("Контроллер"), clockGroup), 0, 0);
    clockGrid->addWidget(MaskEditContrCurTime, 0, 1);
    clockGrid->addWidget(Button2, 0, 2);
    clockGrid->addWidget(new QLabel(tr("Компьютер"), clockGroup), 1, 0);
    clockGrid->addWidget(MaskEditPCCurTime, 1, 1);
    clockGrid->addWidget(Button3, 1, 2);
    // Only the empty fourth column stretches, so the edits and buttons keep their widths on the
    // left.
    clockGrid->setColumnStretch(3, 1);

    auto* pointsGroup =
        new QGroupBox(tr(" Точки выдачи тестового и инф-го сообщений,  ЧЧ:ММ - Ч "), this);
    auto* pointsGrid = new QGridLayout(pointsGroup);
    // Tight columns leave the day list room for its longest item.
    pointsGrid->setHorizontalSpacing(4);
    for (int j = 0; j < clocks::kTimePointCount; ++j) {
        const int n = j + 1;
        pointsGrid->addWidget(new QLabel(tr("Точка ") + QString::number(n), pointsGroup), j, 0);
        auto* time = new MaskEdit(QStringLiteral("!99:99;1;-"), pointsGroup);
        time->setObjectName(Numbered("MaskEditTestTime", n));
        time->setFixedWidth(time->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 16);
        // Stored by 0-based index j, while names and captions use n = j + 1.
        MaskEditTestTime[static_cast<std::size_t>(j)] = time;
        pointsGrid->addWidget(time, j, 1);
        auto* days = new QComboBox(pointsGroup);
        days->setObjectName(Numbered("ComboBoxTestTime", n));
        // The list takes the row's spare width; it does not claim its longest item's
        // width as its minimum, so the row still fits with a wider font.
        days->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Eighteen characters is the list's minimum width; the row's stretch gives it any more.
        days->setMinimumContentsLength(18);
        ComboBoxTestTime[static_cast<std::size_t>(j)] = days;
        pointsGrid->addWidget(days, j, 2);
        CheckBoxTest[static_cast<std::size_t>(j)] =
            NewCheckBox(Numbered("CheckBoxTest", n), tr("Тестовое"), pointsGroup);
        pointsGrid->addWidget(CheckBoxTest[static_cast<std::size_t>(j)], j, 3);
        CheckBoxInfo[static_cast<std::size_t>(j)] =
            NewCheckBox(Numbered("CheckBoxInfo", n), tr("Информационное"), pointsGroup);
        pointsGrid->addWidget(CheckBoxInfo[static_cast<std::size_t>(j)], j, 4);
    }
    pointsGrid->setColumnStretch(2, 1);

    auto* contentGroup = new QGroupBox(tr(" Состав информационного сообщения "), this);
    auto* contentGrid = new QGridLayout(contentGroup);
    for (int n = 1; n <= clocks::kInfoInputCount; ++n) {
        auto* box = NewCheckBox(Numbered("CheckBoxInfoIn", n), tr("Вх.") + QString::number(n), contentGroup);
        CheckBoxInfoIn[static_cast<std::size_t>(n - 1)] = box;
        contentGrid->addWidget(box, 0, n - 1);
    }
    for (int m = 1; m <= clocks::kInfoOutputCount; ++m) {
        // The first two outputs are captioned as relays and numbering restarts after them: m = 3
        // is captioned output 1.
        const QString caption = m <= 2 ? tr("Реле ") + QString::number(m)
                                       : tr("Вых.") + QString::number(m - 2);
        auto* box = NewCheckBox(Numbered("CheckBoxInfoOut", m), caption, contentGroup);
        CheckBoxInfoOut[static_cast<std::size_t>(m - 1)] = box;
        contentGrid->addWidget(box, 1, m - 1);
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addWidget(title);
    page->addWidget(clockGroup);
    page->addWidget(pointsGroup);
    page->addWidget(contentGroup);
    page->addStretch(1);

    // Button2 acts on the press, not the click, which is why Button2MouseDown lowers it before the
    // warning box.
    connect(Button2, &QPushButton::pressed, this, &ClockPanel::Button2MouseDown);
    connect(Button3, &QPushButton::clicked, this, &ClockPanel::Button3Click);
}

void ClockPanel::BindFields()
{
    // bindings_ has the default single record, and every name here carries its own number rather
    // than "{}", so the custom lambdas ignore the record; the Check bindings accept only record 0.
    auto& b = bindings_;
    for (int j = 0; j < clocks::kTimePointCount; ++j) {
        const auto at = static_cast<std::size_t>(j);
        MaskEdit* time = MaskEditTestTime[at];
        QComboBox* days = ComboBoxTestTime[at];
        // Resolved once, outside the lambdas, and captured by value by both lambdas.
        const RecordFields pattern = b.FieldsNamed("clock.point." + std::to_string(j + 1) + ".days", {FieldKind::List});
        // Filled once here, with no per-record rebuild, because the panel has a single record.
        ShowItems(days, pattern[0]);
        // The drop-down shows every item whole: the third is the longest.
        days->view()->setMinimumWidth(days->fontMetrics().horizontalAdvance(days->itemText(2)) + 24);
        b.Custom(
            [time, days, j, pattern](ConfigurationImage& image, int) {
                // With no day chosen, the field's all-ones code is written. The pattern is written
                // before the time because the encode may rewrite that byte.
                pattern[0].set(image, ListValue(days, pattern[0], AllBitsCode(pattern[0])));
                // An empty time clears the whole hour byte, the pattern just written included.
                EncodeTimeEntry(image, j, ToCp1251(time->MaskedText()));
            },
            [time, days, j, pattern](ConfigurationImage& image, int) {
                // The decode clears an out-of-range entry, so the pattern is read after it.
                const auto [text, stored] = DecodeTimeEntry(image, j);
                // Read after DecodeTimeEntry, so a cleared entry shows the cleared pattern.
                FillList(days, pattern[0], std::get<long>(pattern[0].get(image)));
                const QSignalBlocker block(time);
                // An entry with nothing stored shows an empty edit rather than the decoded text.
                time->SetMaskedText(stored ? FromCp1251(text) : QString());
            });
    }
    for (int j = 0; j < clocks::kTimePointCount; ++j) {
        const auto at = static_cast<std::size_t>(j);
        const std::string point = "clock.point." + std::to_string(j + 1);
        b.Check(CheckBoxTest[at], point + ".test_message");
        b.Check(CheckBoxInfo[at], point + ".info_message");
    }
    for (int n = 0; n < clocks::kInfoInputCount; ++n)
        b.Check(CheckBoxInfoIn[static_cast<std::size_t>(n)], "clock.info.input." + std::to_string(n + 1));
    for (int m = 0; m < clocks::kInfoOutputCount; ++m)
        b.Check(CheckBoxInfoOut[static_cast<std::size_t>(m)], "clock.info." + OutputName(m));
}

void ClockPanel::Commit(int record)
{
    bindings_.Commit(Image(), record);
}

void ClockPanel::Fill(int record)
{
    bindings_.Fill(Image(), record);
}

void ClockPanel::SetControllerClockText(const QString& text)
{
    // The seconds positions are literals of the mask: they stay "00" whatever comes.
    MaskEditContrCurTime->SetMaskedText(text.left(clocks::ClockTextLayout::kSecond));
}

void ClockPanel::SetComputerClockText(const QString& text)
{
    MaskEditPCCurTime->SetMaskedText(text);
}

QString ClockPanel::ControllerClockText() const
{
    return MaskEditContrCurTime->MaskedText();
}

QString ClockPanel::ComputerClockText() const
{
    return MaskEditPCCurTime->MaskedText();
}

// Reacts only to focus events of the controller's clock and always passes the event on to the base
// class, so nothing is consumed here.
bool ClockPanel::eventFilter(QObject* watched, QEvent* event)
{
    // While the operator is in the controller's clock, the monitor must not overwrite it.
    if (watched == MaskEditContrCurTime) {
        if (event->type() == QEvent::FocusIn)
            Q_EMIT ControllerClockEditing(true);
        else if (event->type() == QEvent::FocusOut)
            Q_EMIT ControllerClockEditing(false);
    }
    return PanelFamily::eventFilter(watched, event);
}

void ClockPanel::Button2MouseDown()
{
    // Only upper bounds are checked below, in the order day, month, year, hour, minute, and just
    // the first failing one is reported: a typed month 13 warns about the month, and no request is
    // raised.
    const clocks::ClockValues v = clocks::ParseClockText(ControllerClockText().toStdString());
    struct Check {
        bool ok;
        const char* message;
    };
    // QT_TR_NOOP only marks the texts for translation; tr(c.message) translates them when the
    // warning is shown.
    const Check checks[] = {
        {v.day <= 31, QT_TR_NOOP("Не верно установлено число")},
        {v.month <= 12, QT_TR_NOOP("Не верно установлен месяц")},
        {v.year <= 99, QT_TR_NOOP("Не верно установлен год")},
        {v.hour <= 23, QT_TR_NOOP("Не верно установлены часы")},
        {v.minute <= 59, QT_TR_NOOP("Не верно установлены минуты")},
    };
    for (const Check& c : checks) {
        if (!c.ok) {
            // The box takes the mouse release: the button must not stay drawn pressed.
            Button2->setDown(false);
            warn_(tr("Установка времени и даты"), tr(c.message));
            return;
        }
    }
    Q_EMIT ClockSetRequested(v);
}

void ClockPanel::Button3Click()
{
    // Sends the computer's clock as shown, without the range checks Button2 applies.
    Q_EMIT ClockSetRequested(clocks::ParseClockText(ComputerClockText().toStdString()));
}

} // namespace tarnex::editor
