#pragma once
// The four controller transfers (program with read-back, read, compare, IMEI) over the
// five-block table, in plain C++: the window's transfer job and the command-line tool
// run this same engine and differ only in how they show its reports.
#include "image/ConfigurationImage.h"
#include "link/LinkCommands.h"
#include "link/TransferPlan.h"
#include "link/TransferResult.h"
#include "serial/SerialLine.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tarnex {

// Fixed one-byte codes. The engine runs the first four; programming only what differs
// (SafeProgramming) is the fifth, and RunTransferAction (link/TransferRecord.h) runs all.
enum TransferMode : std::uint8_t { tmRead = 0, tmProgram = 1, tmCompare = 2, tmReadImei = 3, tmProgramChanges = 4 };

// Range the progress bar has before any block sets its own.
constexpr int kInitialProgressMaximum = 256;

// Everything a transfer reports, in the order it happens. Called on the engine's
// thread; texts are UTF-8.
class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    // A step ("Идентификация...", a block) with colour Unchanged, or a result's label.
    virtual void ShowLabel(const std::string& text, LabelColour colour) = 0;
    // The end of a transfer; shown as its label in the table's text and colour unless an
    // observer wants the value itself.
    virtual void ShowResult(const TransferResult& result) { ShowLabel(ResultText(result), ColourOf(result.kind)); }
    virtual void ShowProgress(int position, int maximum) = 0;
    // Status bar field 2: a single blank while identifying, then the version text.
    virtual void ShowVersion(const std::string& text) = 0;
    // The frames still to come, from the next label on; announced at the start and again
    // when a transfer learns what it has to write.
    virtual void ShowPlan(const TransferPlan&) {}
};

// What the line knows of a port failure's cause and remedy, for the lines below its
// headline: why the port did not open (error 0), or a vanished device (EIO, ENODEV);
// empty otherwise.
std::string PortTroubleDetail(const SerialLine& line, int error = 0);
// The result of a transfer on a port that is not open: its headline names why the port
// did not open ("Указанный COM порт не найден" when its device is simply not there),
// the lines below say what to do.
TransferResult PortClosedResult(const SerialLine& line);

// What a transfer asks once the controller has identified itself and, where the
// transfer asks for it, named its IMEI (the reply text; empty when no good reply came):
// before a program writes anything, before a read reads its first block, after an IMEI
// read. Nothing: the transfer goes on; a result: the transfer ends with it.
class ControllerGate {
public:
    virtual ~ControllerGate() = default;
    virtual std::optional<TransferResult> ControllerNamed(const std::string& imeiText) = 0;
};

// Thrown by the steps when the stop flag is set; Run turns it into the result
// Interrupted, and programming only what differs does the same.
struct TransferStopped {};

class TransferEngine {
public:
    TransferEngine(SerialLine& line, ConfigurationImage& image, TransferObserver& observer);

    // The whole transfer up to its result: true for the blue outcome, false for the red
    // one. A port failure (EComPort) ends it with TransferError; nothing is thrown.
    // tmProgramChanges is not the engine's: it is refused at once, nothing is sent.
    bool Run(TransferMode mode);
    // How the transfer (or the last step that failed) ended.
    const TransferResult& Result() const { return result_; }

    // When set (from any thread), the transfer gives up before its next request and
    // ends red (Interrupted, saying what the controller holds): the window sets it when
    // it shuts down, tarnex-cli on Ctrl-C or SIGTERM. A frame is never cut in two.
    void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
    // A program or a read asks the IMEI right after identifying the controller, as
    // programming only what differs does, so its journal line names the controller and
    // the gate can tell whose it is. Off for the window without a site, whose frames stay
    // those of its F5 and F6.
    void AskImeiAfterIdentifying(bool ask) { askImei_ = ask; }
    // Asked once the controller is known (see ControllerGate); null: nothing is asked.
    void SetControllerGate(ControllerGate* gate) { gate_ = gate; }
    // A program first reads the whole controller into `before` (once the gate has let it
    // go on, before anything is written), so what it held is not lost with the write:
    // the site register keeps it. Null: a program sends only its own frames.
    void ReadBeforeProgramming(ConfigurationImage* before) { before_ = before; }
    // All five blocks came into the image given to ReadBeforeProgramming.
    bool ReadBefore() const { return readBefore_; }

    // The steps; each shows its own failure as the result. They may throw EComPort.
    bool IdentifyController();
    bool WriteBlock(std::uint32_t address, std::span<const Byte> source);
    bool ReadBlock(std::uint32_t address, std::span<Byte> destination);
    bool RequestImei();
    // The IMEI request without a label or result of its own: the reply text, kept as
    // ImeiText(); empty when no good reply came (the transfer goes on without it).
    std::string AskImei();
    // Sends EndProgramming; a write that fails ends the transfer with EndNotSent.
    bool EndProgramming();
    // The gate's word on the controller (ImeiText() so far): false once it has ended the
    // transfer; true without a gate.
    bool PassGate();

    // The blocks as the controller sent them (fresh contents where nothing was read).
    const ConfigurationImage& WorkingCopy() const { return working_; }
    // After a successful RequestImei or AskImei: the 20 characters of the reply, as shown.
    const std::string& ImeiText() const { return imei_; }
    // After an identification: the version text as shown.
    const std::string& VersionText() const { return version_; }
    // Data bytes the controller has accepted so far (its WriteMemory replies): what the
    // journal counts as written.
    int BytesAccepted() const { return accepted_; }

private:
    // The identification, the IMEI when asked, and the gate's word: a program's and a
    // read's first steps.
    bool Introduce();
    bool Program();
    bool Read();
    bool Compare();
    bool ReadImei();
    // The five blocks, each under its reading label, into `into`.
    bool ReadWhole(ConfigurationImage& into);

    // One exchange (up to three attempts) and its checks; the reply stays in reply_.
    ReplyCheck Transact(const LinkRequest& request);
    // Shows `result` as the transfer's end; returns whether it is the blue outcome.
    bool Finish(TransferResult result);
    void Progress(int position, int maximum);
    void ThrowIfStopped() const;

    SerialLine& line_;
    ConfigurationImage& image_;
    TransferObserver& observer_;
    ConfigurationImage working_;
    const std::atomic<bool>* stop_ = nullptr;
    int progressMaximum_ = kInitialProgressMaximum;
    int accepted_ = 0;
    bool askImei_ = false;
    ControllerGate* gate_ = nullptr;
    ConfigurationImage* before_ = nullptr;
    bool readBefore_ = false;
    std::string imei_;
    std::string version_;
    TransferResult result_;
    LinkReply reply_;
};

// The step labels: `blockNumber` is 1-5.
std::string IdentifyingLabel();
std::string ProgrammingLabel(int blockNumber);
std::string ReadingBackLabel(int blockNumber);
std::string ReadingLabel(int blockNumber);

} // namespace tarnex
