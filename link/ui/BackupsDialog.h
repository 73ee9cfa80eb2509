#pragma once
// "Резервные копии": the kept controller backups, by controller and newest first. The
// operator picks one to open into the image (which closes the window) or to compare with
// it (the window stays, for the next backup to look at).
#include "link/BackupStore.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace tarnex::linkui {

// The name a backup folder is shown by: the IMEI, or what stands for its absence.
QString ControllerDisplayName(const std::string& folder);

class BackupsDialog : public QDialog {
    Q_OBJECT
public:
    // The result code besides Rejected.
    static constexpr int kOpen = QDialog::Accepted;

    explicit BackupsDialog(const BackupStore& store, QWidget* parent = nullptr);

    // The backup chosen with "Открыть" (or a double click); empty when none.
    QString ChosenPath() const { return chosen_; }

    QTreeWidget* List() const { return list_; }
    QPushButton* OpenButton() const { return open_; }
    QPushButton* CompareButton() const { return compare_; }

Q_SIGNALS:
    // "Сравнить с программой" on the backup at `path`.
    void CompareRequested(const QString& path);

private:
    QString SelectedPath() const;
    void Choose(int result);

    QTreeWidget* list_;
    QPushButton* open_;
    QPushButton* compare_;
    QString chosen_;
};

} // namespace tarnex::linkui
