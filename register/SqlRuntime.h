#pragma once
// Qt SQL loads its database drivers through Qt's application object. The window has
// one; a program without (tarnex-cli, the benchmarks) keeps one of these alive while it
// uses the register.
#include <memory>

class QCoreApplication;

namespace tarnex::reg {

class SqlRuntime {
public:
    // Makes an application object unless the program already has one.
    SqlRuntime();
    ~SqlRuntime();
    SqlRuntime(const SqlRuntime&) = delete;
    SqlRuntime& operator=(const SqlRuntime&) = delete;

private:
    std::unique_ptr<QCoreApplication> application_;
};

} // namespace tarnex::reg
