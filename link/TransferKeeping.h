#pragma once
// Where a transfer's results are kept besides the backups folder and the journal file:
// the controller's image as read before programming, the image programmed or read, and
// the transfer's journal line. The transfer side asks, once the controller has named its
// IMEI and before anything is written, whether the controller on the line belongs to the
// configuration's site, and hands the results over once the transfer is done; the site
// register implements this for the site that is open (register/SiteKeeper.h), so link/
// never sees a database. No keeper: the backups and the journal as they are.
#include "image/ConfigurationImage.h"
#include "link/Journal.h"

#include <string>
#include <vector>

namespace tarnex {

enum class KeptImageKind {
    BeforeProgramming, // what the controller held, read before anything was written
    Programmed,        // what was written and verified
    Read,              // what a read brought
};

struct KeptImage {
    KeptImageKind kind = KeptImageKind::Read;
    ConfigurationImage image;
};

// Whether the controller that answered an IMEI is the site's own.
enum class ControllerMatch {
    Own,       // bound to this site
    Unbound,   // no site has it (or it gave no IMEI)
    OtherSite, // bound to another site: programming it needs the operator's word
};

struct ControllerCheck {
    ControllerMatch match = ControllerMatch::Unbound;
    std::string imei;      // the IMEI's digits as the register keeps them; empty when none came
    std::string site;      // the name of the site the transfer is for (the open one)
    std::string otherSite; // OtherSite: the name of the site the controller is bound to
    std::string error;     // not empty when the check could not be made; the reason
};

class TransferKeeping {
public:
    virtual ~TransferKeeping() = default;

    // `imeiText` as the controller's IMEI reply gave it. Called from the transfer's own
    // thread.
    virtual ControllerCheck CheckController(const std::string& imeiText) = 0;

    // One transfer's images in the order taken, and its journal line (time, port, IMEI,
    // version, action, result): kept all together or not at all. Empty on success,
    // otherwise a line for the operator that says what was not kept and why; the backups
    // and the journal file keep their copies either way. Called from the transfer's own
    // thread.
    virtual std::string Keep(const std::vector<KeptImage>& images, const JournalEntry& line) = 0;

    // What the last Keep kept, a line each for the operator; none when it kept no image.
    virtual std::vector<std::string> KeptLines() const { return {}; }
};

// The operator's word on programming a controller that is bound to another site.
class ControllerConsent {
public:
    virtual ~ControllerConsent() = default;
    // True: program it all the same. Called before anything is written; it may wait for
    // the operator (the window asks), and whoever calls it says on which thread.
    virtual bool ProgramAnotherSitesController(const ControllerCheck& check) = 0;
};

} // namespace tarnex
