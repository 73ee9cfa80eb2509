/*
 * Each constructor points its port at the far end, the pty slave or tarnex-sim's device, then
 * opens it.
 */
#include "support/OpenPort.h"

namespace tarnex::test {

PtyPort::PtyPort()
{
    port.SetPort(pty.slavePath());
    port.Open();
}

SimPort::SimPort(const std::vector<std::string>& args) : sim(args)
{
    port.SetPort(sim.device());
    port.Open();
}

} // namespace tarnex::test
