/*
 * Drives the window's register dialogs as an operator would. Each helper queues a handler for the
 * dialog that the next action opens, then triggers that action. The handler runs while the action
 * waits on the dialog, and its return value becomes the dialog's result.
 */
#include "register/ui/RegisterWindowSupport.h"

#include "register/ui/SaveVersionDialog.h"
#include "register/ui/SiteListDialog.h"
#include "register/ui/SiteListModel.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace tarnex::test {

void RegisterWindow::OpenFromList(const std::string& name)
{
    // The handler is queued before the trigger because the dialog opens inside trigger().
    queue_->Then<regui::SiteListDialog>([name](regui::SiteListDialog& list) {
        EXPECT_TRUE(ProcessUntil([&] { return list.Settled(); }));
        for (const reg::SiteRow& row : list.Model().Sites())
            if (row.name == name)
                list.SelectSite(row.id);
        EXPECT_TRUE(list.OpenButton()->isEnabled()) << name;
        list.OpenButton()->click();
        return list.result();
    });
    actions_->SitesAction()->trigger();
}

void RegisterWindow::SaveWithComment(const QString& comment)
{
    queue_->Then<regui::SaveVersionDialog>([comment](regui::SaveVersionDialog& dialog) {
        dialog.CommentEdit()->setText(comment);
        dialog.SaveButton()->click();
        return dialog.result();
    });
    form_->FileSaveCurrent->trigger();
}

} // namespace tarnex::test
