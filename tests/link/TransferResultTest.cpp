// The one table of transfer results: every kind's label and colour as the operator sees
// them, and how a result adds the block it failed in and the lines below its headline.
#include "link/TransferResult.h"

#include "image/OperatorText.h"

#include <gtest/gtest.h>

namespace tarnex {
namespace {

using Kind = TransferResultKind;

struct Row {
    TransferResult result;
    const char* russian;
    const char* english;
    LabelColour colour;
};

const Row kRows[] = {
    {{Kind::PortNotFound}, "Указанный COM порт не найден", "The selected COM port was not found", LabelColour::Red},
    {{Kind::PortBusy}, "Указанный COM порт занят", "The selected COM port is in use", LabelColour::Red},
    {{Kind::PortNoAccess}, "Нет доступа к указанному COM порту", "No access to the selected COM port", LabelColour::Red},
    {{Kind::PortNotSerial}, "Указанное устройство не COM порт", "The selected device is not a COM port",
     LabelColour::Red},
    {{Kind::PortUnusable}, "Указанный COM порт не открывается", "The selected COM port does not open",
     LabelColour::Red},
    {{Kind::ControllerNotFound, "COM2"}, "Контроллер не найден на COM2", "Controller not found on COM2",
     LabelColour::Red},
    {{Kind::UnsupportedVersion, "QK.05.05"}, "Контроллер версии QK.05.05 не поддерживается",
     "Controller version QK.05.05 is not supported", LabelColour::Red},
    {{Kind::TransferError}, "Ошибка передачи данных", "Data transfer error", LabelColour::Red},
    {{Kind::WriteRefused, "7"}, "Ошибка передачи данных, код ошибки 7", "Data transfer error, error code 7",
     LabelColour::Red},
    {{Kind::VerifyError}, "Ошибка в конфигурации контроллера", "Error in the controller's configuration",
     LabelColour::Red},
    {{Kind::Differs}, "Конфигурация контроллера отличается от текущей",
     "The controller's configuration differs from the current one", LabelColour::Red},
    {{Kind::NoBackup}, "Резервная копия не сохранена", "The backup was not saved", LabelColour::Red},
    {{Kind::EndNotSent}, "Программирование не завершено: команда завершения не передана",
     "Programming not ended: the end-of-programming command was not sent", LabelColour::Red},
    {{Kind::Interrupted}, "Передача прервана", "Transfer interrupted", LabelColour::Red},
    {{Kind::OtherSite, "Банк"}, "Контроллер принадлежит объекту «Банк»", "The controller belongs to the site “Банк”",
     LabelColour::Red},
    {{Kind::Programmed}, "Программирование завершено успешно", "Programming completed successfully",
     LabelColour::Blue},
    {{Kind::ProgrammedBytes, "26"}, "Программирование завершено успешно: 26 байт",
     "Programming completed successfully: 26 bytes", LabelColour::Blue},
    {{Kind::Read}, "Конфигурация считана", "Configuration read", LabelColour::Blue},
    {{Kind::Matches}, "Конфигурация контроллера соответствует текущей",
     "The controller's configuration matches the current one", LabelColour::Blue},
    // The modem's reply is shown as it came, %1 included.
    {{Kind::Imei, "35209900176148%1"}, "35209900176148%1", "35209900176148%1", LabelColour::Blue},
    // A failure of programming only what differs names its block; a port's trouble or the
    // cause of a lost backup goes on the lines below.
    {{Kind::WriteRefused, "9", 4}, "Ошибка передачи данных, код ошибки 9, блок 4",
     "Data transfer error, error code 9, block 4", LabelColour::Red},
    {{Kind::NoBackup, {}, 0, "/backups/x: Permission denied"},
     "Резервная копия не сохранена\n/backups/x: Permission denied",
     "The backup was not saved\n/backups/x: Permission denied", LabelColour::Red},
};

class EnglishTexts {
public:
    EnglishTexts() { UseTextColumn(TextLanguage::English); }
    ~EnglishTexts() { UseTextColumn(TextLanguage::Russian); }
};

TEST(TransferResultTest, EveryKindHasItsLabelAndColour)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.russian);
        EXPECT_EQ(ResultText(row.result), row.russian);
        EXPECT_EQ(ColourOf(row.result.kind), row.colour);
        EXPECT_EQ(Succeeded(row.result.kind), row.colour == LabelColour::Blue);
        const EnglishTexts english;
        EXPECT_EQ(ResultText(row.result), row.english);
    }
}

TEST(TransferResultTest, AWriteErrorCodeIsExplainedAsFarAsTheLinkMakesItClear)
{
    // Status 0 is "accepted": reported as an error only when the reply's echo named
    // another address or count. Any other code the controller does not explain.
    const struct {
        TransferResult result;
        const char* russian;
        const char* english;
    } cases[] = {
        {{Kind::WriteRefused, "0"},
         "Код 0: контроллер принял запись, но в его ответе другой адрес или длина. Повторите программирование.",
         "Code 0: the controller accepted a write, but its reply names another address or length. Program it "
         "again."},
        {{Kind::WriteRefused, "7"}, "Код 7 неизвестен: контроллер не принял запись. Повторите программирование.",
         "Unknown code 7: the controller did not accept the write. Program it again."},
        {{Kind::WriteRefused, "255", 4}, "Код 255 неизвестен: контроллер не принял запись. Повторите программирование.",
         "Unknown code 255: the controller did not accept the write. Program it again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.argument);
        EXPECT_EQ(ResultNote(c.result), c.russian);
        const EnglishTexts english;
        EXPECT_EQ(ResultNote(c.result), c.english);
    }
    // Every other result says enough by itself.
    for (const Row& row : kRows)
        if (row.result.kind != Kind::WriteRefused) {
            EXPECT_EQ(ResultNote(row.result), "") << row.russian;
        }
}

// What a stop, a controller of another site or an end that did not go out leaves in the controller, in the language in
// use when the result is made, with the port's trouble below.
TEST(TransferResultTest, StopAndUnsentEndSayWhatTheControllerHolds)
{
    EXPECT_EQ(ResultText(InterruptedResult(0)), "Передача прервана\nКонтроллер не изменён.");
    EXPECT_EQ(ResultText(OtherSiteResult("Банк", "Аптека")),
              "Контроллер принадлежит объекту «Банк»\nПрограммирование объекта «Аптека» остановлено: контроллер не "
              "изменён.");
    EXPECT_EQ(ResultText(EndNotSentResult("X")),
              "Программирование не завершено: команда завершения не передана\nКонтроллер хранит записанную "
              "конфигурацию, но не получил команду завершения программирования. Проверьте связь и запрограммируйте "
              "контроллер снова полностью.\nX");
    const EnglishTexts english;
    EXPECT_EQ(ResultText(InterruptedResult(1840)),
              "Transfer interrupted\nThe controller was changed (1840 bytes written) but programming was not ended: "
              "program it again in full.");
    EXPECT_EQ(ResultText(OtherSiteResult("Bank", "Shop")),
              "The controller belongs to the site “Bank”\nProgramming of the site “Shop” was stopped: the controller "
              "was not changed.");
    EXPECT_EQ(ResultText(EndNotSentResult({})),
              "Programming not ended: the end-of-programming command was not sent\nThe controller holds the "
              "configuration written but was not told to end programming. Check the connection and program the "
              "controller again in full.");
}

} // namespace
} // namespace tarnex
