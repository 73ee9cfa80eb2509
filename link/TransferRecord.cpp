#include "link/TransferRecord.h"

#include "image/ConnectionFields.h"
#include "link/SafeProgramming.h"
#include "link/UserData.h"

#include <chrono>

namespace tarnex {

namespace {

BackupStore BackupsOf(const TransferOptions& options)
{
    return options.backupRoot.empty() ? BackupStore() : BackupStore(options.backupRoot);
}

void RunSafe(SerialLine& line, ConfigurationImage& image, TransferObserver& observer, const TransferOptions& options,
             TransferOutcome& outcome, std::vector<KeptImage>& kept)
{
    const BackupStore backups = BackupsOf(options);
    SafeProgramming programming(line, image, observer, &backups);
    programming.SetStopFlag(options.stop);
    programming.VerifyAllAtTheEnd(options.verifyAll);
    const SafeProgramResult result = programming.Run();
    outcome.succeeded = result.succeeded();
    outcome.result = result.result;
    outcome.imei = result.imei;
    outcome.version = result.version;
    outcome.bytesWritten = result.bytesWritten;
    outcome.backup = result.backup.path;
    if (result.controllerRead)
        kept.push_back({KeptImageKind::BeforeProgramming, result.controller});
    if (result.outcome == SafeProgramOutcome::Programmed)
        kept.push_back({KeptImageKind::Programmed, image});
}

void RunFull(TransferMode mode, SerialLine& line, ConfigurationImage& image, TransferObserver& observer,
             const TransferOptions& options, TransferOutcome& outcome, std::vector<KeptImage>& kept)
{
    TransferEngine engine(line, image, observer);
    engine.SetStopFlag(options.stop);
    engine.AskImeiWhenProgramming(options.askImei);
    outcome.succeeded = engine.Run(mode);
    outcome.result = engine.Result();
    outcome.imei = engine.ImeiText();
    outcome.version = engine.VersionText();
    outcome.bytesWritten = engine.BytesAccepted();
    if (!outcome.succeeded)
        return;
    if (mode == tmProgram)
        kept.push_back({KeptImageKind::Programmed, image});
    if (mode == tmRead) {
        kept.push_back({KeptImageKind::Read, image});
        const KeptBackup backup = BackupsOf(options).Keep(image, {});
        outcome.backup = backup.path;
        if (!backup.ok())
            outcome.troubles.push_back(backup.error.Text());
    }
}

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
    if (mode == tmProgram || mode == tmProgramChanges)
        ResetConnectionsToVoice(image); // the run-time word: the transfer itself
    if (mode == tmProgramChanges)
        RunSafe(line, image, observer, options, outcome, kept);
    else
        RunFull(mode, line, image, observer, options, outcome, kept);
    // Known from earlier only while that controller kept answering: one that answered now.
    if (outcome.imei.empty() && !outcome.version.empty())
        outcome.imei = options.knownImei;
    outcome.text = ResultText(outcome.result);

    const JournalEntry entry =
        JournalEntryFor(mode, options.port.empty() ? line.Port() : options.port, outcome, options.file);
    if (const Refusal refused = AppendJournal(entry))
        outcome.troubles.push_back("journal: " + refused.Text());
    if (options.keeping != nullptr) {
        if (const std::string trouble = options.keeping->Keep(kept, entry); !trouble.empty())
            outcome.troubles.push_back(trouble);
    }
    return outcome;
}

} // namespace tarnex
