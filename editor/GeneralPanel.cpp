#include "editor/GeneralPanel.h"

#include "editor/Cp1251.h"
#include "editor/MaskEdit.h"
#include "image/GeneralFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::editor {

namespace {

template <typename W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

GeneralPanel::GeneralPanel(ConfigurationImage& image, QWidget* parent)
    : PanelFamily(image, kKind, parent)
{
    ask_ = [this](const QString& caption, const QString& text) {
        return QMessageBox::warning(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    warn_ = [this](const QString& caption, const QString& text) {
        QMessageBox::warning(this, caption, text, QMessageBox::Ok);
    };
    BuildControls();
    BindFields(); // the dialling priority list gets its items, which the layout measures
    BuildLayout();
}

void GeneralPanel::BuildControls()
{
    heading_ = Named(new QLabel(CaptionOf(0), this), "Label1");
    QFont bold = heading_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    heading_->setFont(bold);

    CheckBoxACK = Named(new QCheckBox(tr("Всегда пдтверждать выполнение SMS команды"), this), "CheckBoxACK");
    CheckBoxControlOnlyList = Named(
        new QCheckBox(tr("SMS управление только с телефонов из списка"), this), "CheckBoxControlOnlyList");
    CheckBoxDTMFControlOnlyList = Named(
        new QCheckBox(tr("DTMF управление только с телефонов из списка"), this),
        "CheckBoxDTMFControlOnlyList");
    for (QCheckBox* box : {CheckBoxACK, CheckBoxControlOnlyList, CheckBoxDTMFControlOnlyList})
        box->setChecked(true);

    ComboBoxDialPriority = Named(new QComboBox(this), "ComboBoxDialPriority");

    MaskEditDTMFPass = Named(new MaskEdit(QStringLiteral("9999;1; "), this), "MaskEditDTMFPass");
    MaskEditPassword = Named(new MaskEdit(QStringLiteral("aaaaaaaa;1; "), this), "MaskEditPassword");
    MaskEditPIN = Named(new MaskEdit(QStringLiteral("99999999;1; "), this), "MaskEditPIN");
    MaskEditPIN->SetPasswordCharacter(u'#');
    // Shown as '#' for each digit typed, and nothing for the places left blank (an
    // empty PIN must not look like a set one). Blanks are squeezed out before packing,
    // so digits only, up to 8, give the same bytes as the masked form.
    MaskEditPIN->setInputMask(QString());
    MaskEditPIN->setMaxLength(8);
    MaskEditPIN->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), MaskEditPIN));
    MaskEditSMSCA = Named(new MaskEdit(QStringLiteral("#99999999999999999;1; "), this), "MaskEditSMSCA");

    MaskEditBalansIdWord = Named(new QLineEdit(this), "MaskEditBalansIdWord");
    MaskEditBalansIdWord->setMaxLength(8);
    MaskEditBalansReqCMD = Named(new MaskEdit(QStringLiteral("\\*999\\#;1;_"), this), "MaskEditBalansReqCMD");
    EditBalansMinVal = Named(new QLineEdit(this), "EditBalansMinVal");
    EditBalansMinVal->setMaxLength(5);

    RadioButton1 = Named(new QRadioButton(tr("МТС"), this), "RadioButton1");
    RadioButton2 = Named(new QRadioButton(tr("Билайн"), this), "RadioButton2");
    RadioButton3 = Named(new QRadioButton(tr("Мегафон"), this), "RadioButton3");
    // Mobile operators' public balance request codes and the word their reply starts with.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { ApplyPreset(QStringLiteral("*100#"), QStringLiteral("Баланс:")); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { ApplyPreset(QStringLiteral("*102#"), QStringLiteral("Баланс ")); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { ApplyPreset(QStringLiteral("*100#"), QString()); });

    Button1 = Named(new QPushButton(tr("Установить"), this), "Button1");
    Button1->setToolTip(tr("Установить PIN-код и попытаться зарегистрироваться в сети"));
    Button1->setVisible(false);
    connect(Button1, &QPushButton::clicked, this, &GeneralPanel::Button1Click);
}

void GeneralPanel::BuildLayout()
{
    // Room for the given number of the widest letters the field may hold (Cyrillic
    // capitals are wider than 'W' in many fonts), plus the frame.
    auto fixedWidth = [](QWidget* w, int characters) {
        int widest = 0;
        for (QChar c : QStringLiteral("WMЖШЩЮ"))
            widest = std::max(widest, w->fontMetrics().horizontalAdvance(c));
        w->setFixedWidth(widest * characters + 14);
    };
    fixedWidth(MaskEditDTMFPass, 4);
    fixedWidth(MaskEditPassword, 8);
    fixedWidth(MaskEditPIN, 8);
    fixedWidth(MaskEditSMSCA, 14);
    fixedWidth(MaskEditBalansIdWord, 8);
    fixedWidth(MaskEditBalansReqCMD, 5);
    fixedWidth(EditBalansMinVal, 5);

    // Labels above their edits: the captions are long and the panel is narrow.
    auto* access = new QGroupBox(tr(" SIM карта и доступ "), this);
    auto* accessForm = new QFormLayout(access);
    accessForm->setRowWrapPolicy(QFormLayout::WrapAllRows);
    accessForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // "Установить" beside the PIN it sends, shown only while the SIM waits for it.
    auto* pinRow = new QHBoxLayout;
    pinRow->addWidget(MaskEditPIN);
    pinRow->addWidget(Button1);
    pinRow->addStretch();
    accessForm->addRow(tr("PIN код"), pinRow);
    accessForm->addRow(tr("Номер телефона SMS центра"), MaskEditSMSCA);
    accessForm->addRow(tr("Пароль доступа для SMS управления"), MaskEditPassword);
    accessForm->addRow(tr("Пароль доступа для DTMF управления"), MaskEditDTMFPass);

    auto* control = new QGroupBox(tr(" Управление "), this);
    auto* controlBox = new QVBoxLayout(control);
    controlBox->addWidget(CheckBoxACK);
    controlBox->addWidget(CheckBoxControlOnlyList);
    controlBox->addWidget(CheckBoxDTMFControlOnlyList);

    // The list stays as wide as its column; its drop-down shows the long items whole.
    ComboBoxDialPriority->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBoxDialPriority->setMinimumContentsLength(20);
    int widest = 0;
    for (int i = 0; i < ComboBoxDialPriority->count(); ++i)
        widest = std::max(widest, ComboBoxDialPriority->fontMetrics().horizontalAdvance(ComboBoxDialPriority->itemText(i)));
    ComboBoxDialPriority->view()->setMinimumWidth(widest + 32);
    auto* priority = new QGroupBox(tr(" Принцип чередования соединений при дозвоне "), this);
    auto* priorityBox = new QVBoxLayout(priority);
    // Narrow margins leave the closed list room for its longest item.
    priorityBox->setContentsMargins(6, 6, 6, 6);
    priorityBox->addWidget(ComboBoxDialPriority);

    auto* right = new QVBoxLayout;
    right->addWidget(control);
    right->addWidget(priority);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(access);
    top->addLayout(right, 1);

    auto* presets = Named(new QGroupBox(tr(" Предустановленные шаблоны "), this), "GroupBoxPresets");
    auto* presetBox = new QVBoxLayout(presets);
    presetBox->addWidget(RadioButton1);
    presetBox->addWidget(RadioButton2);
    presetBox->addWidget(RadioButton3);

    auto* balance = new QGroupBox(tr(" Контроль баланса "), this);
    auto* balanceGrid = new QGridLayout(balance);
    auto* wordLabel = new QLabel(tr("Ключевое слово для идентификации сообщения о балансе"), balance);
    auto* thresholdLabel =
        new QLabel(tr("Формировать оповещение при значении равном или меньше (0 - 65535)"), balance);
    wordLabel->setWordWrap(true);
    thresholdLabel->setWordWrap(true);
    balanceGrid->addWidget(new QLabel(tr("Команда запроса"), balance), 0, 0);
    balanceGrid->addWidget(MaskEditBalansReqCMD, 0, 1);
    balanceGrid->addWidget(wordLabel, 1, 0);
    balanceGrid->addWidget(MaskEditBalansIdWord, 1, 1);
    balanceGrid->addWidget(thresholdLabel, 2, 0);
    balanceGrid->addWidget(EditBalansMinVal, 2, 1);
    balanceGrid->addWidget(presets, 0, 2, 3, 1);
    balanceGrid->setColumnStretch(0, 1);
    balanceGrid->setHorizontalSpacing(12);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->addWidget(heading_);
    page->addSpacing(2);
    page->addLayout(top);
    page->addWidget(balance);
    page->addStretch();
}

void GeneralPanel::BindFields()
{
    using namespace general;
    // Commit order: SMS access code, digit fields, flag byte, balance request code,
    // key word, threshold.
    // The mask takes letters and digits only; a stored code with other characters (from
    // a file or a controller) is shown without them but written back whole unless the
    // operator has typed into the edit since the fill.
    const RecordFields smsCode = bindings_.FieldsNamed("general.sms_code", {FieldKind::Text});
    bindings_.Custom(
        [this, smsCode](ConfigurationImage& img, int) {
            smsCode[0].set(img, MaskEditPassword->isModified() ? MaskEditPassword->MaskedText().toStdString()
                                                               : filledPassword_);
        },
        [this, smsCode](ConfigurationImage& img, int) {
            filledPassword_ = std::get<std::string>(smsCode[0].get(img));
            const QSignalBlocker block(MaskEditPassword);
            MaskEditPassword->SetMaskedText(QString::fromStdString(filledPassword_));
            MaskEditPassword->setModified(false);
        });
    bindings_.Digits(MaskEditSMSCA, "general.sms_centre");
    bindings_.Digits(MaskEditPIN, "general.sim_pin");
    bindings_.Digits(MaskEditDTMFPass, "general.dtmf_code");
    bindings_.Check(CheckBoxDTMFControlOnlyList, "general.dtmf_control_only_listed");
    bindings_.Check(CheckBoxControlOnlyList, "general.sms_control_only_listed");
    bindings_.Check(CheckBoxACK, "general.always_acknowledge");
    bindings_.List(ComboBoxDialPriority, "general.dial_priority");

    bindings_.Custom(
        [this](ConfigurationImage& img, int) { WriteBalanceRequest(img, ToCp1251(MaskEditBalansReqCMD->MaskedText())); },
        [this](ConfigurationImage& img, int) {
            const QSignalBlocker block(MaskEditBalansReqCMD);
            MaskEditBalansReqCMD->SetMaskedText(FromCp1251(ReadBalanceRequest(img)));
        });

    // The edit takes at most the word's length.
    bindings_.Text(MaskEditBalansIdWord, "general.balance.key_word");

    const RecordFields threshold = bindings_.FieldsNamed("general.balance.threshold", {FieldKind::Number});
    bindings_.Custom(
        [this, threshold](ConfigurationImage& img, int) {
            const QString trimmed = EditBalansMinVal->text().trimmed();
            {
                const QSignalBlocker block(EditBalansMinVal);
                EditBalansMinVal->setText(trimmed);
            }
            threshold[0].set(img, static_cast<long>(BalanceThresholdOfText(trimmed.toStdString())));
        },
        [this, threshold](ConfigurationImage& img, int) {
            const QSignalBlocker block(EditBalansMinVal);
            EditBalansMinVal->setText(QString::number(std::get<long>(threshold[0].get(img))));
        });
}

void GeneralPanel::Prepare(int)
{
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3}) {
        // An exclusive group never lets its last checked button go: lift that for a moment.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

void GeneralPanel::Commit(int record)
{
    bindings_.Commit(Image(), record);
}

void GeneralPanel::Fill(int record)
{
    bindings_.Fill(Image(), record);
}

void GeneralPanel::ShowNetworkState(std::optional<int> state)
{
    networkState_ = state;
    Button1->setVisible(state && *state >= 0 && *state <= kLastPinState);
}

void GeneralPanel::Button1Click()
{
    const QString caption = tr("Установка PIN-кода");
    // A SIM PIN has 4 to 8 digits; anything shorter only spends one of the card's attempts.
    if (MaskEditPIN->text().trimmed().size() < 4) {
        warn_(caption, tr("PIN-код SIM карты состоит из 4-8 цифр. Введите его в поле «PIN код» и нажмите «Установить»."));
        return;
    }
    if (networkState_ == kPinOneAttemptLeft
        && !ask_(caption, tr("Осталась 1 попытка: неверный PIN заблокирует карту.\nОтправить PIN-код в контроллер?")))
        return;
    Commit(0);
    Q_EMIT PinSetRequested();
}

void GeneralPanel::ApplyPreset(const QString& requestCode, const QString& keyWord)
{
    MaskEditBalansReqCMD->SetMaskedText(requestCode);
    MaskEditBalansIdWord->setText(keyWord);
}

} // namespace tarnex::editor
