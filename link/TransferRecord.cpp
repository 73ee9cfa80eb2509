#include "link/TransferRecord.h"

#include "link/SafeProgramming.h"
#include "link/TransferTally.h"
#include "link/UserData.h"

#include <chrono>

namespace tarnex {

namespace {

TransferMode ModeOf(TransferAction action)
{
    switch (action) {
    case TransferAction::Program: return tmProgram;
    case TransferAction::Read: return tmRead;
    case TransferAction::Compare: return tmCompare;
    case TransferAction::Imei:
    case TransferAction::SafeProgram: break;
    }
    return tmReadImei;
}

void RunSafe(SerialLine& line, ConfigurationImage& image, TransferObserver& observer, const BackupStore& backups,
             const TransferOptions& options, TransferOutcome& outcome)
{
    SafeProgramming programming(line, image, observer, &backups);
    programming.SetStopFlag(options.stop);
    programming.VerifyAllAtTheEnd(options.verifyAll);
    const SafeProgramResult result = programming.Run();
    outcome.succeeded = result.succeeded();
    outcome.imei = result.imei;
    outcome.version = result.version;
    outcome.bytesWritten = result.bytesWritten;
    outcome.backup = result.backup.path;
}

void RunFull(TransferAction action, SerialLine& line, ConfigurationImage& image, TransferTally& tally,
             const BackupStore& backups, const TransferOptions& options, TransferOutcome& outcome)
{
    TransferEngine engine(line, image, tally);
    engine.SetStopFlag(options.stop);
    engine.AskImeiWhenProgramming(options.askImei);
    outcome.succeeded = engine.Run(ModeOf(action));
    outcome.imei = engine.ImeiText();
    outcome.version = engine.VersionText();
    outcome.bytesWritten = tally.BytesWritten();
    if (action == TransferAction::Read && outcome.succeeded) {
        const KeptBackup kept = backups.Keep(image, {});
        outcome.backup = kept.path;
        outcome.backupError = kept.error.Text();
    }
}

} // namespace

TransferAction ActionOf(TransferMode mode)
{
    switch (mode) {
    case tmProgram: return TransferAction::Program;
    case tmRead: return TransferAction::Read;
    case tmCompare: return TransferAction::Compare;
    case tmReadImei: break;
    }
    return TransferAction::Imei;
}

const char* JournalActionOf(TransferAction action)
{
    switch (action) {
    case TransferAction::Program: return JournalAction::Program;
    case TransferAction::SafeProgram: return JournalAction::SafeProgram;
    case TransferAction::Read: return JournalAction::Read;
    case TransferAction::Compare: return JournalAction::Compare;
    case TransferAction::Imei: break;
    }
    return JournalAction::Imei;
}

TransferOutcome RunTransferAction(TransferAction action, SerialLine& line, ConfigurationImage& image,
                                  TransferObserver& observer, const BackupStore& backups,
                                  const TransferOptions& options)
{
    TransferOutcome outcome;
    TransferTally tally(observer);
    if (action == TransferAction::SafeProgram)
        RunSafe(line, image, tally, backups, options, outcome);
    else
        RunFull(action, line, image, tally, backups, options, outcome);
    // Known from earlier only while that controller kept answering: one that answered now.
    if (outcome.imei.empty() && !outcome.version.empty())
        outcome.imei = options.knownImei;
    outcome.result = tally.Result();
    outcome.text = ResultText(outcome.result);
    return outcome;
}

JournalEntry JournalEntryFor(TransferAction action, const std::string& port, const TransferOutcome& outcome,
                             const std::string& file)
{
    JournalEntry entry;
    entry.time = TextTimeStamp(std::chrono::system_clock::now());
    entry.port = port;
    entry.imei = outcome.imei;
    entry.version = outcome.version;
    entry.action = JournalActionOf(action);
    entry.result = outcome.text;
    entry.bytesWritten = outcome.bytesWritten;
    entry.backup = outcome.backup.string();
    entry.file = file;
    return entry;
}

} // namespace tarnex
