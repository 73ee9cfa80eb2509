// Link benchmark: the frames of a full program with read-back (143 WriteMemory and 12
// ReadMemory exchanges) through TComPort against the emulator at the real line rate.
// Prints the measured time against the line-time model of the same characters (target
// ratio <= 1.02) and the CPU time of the exchanging thread as a share of wall time
// (target < 2 %). --smoke: identification and a handful of frames only.
#include "BenchSupport.h"
#include "link/LinkCommands.h"

#include <algorithm>
#include <cstdio>

using namespace tarnex;
using namespace tarnex::bench;

namespace {

struct Tally {
    int writes = 0;
    int reads = 0;
    long long characters = 0; // request and reply lines, CR included
    int failures = 0;
};

bool Exchange(TComPort& port, const LinkRequest& request, LinkReply& reply, Tally& tally)
{
    const ReplyCheck check = Transact(port, request, reply);
    tally.characters += request.length + request.replyLength;
    if (!check.ok()) {
        ++tally.failures;
        std::fprintf(stderr, "bench_link: %s on a request of %d characters\n", ReplyFailureName(check.failure),
                     request.length);
    }
    return check.ok();
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = SmokeRun(argc, argv);
    PacedEmulator emulator;
    TComPort& port = emulator.port();
    const ConfigurationImage image = PatternImage();

    Tally tally;
    LinkReply reply;
    const double cpuBefore = ThreadCpuSeconds();
    const auto start = Clock::now();
    bool verified = true;
    for (const auto& block : kTransferBlocks) {
        const auto area = image.area(block.id);
        const int length = smoke ? 26 : static_cast<int>(area.size());
        for (int o = 0; o < length; o += kMaxWriteChunk) {
            const int n = std::min(length - o, kMaxWriteChunk);
            Exchange(port, MakeWriteMemory(block.controllerAddress + static_cast<std::uint32_t>(o), area.data() + o, n),
                     reply, tally);
            ++tally.writes;
        }
        for (int o = 0; o < length; o += kMaxReadChunk) {
            const int n = std::min(length - o, kMaxReadChunk);
            if (Exchange(port, MakeReadMemory(block.controllerAddress + static_cast<std::uint32_t>(o), n), reply, tally))
                verified = verified && std::equal(area.begin() + o, area.begin() + o + n, reply.frame.begin() + 5);
            ++tally.reads;
        }
        if (smoke)
            break;
    }
    const double wall = SecondsBetween(start, Clock::now());
    const double cpuClient = ThreadCpuSeconds() - cpuBefore;

    emulator.Stop();
    const double cpuProcess = ProcessCpuSeconds();

    const double model = LineSeconds(tally.characters);
    std::printf("bench_link%s: %d WriteMemory + %d ReadMemory exchanges, %lld characters\n", smoke ? " (smoke)" : "",
                tally.writes, tally.reads, tally.characters);
    std::printf("  line-time model %.3f s, measured %.3f s, ratio %.4f (target <= 1.02)\n", model, wall, wall / model);
    std::printf("  exchanging thread CPU %.3f s = %.2f %% of wall (target < 2 %%)\n", cpuClient, 100.0 * cpuClient / wall);
    std::printf("  whole process with the emulator CPU %.3f s = %.2f %% of wall\n", cpuProcess, 100.0 * cpuProcess / wall);
    std::printf("  read-back %s, reply failures %d\n", verified ? "matches" : "DIFFERS", tally.failures);
    return verified && tally.failures == 0 ? 0 : 1;
}
