/*
 * Turns a system error met on a port into a cause and a message the operator can act on. CauseOf
 * maps the error number alone to a PortTrouble cause. PortTroubleText then picks one text per
 * cause, filling %1 with the device and the other slots from the trouble's fields: group, holder,
 * owner, mode and kernel name. PortStateText gives the short status-line word from only a port
 * name and a cause. Errors with no cause of their own are worded through the kSystemErrors table,
 * or by their bare number when the table lacks them.
 */
#include "serial/PortTrouble.h"

#include "image/OperatorText.h"

#include <cerrno>

namespace tarnex {

namespace {

// Every text the operator reads about a port failure, in one place. %1 is the device.
constexpr OperatorText kNoDevice{
    TARNEX_TEXT("PortTrouble", "Устройства %1 нет: адаптер не подключён или порт назван неверно. "
                               "Подключите адаптер или выберите другой порт."),
    "There is no device %1: the adapter is not plugged in or the port is misnamed. "
    "Plug the adapter in or choose another port."};
// Used when the device's group grants access and the user is not yet in it. %2 is the group, which
// is dialout when the trouble carries none.
constexpr OperatorText kNoAccess{
    TARNEX_TEXT("PortTrouble", "Нет доступа к %1: порт открывают только члены группы %2. "
                               "Выполните в терминале: sudo usermod -aG %2 $USER, затем выйдите из сеанса "
                               "и войдите снова."),
    "No access to %1: only members of the group %2 may open the port. "
    "Run in a terminal: sudo usermod -aG %2 $USER, then log out and log in again."};
// Chosen instead of kNoAccess when memberAfterLogin is set: joining again would not help, only a
// new session does.
constexpr OperatorText kNoAccessRelogin{
    TARNEX_TEXT("PortTrouble", "Нет доступа к %1: вы уже в группе %2, но этот сеанс начат раньше. "
                               "Выйдите из сеанса и войдите снова."),
    "No access to %1: you are in the group %2 already, but this session started before that. "
    "Log out and log in again."};
// %2 is the permission string, %3 the owner and %4 the kernel name, placed into the sample udev
// rule. The rule and the usermod command name dialout, not the looked-up group.
constexpr OperatorText kNoAccessOwnerOnly{
    TARNEX_TEXT("PortTrouble", "Нет доступа к %1: права устройства (%2, владелец %3) не дают открыть его никому, "
                               "кроме владельца. Обычный последовательный порт принадлежит группе dialout с правом "
                               "чтения и записи: задайте это правилом udev, например файлом "
                               "/etc/udev/rules.d/99-serial.rules со строкой "
                               "KERNEL==\"%4\", GROUP=\"dialout\", MODE=\"0660\"; затем выполните "
                               "sudo udevadm trigger и sudo usermod -aG dialout $USER, выйдите из сеанса и войдите "
                               "снова."),
    "No access to %1: the device's permissions (%2, owner %3) let no one but its owner open it. A normal serial "
    "port belongs to the group dialout with read and write access: set that with a udev rule, for example a file "
    "/etc/udev/rules.d/99-serial.rules with the line KERNEL==\"%4\", GROUP=\"dialout\", MODE=\"0660\"; then run "
    "sudo udevadm trigger and sudo usermod -aG dialout $USER, log out and log in again."};
// Only %1 and %2 are filled: when everyone may read and write, neither owner nor group explains
// the refusal.
constexpr OperatorText kNoAccessEveryone{
    TARNEX_TEXT("PortTrouble", "Нет доступа к %1, хотя права устройства (%2) разрешают чтение и запись всем: "
                               "открыть его не даёт система (права папки на пути к нему или политика безопасности). "
                               "Проверьте их: ls -ld %1 и папки над ним."),
    "No access to %1, although the device's permissions (%2) let everyone read and write it: the system refuses "
    "it (the permissions of a folder on its path, or a security policy). Check them: ls -ld %1 and the folders "
    "above it."};
// Used when the holding program could not be found, that is, when holder is empty.
constexpr OperatorText kBusy{
    TARNEX_TEXT("PortTrouble", "Порт %1 занят другой программой. Закройте её и выберите порт снова."),
    "The port %1 is in use by another program. Close it and choose the port again."};
// %2 is the holder text as it was found, for example a program name with its pid.
constexpr OperatorText kBusyBy{
    TARNEX_TEXT("PortTrouble", "Порт %1 занят другой программой: %2. Закройте её и выберите порт снова."),
    "The port %1 is in use by another program: %2. Close it and choose the port again."};
// Chosen for EIO and ENODEV, which CauseOf reads as the device having gone.
constexpr OperatorText kVanished{
    TARNEX_TEXT("PortTrouble", "Устройство %1 пропало: адаптер отключён. Подключите его и выберите порт снова."),
    "The device %1 has gone: the adapter was unplugged. Plug it in and choose the port again."};
// For ENOTTY. EISDIR shares the NotSerial cause but gets kFolder instead.
constexpr OperatorText kNotSerial{
    TARNEX_TEXT("PortTrouble", "%1 не последовательный порт. Выберите другое устройство."),
    "%1 is not a serial port. Choose another device."};
constexpr OperatorText kFolder{
    TARNEX_TEXT("PortTrouble", "%1 — папка, а не последовательный порт. Выберите устройство, например /dev/ttyUSB0."),
    "%1 is a folder, not a serial port. Choose a device, for example /dev/ttyUSB0."};
// %2 is what the system said, from the table below.
constexpr OperatorText kOther{TARNEX_TEXT("PortTrouble", "Порт %1 не открывается: %2."),
                              "The port %1 does not open: %2."};
// The status line's word for a port that is not open; %1 is the port's name.
constexpr OperatorText kStateMissing{TARNEX_TEXT("PortTrouble", " %1 не найден."), " %1 not found."};
// These words carry no remedy. NoDevice, Vanished and None all use kStateMissing.
constexpr OperatorText kStateBusy{TARNEX_TEXT("PortTrouble", " %1 занят."), " %1 in use."};
constexpr OperatorText kStateNoAccess{TARNEX_TEXT("PortTrouble", " %1 нет доступа."), " %1 no access."};
constexpr OperatorText kStateNotSerial{TARNEX_TEXT("PortTrouble", " %1 не COM порт."), " %1 is not a COM port."};
constexpr OperatorText kStateOther{TARNEX_TEXT("PortTrouble", " %1 не открывается."), " %1 does not open."};

// What the system says for the errors an open, a read or a write of a device can meet
// that no cause above covers, in the interface's language (strerror speaks English only).
struct SystemError {
    // Matched exactly against the error number. Each value appears once in the table, so its order
    // does not change any result.
    int error;
    OperatorText text;
};
// Several errors share one text: EMFILE and ENFILE, and EPROTO, EPIPE and ESHUTDOWN.
constexpr SystemError kSystemErrors[] = {
    {EMFILE, {TARNEX_TEXT("SystemError", "открыто слишком много файлов"), "too many files are open"}},
    {ENFILE, {TARNEX_TEXT("SystemError", "открыто слишком много файлов"), "too many files are open"}},
    {ENOMEM, {TARNEX_TEXT("SystemError", "не хватает памяти"), "out of memory"}},
    {EROFS, {TARNEX_TEXT("SystemError", "файловая система только для чтения"), "the file system is read-only"}},
    {ETXTBSY, {TARNEX_TEXT("SystemError", "файл занят"), "the file is busy"}},
    {EAGAIN, {TARNEX_TEXT("SystemError", "устройство временно недоступно"), "the device is temporarily unavailable"}},
    {EINTR, {TARNEX_TEXT("SystemError", "операция прервана"), "the operation was interrupted"}},
    {EINVAL, {TARNEX_TEXT("SystemError", "устройство не принимает настройки порта"),
              "the device does not take the port's settings"}},
    {ETIMEDOUT, {TARNEX_TEXT("SystemError", "устройство не ответило вовремя"), "the device did not respond in time"}},
    {EPROTO, {TARNEX_TEXT("SystemError", "ошибка связи с адаптером"), "communication with the adapter failed"}},
    {EPIPE, {TARNEX_TEXT("SystemError", "ошибка связи с адаптером"), "communication with the adapter failed"}},
    {ESHUTDOWN, {TARNEX_TEXT("SystemError", "ошибка связи с адаптером"), "communication with the adapter failed"}},
    {EBADF, {TARNEX_TEXT("SystemError", "порт закрыт"), "the port is closed"}},
};
// Covers any error the table lacks; for example, 95 reads as "system error 95".
constexpr OperatorText kSystemErrorNumber{TARNEX_TEXT("SystemError", "системная ошибка %1"), "system error %1"};

// Linear search over the table; the first entry with the same number wins.
std::string SystemErrorText(int error)
{
    for (const SystemError& known : kSystemErrors)
        if (known.error == error)
            return Say(known.text);
    return Say(kSystemErrorNumber, {std::to_string(error)});
}
// Used as %1 in every message when trouble.device is empty.
constexpr OperatorText kUnnamed{TARNEX_TEXT("PortTrouble", "(без имени)"), "(unnamed)"};
// The group named in the join instructions when trouble.group is empty.
const char kDefaultGroup[] = "dialout";

// Picks the access-denied text by whom the permissions admit. OwnerOnly and Everyone need a remedy
// other than joining the group, so they use neither group nor memberAfterLogin.
std::string NoAccessText(const PortTrouble& trouble, const std::string& device, const std::string& group)
{
    switch (trouble.access) {
    case PortTrouble::Access::OwnerOnly:
        return Say(kNoAccessOwnerOnly, {device, trouble.mode, trouble.owner, trouble.kernelName});
    case PortTrouble::Access::Everyone: return Say(kNoAccessEveryone, {device, trouble.mode});
    // Group leaves the switch, so the join-or-relogin choice below also serves any value outside
    // the enum.
    case PortTrouble::Access::Group: break;
    }
    // Example: group uucp with memberAfterLogin true gives the relogin text naming uucp; with
    // false it gives the usermod command for uucp.
    return Say(trouble.memberAfterLogin ? kNoAccessRelogin : kNoAccess, {device, group});
}

} // namespace

// Maps by the error number alone. Errors from the path (ENOENT, ENXIO, ENOTDIR, ELOOP,
// ENAMETOOLONG) all become NoDevice, since in each case the adapter or the name must be checked.
PortTrouble::Cause CauseOf(int error)
{
    switch (error) {
    // Zero means no failure, which PortTroubleText turns into an empty string.
    case 0: return PortTrouble::Cause::None;
    case ENOENT:
    case ENXIO:
    case ENOTDIR: // a part of the path is no folder
    case ELOOP:
    case ENAMETOOLONG: return PortTrouble::Cause::NoDevice;
    case EACCES:
    case EPERM: return PortTrouble::Cause::NoAccess;
    case EBUSY: return PortTrouble::Cause::Busy;
    // EIO and ENODEV are both read as the adapter having been unplugged.
    case EIO:
    case ENODEV: return PortTrouble::Cause::Vanished;
    case ENOTTY:
    case EISDIR: return PortTrouble::Cause::NotSerial;
    // Anything unlisted, EAGAIN or EINVAL included, becomes Other and is worded through the
    // system-error table.
    default: return PortTrouble::Cause::Other;
    }
}

// Fills in a blank device and group before choosing, so every text gets a non-empty %1 and the
// join texts get a group.
std::string PortTroubleText(const PortTrouble& trouble)
{
    const std::string device = trouble.device.empty() ? Say(kUnnamed) : trouble.device;
    const std::string group = trouble.group.empty() ? std::string(kDefaultGroup) : trouble.group;
    switch (trouble.cause) {
    case PortTrouble::Cause::None: return {};
    case PortTrouble::Cause::NoDevice: return Say(kNoDevice, {device});
    case PortTrouble::Cause::NoAccess: return NoAccessText(trouble, device, group);
    case PortTrouble::Cause::Busy:
        // With holder empty the plain text is used; otherwise a holder such as "minicom, pid 1234"
        // fills %2.
        return trouble.holder.empty() ? Say(kBusy, {device}) : Say(kBusyBy, {device, trouble.holder});
    case PortTrouble::Cause::Vanished: return Say(kVanished, {device});
    // Within NotSerial, trouble.error decides the wording: EISDIR (a folder was chosen) gets the
    // folder text with an example device, and ENOTTY gets the general one.
    case PortTrouble::Cause::NotSerial: return Say(trouble.error == EISDIR ? kFolder : kNotSerial, {device});
    // This is the only case whose text shows the error itself, as the table's phrase or as "system
    // error N".
    case PortTrouble::Cause::Other: return Say(kOther, {device, SystemErrorText(trouble.error)});
    }
    // Reached only for a cause value outside the enum.
    return {};
}

// Needs only the port name and the cause, not the looked-up fields, so a cause from CauseOf alone
// is enough.
std::string PortStateText(const std::string& portName, PortTrouble::Cause cause)
{
    switch (cause) {
    case PortTrouble::Cause::Busy: return Say(kStateBusy, {portName});
    case PortTrouble::Cause::NoAccess: return Say(kStateNoAccess, {portName});
    case PortTrouble::Cause::NotSerial: return Say(kStateNotSerial, {portName});
    case PortTrouble::Cause::Other: return Say(kStateOther, {portName});
    case PortTrouble::Cause::None:
    case PortTrouble::Cause::NoDevice:
    // A vanished adapter and a port never found give the same status word, and so does None.
    case PortTrouble::Cause::Vanished: break;
    }
    return Say(kStateMissing, {portName});
}

} // namespace tarnex
