/*
 * Edits a site's details in the register and, when adding, picks where its first configuration
 * comes from. One constructor adds a new site from the editor's image; the other fills the fields
 * from an existing site. Both call Build, which lays out the fields, adds the first-version group
 * only when adding, and turns OK off when the register is known to be read-only. Submit checks the
 * name and IMEI, then runs AddSite or EditSite through service_.Wait, and on success keeps the
 * returned site in site_ and accepts.
 */
#include "register/ui/SiteDetailsDialog.h"

#include "register/ui/GrowToFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarnex::regui {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Trims before converting, so every single-line field is stored without surrounding spaces.
std::string S(const QString& text)
{
    return text.trimmed().toStdString();
}

} // namespace

SiteDetailsDialog::SiteDetailsDialog(RegisterService& service, const ConfigurationImage& editorImage,
                                     const Choices& choices, QWidget* parent)
    : QDialog(parent), service_(service), editorImage_(editorImage), adding_(true)
{
    setWindowTitle(tr("Новый объект"));
    Build(choices, true);
}

SiteDetailsDialog::SiteDetailsDialog(RegisterService& service, const reg::Site& site, const Choices& choices,
                                     QWidget* parent)
    : QDialog(parent), service_(service), site_(site), adding_(false)
{
    setWindowTitle(tr("Объект «%1»").arg(Q(site.name)));
    Build(choices, false);
    name_->setText(Q(site.name));
    address_->setText(Q(site.address));
    customer_->setText(Q(site.customer));
    contact_->setText(Q(site.contact));
    group_->setText(Q(site.group));
    // Tags are shown joined with commas, the same form Typed splits back into a list.
    QStringList tags;
    for (const auto& tag : site.tags)
        tags << Q(tag);
    tags_->setText(tags.join(QStringLiteral(", ")));
    imei_->setText(Q(site.imei));
    notes_->setPlainText(Q(site.notes));
    isTemplate_->setChecked(site.isTemplate);
}

void SiteDetailsDialog::Build(const Choices& choices, bool adding)
{
    setObjectName(QStringLiteral("SiteDetailsDialog"));
    auto* form = new QFormLayout;
    const auto line = [this, form](const char* name, const QString& label) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        form->addRow(label, edit);
        return edit;
    };
    name_ = line("SiteName", tr("&Название:"));
    address_ = line("SiteAddress", tr("&Адрес:"));
    customer_ = line("SiteCustomer", tr("&Заказчик:"));
    contact_ = line("SiteContact", tr("&Контакт:"));
    contact_->setPlaceholderText(tr("человек, телефон"));
    group_ = line("SiteGroup", tr("&Группа:"));
    group_->setPlaceholderText(tr("например, Москва/Север"));
    // A popup of the groups in use; what is typed stays as typed.
    auto* completer = new QCompleter(choices.groups, group_);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    group_->setCompleter(completer);
    tags_ = line("SiteTags", tr("&Метки:"));
    tags_->setPlaceholderText(tr("через запятую"));
    imei_ = line("SiteImei", tr("&IMEI контроллера:"));
    imei_->setPlaceholderText(tr("14–16 цифр; пусто, если контроллер не назначен"));
    // Allows only digits, at most 16, and also empty. The length and form of a non-empty IMEI are
    // checked in Submit through LooksLikeImei.
    imei_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,16}")), imei_));
    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("SiteNotes"));
    // Tab moves to the next field instead of inserting a tab character into the notes.
    notes_->setTabChangesFocus(true);
    notes_->setFixedHeight(70);
    form->addRow(tr("&Примечания:"), notes_);
    isTemplate_ = new QCheckBox(tr("&Шаблон: предлагать как начало новых объектов"), this);
    isTemplate_->setObjectName(QStringLiteral("SiteIsTemplate"));
    form->addRow(QString(), isTemplate_);

    auto* page = new QVBoxLayout(this);
    page->addLayout(form);

    if (adding) {
        auto* first = new QGroupBox(tr("Первая версия конфигурации"), this);
        auto* firstLayout = new QVBoxLayout(first);
        fromEditor_ = new QRadioButton(tr("конфигурация из &редактора"), first);
        fromEditor_->setObjectName(QStringLiteral("FromEditor"));
        fromTemplate_ = new QRadioButton(tr("из ша&блона:"), first);
        fromTemplate_->setObjectName(QStringLiteral("FromTemplate"));
        templates_ = new QComboBox(first);
        templates_->setObjectName(QStringLiteral("TemplateList"));
        // Each template's site id is kept as item data, which Submit reads back with currentData.
        for (const auto& [id, name] : choices.templates)
            templates_->addItem(name, id);
        fromDefaults_ = new QRadioButton(tr("&стандартная конфигурация"), first);
        fromDefaults_->setObjectName(QStringLiteral("FromDefaults"));
        // The editor's configuration is the default. The template list is enabled only while its
        // button is checked, through toggled.
        fromEditor_->setChecked(true);
        const bool haveTemplates = !choices.templates.empty();
        // With no templates the template button cannot be chosen, and its tooltip says how to make
        // a site a template.
        fromTemplate_->setEnabled(haveTemplates);
        templates_->setEnabled(false);
        if (!haveTemplates)
            fromTemplate_->setToolTip(tr("Шаблонов пока нет: отметьте объект как шаблон в его свойствах."));
        connect(fromTemplate_, &QRadioButton::toggled, templates_, &QComboBox::setEnabled);
        auto* templateRow = new QHBoxLayout;
        templateRow->addWidget(fromTemplate_);
        templateRow->addWidget(templates_, 1);
        firstLayout->addWidget(fromEditor_);
        firstLayout->addLayout(templateRow);
        firstLayout->addWidget(fromDefaults_);
        auto* commentRow = new QFormLayout;
        comment_ = new QLineEdit(first);
        comment_->setObjectName(QStringLiteral("FirstComment"));
        comment_->setPlaceholderText(tr("необязательно"));
        commentRow->addRow(tr("К&омментарий:"), comment_);
        firstLayout->addLayout(commentRow);
        page->addWidget(first);
    }

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("SiteProblem"));
    problem_->setTextFormat(Qt::PlainText);
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    problem_->hide();
    page->addWidget(problem_);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(adding ? tr("&Добавить") : tr("&Сохранить"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setDefault(true);
    QPushButton* cancel = buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(ok_, &QPushButton::clicked, this, &SiteDetailsDialog::Submit);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    page->addWidget(buttons);

    const RegisterAccess& access = service_.Access();
    // OK is turned off only when the register is known to be read-only. Before any call has opened
    // the register, known is false and OK stays on.
    if (access.known && !access.writable) {
        ok_->setEnabled(false);
        ok_->setToolTip(access.reason);
        ShowProblem(access.reason);
    }
    setMinimumWidth(520);
}

bool SiteDetailsDialog::FromEditor() const
{
    // fromEditor_ is created only when adding, so adding_ is checked first.
    return adding_ && fromEditor_->isChecked();
}

reg::Site SiteDetailsDialog::Typed() const
{
    // Starts from site_, so what the dialog does not show, such as the id, keeps its value.
    reg::Site site = site_;
    site.name = S(name_->text());
    site.address = S(address_->text());
    site.customer = S(customer_->text());
    site.contact = S(contact_->text());
    site.group = S(group_->text());
    site.notes = notes_->toPlainText().trimmed().toStdString();
    site.imei = S(imei_->text());
    site.isTemplate = isTemplate_->isChecked();
    site.tags.clear();
    // For example, "a, ,b," splits into "a", " " and "b"; the blank part is then dropped, leaving
    // the tags a and b.
    for (const QString& tag : tags_->text().split(u',', Qt::SkipEmptyParts))
        if (!tag.trimmed().isEmpty())
            site.tags.push_back(S(tag));
    return site;
}

void SiteDetailsDialog::ShowProblem(const QString& text)
{
    problem_->setText(text);
    problem_->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        GrowToFit(*this);
}

void SiteDetailsDialog::Submit()
{
    // Clears the previous message, so only the outcome of this attempt is shown.
    ShowProblem({});
    const reg::Site typed = Typed();
    if (typed.name.empty()) {
        ShowProblem(tr("Введите название объекта: по нему объект ищут в списке."));
        name_->setFocus();
        return;
    }
    // An empty IMEI passes, for a site that has no controller yet.
    if (!typed.imei.empty() && !reg::LooksLikeImei(typed.imei)) {
        ShowProblem(tr("IMEI состоит из 14–16 цифр (его показывает «Показать IMEI», F10); оставьте поле пустым, "
                       "если контроллер ещё не назначен."));
        imei_->setFocus();
        return;
    }
    std::optional<reg::Outcome<reg::Site>> kept;
    if (adding_) {
        enum class First { Editor, Template, Defaults };
        const First first = fromEditor_->isChecked() ? First::Editor
                            : fromTemplate_->isChecked() ? First::Template
                                                         : First::Defaults;
        // Read even when another source is chosen, but used only for Template. The template button
        // cannot be chosen when the list is empty.
        const long long templateSite = templates_->currentData().toLongLong();
        const std::string comment = S(comment_->text());
        // Everything the work needs is copied into the lambda, which runs on the register's thread
        // and can still run after the operator stops waiting.
        const ConfigurationImage editor = editorImage_;
        kept = service_.Wait<reg::Site>(this, [typed, first, templateSite, comment, editor](reg::Register& reg) {
            ConfigurationImage image = editor;
            if (first == First::Defaults) {
                // As the command line's `register add` makes them: nothing of the editor's.
                image = ConfigurationImage();
                ApplyDefaults(image);
            }
            if (first == First::Template) {
                // The template site's version asked for with 0; its image becomes the new site's
                // first version. If fetching it fails, that error is the outcome and no site is
                // added.
                const auto newest = reg.GetVersion(templateSite, 0);
                if (!newest.ok())
                    return reg::Outcome<reg::Site>(newest.error);
                image = newest->image;
            }
            // Every source saves the first version with VersionAction::Saved and the optional
            // comment.
            return reg.AddSite(typed, image, reg::VersionAction::Saved, comment);
        });
    } else {
        reg::SiteChanges changes;
        changes.name = typed.name;
        changes.address = typed.address;
        changes.customer = typed.customer;
        changes.contact = typed.contact;
        changes.notes = typed.notes;
        changes.group = typed.group;
        changes.tags = typed.tags;
        changes.isTemplate = typed.isTemplate;
        changes.imei = typed.imei;
        // Only the id and the changes are passed to the register's thread, not the dialog's own
        // state.
        const long long id = site_.id;
        kept = service_.Wait<reg::Site>(this, [id, changes](reg::Register& reg) { return reg.EditSite(id, changes); });
    }
    // No outcome means the operator stopped waiting. No `late` is given, so a later answer is
    // dropped, and the dialog stays open because the change may still have been made.
    if (!kept) {
        ShowProblem(tr("Реестр не ответил. Проверьте список объектов, прежде чем пробовать снова: действие могло "
                       "завершиться позже."));
        return;
    }
    if (!kept->ok()) {
        ShowProblem(QString::fromStdString(kept->error.message));
        return;
    }
    // site_ now holds the site as the register returned it.
    site_ = **kept;
    accept();
}

} // namespace tarnex::regui
