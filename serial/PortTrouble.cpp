#include "serial/PortTrouble.h"

#include "image/OperatorText.h"

#include <cerrno>
#include <cstring>

namespace tarnex {

namespace {

// Every text the operator reads about a port failure, in one place. %1 is the device.
constexpr OperatorText kNoDevice{
    TARNEX_TEXT("PortTrouble", "Устройства %1 нет: адаптер не подключён или порт назван неверно. "
                               "Подключите адаптер или выберите другой порт."),
    "There is no device %1: the adapter is not plugged in or the port is misnamed. "
    "Plug the adapter in or choose another port."};
constexpr OperatorText kNoAccess{
    TARNEX_TEXT("PortTrouble", "Нет доступа к %1: порт открывают только члены группы %2. "
                               "Выполните в терминале: sudo usermod -aG %2 $USER, затем выйдите из сеанса "
                               "и войдите снова."),
    "No access to %1: only members of the group %2 may open the port. "
    "Run in a terminal: sudo usermod -aG %2 $USER, then log out and log in again."};
constexpr OperatorText kNoAccessRelogin{
    TARNEX_TEXT("PortTrouble", "Нет доступа к %1: вы уже в группе %2, но этот сеанс начат раньше. "
                               "Выйдите из сеанса и войдите снова."),
    "No access to %1: you are in the group %2 already, but this session started before that. "
    "Log out and log in again."};
constexpr OperatorText kBusy{
    TARNEX_TEXT("PortTrouble", "Порт %1 занят другой программой. Закройте её и выберите порт снова."),
    "The port %1 is in use by another program. Close it and choose the port again."};
constexpr OperatorText kBusyBy{
    TARNEX_TEXT("PortTrouble", "Порт %1 занят другой программой: %2. Закройте её и выберите порт снова."),
    "The port %1 is in use by another program: %2. Close it and choose the port again."};
constexpr OperatorText kVanished{
    TARNEX_TEXT("PortTrouble", "Устройство %1 пропало: адаптер отключён. Подключите его и выберите порт снова."),
    "The device %1 has gone: the adapter was unplugged. Plug it in and choose the port again."};
constexpr OperatorText kNotSerial{
    TARNEX_TEXT("PortTrouble", "%1 не последовательный порт. Выберите другое устройство."),
    "%1 is not a serial port. Choose another device."};
constexpr OperatorText kOther{TARNEX_TEXT("PortTrouble", "Порт %1 не открывается: %2."),
                              "The port %1 does not open: %2."};
// The status line's word for a port that is not open; %1 is the port's name.
constexpr OperatorText kStateMissing{TARNEX_TEXT("PortTrouble", " %1 не найден."), " %1 not found."};
constexpr OperatorText kStateBusy{TARNEX_TEXT("PortTrouble", " %1 занят."), " %1 in use."};
constexpr OperatorText kStateNoAccess{TARNEX_TEXT("PortTrouble", " %1 нет доступа."), " %1 no access."};
constexpr OperatorText kUnnamed{TARNEX_TEXT("PortTrouble", "(без имени)"), "(unnamed)"};
const char kDefaultGroup[] = "dialout";

} // namespace

PortTrouble::Cause CauseOf(int error)
{
    switch (error) {
    case 0: return PortTrouble::Cause::None;
    case ENOENT:
    case ENXIO: return PortTrouble::Cause::NoDevice;
    case EACCES:
    case EPERM: return PortTrouble::Cause::NoAccess;
    case EBUSY: return PortTrouble::Cause::Busy;
    case EIO:
    case ENODEV: return PortTrouble::Cause::Vanished;
    case ENOTTY: return PortTrouble::Cause::NotSerial;
    default: return PortTrouble::Cause::Other;
    }
}

std::string PortTroubleText(const PortTrouble& trouble)
{
    const std::string device = trouble.device.empty() ? Say(kUnnamed) : trouble.device;
    const std::string group = trouble.group.empty() ? std::string(kDefaultGroup) : trouble.group;
    switch (trouble.cause) {
    case PortTrouble::Cause::None: return {};
    case PortTrouble::Cause::NoDevice: return Say(kNoDevice, {device});
    case PortTrouble::Cause::NoAccess: return Say(trouble.memberAfterLogin ? kNoAccessRelogin : kNoAccess, {device, group});
    case PortTrouble::Cause::Busy:
        return trouble.holder.empty() ? Say(kBusy, {device}) : Say(kBusyBy, {device, trouble.holder});
    case PortTrouble::Cause::Vanished: return Say(kVanished, {device});
    case PortTrouble::Cause::NotSerial: return Say(kNotSerial, {device});
    case PortTrouble::Cause::Other: return Say(kOther, {device, std::strerror(trouble.error)});
    }
    return {};
}

std::string PortStateText(const std::string& portName, PortTrouble::Cause cause)
{
    if (cause == PortTrouble::Cause::Busy)
        return Say(kStateBusy, {portName});
    if (cause == PortTrouble::Cause::NoAccess)
        return Say(kStateNoAccess, {portName});
    return Say(kStateMissing, {portName});
}

} // namespace tarnex
