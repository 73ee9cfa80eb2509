#pragma once
// A non-blocking pipe through which one thread ends another's poll(): Wake writes a
// byte, the waiter polls ReadEnd() beside its own descriptors and drains what came.
// A Wake with nobody waiting stays in the pipe and ends the next wait at once.
namespace tarnex {

class WakePipe {
public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    // -1 when no pipe could be made; a wait then cannot be woken this way.
    int ReadEnd() const { return read_; }
    // Any thread.
    void Wake();
    // Takes every byte written so far.
    void Drain();

private:
    int read_ = -1;
    int write_ = -1;
};

} // namespace tarnex
