// tarnex-sim: a Tarnex controller on a pseudo-terminal, for learning and testing the
// programmer without the hardware.
#include "sim/ControllerSim.h"
#include "sim/DemoScenario.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The only way the signal handler can reach the emulator. It is set just before the handlers are
// installed and reset to null after Run returns, so a signal outside that span does nothing.
tarnex::sim::ControllerSim* g_sim = nullptr;

// Only asks the emulator to stop. Run then returns in main, which saves the memory and removes the
// link, so an interrupt still ends in an orderly way.
void OnSignal(int)
{
    if (g_sim)
        g_sim->Stop();
}

void PrintHelp()
{
    std::cout
        << "Usage: tarnex-sim [OPTIONS]\n\n"
           "Emulates a Tarnex GSM controller on a pseudo-terminal. The first line printed is\n"
           "the device to give the programmer as its port (or use --link). Then every line\n"
           "typed on standard input is a control command, answered with one line; end of\n"
           "input or 'quit' stops the emulator.\n\n"
           "Options:\n"
           "  --fast               no line pacing (the real line runs at 4800 baud)\n"
           "  --link PATH          make PATH a symbolic link to the device; a link named\n"
           "                       /dev/ttyNAME shows in the program's port list as ttyNAME\n"
           "  --load FILE          controller memory from a *.cnt file (default: defaults)\n"
           "  --save FILE          write the memory to FILE on exit and on 'save'\n"
           "  --log FILE           frame log to FILE instead of standard error\n"
           "  --quiet              no frame log\n"
           "  --version TEXT       firmware version (default QK.05.06)\n"
           "  --network N          GSM state byte (default 4, registered)\n"
           "  --imei TEXT          IMEI reply text, 20 characters\n"
           "  --fault SPEC         start with a fault (repeatable; see below)\n"
           "  --no-control         ignore standard input; stop on SIGINT/SIGTERM only\n"
           "  --demo               demonstration: a sample configuration, a modem that\n"
           "                       registers, drifting inputs, a touch key now and then\n"
           "  -h, --help           this text\n\n"
           "Faults:\n"
        << tarnex::sim::FaultHelp() << "\nControl commands:\n"
        << tarnex::sim::ControllerSim::ControlHelp();
}

int Fail(const std::string& message)
{
    std::cerr << "tarnex-sim: " << message << "\n(try tarnex-sim --help)\n";
    // Every usage or setup error exits with 64. Device, link and save failures use 1 instead.
    return 64;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tarnex::sim;
    SimSettings settings;
    std::string loadFile, linkPath;
    std::vector<std::string> faults;
    bool control = true;
    bool demo = false;

    // The program name is left out, so the arguments are indexed from 0.
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this option's value and moves i past it. When the option is
        // the last argument it returns false, and the chain falls through to the
        // unknown-or-incomplete error. For example, "--log" alone fails.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") {
            PrintHelp();
            return 0;
        } else if (a == "--fast") {
            settings.fast = true;
        } else if (a == "--quiet") {
            settings.quiet = true;
        } else if (a == "--no-control") {
            control = false;
        } else if (a == "--demo") {
            demo = true;
        } else if (a == "--link" && value(linkPath)) {
        } else if (a == "--load" && value(loadFile)) {
        } else if (a == "--save" && value(settings.saveFile)) {
        } else if (a == "--log" && value(settings.logFile)) {
        } else if (a == "--imei" && value(settings.imei)) {
        } else if (a == "--version" && value(v)) {
            if (v.size() > 8)
                return Fail("--version takes at most 8 characters");
            settings.version = v;
        } else if (a == "--network" && value(v)) {
            try {
                // std::stoi reads a leading number, so "4x" gives 4. It throws on text with no
                // number or on int overflow; the range check below then rejects values such as
                // "300".
                settings.networkState = std::stoi(v);
            } catch (...) {
                return Fail("--network wants a number 0-255");
            }
            if (settings.networkState < 0 || settings.networkState > 255)
                return Fail("--network wants a number 0-255");
        } else if (a == "--fault" && value(v)) {
            faults.push_back(v);
        } else {
            return Fail("unknown or incomplete option '" + a + "'");
        }
    }

    ControllerSim sim(settings);
    // The order matters: the demo image is set first, a --load file then replaces it, and faults
    // apply to whichever memory results.
    if (demo)
        sim.SetImage(DemoConfiguration());
    if (!loadFile.empty()) {
        std::string error;
        if (!sim.LoadFile(loadFile, error))
            return Fail(error);
    }
    for (const auto& f : faults) {
        // A --fault goes through the same control command as a typed "fault" line. Any answer not
        // starting with "ok" stops start-up before the device opens.
        const std::string answer = sim.Control("fault " + f);
        if (answer.rfind("ok", 0) != 0)
            return Fail("--fault " + f + ": " + answer);
    }

    std::string device;
    try {
        device = sim.OpenPty();
    } catch (const std::exception& e) {
        std::cerr << "tarnex-sim: " << e.what() << "\n";
        return 1;
    }
    if (!linkPath.empty()) {
        ::unlink(linkPath.c_str()); // an old link of an earlier run
        if (::symlink(device.c_str(), linkPath.c_str()) != 0) {
            std::cerr << "tarnex-sim: cannot link " << linkPath << ": " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    // The device is the first line of output and is flushed at once, so a reader of standard
    // output gets it before Run takes over.
    std::printf("%s\n", device.c_str());
    std::fflush(stdout);

    g_sim = &sim;
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    // With SIGPIPE ignored, a reader that closes standard output makes writes fail instead of
    // ending the process before the save.
    std::signal(SIGPIPE, SIG_IGN);

    // Stop is called whether or not Start ran.
    DemoScenario scenario(sim);
    if (demo)
        scenario.Start();
    // With --no-control, -1 means no control input, so only a signal ends Run.
    sim.Run(control ? STDIN_FILENO : -1, STDOUT_FILENO);
    scenario.Stop();
    g_sim = nullptr;

    int status = 0;
    std::string error;
    // The save runs after Run has returned. If it fails, the status becomes 1, but the link is
    // still removed.
    if (!sim.SaveOnExit(error)) {
        std::cerr << "tarnex-sim: " << error << "\n";
        status = 1;
    }
    if (!linkPath.empty())
        ::unlink(linkPath.c_str());
    return status;
}
