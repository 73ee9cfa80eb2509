/*
 * Runs one transfer from start to finish and records what it leaves behind. RunTransferAction
 * prepares the image for the programming modes and builds a KeeperGate when a keeper is given and
 * the mode is not a comparison. It then hands control to RunSafe (programming only what differs)
 * or RunFull (every other mode); both fill the shared TransferOutcome and a list of images to
 * keep. The gate writes into that same outcome while the transfer runs, before it ends. Afterwards
 * the IMEI may be taken from the caller, the result label is set, the journal line is appended,
 * and the kept images go to the keeper unless a read found another site's controller.
 */
#include "link/TransferRecord.h"

#include "image/ConnectionFields.h"
#include "image/OperatorText.h"
#include "link/SafeProgramming.h"
#include "link/UserData.h"

#include <chrono>

namespace tarnex {

namespace {

// Operator texts for troubles that do not change the transfer's result; each %1 is filled by Say
// from its argument list.
constexpr OperatorText kJournalNotWritten{TARNEX_TEXT("TransferRecord", "Строка журнала не записана: %1"),
                                          "The journal line was not written: %1"};
constexpr OperatorText kNotChecked{TARNEX_TEXT("TransferRecord", "Контроллер не сверен с реестром объектов: %1"),
                                   "The controller was not checked against the site register: %1"};
constexpr OperatorText kReadOfOtherSite{
    TARNEX_TEXT("TransferRecord", "Считанная конфигурация не сохранена в объекте «%1»: контроллер принадлежит "
                                  "объекту «%2»."),
    "The configuration read is not kept for the site “%1”: the controller belongs to the site “%2”."};

// True for both modes that write to the controller; the gate and the image preparation depend on
// it.
bool Programs(TransferMode mode)
{
    return mode == tmProgram || mode == tmProgramChanges;
}

// The keeper's check once the controller has named its IMEI: a program of a controller
// bound to another site goes on only with the consent.
class KeeperGate : public ControllerGate {
public:
    // Holds references, so it must not outlive the options and outcome it is given;
    // RunTransferAction keeps all three in the same scope.
    KeeperGate(TransferMode mode, const TransferOptions& options, TransferOutcome& outcome)
        : mode_(mode), options_(options), outcome_(outcome)
    {
    }

    // Returning nullopt lets the transfer go on, and a result stops it with that result. A read of
    // another site's controller goes on and is refused only when it is kept. A program of one
    // without consent stops with OtherSite before anything is written.
    std::optional<TransferResult> ControllerNamed(const std::string& imeiText) override
    {
        const ControllerCheck check = options_.keeping->CheckController(imeiText);
        // Stored even when the check failed, so RunTransferAction can later see the match of a
        // read.
        outcome_.controller = check;
        // A register out of reach never stops the transfer: the operator is told.
        if (!check.error.empty())
            outcome_.troubles.push_back(Say(kNotChecked, {check.error}));
        if (!Programs(mode_) || check.match != ControllerMatch::OtherSite)
            return std::nullopt;
        // The consent is asked only for a program of another site's controller; a null consent
        // counts as a refusal.
        if (options_.consent != nullptr && options_.consent->ProgramAnotherSitesController(check))
            return std::nullopt;
        return OtherSiteResult(check.otherSite, check.site);
    }

private:
    TransferMode mode_;
    const TransferOptions& options_;
    TransferOutcome& outcome_;
};

// A default-constructed store is used when no backup root was given.
BackupStore BackupsOf(const TransferOptions& options)
{
    return options.backupRoot.empty() ? BackupStore() : BackupStore(options.backupRoot);
}

// The backup store is a local whose address SafeProgramming uses; it lives until Run returns, and
// the programming keeps its own backup through it.
void RunSafe(SerialLine& line, ConfigurationImage& image, TransferObserver& observer, const TransferOptions& options,
             ControllerGate* gate, TransferOutcome& outcome, std::vector<KeptImage>& kept)
{
    const BackupStore backups = BackupsOf(options);
    SafeProgramming programming(line, image, observer, &backups);
    programming.SetStopFlag(options.stop);
    programming.SetControllerGate(gate);
    programming.VerifyAllAtTheEnd(options.verifyAll);
    const SafeProgramResult result = programming.Run();
    outcome.succeeded = result.succeeded();
    outcome.result = result.result;
    outcome.imei = result.imei;
    outcome.version = result.version;
    outcome.bytesWritten = result.bytesWritten;
    outcome.backup = result.backup.path;
    // The controller's earlier image is kept whenever it was read, even if the writing then
    // failed; the programmed image is kept only when the outcome is Programmed.
    if (result.controllerRead)
        kept.push_back({KeptImageKind::BeforeProgramming, result.controller});
    if (result.outcome == SafeProgramOutcome::Programmed)
        kept.push_back({KeptImageKind::Programmed, image});
}

// A backup of what the controller held, in its IMEI's folder when the transfer asked it.
void KeepBackup(const ConfigurationImage& controller, const TransferOptions& options, TransferOutcome& outcome)
{
    // The IMEI may be empty when the transfer did not ask for it; a failed backup becomes a
    // trouble and leaves the result alone.
    const KeptBackup backup = BackupsOf(options).Keep(controller, outcome.imei);
    outcome.backup = backup.path;
    if (!backup.ok())
        outcome.troubles.push_back(backup.error.Text());
}

// Runs every mode except programming only what differs through TransferEngine, then keeps images
// according to the mode and whether the run succeeded.
void RunFull(TransferMode mode, SerialLine& line, ConfigurationImage& image, TransferObserver& observer,
             const TransferOptions& options, ControllerGate* gate, TransferOutcome& outcome,
             std::vector<KeptImage>& kept)
{
    TransferEngine engine(line, image, observer);
    engine.SetStopFlag(options.stop);
    // The keeper's check needs the controller's IMEI.
    engine.AskImeiAfterIdentifying((mode == tmProgram && options.askImei) || gate != nullptr);
    engine.SetControllerGate(gate);
    // For a site of the register a program keeps what the controller held before it
    // was overwritten: read first, kept as a version and a backup even when the write
    // then fails.
    ConfigurationImage before;
    if (mode == tmProgram && options.keeping != nullptr)
        engine.ReadBeforeProgramming(&before);
    outcome.succeeded = engine.Run(mode);
    outcome.result = engine.Result();
    outcome.imei = engine.ImeiText();
    outcome.version = engine.VersionText();
    outcome.bytesWritten = engine.BytesAccepted();
    // Checked before the success test, so an image read before a write that later failed is still
    // kept and backed up.
    if (engine.ReadBefore()) {
        kept.push_back({KeptImageKind::BeforeProgramming, before});
        KeepBackup(before, options, outcome);
    }
    // A failed transfer keeps nothing beyond the image read before programming.
    if (!outcome.succeeded)
        return;
    if (mode == tmProgram)
        kept.push_back({KeptImageKind::Programmed, image});
    // Only a read keeps its image and backs it up; a comparison and an IMEI read keep nothing.
    if (mode == tmRead) {
        kept.push_back({KeptImageKind::Read, image});
        KeepBackup(image, options, outcome);
    }
}

// The time stamp is taken when the line is built, which is after the transfer has ended.
JournalEntry JournalEntryFor(TransferMode mode, const std::string& port, const TransferOutcome& outcome,
                             const std::string& file)
{
    JournalEntry entry;
    entry.time = TextTimeStamp(std::chrono::system_clock::now());
    entry.port = port;
    entry.imei = outcome.imei;
    entry.version = outcome.version;
    entry.action = JournalActionOf(mode);
    entry.result = outcome.text;
    entry.bytesWritten = outcome.bytesWritten;
    entry.backup = outcome.backup.string();
    entry.file = file;
    return entry;
}

} // namespace

// tmReadImei, and any value not listed, is journalled as an IMEI read.
const char* JournalActionOf(TransferMode mode)
{
    switch (mode) {
    case tmProgram: return JournalAction::Program;
    case tmProgramChanges: return JournalAction::SafeProgram;
    case tmRead: return JournalAction::Read;
    case tmCompare: return JournalAction::Compare;
    case tmReadImei: break;
    }
    return JournalAction::Imei;
}

TransferOutcome RunTransferAction(TransferMode mode, SerialLine& line, ConfigurationImage& image,
                                  TransferObserver& observer, const TransferOptions& options)
{
    TransferOutcome outcome;
    std::vector<KeptImage> kept;
    // This changes the caller's image itself, before any of it is sent.
    if (Programs(mode))
        ResetConnectionsToVoice(image); // the run-time word: the transfer itself
    // A comparison neither changes the controller nor brings its image: it is not checked.
    KeeperGate keeperGate(mode, options, outcome);
    // Without a keeper, or for a comparison, no gate is set and the controller is never checked.
    ControllerGate* gate = options.keeping != nullptr && mode != tmCompare ? &keeperGate : nullptr;
    if (mode == tmProgramChanges)
        RunSafe(line, image, observer, options, gate, outcome, kept);
    else
        RunFull(mode, line, image, observer, options, gate, outcome, kept);
    // Known from earlier only while that controller kept answering: one that answered now.
    if (outcome.imei.empty() && !outcome.version.empty())
        outcome.imei = options.knownImei;
    outcome.text = ResultText(outcome.result);

    // The port name the operator knows wins over the line's own name.
    const JournalEntry entry =
        JournalEntryFor(mode, options.port.empty() ? line.Port() : options.port, outcome, options.file);
    // A journal line that could not be written leaves the result unchanged and is only reported to
    // the operator.
    if (const Refusal refused = AppendJournal(entry))
        outcome.troubles.push_back(Say(kJournalNotWritten, {refused.Text()}));
    if (options.keeping == nullptr)
        return outcome;
    // What another site's controller holds is no version of this site.
    if (mode == tmRead && outcome.controller && outcome.controller->match == ControllerMatch::OtherSite) {
        outcome.troubles.push_back(Say(kReadOfOtherSite, {outcome.controller->site, outcome.controller->otherSite}));
        return outcome;
    }
    // The keeper gets every kept image together with the journal line; an empty returned string
    // means everything was kept.
    if (const std::string trouble = options.keeping->Keep(kept, entry); !trouble.empty())
        outcome.troubles.push_back(trouble);
    return outcome;
}

} // namespace tarnex
