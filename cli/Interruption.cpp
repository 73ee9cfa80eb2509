#include "cli/Interruption.h"

#include "image/OperatorText.h"

#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>

namespace tarnex::cli {

namespace {

std::atomic<bool> stopRequested{false};
volatile std::sig_atomic_t signalSeen = 0;

// Written by the handler with write(2), so it is made before any signal can come.
char notice[512];
std::size_t noticeLength = 0;

static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

constexpr OperatorText kStopping{
    "tarnex-cli", "tarnex-cli: передача остановится после текущего кадра; повторное Ctrl-C прервёт её сразу",
    "tarnex-cli: the transfer stops after the frame under way; Ctrl-C again ends it at once"};

extern "C" void OnInterruption(int signal)
{
    if (signalSeen != 0)
        ::_exit(128 + signal);
    signalSeen = signal;
    stopRequested.store(true);
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, notice, noticeLength);
}

} // namespace

void CatchInterruptions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // On a terminal the progress line may be open: the notice starts a line of its own.
        const std::string text = (::isatty(STDERR_FILENO) ? "\n" : "") + Say(kStopping) + "\n";
        noticeLength = std::min(text.size(), sizeof notice);
        std::memcpy(notice, text.data(), noticeLength);
        struct sigaction action {};
        action.sa_handler = OnInterruption;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGINT, &action, nullptr);
        ::sigaction(SIGTERM, &action, nullptr);
    });
}

const std::atomic<bool>* InterruptionRequest()
{
    return &stopRequested;
}

int ExitCodeAfterInterruption(int code)
{
    return signalSeen != 0 ? 128 + signalSeen : code;
}

} // namespace tarnex::cli
