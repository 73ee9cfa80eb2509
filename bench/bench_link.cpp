// Link benchmark: the frames of a full program with read-back (143 WriteMemory and 12
// ReadMemory exchanges) through TComPort against the emulator at the real line rate.
// Prints the measured time against the line-time model of the same characters (target
// ratio <= 1.02) and the CPU time of the exchanging thread as a share of wall time
// (target < 2 %). --smoke: identification and a handful of frames only.
#include "image/ConfigurationImage.h"
#include "link/LinkCommands.h"
#include "serial/ComPort.h"
#include "sim/ControllerSim.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <thread>

using namespace tarnex;
using Clock = std::chrono::steady_clock;

namespace {

double CpuSeconds(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return secs(usage.ru_utime) + secs(usage.ru_stime);
}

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
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;

    sim::SimSettings settings;
    settings.quiet = true;
    sim::ControllerSim controller(settings);
    TComPort port;
    port.SetPort(controller.OpenPty());
    std::thread line([&] { controller.Run(); });
    port.Open();

    ConfigurationImage image;
    ApplyDefaults(image);
    for (std::size_t i = 0; i < image.TouchKeyEeprom.size(); ++i)
        image.TouchKeyEeprom[i] = static_cast<Byte>(i * 7 + 3);

    Tally tally;
    LinkReply reply;
    const double cpuBefore = CpuSeconds(RUSAGE_THREAD);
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
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpuClient = CpuSeconds(RUSAGE_THREAD) - cpuBefore;

    port.Close();
    controller.Stop();
    line.join();
    const double cpuProcess = CpuSeconds(RUSAGE_SELF);

    const double model = static_cast<double>(tally.characters) * 10.0 / 4800.0;
    std::printf("bench_link%s: %d WriteMemory + %d ReadMemory exchanges, %lld characters\n", smoke ? " (smoke)" : "",
                tally.writes, tally.reads, tally.characters);
    std::printf("  line-time model %.3f s, measured %.3f s, ratio %.4f (target <= 1.02)\n", model, wall, wall / model);
    std::printf("  exchanging thread CPU %.3f s = %.2f %% of wall (target < 2 %%)\n", cpuClient, 100.0 * cpuClient / wall);
    std::printf("  whole process with the emulator CPU %.3f s = %.2f %% of wall\n", cpuProcess, 100.0 * cpuProcess / wall);
    std::printf("  read-back %s, reply failures %d\n", verified ? "matches" : "DIFFERS", tally.failures);
    return verified && tally.failures == 0 ? 0 : 1;
}
