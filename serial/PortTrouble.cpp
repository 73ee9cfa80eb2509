#include "serial/PortTrouble.h"

#include <cerrno>
#include <cstring>

namespace tarnex {

namespace {

// Every text the operator reads about a port failure, in one place.
const char kNoDevice[] = "Устройства %DEVICE% нет: адаптер не подключён или порт назван неверно. "
                         "Подключите адаптер или выберите другой порт.";
const char kNoAccess[] = "Нет доступа к %DEVICE%: порт открывают только члены группы %GROUP%. "
                         "Выполните в терминале: sudo usermod -aG %GROUP% $USER, затем выйдите из сеанса "
                         "и войдите снова.";
const char kNoAccessRelogin[] = "Нет доступа к %DEVICE%: вы уже в группе %GROUP%, но этот сеанс начат раньше. "
                                "Выйдите из сеанса и войдите снова.";
const char kBusy[] = "Порт %DEVICE% занят другой программой. Закройте её и выберите порт снова.";
const char kBusyBy[] = "Порт %DEVICE% занят другой программой: %HOLDER%. Закройте её и выберите порт снова.";
const char kVanished[] = "Устройство %DEVICE% пропало: адаптер отключён. "
                         "Подключите его и выберите порт снова.";
const char kNotSerial[] = "%DEVICE% не последовательный порт. Выберите другое устройство.";
const char kOther[] = "Порт %DEVICE% не открывается: %REASON%.";
const char kStateMissing[] = " не найден.";
const char kStateBusy[] = " занят.";
const char kStateNoAccess[] = " нет доступа.";
const char kDefaultGroup[] = "dialout";
const char kUnnamed[] = "(без имени)";

void Substitute(std::string& text, const std::string& key, const std::string& value)
{
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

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
    std::string text;
    switch (trouble.cause) {
    case PortTrouble::Cause::None: return {};
    case PortTrouble::Cause::NoDevice: text = kNoDevice; break;
    case PortTrouble::Cause::NoAccess: text = trouble.memberAfterLogin ? kNoAccessRelogin : kNoAccess; break;
    case PortTrouble::Cause::Busy: text = trouble.holder.empty() ? kBusy : kBusyBy; break;
    case PortTrouble::Cause::Vanished: text = kVanished; break;
    case PortTrouble::Cause::NotSerial: text = kNotSerial; break;
    case PortTrouble::Cause::Other: text = kOther; break;
    }
    Substitute(text, "%DEVICE%", trouble.device.empty() ? std::string(kUnnamed) : trouble.device);
    Substitute(text, "%GROUP%", trouble.group.empty() ? std::string(kDefaultGroup) : trouble.group);
    Substitute(text, "%HOLDER%", trouble.holder);
    Substitute(text, "%REASON%", std::strerror(trouble.error));
    return text;
}

std::string PortStateText(const std::string& portName, PortTrouble::Cause cause)
{
    const char* state = kStateMissing;
    if (cause == PortTrouble::Cause::Busy)
        state = kStateBusy;
    else if (cause == PortTrouble::Cause::NoAccess)
        state = kStateNoAccess;
    return " " + portName + state;
}

} // namespace tarnex
