#pragma once
// The register's side of link/TransferKeeping.h: a transfer run while a site is open
// keeps its images as versions of that site (the before-image as "read", the
// programmed image as "programmed", a read as "read"), each with the transfer's port
// and journal line, adds the line to the site's journal and notes the controller's
// version, in one transaction. Every call opens its own connection in the calling
// thread (a Qt SQL connection belongs to the thread that made it), so the transfer
// thread may call it while the window holds its own.
#include "link/TransferKeeping.h"
#include "register/RegisterLocation.h"

namespace tarnex::reg {

class SiteKeeper : public TransferKeeping {
public:
    SiteKeeper(Location location, long long site) : location_(std::move(location)), site_(site) {}

    ControllerCheck CheckController(const std::string& imeiText) override;
    std::string Keep(const std::vector<KeptImage>& images, const JournalEntry& line) override;

private:
    Location location_;
    long long site_;
};

} // namespace tarnex::reg
