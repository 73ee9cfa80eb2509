#pragma once
// "Файл" → "Объекты…": every site of the register in its groups, with search as the
// operator types (name, address, customer, group, IMEI and the connections' phone
// numbers). "Открыть" ends the dialog with the chosen site; adding, editing and the
// history are asked of whoever opened the list, which then has it loaded again.
#include "register/ui/RegisterService.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace tarnex::regui {

class SiteListModel;

class SiteListDialog : public QDialog {
    Q_OBJECT
public:
    explicit SiteListDialog(RegisterService& service, QWidget* parent = nullptr);

    // Asks the register for every site again, keeping the search and (when given, else
    // the chosen one) the site selected.
    void Reload(long long select = 0);
    // The site "Открыть" chose; 0 before.
    long long ChosenSite() const { return chosen_; }
    // The selected site's number; 0 for none (or a group).
    long long SelectedSite() const;
    // Selects the site (once the list is loaded; the first site shown for 0 or one not shown).
    void SelectSite(long long id);
    // Whether the list shows the register's sites (loaded, no search under way).
    bool Settled() const;

    SiteListModel& Model() const { return *model_; }
    QLineEdit* SearchEdit() const { return search_; }
    QTreeView* View() const { return view_; }
    // The register's trouble, or that it only reads.
    QLabel* Notice() const { return notice_; }
    QLabel* Summary() const { return summary_; }
    QPushButton* OpenButton() const { return open_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* EditButton() const { return edit_; }
    QPushButton* HistoryButton() const { return history_; }

Q_SIGNALS:
    void AddRequested();
    void EditRequested(long long site);
    void HistoryRequested(long long site);

private:
    void Search(const QString& text);
    void SearchDone(const QString& text, reg::Outcome<std::vector<long long>> found);
    void ShowFound();
    void UpdateButtons();
    void ShowTrouble(const QString& text);
    void OpenChosen();

    RegisterService& service_;
    SiteListModel* model_;
    QLineEdit* search_;
    QLabel* notice_;
    QTreeView* view_;
    QLabel* summary_;
    QPushButton* open_;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* history_;
    long long chosen_ = 0;
    long long wanted_ = 0; // selected once the list is loaded
    bool loading_ = false;
    bool loaded_ = false;
    // At most one search at a time: what was typed meanwhile waits, and only the newest.
    bool searching_ = false;
    std::optional<QString> waitingSearch_;
    QString trouble_;
};

} // namespace tarnex::regui
