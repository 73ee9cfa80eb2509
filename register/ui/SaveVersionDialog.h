#pragma once
// Ctrl+S on a site open in the editor: the new version's comment (it may stay empty),
// with the site and the version the edit started from named above it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnex::regui {

class SaveVersionDialog : public QDialog {
    Q_OBJECT
public:
    SaveVersionDialog(const QString& siteName, int parentVersion, QWidget* parent = nullptr);

    QString Comment() const;
    QLineEdit* CommentEdit() const { return comment_; }
    QPushButton* SaveButton() const { return save_; }

private:
    QLineEdit* comment_;
    QPushButton* save_;
};

} // namespace tarnex::regui
