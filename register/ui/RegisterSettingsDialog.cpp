/*
 * Lets the operator pick the register kept in the settings: the default file, or a typed
 * connection text, service name or path. It opens with the stored choice selected and, when the
 * command line or environment variable currently decides, says so above the choices. OK runs
 * Submit, which checks the text with ParseLocation and accepts only when it names a register,
 * leaving the trimmed text in chosen_ for ChosenText. The dialog itself stores nothing.
 */
#include "register/ui/RegisterSettingsDialog.h"

#include "register/ui/GrowToFit.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnex::regui {

namespace {

// Plain text, so a path or connection text with markup characters shows as typed. Word wrap keeps
// long paths inside the dialog's width.
QLabel* Paragraph(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

RegisterSettingsDialog::RegisterSettingsDialog(const WindowRegister& inUse, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RegisterSettingsDialog"));
    setWindowTitle(tr("Реестр объектов"));

    const QString defaultFile = QDir::toNativeSeparators(QString::fromStdString(reg::DefaultRegisterFile().string()));
    default_ = new QRadioButton(tr("&Файл на этом компьютере (по умолчанию):"), this);
    default_->setObjectName(QStringLiteral("DefaultRegister"));
    auto* defaultPath = Paragraph(defaultFile, this);
    defaultPath->setIndent(24);
    defaultPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    other_ = new QRadioButton(tr("&Другой реестр:"), this);
    other_->setObjectName(QStringLiteral("OtherRegister"));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("RegisterText"));
    text_->setPlaceholderText(tr("host=db dbname=tarnex   или   имя службы   или   /путь/к/реестру.sqlite"));
    // textEdited fires only on the operator's typing, not on the setText that fills in the stored
    // choice. So typing selects Other, while the initial fill leaves the selection alone.
    connect(text_, &QLineEdit::textEdited, this, [this] { other_->setChecked(true); });
    auto* forms = Paragraph(
        tr("Для общего реестра на сервере PostgreSQL: строка подключения libpq («host=db dbname=tarnex», "
           "«postgresql://db/tarnex») или имя службы из файла служб. Для другого файла SQLite: путь к нему."),
        this);
    auto* passwords = Paragraph(
        tr("Пароль базы данных программа не хранит и не принимает в строке подключения. PostgreSQL берёт его "
           "своими средствами: файл паролей ~/.pgpass, файл служб ~/.pg_service.conf, вход под именем "
           "пользователя системы (peer) или сертификат."),
        this);
    passwords->setObjectName(QStringLiteral("PasswordNote"));

    override_ = Paragraph(QString(), this);
    override_->setObjectName(QStringLiteral("OverrideNote"));
    // The location's shown form when the text in use named a register, otherwise the raw text as
    // given.
    const QString shown = inUse.location ? QString::fromStdString(inUse.location->shown) : inUse.text;
    if (inUse.source == RegisterSource::CommandLine)
        override_->setText(tr("Сейчас используется реестр, названный в командной строке (--register): %1. "
                              "Выбор ниже будет действовать при запуске без --register.")
                               .arg(shown));
    else if (inUse.source == RegisterSource::Environment)
        override_->setText(tr("Сейчас используется реестр, названный в переменной окружения %1: %2. "
                              "Выбор ниже будет действовать, когда она не задана.")
                               .arg(QString::fromLatin1(reg::kRegisterVariable), shown));
    // Only the CommandLine and Environment sources set a text, so for Settings and Default the
    // note stays hidden.
    override_->setVisible(!override_->text().isEmpty());

    problem_ = Paragraph(QString(), this);
    problem_->setObjectName(QStringLiteral("RegisterProblem"));
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    problem_->hide();

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setDefault(true);
    QPushButton* cancel = buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(ok_, &QPushButton::clicked, this, &RegisterSettingsDialog::Submit);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* page = new QVBoxLayout(this);
    page->addWidget(override_);
    page->addWidget(default_);
    page->addWidget(defaultPath);
    page->addWidget(other_);
    page->addWidget(text_);
    page->addWidget(forms);
    page->addWidget(passwords);
    page->addWidget(problem_);
    page->addStretch(1);
    page->addWidget(buttons);
    setMinimumWidth(560);

    // An empty stored text selects the default button; any other text selects Other with that text
    // already in the field.
    const QString stored = StoredRegisterText();
    text_->setText(stored);
    (stored.isEmpty() ? default_ : other_)->setChecked(true);
}

void RegisterSettingsDialog::Submit()
{
    // With Default checked, the field's content is ignored and an empty text, which names the
    // default file, goes on to ParseLocation.
    const QString text = other_->isChecked() ? text_->text().trimmed() : QString();
    // Other with a blank field is refused here, since passing the empty text on would quietly mean
    // the default file.
    if (other_->isChecked() && text.isEmpty()) {
        problem_->setText(tr("Введите строку подключения, имя службы или путь к файлу реестра — или выберите файл "
                             "по умолчанию."));
        problem_->show();
        GrowToFit(*this);
        text_->setFocus();
        return;
    }
    // ParseLocation alone decides whether the text names a register. On refusal its error text is
    // shown as it is, and the dialog stays open with focus on the field.
    const reg::LocationChoice parsed = reg::ParseLocation(text.toStdString());
    if (!parsed.location) {
        problem_->setText(QString::fromStdString(parsed.error));
        problem_->show();
        GrowToFit(*this);
        text_->setFocus();
        return;
    }
    // The trimmed text is kept as typed, not the parsed location.
    chosen_ = text;
    accept();
}

} // namespace tarnex::regui
