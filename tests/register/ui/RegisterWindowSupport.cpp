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
    queue_->Then<regui::SiteListDialog>([name](regui::SiteListDialog& list) {
        EXPECT_TRUE(ProcessUntil([&] { return list.settled(); }));
        for (const reg::SiteRow& row : list.model().sites())
            if (row.name == name)
                list.selectSite(row.id);
        EXPECT_TRUE(list.openButton()->isEnabled()) << name;
        list.openButton()->click();
        return list.result();
    });
    actions_->sitesAction()->trigger();
}

void RegisterWindow::SaveWithComment(const QString& comment)
{
    queue_->Then<regui::SaveVersionDialog>([comment](regui::SaveVersionDialog& dialog) {
        dialog.commentEdit()->setText(comment);
        dialog.saveButton()->click();
        return dialog.result();
    });
    form_->FileSaveCurrent->trigger();
}

} // namespace tarnex::test
