#pragma once
// "Журнал операций": every transfer of the window and the command line, newest first,
// narrowed to one controller on request.
#include "link/Journal.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QTableWidget;

namespace tarnex::linkui {

class JournalDialog : public QDialog {
    Q_OBJECT
public:
    // `entries` in file order (oldest first).
    explicit JournalDialog(std::vector<JournalEntry> entries, QWidget* parent = nullptr);

    QComboBox* Filter() const { return filter_; }
    QTableWidget* Table() const { return table_; }

private:
    void Fill();

    std::vector<JournalEntry> entries_;
    QComboBox* filter_;
    QTableWidget* table_;
};

} // namespace tarnex::linkui
