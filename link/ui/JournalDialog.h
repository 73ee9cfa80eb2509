#pragma once
// "Журнал операций": every transfer of the window and the command line, newest first,
// narrowed to one controller on request. The journal is read from its end a page at a
// time as the list is scrolled down, so a journal of any size opens at once.
#include "link/Journal.h"

#include <QDialog>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tarnex::linkui {

class JournalDialog : public QDialog {
    Q_OBJECT
public:
    // Rows read at a time.
    static constexpr int kPageRows = 500;

    // The journal in `file` (none yet, or an empty path: an empty list).
    explicit JournalDialog(std::filesystem::path file, QWidget* parent = nullptr);
    ~JournalDialog() override;

    QComboBox* Filter() const { return filter_; }
    QTableWidget* Table() const { return table_; }
    QLabel* Note() const { return note_; }
    QPushButton* ExportButton() const { return export_; }

    const std::filesystem::path& File() const { return file_; }
    // The controller's folder name chosen in the filter; empty for all.
    std::string ChosenController() const;

    // Adds up to `rows` more of the shown controller's entries below the list; false
    // once the start of the journal is reached.
    bool LoadMore(int rows = kPageRows);

Q_SIGNALS:
    // "Экспорт CSV…": the window asks for a file and writes the shown controller's entries.
    void ExportRequested();

private:
    void Restart();
    void AddController(const std::string& folder);
    void ShowNote();

    std::filesystem::path file_;
    std::unique_ptr<JournalReader> reader_;
    bool atStart_ = false;
    std::set<std::string> controllers_;
    QComboBox* filter_;
    QTableWidget* table_;
    QLabel* note_;
    QPushButton* export_;
};

} // namespace tarnex::linkui
