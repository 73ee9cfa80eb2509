#pragma once
// A TComPort already open on the far end a test needs: a bare pseudo-terminal that the
// test plays itself, or tarnex-sim.
//
//     tarnex::test::SimPort line({"--fast", "--network", "5"});
//     Transact(line.port, MakeIdentify(), reply);
//     line.sim.control("fault bad-checksum 1");
#include "serial/ComPort.h"
#include "support/PtyPair.h"
#include "support/SimProcess.h"

#include <string>
#include <vector>

namespace tarnex::test {

struct PtyPort {
    PtyPort();
    PtyPair pty;
    TComPort port;
};

struct SimPort {
    // Arguments of tarnex-sim, as for SimProcess.
    explicit SimPort(const std::vector<std::string>& args = {"--fast"});
    SimProcess sim;
    TComPort port;
};

} // namespace tarnex::test
