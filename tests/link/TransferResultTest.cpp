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

} // namespace
} // namespace tarnex
