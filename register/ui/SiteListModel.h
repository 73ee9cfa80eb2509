#pragma once
// The sites as a tree: groups ("Москва" holding "Север" and "Юг", from the group paths
// "Москва/Север" and "Москва/Юг") with their sites under them, sites without a group at
// the top. It holds one row per site as the register listed it and nothing more (no
// images, no history), and shows the ones a search found.
#include "register/RegisterTypes.h"

#include <QAbstractItemModel>

#include <string>
#include <unordered_map>
#include <vector>

namespace tarnex::regui {

class SiteListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { kName, kAddress, kCustomer, kImei, kColumnCount };
    // The site's number on a site's row; 0 on a group's.
    static constexpr int kSiteIdRole = Qt::UserRole + 1;

    explicit SiteListModel(QObject* parent = nullptr);

    // Every site, in the register's order (by group, then by name); all are shown.
    void SetSites(std::vector<reg::SiteRow> sites);
    // Shows only these sites (by number, in any order); all of them when `ids` is null.
    // False when that is what it shows already (the view is left alone).
    bool Show(const std::vector<long long>* ids);

    int SiteCount() const { return static_cast<int>(sites_.size()); }
    int ShownCount() const { return shown_; }
    const std::vector<reg::SiteRow>& Sites() const { return sites_; }
    // The site on this row, or null for a group's row.
    const reg::SiteRow* SiteAt(const QModelIndex& index) const;
    // The row of the site with this number when it is shown; invalid otherwise.
    QModelIndex IndexOfSite(long long id) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node {
        int parent = -1;     // node number; -1 for the root
        int row = 0;         // its row under the parent
        int site = -1;       // index into sites_; -1 for a group (and the root)
        QString group;       // a group's own name ("Север")
        int shownSites = 0;  // a group's shown sites, its subgroups' included
        std::vector<int> children;
    };

    void Build(const std::vector<char>& shown);
    int GroupNode(const std::string& path, std::unordered_map<std::string, int>& made);

    std::vector<reg::SiteRow> sites_;
    std::vector<Node> nodes_; // node 0 is the root
    std::vector<int> nodeOfSite_; // per site; -1 when not shown
    std::vector<char> shownNow_;   // per site: whether it is shown
    int shown_ = 0;
};

} // namespace tarnex::regui
