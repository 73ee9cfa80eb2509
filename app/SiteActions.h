#pragma once
// The site register in the window: "Файл" → "Объекты…" (Ctrl+Shift+O) and "История…",
// "Настройка" → "Реестр объектов…", opening a site into the editor and Ctrl+S on an open
// site (a new version; what was saved meanwhile is merged, and a field changed two ways
// is put to the operator). The register's dialogs live in register/ui; this joins them
// to the window.
#include "link/TransferEngine.h"
#include "link/TransferKeeping.h"
#include "register/SiteKeeper.h"
#include "register/ui/RegisterChoice.h"
#include "register/ui/RegisterService.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class QAction;
class QWidget;

namespace tarnex::regui {
class SiteListDialog;
}

namespace tarnex::app {

class TForm1;

class SiteActions : public QObject {
    Q_OBJECT
public:
    // A site the editor has held in this run, by the key the undo history names it with.
    struct SiteInEditor {
        QString registerShown; // the register it belongs to
        long long id = 0;
        QString name;
        // The newest version this window opened or saved: what the editor's image is an
        // edit of, named as the parent when it is saved.
        int base = 0;
    };

    // `commandLine`: the register named with --register, if it was.
    SiteActions(TForm1& form, const std::optional<QString>& commandLine);
    ~SiteActions() override;

    QAction* SitesAction() const { return sites_; }
    QAction* HistoryAction() const { return history_; }
    QAction* SettingsAction() const { return settings_; }
    regui::RegisterService& Service() { return *service_; }
    const regui::WindowRegister& InUse() const { return inUse_; }
    // The site in use in the editor; null when a file or the working configuration is.
    const SiteInEditor* CurrentSite() const;

    void ShowSites();
    void ShowHistory(long long site, const QString& name);
    void ShowSettings();
    // Puts the site's newest version into the editor.
    void OpenSite(long long site);
    // Ctrl+S with a site in use.
    void SaveVersion();

    // Transfers with a site open in the editor (SiteTransfers.cpp). The keeper that keeps
    // a transfer's results as versions of that site; null when the editor holds a file,
    // or a site of a register no longer in use.
    std::unique_ptr<reg::SiteKeeper> KeeperForTransfer() const;
    // On the window's thread while the transfer waits: programming found a controller
    // bound to another site. True when the operator programs it all the same.
    bool ProgramAnotherSitesController(QWidget* parent, const ControllerCheck& check);
    // Once the transfer's dialog has closed: the editor's site stands at the version the
    // transfer kept of what the editor holds (`intoEditor`: the read went into the
    // editor), and a read of a controller no site has offers to bind it.
    void TransferEnded(TransferMode mode, const reg::SiteKeeper& keeper,
                       const std::optional<ControllerCheck>& controller, bool intoEditor);

private:
    // What a save brought back: the outcome, the newest image after a merge, and who
    // saved the version it was merged with.
    struct Saved {
        reg::CommitOutcome outcome;
        ConfigurationImage newest;
        std::string theirsOperator;
    };
    void AddSite(regui::SiteListDialog& list);
    void EditSite(regui::SiteListDialog& list, long long site);
    void Restored(long long site, int version);
    // Saves `image`, the operator's edit of the current site, and deals with the outcome.
    void Commit(const QString& key, const ConfigurationImage& image, const QString& comment,
                std::optional<reg::HandJoin> join);
    void Settle(const QString& key, const ConfigurationImage& image, const QString& comment, Saved saved);
    void SettledLate(const QString& key, reg::Outcome<Saved> saved);
    void ResolveConflict(const QString& key, const ConfigurationImage& mine, const QString& comment,
                         const reg::CommitOutcome& outcome, const std::string& theirsOperator);
    void UseSite(const QString& key, const reg::Site& site, int base);
    void OfferBinding(const reg::SiteKeeper& keeper, const std::string& imei);
    void BindToSite(const reg::SiteKeeper& keeper, const std::string& imei);
    void AddSiteForController(const std::string& imei);
    void UpdateHistoryAction();
    // Why saving into the register is not possible now; empty when it is.
    QString CannotSave(const SiteInEditor& site) const;
    void Say(const QString& text);
    QString Key(long long site) const;

    TForm1& form_;
    std::optional<QString> commandLine_;
    regui::WindowRegister inUse_;
    std::unique_ptr<regui::RegisterService> service_;
    std::map<QString, SiteInEditor> known_;
    QAction* sites_ = nullptr;
    QAction* history_ = nullptr;
    QAction* settings_ = nullptr;
};

// Adds the actions to the window's menus and wires them.
SiteActions* InstallSiteActions(TForm1& form, const std::optional<QString>& commandLine);

} // namespace tarnex::app
