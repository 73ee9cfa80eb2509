#pragma once
// A bare pseudo-terminal for port tests: the test plays the far end on the master side,
// the code under test opens slavePath() like any serial device.
#include <string>

namespace tarnex::test {

class PtyPair {
public:
    PtyPair();  // raw mode on the slave side; throws std::runtime_error on failure
    ~PtyPair(); // closes the master (which hangs up the slave side)
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    int master() const { return master_; }

    void send(const std::string& bytes);                  // to the slave side
    std::string receive(int maxBytes, int timeoutMs);     // from the slave side
    void closeMaster();                                   // hang up now

private:
    int master_ = -1;
    std::string slavePath_;
};

} // namespace tarnex::test
