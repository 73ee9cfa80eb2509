/*
 * Builds the tree of groups and sites for the site list's view from the register's flat site rows.
 * SetSites stores the rows and Show picks which of them are visible. Build then rebuilds nodes_
 * from scratch, a flat vector in which node 0 is the root and every node holds its parent, its row
 * and its children by number; GroupNode creates the chain of groups each path needs. Every
 * QModelIndex carries its node number as internalId, so index, parent, rowCount and data look
 * nodes up directly. shownNow_ remembers the visible set so that a search finding the same sites
 * causes no reset.
 */
#include "register/ui/SiteListModel.h"

#include <QFont>

#include <unordered_set>

namespace tarnex::regui {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

SiteListModel::SiteListModel(QObject* parent) : QAbstractItemModel(parent)
{
    // The root exists before any sites are set, so index and rowCount on the invisible root work
    // on a fresh model.
    nodes_.emplace_back();
}

void SiteListModel::SetSites(std::vector<reg::SiteRow> sites)
{
    sites_ = std::move(sites);
    // Cleared so that Show rebuilds from the new rows even when the same number of sites are all
    // shown again.
    shownNow_.clear();
    Show(nullptr);
}

bool SiteListModel::Show(const std::vector<long long>* ids)
{
    // Each site starts shown when ids is null, hidden otherwise; numbers in ids that match no site
    // are simply never looked up.
    std::vector<char> shown(sites_.size(), ids == nullptr ? 1 : 0);
    if (ids != nullptr) {
        // A set gives each site a constant-time lookup and makes repeated numbers in ids harmless.
        const std::unordered_set<long long> found(ids->begin(), ids->end());
        for (std::size_t i = 0; i < sites_.size(); ++i)
            shown[i] = found.count(sites_[i].id) != 0 ? 1 : 0;
    }
    // A keystroke that finds the same sites (most do, once a word is typed in part)
    // changes nothing on screen.
    if (shown == shownNow_)
        return false;
    // A full reset rather than row inserts and removals, because Build renumbers every node; views
    // lose their expansion and current index, which the dialog restores.
    beginResetModel();
    Build(shown);
    endResetModel();
    shownNow_ = std::move(shown);
    return true;
}

int SiteListModel::GroupNode(const std::string& path, std::unordered_map<std::string, int>& made)
{
    // Returns the node for a full group path, creating it and any missing ancestors on first use.
    // made maps each full path to its node, so "Москва/Север" and "Москва/Юг" share one "Москва".
    // The empty path is the root, node 0. Example: on a fresh tree, "Москва/Север" recurses to
    // "Москва", which becomes node 1 under the root, then "Север" becomes node 2 under node 1.
    if (path.empty())
        return 0;
    if (const auto known = made.find(path); known != made.end())
        return known->second;
    const auto slash = path.rfind('/');
    const int parent = slash == std::string::npos ? 0 : GroupNode(path.substr(0, slash), made);
    Node group;
    group.parent = parent;
    group.group = Q(slash == std::string::npos ? path : path.substr(slash + 1));
    const int number = static_cast<int>(nodes_.size());
    // Taken before the push, so it is the new child's position among its parent's children.
    group.row = static_cast<int>(nodes_[static_cast<std::size_t>(parent)].children.size());
    nodes_.push_back(std::move(group));
    nodes_[static_cast<std::size_t>(parent)].children.push_back(number);
    made.emplace(path, number);
    return number;
}

void SiteListModel::Build(const std::vector<char>& shown)
{
    // Nodes are added in the order of sites_, so each group stands where its first shown site
    // comes, and sites keep their order within it.
    nodes_.clear();
    nodes_.emplace_back();
    nodeOfSite_.assign(sites_.size(), -1);
    shown_ = 0;
    std::unordered_map<std::string, int> groups;
    for (std::size_t i = 0; i < sites_.size(); ++i) {
        if (!shown[i])
            continue;
        // A group path written "Москва//Север/" has its empty parts left out.
        std::string path;
        // The loop runs to at == size and clamps end to the size, so a last part with no slash
        // after it is still taken; end > at skips empty parts. A group written only of slashes
        // gives an empty path and a top-level site.
        for (std::size_t at = 0; at <= sites_[i].group.size();) {
            const auto end = std::min(sites_[i].group.find('/', at), sites_[i].group.size());
            if (end > at)
                path += (path.empty() ? "" : "/") + sites_[i].group.substr(at, end - at);
            at = end + 1;
        }
        const int parent = GroupNode(path, groups);
        Node site;
        site.parent = parent;
        site.site = static_cast<int>(i);
        site.row = static_cast<int>(nodes_[static_cast<std::size_t>(parent)].children.size());
        const int number = static_cast<int>(nodes_.size());
        nodes_.push_back(std::move(site));
        nodes_[static_cast<std::size_t>(parent)].children.push_back(number);
        nodeOfSite_[i] = number;
        // Every ancestor group except the root gains one, so a site in "Москва/Север" adds to both
        // "Север" and "Москва".
        for (int up = parent; up > 0; up = nodes_[static_cast<std::size_t>(up)].parent)
            ++nodes_[static_cast<std::size_t>(up)].shownSites;
        ++shown_;
    }
}

const reg::SiteRow* SiteListModel::SiteAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // internalId is the node number that index, parent and IndexOfSite put into createIndex.
    const Node& node = nodes_[static_cast<std::size_t>(index.internalId())];
    return node.site >= 0 ? &sites_[static_cast<std::size_t>(node.site)] : nullptr;
}

QModelIndex SiteListModel::IndexOfSite(long long id) const
{
    // Linear search by number; a hidden site has no node (-1), so it yields an invalid index. The
    // index is always for column 0.
    for (std::size_t i = 0; i < sites_.size(); ++i)
        if (sites_[i].id == id && nodeOfSite_[i] >= 0) {
            const int number = nodeOfSite_[i];
            return createIndex(nodes_[static_cast<std::size_t>(number)].row, 0, static_cast<quintptr>(number));
        }
    return {};
}

QModelIndex SiteListModel::index(int row, int column, const QModelIndex& parent) const
{
    // An invalid parent means the root, whose children are the top-level rows; any row or column
    // out of range gives an invalid index.
    const std::size_t owner = parent.isValid() ? static_cast<std::size_t>(parent.internalId()) : 0;
    const auto& children = nodes_[owner].children;
    if (row < 0 || column < 0 || column >= kColumnCount || row >= static_cast<int>(children.size()))
        return {};
    return createIndex(row, column, static_cast<quintptr>(children[static_cast<std::size_t>(row)]));
}

QModelIndex SiteListModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const int parent = nodes_[static_cast<std::size_t>(child.internalId())].parent;
    // Items directly under the root get an invalid parent, as Qt expects for top-level rows.
    if (parent <= 0)
        return {};
    return createIndex(nodes_[static_cast<std::size_t>(parent)].row, 0, static_cast<quintptr>(parent));
}

int SiteListModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, as tree views expect.
    if (parent.column() > 0)
        return 0;
    const std::size_t owner = parent.isValid() ? static_cast<std::size_t>(parent.internalId()) : 0;
    return static_cast<int>(nodes_[owner].children.size());
}

int SiteListModel::columnCount(const QModelIndex&) const
{
    return kColumnCount;
}

QVariant SiteListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node& node = nodes_[static_cast<std::size_t>(index.internalId())];
    if (node.site < 0) {
        // A group shows "name (count)" in the name column, e.g. "Север (3)", is bold in every
        // column, and gives 0 for kSiteIdRole.
        if (role == Qt::DisplayRole && index.column() == kName)
            return QStringLiteral("%1 (%2)").arg(node.group).arg(node.shownSites);
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return role == kSiteIdRole ? QVariant(0LL) : QVariant();
    }
    const reg::SiteRow& site = sites_[static_cast<std::size_t>(node.site)];
    switch (role) {
    case kSiteIdRole:
        return site.id;
    case Qt::DisplayRole:
    // The tooltip repeats the cell's text so a clipped value can be read in full.
    case Qt::ToolTipRole:
        switch (index.column()) {
        case kName:
            return site.isTemplate ? tr("%1 (шаблон)").arg(Q(site.name)) : Q(site.name);
        case kAddress:
            return Q(site.address);
        case kCustomer:
            return Q(site.customer);
        case kImei:
            return Q(site.imei);
        default:
            return {};
        }
    default:
        return {};
    }
}

QVariant SiteListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case kName:
        return tr("Объект");
    case kAddress:
        return tr("Адрес");
    case kCustomer:
        return tr("Заказчик");
    case kImei:
        return QStringLiteral("IMEI");
    default:
        return {};
    }
}

Qt::ItemFlags SiteListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No editable flag on any row, and group rows can be selected like sites.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace tarnex::regui
