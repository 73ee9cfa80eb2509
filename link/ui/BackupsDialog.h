#pragma once
// "Резервные копии": the kept controller backups, by controller and newest first. The
// operator picks one to open into the image or to compare with it.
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
    // Result codes besides Rejected.
    static constexpr int kOpen = QDialog::Accepted;
    static constexpr int kCompare = 2;

    explicit BackupsDialog(const BackupStore& store, QWidget* parent = nullptr);

    // The backup chosen with "Открыть" (or a double click) or "Сравнить"; empty when none.
    QString ChosenPath() const { return chosen_; }

    QTreeWidget* List() const { return list_; }
    QPushButton* OpenButton() const { return open_; }
    QPushButton* CompareButton() const { return compare_; }

private:
    QString SelectedPath() const;
    void Choose(int result);

    QTreeWidget* list_;
    QPushButton* open_;
    QPushButton* compare_;
    QString chosen_;
};

} // namespace tarnex::linkui
