/*
 * Checks the general settings panel against the bytes it reads from and writes to the main EEPROM
 * of a configuration image. Each test builds a fresh Panel fixture, types into or clicks the
 * panel's controls as the operator would, commits, and compares fixed byte ranges; most then fill
 * again to see what the controls show back. Fill copies the image into the controls and Commit
 * writes them back, so a Fill followed by a Commit is expected to leave every byte alone. The PIN
 * button tests replace the question and warning dialogs with sinks and count the PinSetRequested
 * signals the panel raises.
 */
#include "editor/GeneralPanel.h"

#include "editor/Cp1251.h"
#include "editor/MaskEdit.h"
#include "image/GeneralFields.h"
#include "support/WindowTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace tarnex;
using namespace tarnex::editor;
using tarnex::test::RetypeFromStart;
using tarnex::test::TypeInto;

namespace {

// The image is declared before the panel because the panel is built over it, and members are
// constructed in declaration order. The constructor applies the defaults, then prepares and fills
// input 0, so every control shows the default image before a test touches it.
struct Panel {
    ConfigurationImage image;
    GeneralPanel panel{image};
    Panel()
    {
        ApplyDefaults(image);
        panel.Prepare(0);
        panel.Fill(0);
    }
    // Copies count bytes of the main EEPROM starting at offset first, for comparison with expected
    // byte vectors; the range is not checked.
    std::vector<Byte> bytes(int first, int count) const
    {
        return {image.MainEeprom.begin() + first, image.MainEeprom.begin() + first + count};
    }
};

// Turns text into the Windows-1251 bytes the panel stores, so Cyrillic expectations need not be
// written as raw byte values.
std::vector<Byte> Cp1251Bytes(const QString& text)
{
    const std::string s = ToCp1251(text);
    return {s.begin(), s.end()};
}

} // namespace

// The SMS access code occupies bytes 113-120. Blanks are squeezed out, the text is followed by a 0
// terminator when there is room, and the remaining bytes are 0xFF. For example, "ab cd" becomes a
// b c d 00 FF FF FF. Eight characters fill all eight bytes with no terminator, and each Cyrillic
// letter takes one byte.
TEST(GeneralPanel, SmsAccessCodeClosesUpBlanksAndPadsWithZeroThenFF)
{
    struct Case {
        const char* typed;
        std::vector<Byte> stored;
        const char* shown; // after a fill
    };
    const Case cases[] = {
        {"ab cd", {'a', 'b', 'c', 'd', 0x00, 0xFF, 0xFF, 0xFF}, "abcd"},
        {"", {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"ABCDEFGH", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, "ABCDEFGH"},
        {"  X", {'X', 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "X"},
        {"Пароль1", {0xCF, 0xE0, 0xF0, 0xEE, 0xEB, 0xFC, '1', 0x00}, "Пароль1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Panel p;
        RetypeFromStart(p.panel.MaskEditPassword, QString::fromUtf8(c.typed));
        p.panel.Commit(0);
        EXPECT_EQ(p.bytes(113, 8), c.stored);
        p.panel.Fill(0);
        // MaskedText pads the unused places with blanks, so it is trimmed before being compared
        // with what was typed.
        EXPECT_EQ(p.panel.MaskEditPassword->MaskedText().trimmed(), QString::fromUtf8(c.shown));
    }
}

// The PIN (bytes 121-124), the SMS centre (125-133) and the DTMF password (111-112) are stored two
// digits per byte, padded with 0xFF. For example, PIN 1234 becomes 12 34 FF FF. The blank in "12
// 4" is dropped, so the digits close up to 12 4F, and a fill shows them as "124 ".
TEST(GeneralPanel, DigitFieldsPackTypedDigitsAndThePinIsHidden)
{
    Panel p;
    RetypeFromStart(p.panel.MaskEditPIN, QStringLiteral("1234"));
    RetypeFromStart(p.panel.MaskEditSMSCA, QStringLiteral("+79161234567"));
    RetypeFromStart(p.panel.MaskEditDTMFPass, QStringLiteral("12 4"));
    p.panel.Commit(0);
    EXPECT_EQ(p.bytes(121, 4), (std::vector<Byte>{0x12, 0x34, 0xFF, 0xFF}));
    EXPECT_EQ(p.bytes(125, 9), (std::vector<Byte>{0xA7, 0x91, 0x61, 0x23, 0x45, 0x67, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(p.bytes(111, 2), (std::vector<Byte>{0x12, 0x4F}));
    // The PIN edit shows a '#' for each digit, while text() still returns the digits themselves.
    EXPECT_EQ(p.panel.MaskEditPIN->displayText(), QStringLiteral("####"));

    p.panel.Fill(0);
    EXPECT_EQ(p.panel.MaskEditPIN->text(), QStringLiteral("1234"));
    EXPECT_EQ(p.panel.MaskEditSMSCA->MaskedText().trimmed(), QStringLiteral("+79161234567"));
    EXPECT_EQ(p.panel.MaskEditDTMFPass->MaskedText(), QStringLiteral("124 "));

    // An empty PIN shows nothing and stores FF FF FF FF; letters cannot be typed.
    RetypeFromStart(p.panel.MaskEditPIN, QStringLiteral("ab"));
    // Letters are refused as they are typed, so the PIN edit ends up empty and the commit stores
    // all 0xFF.
    EXPECT_EQ(p.panel.MaskEditPIN->displayText(), QString());
    p.panel.Commit(0);
    EXPECT_EQ(p.bytes(121, 4), (std::vector<Byte>{0xFF, 0xFF, 0xFF, 0xFF}));
}

// Byte 110 holds ACK in bit 0, the DTMF only-list flag in bit 2 and the dial priority in bits 3-4;
// bits 5-7 belong to no control. It starts as 0xB1. Unchecking ACK, checking the DTMF box and
// choosing priority 3 must give 0xA0 | 0x04 | 0x18 = 0xBC, which keeps the upper three bits
// unchanged.
TEST(GeneralPanel, FlagByteKeepsTheBitsOfNoControl)
{
    Panel p;
    p.image.MainEeprom[110] = 0xA0 | 0x01 | (2 << 3); // bits 5-7 = 101, ACK, priority 2
    p.panel.Fill(0);
    EXPECT_TRUE(p.panel.CheckBoxACK->isChecked());
    EXPECT_FALSE(p.panel.CheckBoxControlOnlyList->isChecked());
    EXPECT_FALSE(p.panel.CheckBoxDTMFControlOnlyList->isChecked());
    EXPECT_EQ(p.panel.ComboBoxDialPriority->currentIndex(), 2);
    EXPECT_EQ(p.panel.ComboBoxDialPriority->count(), 4);

    p.panel.CheckBoxACK->click();
    p.panel.CheckBoxDTMFControlOnlyList->click();
    p.panel.ComboBoxDialPriority->setCurrentIndex(3);
    p.panel.Commit(0);
    EXPECT_EQ(p.image.MainEeprom[110], 0xA0 | 0x04 | (3 << 3));
}

// The balance request is stored at bytes 152-154 as three ASCII digits; the '*' and '#' around
// them are not stored. In these cases, a request with a blank place or with no digit at all stores
// '1','0','0'. The threshold is stored as a word: it is trimmed and parsed, values above 65535
// saturate, and negative, empty or non-numeric text stores 0. The edit keeps the typed text until
// the next Fill shows the stored number.
TEST(GeneralPanel, BalanceFieldsFollowTheirRules)
{
    struct Case {
        const char* what;
        const char* request; // typed into the three digit places
        const char* threshold;
        std::vector<Byte> requestBytes;
        unsigned thresholdValue;
        const char* thresholdShown; // right after the commit
    };
    const Case cases[] = {
        {"complete request", "102", "500", {'1', '0', '2'}, 500, "500"},
        {"a digit left blank", "1 3", "0", {'1', '0', '0'}, 0, "0"},
        {"no digit", "", "65535", {'1', '0', '0'}, 65535, "65535"},
        {"saturates", "555", "70000", {'5', '5', '5'}, 65535, "70000"},
        {"blanks around", "999", " 12 ", {'9', '9', '9'}, 12, "12"},
        {"letters", "100", "abc", {'1', '0', '0'}, 0, "abc"},
        {"negative stores 0", "100", "-5", {'1', '0', '0'}, 0, "-5"},
        {"empty", "100", "", {'1', '0', '0'}, 0, ""},
        {"trailing letters", "100", "12x", {'1', '0', '0'}, 0, "12x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p;
        // The edit is primed with '*' and the cursor is placed after it, so the typed characters
        // land in the three digit places.
        p.panel.MaskEditBalansReqCMD->SetMaskedText(QStringLiteral("*"));
        p.panel.MaskEditBalansReqCMD->setCursorPosition(1);
        TypeInto(p.panel.MaskEditBalansReqCMD, QString::fromLatin1(c.request));
        RetypeFromStart(p.panel.EditBalansMinVal, QString::fromLatin1(c.threshold));
        p.panel.Commit(0);
        EXPECT_EQ(p.bytes(152, 3), c.requestBytes);
        EXPECT_EQ(ReadWord(p.image, general::kBalanceThreshold), c.thresholdValue);
        EXPECT_EQ(p.panel.EditBalansMinVal->text(), QString::fromLatin1(c.thresholdShown));
        p.panel.Fill(0);
        EXPECT_EQ(p.panel.MaskEditBalansReqCMD->text(),
                  u'*' + QString::fromLatin1(reinterpret_cast<const char*>(c.requestBytes.data()), 3) + u'#');
        EXPECT_EQ(p.panel.EditBalansMinVal->text(), QString::number(c.thresholdValue));
    }
}

// The key word occupies bytes 143-150, and byte 151 is written as a 0 terminator even when all
// eight characters are used, so the 0xFF placed there must be overwritten. The edit refuses a
// ninth character. A shorter word is zero-filled up to and including byte 151.
TEST(GeneralPanel, KeyWordOfEightCharactersKeepsItsTerminator)
{
    Panel p;
    p.image.MainEeprom[151] = 0xFF;
    RetypeFromStart(p.panel.MaskEditBalansIdWord, QStringLiteral("Баланс12x"));
    EXPECT_EQ(p.panel.MaskEditBalansIdWord->text(), QStringLiteral("Баланс12"));
    p.panel.Commit(0);
    EXPECT_EQ(p.bytes(143, 8), Cp1251Bytes(QStringLiteral("Баланс12")));
    EXPECT_EQ(p.image.MainEeprom[151], 0x00);
    p.panel.Fill(0);
    EXPECT_EQ(p.panel.MaskEditBalansIdWord->text(), QStringLiteral("Баланс12"));

    RetypeFromStart(p.panel.MaskEditBalansIdWord, QStringLiteral("ab"));
    p.panel.Commit(0);
    EXPECT_EQ(p.bytes(143, 9), (std::vector<Byte>{'a', 'b', 0, 0, 0, 0, 0, 0, 0}));
}

// Radio buttons 1-3 load a preset request and key word into the edits only. The image stays equal
// to its copy until a commit, and Prepare unchecks all three buttons. Preset 3 clears the key word
// that was typed before.
TEST(GeneralPanel, PresetsWriteTheEditsOnlyAndAreClearedByPrepare)
{
    struct Case {
        int button;
        const char* request;
        const char* word;
    };
    const Case cases[] = {{1, "*100#", "Баланс:"}, {2, "*102#", "Баланс "}, {3, "*100#", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Panel p;
        const ConfigurationImage before = p.image;
        // The array is indexed by the case's button number minus one.
        QRadioButton* buttons[] = {p.panel.RadioButton1, p.panel.RadioButton2, p.panel.RadioButton3};
        RetypeFromStart(p.panel.MaskEditBalansIdWord, QStringLiteral("typed"));
        buttons[c.button - 1]->click();
        EXPECT_TRUE(buttons[c.button - 1]->isChecked());
        EXPECT_EQ(p.panel.MaskEditBalansReqCMD->text(), QString::fromLatin1(c.request));
        EXPECT_EQ(p.panel.MaskEditBalansIdWord->text(), QString::fromUtf8(c.word));
        EXPECT_TRUE(p.image == before);
        p.panel.Prepare(0);
        for (QRadioButton* b : buttons)
            EXPECT_FALSE(b->isChecked());
    }
    Panel p;
    EXPECT_EQ(p.panel.RadioButton1->text(), QStringLiteral("МТС"));
    EXPECT_EQ(p.panel.RadioButton2->text(), QStringLiteral("Билайн"));
    EXPECT_EQ(p.panel.RadioButton3->text(), QStringLiteral("Мегафон"));
}

// Once the first commit has written byte 151, the flag byte is tried with no bits, all bits and a
// mixed pattern. The whole image must come out of a Fill and a Commit unchanged, so bits that no
// control owns survive.
TEST(GeneralPanel, FillThenCommitChangesNoByte)
{
    Panel p;
    p.panel.Commit(0); // the first commit writes the key word's terminator (byte 151)
    for (const Byte flags : {Byte{0x00}, Byte{0xFF}, Byte{0x5A}}) {
        p.image.MainEeprom[110] = flags;
        const ConfigurationImage before = p.image;
        p.panel.Fill(0);
        p.panel.Commit(0);
        EXPECT_TRUE(p.image == before) << int(flags);
    }
}

// The slot checks byte 121 while the signal is being raised: 9876 packs to 98 76, so 0x98 there
// proves the commit ran before the request. No network state has been shown, so the button is not
// visible to the panel, yet the click still commits and raises the request exactly once.
TEST(GeneralPanel, PinButtonCommitsThenRaisesTheRequest)
{
    Panel p;
    int raised = 0;
    QObject::connect(&p.panel, &GeneralPanel::PinSetRequested, [&] {
        ++raised;
        EXPECT_EQ(p.image.MainEeprom[121], 0x98); // committed before the request
    });
    RetypeFromStart(p.panel.MaskEditPIN, QStringLiteral("9876"));
    p.panel.Button1->click();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(p.panel.Button1->isVisibleTo(&p.panel));
    EXPECT_EQ(p.panel.Button1->text(), QStringLiteral("Установить"));
}

// The SIM waits for its PIN in states 0-2 ("Неверный PIN, ..."): only then can the
// operator send it.
TEST(GeneralPanel, PinButtonShowsOnlyWhileTheSimWaitsForItsPin)
{
    // One panel serves every case, so each state is applied over the previous one. Repeating state
    // 2 after the hidden states checks that the button comes back. Out-of-range states such as 255
    // and -1 hide it, and so does no state at all.
    Panel p;
    const std::pair<std::optional<int>, bool> cases[] = {
        {0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {255, false}, {std::nullopt, false},
        {2, true}, {-1, false},
    };
    for (const auto& [state, shown] : cases) {
        p.panel.ShowNetworkState(state);
        EXPECT_EQ(p.panel.Button1->isVisibleTo(&p.panel), shown) << state.value_or(-99);
    }
}

// As the cases show, state 1 asks before sending, and a "no" sends nothing and commits nothing. A
// PIN with fewer than four digits, empty or "123", is warned about without asking, even in state
// 1. Eight digits are accepted.
TEST(GeneralPanel, PinButtonAsksFirstWhenOneAttemptIsLeftAndRefusesAShortPin)
{
    struct Case {
        int state;
        const char* pin;
        bool answer;      // to the question, when asked
        const char* asked;  // the question's caption and text, "" for none
        const char* warned; // the warning's caption and text, "" for none
        bool sent;
    };
    const char* oneLeft = "Установка PIN-кода|Осталась 1 попытка: неверный PIN заблокирует карту.\n"
                          "Отправить PIN-код в контроллер?";
    const char* tooShort = "Установка PIN-кода|PIN-код SIM карты состоит из 4-8 цифр. Введите его в поле "
                           "«PIN код» и нажмите «Установить».";
    const Case cases[] = {
        {2, "9876", false, "", "", true},
        {0, "12345678", false, "", "", true},
        {1, "9876", true, oneLeft, "", true},
        {1, "9876", false, oneLeft, "", false},
        {2, "", true, "", tooShort, false},
        {1, "123", true, "", tooShort, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pin) + " in state " + std::to_string(c.state));
        Panel p;
        std::string asked;
        std::string warned;
        int sent = 0;
        // The sinks stand in for the dialogs: each records "caption|text" for comparison, and the
        // question returns the answer given by the case.
        p.panel.SetAskSink([&](const QString& caption, const QString& text) {
            asked = (caption + u'|' + text).toStdString();
            return c.answer;
        });
        p.panel.SetWarningSink([&](const QString& caption, const QString& text) {
            warned = (caption + u'|' + text).toStdString();
        });
        QObject::connect(&p.panel, &GeneralPanel::PinSetRequested, [&] { ++sent; });
        // The byte is saved beforehand so that a PIN that is not sent can be shown to have left
        // the image unchanged.
        const Byte before = p.image.MainEeprom[121];
        p.panel.ShowNetworkState(c.state);
        RetypeFromStart(p.panel.MaskEditPIN, QString::fromLatin1(c.pin));
        p.panel.Button1->click();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(warned, c.warned);
        EXPECT_EQ(sent, c.sent ? 1 : 0);
        if (!c.sent) {
            EXPECT_EQ(p.image.MainEeprom[121], before) << "nothing committed for a PIN not sent";
        }
    }
}

// The edit's mask takes letters and digits only, so a code loaded from a file or read
// from a controller may hold characters it cannot show. Showing the panel and moving on
// must not change the controller's access code; typing replaces it as usual.
TEST(GeneralPanel, UntouchedSmsAccessCodeKeepsCharactersTheEditCannotShow)
{
    // The edit shows only the letters and digits, "PASS1" padded with blanks. Committing without
    // typing still writes back all eight original bytes, including '_', '!' and the terminator.
    Panel p;
    const std::string stored("PASS_1!\0", 8);
    std::copy(stored.begin(), stored.end(), p.image.MainEeprom.begin() + 113);
    p.panel.Fill(0);
    EXPECT_EQ(p.panel.MaskEditPassword->MaskedText(), QStringLiteral("PASS1   "));
    p.panel.Commit(0);
    EXPECT_EQ(p.bytes(113, 8), (std::vector<Byte>{'P', 'A', 'S', 'S', '_', '1', '!', 0x00}));

    const std::string full = "A.B-C D?"; // no terminator; the blank is squeezed out
    std::copy(full.begin(), full.end(), p.image.MainEeprom.begin() + 113);
    p.panel.Fill(0);
    p.panel.Commit(0);
    EXPECT_EQ(p.bytes(113, 8), (std::vector<Byte>{'A', '.', 'B', '-', 'C', 'D', '?', 0x00}));

    // After a fill, typing a new code replaces the stored one with the usual terminator and 0xFF
    // padding.
    p.panel.Fill(0);
    RetypeFromStart(p.panel.MaskEditPassword, QStringLiteral("NEW2"));
    p.panel.Commit(0);
    EXPECT_EQ(p.bytes(113, 8), (std::vector<Byte>{'N', 'E', 'W', '2', 0x00, 0xFF, 0xFF, 0xFF}));
}
