/*
 * Builds the connection panel, which shows one connection record at a time. It binds each control
 * to a "connection.{}..." field and moves values between the image and the controls for the chosen
 * record. The constructor's order matters: BuildLayout places the widgets that BuildControls
 * created, and BindFields then fills the lists and registers the bindings on those widgets. The
 * call and SMS sources are two Sources values built and laid out by the same code, differing only
 * in names, captions and extras. Commit and Fill ignore records outside ConnectionRecord::kCount,
 * and Fill also retitles the heading.
 */
#include "editor/ConnectionPanel.h"

#include "editor/MaskEdit.h"
#include "image/ConnectionFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarnex::editor {

namespace {

// A fixed list: its items come from its field.
QComboBox* MakeList(QWidget* parent, const QString& name)
{
    // Created empty; its items are added when a List binding or ShowItems is applied in
    // BindFields.
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    return list;
}

QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption)
{
    return new QLabel(caption, parent);
}

} // namespace

ConnectionPanel::ConnectionPanel(ConfigurationImage& image, QWidget* parent)
    : PanelFamily(image, kKind, parent)
{
    BuildControls();
    BuildLayout();
    BindFields();
}

void ConnectionPanel::BuildControls()
{
    // Starts with record 0's caption and is retitled on each Fill.
    heading_ = new QLabel(CaptionOf(0), this);
    heading_->setObjectName(QStringLiteral("Label74"));
    QFont font = heading_->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    heading_->setFont(font);

    phone_ = new MaskEdit(QStringLiteral("#99999999999999999;1; "), this);
    phone_->setObjectName(QStringLiteral("MaskEditPhone"));

    group_ = MakeList(this, QStringLiteral("ComboBoxGroupNum"));

    // Each pass fills one Sources. The letter tells calls ('D') from SMS ('S') in the check boxes'
    // object names, for example "CheckBoxMaskDInput1" or "CheckBoxMaskSArm2".
    for (auto [sources, letter] : {std::pair{&call_, QChar(u'D')}, std::pair{&sms_, QChar(u'S')}}) {
        const bool calls = letter == u'D';
        sources->count = MakeList(this, calls ? QStringLiteral("ComboBoxDialCount") : QStringLiteral("ComboBoxSMSCount"));
        sources->dropAfter = MakeList(
            this, calls ? QStringLiteral("ComboBoxDialTranspWaitTime") : QStringLiteral("ComboBoxSMSTranspWaitTime"));
        const QString prefix = QStringLiteral("CheckBoxMask") + letter;
        // Eight input boxes and four arm/disarm pairs per source, matching the loops that lay them
        // out and bind them.
        for (int i = 0; i < 8; ++i)
            sources->inputs[static_cast<std::size_t>(i)] =
                MakeCheck(this, prefix + QStringLiteral("Input%1").arg(i + 1), tr("Вх.%1").arg(i + 1));
        for (int p = 0; p < 4; ++p) {
            sources->arm[static_cast<std::size_t>(p)] =
                MakeCheck(this, prefix + QStringLiteral("Arm%1").arg(p + 1), tr("ОХРАНА %1").arg(p + 1));
            sources->disarm[static_cast<std::size_t>(p)] = MakeCheck(
                this, prefix + QStringLiteral("Disarm%1").arg(p + 1), tr("НАБЛЮДЕНИЕ %1").arg(p + 1));
        }
        sources->power = MakeCheck(this, prefix + QStringLiteral("Power"),
                                   calls ? tr("Неисправность питания")
                                         : tr("Неиспр. питания / баланс"));
        sources->test = MakeCheck(this, prefix + QStringLiteral("Test"),
                                  calls ? tr("Тестовое сообщение") : tr("Тест/инфо. сообщение"));
    }

    onLineTime_ = MakeList(this, QStringLiteral("ComboBoxOnLineTime"));
    onLineTime_->setMaxVisibleItems(16);
    transportPriority_ = MakeList(this, QStringLiteral("ComboBoxTranspPrior"));
    incomingCall_ = MakeList(this, QStringLiteral("ComboBoxIncomungCallAction"));

    // The connection type is kept in the image but not offered: every connection is a
    // voice connection.
    voiceDataLabel_ = new QLabel(tr("Тип соединения"), this);
    voiceData_ = MakeList(this, QStringLiteral("ComboBoxVoiceData"));
    // Hidden but still bound: its binding writes the voice value on every commit, whatever the
    // list shows.
    voiceDataLabel_->hide();
    voiceData_->hide();

    notAck_ = MakeCheck(this, QStringLiteral("CheckBoxNotACK"), tr("Для доставки достаточно дозвониться"));
    noModeNotice_ = MakeCheck(this, QStringLiteral("CheckBoxSFNotification"),
                              tr("Нет избыточного оповещения о смене режима (охр./набл.)"));
    noModeNotice_->setToolTip(
        tr("Не оповещать о смене режима, если управление производилось дозвоном с этого соединения"));
}

void ConnectionPanel::BuildLayout()
{
    auto* top = new QHBoxLayout;
    top->addWidget(MakeLabel(this, tr("Номер")));
    // Wide enough for 22 zeros in the edit's font.
    phone_->setMinimumWidth(phone_->fontMetrics().horizontalAdvance(QString(22, u'0')));
    top->addWidget(phone_);
    top->addSpacing(16);
    top->addWidget(MakeLabel(this, tr("принадлежит группе")));
    top->addWidget(group_);
    top->addStretch(1);

    // Lays out one source's group. The extra check box and the duration list are optional: the
    // call group passes both, and the SMS group passes neither.
    auto sourceGroup = [this](const QString& title, Sources& s, QCheckBox* extra, QComboBox* duration) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        grid->setVerticalSpacing(2);
        int row = 0;
        grid->addWidget(MakeLabel(box, tr("Количество")), row, 0, 1, 2);
        grid->addWidget(s.count, row++, 2, 1, 2, Qt::AlignLeft);
        auto* dropLabel = MakeLabel(box, tr("Снять данные с передачи, если не переданны за"));
        dropLabel->setWordWrap(true);
        grid->addWidget(dropLabel, row, 0, 1, 3);
        grid->addWidget(s.dropAfter, row++, 3, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addItem(new QSpacerItem(0, 4), row++, 0);
        for (int i = 0; i < 8; ++i)
            grid->addWidget(s.inputs[static_cast<std::size_t>(i)], row + i / 4, i % 4);
        // Skips past the two input rows just filled.
        row += 2;
        for (int p = 0; p < 4; ++p) {
            grid->addWidget(s.arm[static_cast<std::size_t>(p)], row, 0, 1, 2);
            grid->addWidget(s.disarm[static_cast<std::size_t>(p)], row++, 2, 1, 2);
        }
        grid->addWidget(s.power, row++, 0, 1, 4);
        grid->addWidget(s.test, row++, 0, 1, 4);
        if (extra)
            grid->addWidget(extra, row++, 0, 1, 4);
        if (duration) {
            auto* durationLabel = MakeLabel(box, tr("Продолжительность соединения"));
            durationLabel->setWordWrap(true);
            grid->addWidget(durationLabel, row, 0, 1, 2);
            grid->addWidget(duration, row++, 2, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
        }
        // The row after the last control takes the spare height, keeping the controls at the top.
        grid->setRowStretch(row, 1);
        for (int c = 0; c < 4; ++c)
            grid->setColumnStretch(c, 1);
        return box;
    };

    auto* groups = new QHBoxLayout;
    // Equal stretch factors give the call and SMS groups equal widths.
    groups->addWidget(sourceGroup(tr(" Дозвон "), call_, notAck_, onLineTime_), 1);
    groups->addWidget(sourceGroup(QStringLiteral(" SMS "), sms_, nullptr, nullptr), 1);

    auto twoLines = [this](const QString& first, const QString& second) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->addWidget(MakeLabel(this, first));
        column->addWidget(MakeLabel(this, second));
        return column;
    };
    auto* bottom = new QGridLayout;
    bottom->setVerticalSpacing(4);
    bottom->addLayout(twoLines(tr("Приоритет"), tr("транспорта")), 0, 0);
    bottom->addWidget(transportPriority_, 0, 1, Qt::AlignLeft);
    bottom->addLayout(twoLines(tr("Входящий"), tr("вызов")), 1, 0);
    bottom->addWidget(incomingCall_, 1, 1, Qt::AlignLeft);
    bottom->addWidget(voiceDataLabel_, 2, 0);
    bottom->addWidget(voiceData_, 2, 1);
    // The empty third column stretches, so the lists keep their own widths.
    bottom->setColumnStretch(2, 1);

    auto* page = new QVBoxLayout(this);
    page->setSpacing(4);
    page->addWidget(heading_);
    page->addLayout(top);
    page->addLayout(groups);
    page->addWidget(noModeNotice_);
    page->addLayout(bottom);
    page->addStretch(1);
}

void ConnectionPanel::BindFields()
{
    using namespace connection;
    // Registration order below is the order in which Commit and Fill run for a record.
    FieldBindings& b = bindings_;

    b.Digits(phone_, "connection.{}.phone");
    b.List(transportPriority_, "connection.{}.transport_priority");
    b.List(call_.count, "connection.{}.call.count");
    // Resolved for a custom binding because the commit ignores the list and always writes
    // kVoiceConnection.
    const RecordFields type = b.FieldsNamed("connection.{}.type", {FieldKind::List});
    ShowItems(voiceData_, type[0]);
    b.Custom([type](ConfigurationImage& image, int c) { type[c].set(image, static_cast<long>(kVoiceConnection)); },
             [this, type](ConfigurationImage&, int c) {
                 // Unlike List, this re-shows the record's items on every fill and then chooses
                 // the first item.
                 ShowItems(voiceData_, type[c]);
                 const QSignalBlocker block(voiceData_);
                 voiceData_->setCurrentIndex(0);
             });
    // Passes kDurationUnchosen, so no choice commits that value instead of the field's
    // AllBitsCode.
    b.List(onLineTime_, "connection.{}.call.duration", kDurationUnchosen);
    b.List(incomingCall_, "connection.{}.incoming_call");
    b.List(group_, "connection.{}.group");
    b.Check(notAck_, "connection.{}.call.delivered_by_call");
    b.List(call_.dropAfter, "connection.{}.call.drop_after");
    b.List(sms_.count, "connection.{}.sms.count");
    b.List(sms_.dropAfter, "connection.{}.sms.drop_after");
    b.Check(noModeNotice_, "connection.{}.no_mode_notice");
    b.Check(call_.power, "connection.{}.call.power_fault");
    b.Check(call_.test, "connection.{}.call.test_message");
    b.Check(sms_.power, "connection.{}.sms.power_fault_or_balance");
    b.Check(sms_.test, "connection.{}.sms.test_or_info_message");
    for (int i = 0; i < 8; ++i) {
        const std::string input = ".input." + std::to_string(i + 1);
        // Builds names like "connection.{}.call.input.1"; the bindings put the record's key in
        // place of "{}".
        b.Check(call_.inputs[static_cast<std::size_t>(i)], "connection.{}.call" + input);
        b.Check(sms_.inputs[static_cast<std::size_t>(i)], "connection.{}.sms" + input);
    }
    for (int p = 0; p < 4; ++p) {
        const auto k = static_cast<std::size_t>(p);
        const std::string perimeter = "." + std::to_string(p + 1);
        b.Check(call_.arm[k], "connection.{}.call.arm" + perimeter);
        b.Check(call_.disarm[k], "connection.{}.call.disarm" + perimeter);
        b.Check(sms_.arm[k], "connection.{}.sms.arm" + perimeter);
        b.Check(sms_.disarm[k], "connection.{}.sms.disarm" + perimeter);
    }
}

void ConnectionPanel::Commit(int record)
{
    // Records outside ConnectionRecord::kCount return without touching the image.
    if (record < 0 || record >= ConnectionRecord::kCount)
        return;
    bindings_.Commit(Image(), record);
}

void ConnectionPanel::Fill(int record)
{
    if (record < 0 || record >= ConnectionRecord::kCount)
        return;
    // The heading is updated before the bindings fill the controls.
    heading_->setText(CaptionOf(record));
    bindings_.Fill(Image(), record);
}

} // namespace tarnex::editor
