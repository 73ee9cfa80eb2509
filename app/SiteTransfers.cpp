// Transfers with a site open in the editor: the keeper that keeps their results as
// versions of the site, the question before another site's controller is programmed,
// and, after a read of a controller no site has, the offer to bind it.
#include "app/SiteActions.h"

#include "app/MainWindow.h"
#include "register/ui/SiteDetailsDialog.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace tarnex::app {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

std::unique_ptr<reg::SiteKeeper> SiteActions::KeeperForTransfer() const
{
    const SiteInEditor* site = CurrentSite();
    if (site == nullptr || site->registerShown != service_->Shown() || !inUse_.location)
        return nullptr;
    // The transfer's thread opens its own connection, with the same limits on a server
    // that does not answer as the window's.
    return std::make_unique<reg::SiteKeeper>(regui::WithWaitLimits(*inUse_.location), site->id,
                                             site->name.toStdString());
}

bool SiteActions::ProgramAnotherSitesController(QWidget* parent, const ControllerCheck& check)
{
    QMessageBox box(QMessageBox::Warning, tr("Контроллер другого объекта"),
                    tr("Контроллер на линии (IMEI %1) привязан к объекту «%2», а в редакторе открыт объект «%3».\n\n"
                       "Записать в него конфигурацию объекта «%3»?")
                        .arg(Q(check.imei), Q(check.otherSite), Q(check.site)),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("OtherSitesController"));
    QPushButton* program = box.addButton(tr("Программировать"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(tr("Отмена"), QMessageBox::RejectRole);
    // Enter, or a reflex, must not overwrite another site's controller.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    form_.Dialogs().Exec(box);
    return box.clickedButton() == program;
}

void SiteActions::TransferEnded(TransferMode mode, const reg::SiteKeeper& keeper,
                                const std::optional<ControllerCheck>& controller, bool intoEditor)
{
    const SiteInEditor* current = CurrentSite();
    const bool sameSite = current != nullptr && current->id == keeper.site() && current->registerShown == service_->Shown();
    if (sameSite && !keeper.KeptVersions().empty()) {
        const reg::KeptVersion& last = keeper.KeptVersions().back();
        // What the editor holds is now that version: saving names it as the parent.
        if (last.kind == KeptImageKind::Programmed || (last.kind == KeptImageKind::Read && intoEditor)) {
            const QString key = form_.ConfigurationFilePath();
            known_[key].base = last.number;
            form_.SiteInUse(key, known_[key].name);
        }
        Say(tr("Объект «%1»: версия %2 сохранена в реестре.").arg(Q(keeper.name())).arg(last.number));
    }
    if (mode == tmRead && controller && controller->match == ControllerMatch::Unbound && !controller->imei.empty() &&
        controller->error.empty())
        OfferBinding(keeper, controller->imei);
}

void SiteActions::OfferBinding(const reg::SiteKeeper& keeper, const std::string& imei)
{
    // Asked once the transfer's dialog has closed: its result stays readable until the
    // operator closes it, and the line is free again while the operator decides.
    QMessageBox box(QMessageBox::Question, tr("Контроллер без объекта"),
                    tr("Контроллер с IMEI %1 не привязан ни к одному объекту реестра.\n\n"
                       "Привязать его к открытому объекту «%2» или завести для него новый объект?")
                        .arg(Q(imei), Q(keeper.name())),
                    QMessageBox::NoButton, &form_);
    box.setObjectName(QStringLiteral("UnboundController"));
    QPushButton* bind = box.addButton(tr("Привязать к «%1»").arg(Q(keeper.name())), QMessageBox::AcceptRole);
    QPushButton* add = box.addButton(tr("Новый объект..."), QMessageBox::ActionRole);
    QPushButton* later = box.addButton(tr("Не привязывать"), QMessageBox::RejectRole);
    box.setDefaultButton(bind);
    box.setEscapeButton(later);
    form_.Dialogs().Exec(box);
    if (box.clickedButton() == bind)
        BindToSite(keeper, imei);
    else if (box.clickedButton() == add)
        AddSiteForController(imei);
}

void SiteActions::BindToSite(const reg::SiteKeeper& keeper, const std::string& imei)
{
    const long long site = keeper.site();
    const auto bound = service_->Wait<reg::Site>(&form_, [site, imei](reg::Register& reg) {
        reg::SiteChanges changes;
        changes.imei = imei;
        return reg.EditSite(site, changes);
    });
    if (!bound) {
        Say(tr("Реестр не ответил: контроллер не привязан."));
        return;
    }
    if (!bound->ok()) {
        form_.Dialogs().Warning(&form_, tr("Привязка контроллера"), Q(bound->error.message));
        return;
    }
    Say(tr("Контроллер с IMEI %1 привязан к объекту «%2».").arg(Q(imei), Q(keeper.name())));
}

void SiteActions::AddSiteForController(const std::string& imei)
{
    // The configuration just read is in the editor: it is offered as the first version.
    regui::SiteDetailsDialog details(*service_, form_.Image, {}, &form_);
    details.ImeiEdit()->setText(Q(imei));
    if (form_.Dialogs().Exec(details) != QDialog::Accepted)
        return;
    const reg::Site& added = details.Site();
    Say(tr("Объект «%1» добавлен в реестр.").arg(Q(added.name)));
    if (details.FromEditor())
        UseSite(Key(added.id), added, added.head);
}

} // namespace tarnex::app
