#pragma once
// The register's side of link/TransferKeeping.h: a transfer run while a site is open
// checks the controller on the line against the sites' IMEIs, and keeps its images as
// versions of that site (the before-image as "read", the programmed image as
// "programmed", a read as "read"), each with the transfer's port and journal line, adds
// the line to the site's journal and notes the controller's version, in one
// transaction. Every call opens its own connection in the calling thread (a Qt SQL
// connection belongs to the thread that made it), so the transfer thread may call it
// while the window holds its own.
#include "link/TransferKeeping.h"
#include "register/RegisterLocation.h"

#include <string>
#include <vector>

namespace tarnex::reg {

struct KeptVersion {
    int number = 0;
    KeptImageKind kind = KeptImageKind::Read;

    bool operator==(const KeptVersion&) const = default;
};

class SiteKeeper : public TransferKeeping {
public:
    // `name`: how the operator's messages name the site.
    SiteKeeper(Location location, long long site, std::string name)
        : location_(std::move(location)), site_(site), name_(std::move(name))
    {
    }

    ControllerCheck CheckController(const std::string& imeiText) override;
    std::string Keep(const std::vector<KeptImage>& images, const JournalEntry& line) override;
    // "В реестре: версия 4 объекта «Склад» — считанная конфигурация." for each version kept.
    std::vector<std::string> KeptLines() const override;

    long long site() const { return site_; }
    const std::string& name() const { return name_; }
    // The versions the last Keep added, in the order of its images; empty when it added
    // none or failed. Read once the transfer has ended.
    const std::vector<KeptVersion>& KeptVersions() const { return kept_; }
    // The last Keep could not keep what it was given.
    bool LastKeepFailed() const { return keepFailed_; }

private:
    Location location_;
    long long site_;
    std::string name_;
    std::vector<KeptVersion> kept_;
    bool keepFailed_ = false;
    // The controller of the last check is bound to another site: its version is no
    // news of this site's controller.
    bool otherSitesController_ = false;
};

} // namespace tarnex::reg
