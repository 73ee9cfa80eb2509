#include "register/SqlRuntime.h"

#include <QCoreApplication>

namespace tarnex::reg {

namespace {

// QCoreApplication keeps references to these for its whole life.
int argumentCount = 1;
char programName[] = "tarnex";
char* arguments[] = {programName, nullptr};

} // namespace

SqlRuntime::SqlRuntime()
{
    if (QCoreApplication::instance() == nullptr)
        application_ = std::make_unique<QCoreApplication>(argumentCount, arguments);
}

SqlRuntime::~SqlRuntime() = default;

} // namespace tarnex::reg
