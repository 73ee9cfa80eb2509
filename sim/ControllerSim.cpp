/*
 * Builds and tears down the emulated controller and moves its memory to and from the configuration
 * image and *.cnt files, and reports the per-command request counts. Memory and counters are
 * reached under mutex_, which Image, SetImage, Count and StatsLine take themselves, so callers
 * must not already hold it.
 */
#include "sim/ControllerSim.h"

#include "image/ConfigFile.h"
#include "sim/SimWallClock.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// The emulated controller's state: set-up, memory, files and counters. The line is in
// SimLine.cpp, the frames and answers in SimProtocol.cpp, the control language in
// SimControl.cpp.
namespace tarnex::sim {

ControllerSim::ControllerSim(SimSettings settings) : settings_(std::move(settings))
{
    // A character is 10 bit times: at 4800 baud that is 10·10⁹/4800 ≈ 2,083,333 ns. With fast set
    // or a non-positive rate, charTime_ stays zero.
    if (!settings_.fast && settings_.baudRate > 0)
        charTime_ = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(
            10LL * 1000000000LL / settings_.baudRate)); // start + 8 data + stop bits
    version_ = settings_.version;
    networkState_ = settings_.networkState;
    imei_ = settings_.imei;
    inputs_.fill(128);
    // Memory starts as the default image, laid out by the same block copy that loaded files use.
    ConfigurationImage image;
    ApplyDefaults(image);
    SetImage(image);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
    clockBase_ = WallSeconds(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec);
    clockSetAt_ = Clock::now();
    started_ = Clock::now();

    int fds[2];
    // If the pipe cannot be made, both wake ends stay -1; the destructor closes only descriptors
    // that are not negative.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
    // With quiet set, log_ stays null. A log file that cannot be opened for appending falls back
    // to stderr, which the destructor leaves open.
    if (!settings_.quiet) {
        if (!settings_.logFile.empty())
            log_ = std::fopen(settings_.logFile.c_str(), "a");
        if (!log_)
            log_ = stderr;
    }
}

ControllerSim::~ControllerSim()
{
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    if (wakeRead_ >= 0)
        ::close(wakeRead_);
    if (wakeWrite_ >= 0)
        ::close(wakeWrite_);
    if (log_ && log_ != stderr)
        std::fclose(log_);
}

ConfigurationImage ControllerSim::Image() const
{
    std::lock_guard lock(mutex_);
    ConfigurationImage image;
    // Each transfer block is copied from its controller address, as many bytes as the image's area
    // for it holds; SetImage does the reverse.
    for (const auto& block : kTransferBlocks) {
        auto area = image.area(block.id);
        std::copy_n(memory_.begin() + block.controllerAddress, area.size(), area.begin());
    }
    return image;
}

void ControllerSim::SetImage(const ConfigurationImage& image)
{
    std::lock_guard lock(mutex_);
    for (const auto& block : kTransferBlocks) {
        const auto area = image.area(block.id);
        std::copy(area.begin(), area.end(), memory_.begin() + block.controllerAddress);
    }
}

bool ControllerSim::LoadFile(const std::string& path, std::string& error)
{
    ConfigurationImage image;
    const auto status = LoadConfigFile(image, path);
    // On failure memory is left unchanged, and the error tells a wrong check byte apart from any
    // other load failure.
    if (status != kConfigLoaded) {
        error = status == kConfigBadCheckByte ? "check byte wrong in " + path : "cannot read " + path;
        return false;
    }
    SetImage(image);
    return true;
}

bool ControllerSim::SaveFile(const std::string& path, std::string& error)
{
    if (SaveConfigFile(Image(), path).status != kConfigSaved) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ControllerSim::SaveOnExit(std::string& error)
{
    // When no save file is named, this counts as success and error is left untouched.
    if (settings_.saveFile.empty())
        return true;
    return SaveFile(settings_.saveFile, error);
}

int ControllerSim::Count(SimCommand command) const
{
    std::lock_guard lock(mutex_);
    return counts_[static_cast<std::size_t>(command)];
}

std::string ControllerSim::StatsLine() const
{
    std::lock_guard lock(mutex_);
    std::string out;
    for (int i = 0; i < kSimCommandCount; ++i) {
        if (!out.empty())
            out += ' ';
        out += std::string(CommandName(static_cast<SimCommand>(i))) + "=" +
               std::to_string(counts_[static_cast<std::size_t>(i)]);
    }
    return out;
}

} // namespace tarnex::sim
