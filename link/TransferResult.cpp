/*
 * Gives every transfer result kind its operator text and label colour through one table, indexed
 * by the kind's value. A compile-time check keeps the rows in enum order with exactly one row per
 * kind. ResultText builds the shown label from the row, the block suffix and the detail lines. The
 * factory functions fill in the detail for results that need an explanation. Success means a blue
 * row.
 */
#include "link/TransferResult.h"

#include "image/OperatorText.h"

#include <array>

namespace tarnex {

namespace {

using Kind = TransferResultKind;

// The row's kind is stored only so that InKindOrder can check that the row sits at the kind's
// index.
struct ResultRow {
    Kind kind;
    OperatorText text; // %1 is the result's argument
    LabelColour colour;
};

// Short names that keep each table row on a few lines.
constexpr auto R = LabelColour::Red;
constexpr auto B = LabelColour::Blue;

// Rows must follow the enum's order; RowOf indexes this array directly by the kind's value.
constexpr std::array kResults{
    ResultRow{Kind::PortNotFound, {TARNEX_TEXT("TransferResult", "Указанный COM порт не найден"),
                                   "The selected COM port was not found"}, R},
    ResultRow{Kind::PortBusy, {TARNEX_TEXT("TransferResult", "Указанный COM порт занят"),
                               "The selected COM port is in use"}, R},
    ResultRow{Kind::PortNoAccess, {TARNEX_TEXT("TransferResult", "Нет доступа к указанному COM порту"),
                                   "No access to the selected COM port"}, R},
    ResultRow{Kind::PortNotSerial, {TARNEX_TEXT("TransferResult", "Указанное устройство не COM порт"),
                                    "The selected device is not a COM port"}, R},
    ResultRow{Kind::PortUnusable, {TARNEX_TEXT("TransferResult", "Указанный COM порт не открывается"),
                                   "The selected COM port does not open"}, R},
    ResultRow{Kind::ControllerNotFound, {TARNEX_TEXT("TransferResult", "Контроллер не найден на %1"),
                                         "Controller not found on %1"}, R},
    ResultRow{Kind::UnsupportedVersion, {TARNEX_TEXT("TransferResult", "Контроллер версии %1 не поддерживается"),
                                         "Controller version %1 is not supported"}, R},
    ResultRow{Kind::TransferError, {TARNEX_TEXT("TransferResult", "Ошибка передачи данных"),
                                    "Data transfer error"}, R},
    ResultRow{Kind::WriteRefused, {TARNEX_TEXT("TransferResult", "Ошибка передачи данных, код ошибки %1"),
                                   "Data transfer error, error code %1"}, R},
    ResultRow{Kind::VerifyError, {TARNEX_TEXT("TransferResult", "Ошибка в конфигурации контроллера"),
                                  "Error in the controller's configuration"}, R},
    ResultRow{Kind::Differs, {TARNEX_TEXT("TransferResult", "Конфигурация контроллера отличается от текущей"),
                              "The controller's configuration differs from the current one"}, R},
    ResultRow{Kind::NoBackup, {TARNEX_TEXT("TransferResult", "Резервная копия не сохранена"),
                               "The backup was not saved"}, R},
    ResultRow{Kind::EndNotSent, {TARNEX_TEXT("TransferResult", "Программирование не завершено: команда завершения не передана"),
                                 "Programming not ended: the end-of-programming command was not sent"}, R},
    ResultRow{Kind::Interrupted, {TARNEX_TEXT("TransferResult", "Передача прервана"), "Transfer interrupted"}, R},
    ResultRow{Kind::OtherSite, {TARNEX_TEXT("TransferResult", "Контроллер принадлежит объекту «%1»"),
                                "The controller belongs to the site “%1”"}, R},
    ResultRow{Kind::Programmed, {TARNEX_TEXT("TransferResult", "Программирование завершено успешно"),
                                 "Programming completed successfully"}, B},
    ResultRow{Kind::ProgrammedBytes, {TARNEX_TEXT("TransferResult", "Программирование завершено успешно: %1 байт"),
                                      "Programming completed successfully: %1 bytes"}, B},
    ResultRow{Kind::Read, {TARNEX_TEXT("TransferResult", "Конфигурация считана"), "Configuration read"}, B},
    ResultRow{Kind::Matches, {TARNEX_TEXT("TransferResult", "Конфигурация контроллера соответствует текущей"),
                              "The controller's configuration matches the current one"}, B},
    ResultRow{Kind::Imei, {"TransferResult", "%1", "%1"}, B}, // shown as it came, in any language
};

// Fails if any row's kind differs from its index, or if the count differs from the last enumerator
// plus one. For example, a new kind added without a row breaks the build.
constexpr bool InKindOrder()
{
    for (std::size_t i = 0; i < kResults.size(); ++i)
        if (static_cast<std::size_t>(kResults[i].kind) != i)
            return false;
    return kResults.size() == static_cast<std::size_t>(Kind::Imei) + 1;
}
static_assert(InKindOrder(), "one row per kind, in the kinds' order");

// Short: the dialog's label has room for little more than a full program's texts.
constexpr OperatorText kInBlock{TARNEX_TEXT("TransferResult", ", блок %1"), ", block %1"};

// Detail texts used by the factory functions below; %1 is a byte count or a site's name.
constexpr OperatorText kEndNotSentAdvice{
    TARNEX_TEXT("TransferResult", "Контроллер хранит записанную конфигурацию, но не получил команду завершения "
                                  "программирования. Проверьте связь и запрограммируйте контроллер снова полностью."),
    "The controller holds the configuration written but was not told to end programming. Check the connection "
    "and program the controller again in full."};
constexpr OperatorText kUnchanged{TARNEX_TEXT("TransferResult", "Контроллер не изменён."),
                                  "The controller was not changed."};
constexpr OperatorText kChangedNotEnded{
    TARNEX_TEXT("TransferResult", "Контроллер изменён (записано %1 байт), но программирование не завершено: "
                                  "запрограммируйте его снова полностью."),
    "The controller was changed (%1 bytes written) but programming was not ended: program it again in full."};

constexpr OperatorText kOtherSiteStopped{
    TARNEX_TEXT("TransferResult", "Программирование объекта «%1» остановлено: контроллер не изменён."),
    "Programming of the site “%1” was stopped: the controller was not changed."};

// No range check here: it relies on the static_assert above and on a valid enum value.
const ResultRow& RowOf(Kind kind)
{
    return kResults[static_cast<std::size_t>(kind)];
}

} // namespace

// The advice always comes first, and the port's trouble follows on its own line only when one is
// given.
TransferResult EndNotSentResult(const std::string& portTrouble)
{
    return {Kind::EndNotSent, {}, 0, Say(kEndNotSentAdvice) + (portTrouble.empty() ? "" : "\n" + portTrouble)};
}

// The other site's name fills the headline's %1; the site that was being programmed appears in the
// detail.
TransferResult OtherSiteResult(const std::string& otherSite, const std::string& site)
{
    return {Kind::OtherSite, otherSite, 0, Say(kOtherSiteStopped, {site})};
}

// For example, 300 gives the "changed, 300 bytes written" detail; 0 or less means the controller
// was left unchanged.
TransferResult InterruptedResult(int bytesWritten)
{
    return {Kind::Interrupted, {}, 0,
            bytesWritten > 0 ? Say(kChangedNotEnded, {std::to_string(bytesWritten)}) : Say(kUnchanged)};
}

LabelColour ColourOf(TransferResultKind kind)
{
    return RowOf(kind).colour;
}

// Blue rows are Programmed, ProgrammedBytes, Read, Matches and Imei; every other kind is red.
bool Succeeded(TransferResultKind kind)
{
    return ColourOf(kind) == LabelColour::Blue;
}

// For example, WriteRefused with argument "3" and block 2 gives "Data transfer error, error code
// 3, block 2", followed by any detail on the next line. An IMEI result shows its argument as it
// came.
std::string ResultText(const TransferResult& result)
{
    std::string text = result.kind == Kind::Imei ? result.argument : Say(RowOf(result.kind).text, {result.argument});
    if (result.block > 0)
        text += Say(kInBlock, {std::to_string(result.block)});
    if (!result.detail.empty())
        text += "\n" + result.detail;
    return text;
}

// Only WriteRefused gets a note: the code "0" gives the mismatched-echo text, and any other code
// is reported as unknown.
std::string ResultNote(const TransferResult& result)
{
    if (result.kind != Kind::WriteRefused)
        return {};
    // The link says only that 0 means "accepted": a 0 here comes with an echo of another
    // address or count. What the controller's other codes mean it does not say.
    static constexpr OperatorText kEchoOfAnotherWrite{
        TARNEX_TEXT("TransferResult",
                    "Код 0: контроллер принял запись, но в его ответе другой адрес или длина. Повторите программирование."),
        "Code 0: the controller accepted a write, but its reply names another address or length. Program it again."};
    static constexpr OperatorText kUnknownCode{
        TARNEX_TEXT("TransferResult", "Код %1 неизвестен: контроллер не принял запись. Повторите программирование."),
        "Unknown code %1: the controller did not accept the write. Program it again."};
    return result.argument == "0" ? Say(kEchoOfAnotherWrite) : Say(kUnknownCode, {result.argument});
}

} // namespace tarnex
