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

QComboBox* MakeList(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    list->setCurrentIndex(-1);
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

// The two drop-time lists: 1 to 16 minutes, item i = i + 1 minutes.
QStringList MinuteItems()
{
    QStringList items;
    for (int m = 1; m <= 16; ++m)
        items << QString::number(m) + ConnectionPanel::tr(" Мин.");
    return items;
}

// Call duration: as long as the message, set by DTMF, then 1-60 seconds.
QStringList DurationItems()
{
    QStringList items{ConnectionPanel::tr("По длине сообщения"), ConnectionPanel::tr("Задается DTMF упр.")};
    for (int s = 1; s <= 60; ++s)
        items << QString::number(s) + ConnectionPanel::tr(" Сек.");
    return items;
}

} // namespace

ConnectionPanel::ConnectionPanel(ConfigurationImage& image, QWidget* parent)
    : PanelFamily(image, kFirstPanel, kLastPanel, parent)
{
    setObjectName(QStringLiteral("Panel5"));
    buildControls();
    buildLayout();
    bindFields();
}

void ConnectionPanel::buildControls()
{
    heading_ = new QLabel(tr("Соединение 1"), this);
    heading_->setObjectName(QStringLiteral("Label74"));
    QFont font = heading_->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    heading_->setFont(font);

    phone_ = new MaskEdit(QStringLiteral("#99999999999999999;1; "), this);
    phone_->setObjectName(QStringLiteral("MaskEditPhone"));

    group_ = MakeList(this, QStringLiteral("ComboBoxGroupNum"),
                      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")});

    const QStringList counts{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    for (auto [sources, letter] : {std::pair{&call_, QChar(u'D')}, std::pair{&sms_, QChar(u'S')}}) {
        const bool calls = letter == u'D';
        sources->count = MakeList(this, calls ? QStringLiteral("ComboBoxDialCount") : QStringLiteral("ComboBoxSMSCount"),
                                  counts);
        sources->dropAfter = MakeList(
            this, calls ? QStringLiteral("ComboBoxDialTranspWaitTime") : QStringLiteral("ComboBoxSMSTranspWaitTime"),
            MinuteItems());
        const QString prefix = QStringLiteral("CheckBoxMask") + letter;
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

    onLineTime_ = MakeList(this, QStringLiteral("ComboBoxOnLineTime"), DurationItems());
    onLineTime_->setMaxVisibleItems(16);
    transportPriority_ = MakeList(this, QStringLiteral("ComboBoxTranspPrior"),
                                  {tr("Дозвон и SMS равноценны"),
                                   tr("Посылать SMS только если неудачный дозвон")});
    incomingCall_ = MakeList(this, QStringLiteral("ComboBoxIncomungCallAction"),
                             {tr("Принять и перейти в голосовое меню (DTMF управление)"),
                              tr("Отбить (DTMF управление невозможно)")});

    // The connection type is kept in the image but not offered: every connection is a
    // voice connection.
    voiceDataLabel_ = new QLabel(tr("Тип соединения"), this);
    voiceData_ = MakeList(this, QStringLiteral("ComboBoxVoiceData"),
                          {tr("Голосовое"), tr("Модемное")});
    voiceDataLabel_->hide();
    voiceData_->hide();

    notAck_ = MakeCheck(this, QStringLiteral("CheckBoxNotACK"), tr("Для доставки достаточно дозвониться"));
    noModeNotice_ = MakeCheck(this, QStringLiteral("CheckBoxSFNotification"),
                              tr("Нет избыточного оповещения о смене режима (охр./набл.)"));
    noModeNotice_->setToolTip(
        tr("Не оповещать о смене режима, если управление производилось дозвоном с этого соединения"));
}

void ConnectionPanel::buildLayout()
{
    auto* top = new QHBoxLayout;
    top->addWidget(MakeLabel(this, tr("Номер")));
    phone_->setMinimumWidth(phone_->fontMetrics().horizontalAdvance(QString(22, u'0')));
    top->addWidget(phone_);
    top->addSpacing(16);
    top->addWidget(MakeLabel(this, tr("принадлежит группе")));
    top->addWidget(group_);
    top->addStretch(1);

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
        grid->setRowStretch(row, 1);
        for (int c = 0; c < 4; ++c)
            grid->setColumnStretch(c, 1);
        return box;
    };

    auto* groups = new QHBoxLayout;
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

void ConnectionPanel::bindFields()
{
    using namespace connection;
    FieldBindings& b = bindings_;

    b.digits(phone_, PhoneNumber);
    b.list(transportPriority_, TransportPriority);
    b.list(call_.count, DialCount);
    b.custom([](ConfigurationImage& image, int c) { WriteBits(image, ConnectionType(c), kVoiceConnection); },
             [this](ConfigurationImage&, int) {
                 const QSignalBlocker block(voiceData_);
                 voiceData_->setCurrentIndex(0);
             });
    b.custom(
        [this](ConfigurationImage& image, int c) {
            WriteBits(image, CallDuration(c), DurationCodeOfIndex(onLineTime_->currentIndex()));
        },
        [this](ConfigurationImage& image, int c) {
            const QSignalBlocker block(onLineTime_);
            onLineTime_->setCurrentIndex(DurationIndexOfCode(ReadBits(image, CallDuration(c))));
        });
    b.list(incomingCall_, IncomingCallAction);
    b.list(group_, Group);
    b.check(notAck_, DeliveredByCall);
    b.list(call_.dropAfter, CallDropAfter);
    b.list(sms_.count, SmsCount);
    b.list(sms_.dropAfter, SmsDropAfter);
    b.check(noModeNotice_, NoRedundantModeNotice);
    b.check(call_.power, CallOnPowerFault);
    b.check(call_.test, CallOnTestMessage);
    b.check(sms_.power, SmsOnPowerFaultOrBalance);
    b.check(sms_.test, SmsOnTestOrInfoMessage);
    for (int i = 0; i < 8; ++i) {
        b.check(call_.inputs[static_cast<std::size_t>(i)], [i](int c) { return CallOnInput(c, i); });
        b.check(sms_.inputs[static_cast<std::size_t>(i)], [i](int c) { return SmsOnInput(c, i); });
    }
    for (int p = 0; p < 4; ++p) {
        const auto k = static_cast<std::size_t>(p);
        b.check(call_.arm[k], [p](int c) { return CallOnArm(c, p); });
        b.check(call_.disarm[k], [p](int c) { return CallOnDisarm(c, p); });
        b.check(sms_.arm[k], [p](int c) { return SmsOnArm(c, p); });
        b.check(sms_.disarm[k], [p](int c) { return SmsOnDisarm(c, p); });
    }
}

void ConnectionPanel::commit(int record)
{
    if (record < 0 || record >= ConnectionRecord::kCount)
        return;
    bindings_.commit(image(), record);
}

void ConnectionPanel::fill(int record)
{
    if (record < 0 || record >= ConnectionRecord::kCount)
        return;
    heading_->setText(tr("Соединение %1").arg(record + 1));
    bindings_.fill(image(), record);
}

} // namespace tarnex::editor
