/*
 * Asks for the comment of a new version of a site, naming the site and the version the edit
 * started from. The caller reads Comment() after an accepted exec; the dialog only collects the
 * text and saves nothing itself.
 */
#include "register/ui/SaveVersionDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::regui {

SaveVersionDialog::SaveVersionDialog(const QString& siteName, int parentVersion, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SaveVersionDialog"));
    setWindowTitle(tr("Сохранение версии"));
    auto* what = new QLabel(tr("Новая версия объекта «%1» (изменена версия %2).").arg(siteName).arg(parentVersion),
                            this);
    what->setTextFormat(Qt::PlainText);
    what->setWordWrap(true);
    auto* label = new QLabel(tr("&Комментарий (необязательно):"), this);
    comment_ = new QLineEdit(this);
    comment_->setObjectName(QStringLiteral("VersionComment"));
    comment_->setPlaceholderText(tr("что изменено и зачем"));
    // The buddy makes the label's Alt shortcut move focus to the comment field.
    label->setBuddy(comment_);
    auto* buttons = new QDialogButtonBox(this);
    save_ = buttons->addButton(tr("&Сохранить"), QDialogButtonBox::AcceptRole);
    save_->setObjectName(QStringLiteral("SaveButton"));
    save_->setDefault(true);
    QPushButton* cancel = buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* page = new QVBoxLayout(this);
    page->addWidget(what);
    page->addWidget(label);
    page->addWidget(comment_);
    page->addWidget(buttons);
    setMinimumWidth(460);
    // Focus starts in the field, so the operator can type and press Enter, which triggers the
    // default Save button.
    comment_->setFocus();
}

QString SaveVersionDialog::Comment() const
{
    // Trimmed, so a comment of only spaces comes back empty.
    return comment_->text().trimmed();
}

} // namespace tarnex::regui
