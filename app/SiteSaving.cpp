// Ctrl+S on a site in use: a new version named after the version the edit started from.
// When someone saved another meanwhile, the register merges the two; a field changed
// two ways is shown with its three values and nothing is written until the operator has
// chosen. The editor keeps its image whatever fails.
#include "app/SiteActions.h"

#include "app/MainWindow.h"
#include "editor/DifferencesDialog.h"
#include "register/ImageMerge.h"
#include "register/ui/SaveVersionDialog.h"

namespace tarnex::app {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// `to` takes the bits `from` has at the place of each conflict.
void CopyConflicts(ConfigurationImage& to, const ConfigurationImage& from, const std::vector<FieldDifference>& places)
{
    // A field is copied whole through its raw bits. A place without a field is a reserved byte,
    // where only the masked bits move. With mask 0x0F, to=0xA5 and from=0x3C give (0xA5 & 0xF0) |
    // (0x3C & 0x0F) = 0xAC.
    for (const FieldDifference& place : places) {
        if (place.field != nullptr) {
            WriteRawBits(to, *place.field, RawBits(from, *place.field));
            continue;
        }
        const auto at = static_cast<std::size_t>(place.byte);
        const Byte mask = ReservedMask(place.area, place.byte);
        Byte& byte = to.area(place.area)[at];
        byte = static_cast<Byte>((byte & ~mask) | (from.area(place.area)[at] & mask));
    }
}

} // namespace

// Returns the first applicable reason: the site belongs to another register, or the register is
// read-only. Either way the text ends by noting how the edits can still be kept.
QString SiteActions::CannotSave(const SiteInEditor& site) const
{
    const QString keep = tr("Правки остаются в редакторе; их можно сохранить в файл («Сохранить текущую "
                            "конфигурацию в файл…»).");
    if (site.registerShown != service_->Shown())
        return tr("Объект «%1» взят из реестра %2, а сейчас выбран реестр %3: новую версию сохранить некуда. "
                  "Верните прежний реестр в «Настройка» → «Реестр объектов…».\n%4")
            .arg(site.name, site.registerShown, service_->Shown(), keep);
    const regui::RegisterAccess& access = service_->Access();
    // When write access is not yet known, the save is attempted and any failure comes back from
    // the register.
    if (access.known && !access.writable)
        return tr("Реестр открыт только для чтения: новую версию объекта «%1» сохранить нельзя.\n%2\n%3")
            .arg(site.name, access.reason, keep);
    return {};
}

void SiteActions::SaveVersion()
{
    const SiteInEditor* site = CurrentSite();
    if (site == nullptr)
        return;
    const int selected = form_.SelectedIndex();
    // Filled again right after committing, so the panel shows the values exactly as they went into
    // the image.
    form_.CommitPanel(selected);
    form_.FillPanel(selected);
    if (const QString why = CannotSave(*site); !why.isEmpty()) {
        form_.Dialogs().Warning(&form_, tr("Сохранение версии"), why);
        return;
    }
    // No version is written when nothing changed since the last open or save.
    if (!form_.HasUnsavedChanges()) {
        Say(tr("Изменений нет: в редакторе версия %1 объекта «%2».").arg(site->base).arg(site->name));
        return;
    }
    regui::SaveVersionDialog dialog(site->name, site->base, &form_);
    if (form_.Dialogs().Exec(dialog) != QDialog::Accepted)
        return;
    // The form's configuration path is the site's key. No hand join is given, because this is a
    // plain save.
    Commit(form_.ConfigurationFilePath(), form_.Image, dialog.Comment(), std::nullopt);
}

void SiteActions::Commit(const QString& key, const ConfigurationImage& image, const QString& comment,
                         std::optional<reg::HandJoin> join)
{
    // `key` must be in known_; at() throws otherwise.
    const SiteInEditor& site = known_.at(key);
    reg::CommitRequest request;
    request.image = image;
    request.comment = comment.toStdString();
    // Naming the base as parent lets the register see versions saved since the edit began, and
    // merge with them or report conflicts.
    request.parent = site.base;
    request.join = std::move(join);
    const long long id = site.id;
    const auto saved = service_->Wait<Saved>(
        &form_,
        [id, request](reg::Register& reg) -> reg::Outcome<Saved> {
            auto committed = reg.Commit(id, request);
            if (!committed.ok())
                return committed.error;
            // The newest image defaults to the image sent; only a merge or an unchanged result
            // replaces it below.
            Saved result{std::move(*committed), request.image, {}};
            // After a merge, or when the newest already held the edit, the editor takes the newest.
            if (result.outcome.result == reg::CommitResult::Merged || result.outcome.result == reg::CommitResult::Unchanged) {
                auto merged = reg.GetVersion(id, result.outcome.version);
                if (!merged.ok())
                    return merged.error;
                result.newest = merged->image;
            }
            // A failed lookup of the other operator's name leaves it empty; it does not fail the
            // save.
            if (result.outcome.theirs > 0)
                if (auto theirs = reg.GetVersion(id, result.outcome.theirs); theirs.ok())
                    result.theirsOperator = theirs->operatorName;
            return result;
        },
        [this, key](reg::Outcome<Saved> late) { SettledLate(key, std::move(late)); });
    if (!saved) {
        Say(tr("Реестр не ответил: версия пока не сохранена, правки в редакторе. Чем закончится сохранение, будет "
               "сказано здесь."));
        return;
    }
    if (!saved->ok()) {
        const reg::RegisterError& error = saved->error;
        form_.Dialogs().Warning(&form_, tr("Сохранение версии"),
                                Q(error.message) + u'\n' +
                                    tr("Правки остаются в редакторе: сохраните версию снова, когда причина будет "
                                       "устранена, или сохраните их в файл."));
        return;
    }
    // The editor's image goes along so that a conflict can offer it as "mine".
    Settle(key, image, comment, std::move(**saved));
}

void SiteActions::Settle(const QString& key, const ConfigurationImage& image, const QString& comment, Saved saved)
{
    SiteInEditor& site = known_.at(key);
    const reg::CommitOutcome& outcome = saved.outcome;
    const QString theirsBy = Q(saved.theirsOperator);
    switch (outcome.result) {
    case reg::CommitResult::Added:
        site.base = outcome.version;
        form_.SiteInUse(key, site.name);
        Say(tr("Сохранена версия %1 объекта «%2».").arg(outcome.version).arg(site.name));
        break;
    case reg::CommitResult::Unchanged:
    case reg::CommitResult::Merged:
        site.base = outcome.version;
        // The image is replaced only when it differs, so an identical result adds no undo step.
        if (!(form_.Image == saved.newest)) {
            form_.Image = saved.newest;
            form_.RecordChange(tr("Объединение с версией %1").arg(outcome.theirs > 0 ? outcome.theirs : outcome.version),
                               form_.SelectedIndex());
            form_.FillPanel(form_.SelectedIndex());
        }
        // Called after the image is replaced, so the document state takes the merged image as the
        // saved state.
        form_.SiteInUse(key, site.name);
        if (outcome.result == reg::CommitResult::Unchanged) {
            Say(tr("Новейшая версия %1 уже такая же: ничего не записано.").arg(outcome.version));
            break;
        }
        Say(tr("Версия %1 объекта «%2» сохранена и объединена с версией %3 (%4), сохранённой тем временем: в "
               "редакторе объединённая версия %5.")
                .arg(outcome.version - 1)
                .arg(site.name)
                .arg(outcome.theirs)
                .arg(theirsBy)
                .arg(outcome.version));
        break;
    case reg::CommitResult::Conflict:
        // Nothing is written; the operator chooses the values first.
        ResolveConflict(key, image, comment, outcome, saved.theirsOperator);
        break;
    }
}

void SiteActions::SettledLate(const QString& key, reg::Outcome<Saved> saved)
{
    // A key this window never held is ignored.
    const auto known = known_.find(key);
    if (known == known_.end())
        return;
    if (!saved.ok()) {
        Say(tr("Версия не сохранена: %1").arg(Q(saved.error.message)));
        return;
    }
    const reg::CommitOutcome& outcome = saved->outcome;
    switch (outcome.result) {
    case reg::CommitResult::Added:
    case reg::CommitResult::Unchanged:
        // Only the base moves. The editor's image stays, since the operator may have kept editing
        // while waiting.
        known->second.base = outcome.version;
        Say(tr("Сохранение завершилось позже: версия %1.").arg(outcome.version));
        break;
    case reg::CommitResult::Merged:
        // The editor still holds the edit, kept as the version before the merge.
        known->second.base = outcome.version - 1;
        Say(tr("Сохранение завершилось позже: версия %1, объединённая с версией %2 в версию %3. Откройте объект "
               "снова, чтобы получить объединённую.")
                .arg(outcome.version - 1)
                .arg(outcome.theirs)
                .arg(outcome.version));
        break;
    case reg::CommitResult::Conflict:
        // The next Ctrl+S meets the same conflict again and shows the choice dialog.
        Say(tr("Версия не сохранена: тем временем сохранена версия %1 с другими значениями тех же параметров. "
               "Сохраните снова, чтобы выбрать значения.")
                .arg(outcome.theirs));
        break;
    }
}

void SiteActions::ResolveConflict(const QString& key, const ConfigurationImage& mine, const QString& comment,
                                  const reg::CommitOutcome& outcome, const std::string& theirsOperator)
{
    const SiteInEditor& site = known_.at(key);
    // `chosen` starts as the editor's image; ticked rows in the dialog copy the other side's
    // values into it.
    ConfigurationImage chosen = mine;
    const ConfigurationImage theirs = outcome.theirsImage;
    const ConfigurationImage parent = outcome.parentImage;
    const QString theirsTitle = theirsOperator.empty()
                                    ? tr("Версия %1").arg(outcome.theirs)
                                    : tr("Версия %1 (%2)").arg(outcome.theirs).arg(Q(theirsOperator));
    editor::DifferencesDialog dialog(chosen, theirs, tr("Правки пересекаются"), theirsTitle,
                                     tr("Сохранить с выбранными значениями"), {}, &form_);
    dialog.SetSource(tr("Пока вы правили версию %1 объекта «%2», сохранена версия %3. Эти параметры изменены в "
                        "обеих по-разному. Ничего не записано: выберите значения и сохраните, или закройте окно — "
                        "правки останутся в редакторе.")
                         .arg(site.base)
                         .arg(site.name)
                         .arg(outcome.theirs));
    // The parent's values appear as a third column so the operator sees what each side changed.
    dialog.ShowConflicts(parent, tr("Было в версии %1").arg(site.base), outcome.conflicts);
    if (form_.Dialogs().Exec(dialog) != QDialog::Accepted) {
        Say(tr("Версия не сохранена: значения не выбраны. Правки остаются в редакторе."));
        return;
    }
    // Ticked rows took the other value into `chosen`; both sides now agree on every
    // conflict, so the rest joins by itself.
    ConfigurationImage agreed = theirs;
    // Conflict on field F with parent 1, mine 2, theirs 3, where the operator keeps 2: chosen has
    // F=2, and agreed also gets F=2 here. The merge then finds no disagreement on F.
    CopyConflicts(agreed, chosen, outcome.conflicts);
    const reg::MergeResult joined = reg::MergeImages(parent, chosen, agreed);
    // The edit is sent again with the base as parent, together with the hand-made join against
    // "theirs". If yet another version was saved meanwhile, this can end in a new conflict dialog.
    Commit(key, mine, comment, reg::HandJoin{outcome.theirs, joined.merged});
}

} // namespace tarnex::app
