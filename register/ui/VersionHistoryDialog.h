#pragma once
// "История…" of a site: every version with its time, operator, action, comment and the
// version(s) it came from; below, the fields in which two versions differ (one version
// chosen: against the one it came from; two: between them). "Восстановить" makes the
// chosen version the newest again as a new version: nothing of the history goes.
#include "register/ui/RegisterService.h"

#include <QDialog>

#include <map>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tarnex::regui {

class VersionHistoryDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumnNumber = 0;
    static constexpr int kColumnTime = 1;
    static constexpr int kColumnOperator = 2;
    static constexpr int kColumnAction = 3;
    static constexpr int kColumnComment = 4;
    static constexpr int kColumnParents = 5;

    VersionHistoryDialog(RegisterService& service, long long site, const QString& siteName,
                         QWidget* parent = nullptr);

    // Chooses the versions to compare (`second` 0: `first` against the one it came from).
    void ChooseVersions(int first, int second = 0);
    // What "Восстановить" does with the one chosen version.
    void RestoreChosen();
    // Whether everything asked of the register has come.
    bool Settled() const { return pending_ == 0; }

    QTableWidget* Versions() const { return versions_; }
    QTableWidget* Differences() const { return differences_; }
    QLabel* Comparison() const { return comparison_; }
    QLabel* Notice() const { return notice_; }
    QPushButton* RestoreButton() const { return restore_; }
    const std::vector<reg::VersionInfo>& History() const { return history_; }

Q_SIGNALS:
    // The site's newest version is now `version` (restored; merged with what was saved
    // meanwhile when `merged`).
    void Restored(long long site, int version, bool merged);

private:
    void Load();
    void Compare();
    void ShowImages(int older, int newer);
    void UpdateButtons();
    void ShowNotice(const QString& text);
    std::vector<int> ChosenVersions() const;

    RegisterService& service_;
    long long site_;
    QString siteName_;
    std::vector<reg::VersionInfo> history_;
    std::map<int, ConfigurationImage> images_; // the versions fetched so far
    int pending_ = 0;
    QTableWidget* versions_;
    QLabel* comparison_;
    QTableWidget* differences_;
    QLabel* notice_;
    QPushButton* restore_;
};

} // namespace tarnex::regui
