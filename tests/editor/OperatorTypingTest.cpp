// What an operator types into the panels is what they store. A name list takes the text
// as typed (no completion toward a preset, no re-casing). A spinner edit keeps the typed
// text while typing and the range limit comes when the edit is left or the panel
// committed, so a typed "05" stores 5, never 15.
#include "editor/ClockPanel.h"
#include "editor/ConnectionPanel.h"
#include "editor/Cp1251.h"
#include "editor/GeneralPanel.h"
#include "editor/InputPanel.h"
#include "editor/OutputPanel.h"
#include "editor/PerimeterPanel.h"
#include "editor/PowerPanel.h"
#include "editor/SpinnerEdit.h"
#include "image/Encoders.h"
#include "image/FieldCatalogue.h"
#include "image/InputFields.h"
#include "image/OutputFields.h"
#include "image/PerimeterFields.h"
#include "image/PowerFields.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace tarnex::editor {
namespace {

constexpr int kInput = 2;  // an analogue input: the multiplier is enabled
constexpr int kOutput = 2; // "Выход 1", switched by pulses

// Holds one image and every panel bound to it. The image is declared first because members are
// built in declaration order, and each panel takes the image in its initialiser.
struct Panels {
    ConfigurationImage image;
    OutputPanel output{image};
    PowerPanel power{image};
    InputPanel input{image};
    PerimeterPanel perimeter{image};

    GeneralPanel general{image};
    ClockPanel clock{image};
    ConnectionPanel connection{image};

    Panels()
    {
        // Defaults go in first, then the few bytes these tests depend on. Only after that does
        // each panel Fill, so the controls start from what the image then holds.
        ApplyDefaults(image);
        // A nonzero pulse length puts this output in pulse switching, and only then is its
        // pulse-length spinner enabled, which the typing tests assert. A stored 0 would mean level
        // switching, as the output panel tests show.
        WriteBits(image, output::PulseLength(kOutput), 30);
        // Writes 0x80 at offset 12 * kInput + 1, that is 25 for input 2. The tests below require
        // this input's multiplier edit to be enabled after Fill.
        image.MainEeprom[static_cast<std::size_t>(12 * kInput + 1)] = 0x80;
        output.Fill(kOutput);
        power.Fill(0);
        input.Fill(kInput);
        // Prepare comes before Fill on the perimeter panel, as in its own tests; it lays out the
        // key grid.
        perimeter.Prepare(0);
        perimeter.Fill(0);
        general.Fill(0);
        clock.Fill(0);
        connection.Fill(0);
    }

    // Commits each panel with the same record index it was filled with. Committing another index
    // would write these controls into a different record.
    void commitAll()
    {
        output.Commit(kOutput);
        power.Commit(0);
        input.Commit(kInput);
        perimeter.Commit(0);
        general.Commit(0);
        clock.Commit(0);
        connection.Commit(0);
    }

    // The edit of control `name` on whichever panel holds it (a spinner's own edit).
    QLineEdit* edit(const QString& name)
    {
        // Panels are searched in this order and the first one holding a widget of that name wins.
        // A widget that is itself a line edit is returned as it is; otherwise its first QLineEdit
        // child is taken.
        for (QWidget* panel : std::initializer_list<QWidget*>{&output, &power, &input, &perimeter, &general, &clock, &connection})
            if (auto* control = panel->findChild<QWidget*>(name))
                return qobject_cast<QLineEdit*>(control) ? qobject_cast<QLineEdit*>(control)
                                                         : control->findChild<QLineEdit*>();
        // A name found on no panel records a non-fatal failure and yields null, where the caller's
        // ASSERT_NE then stops.
        ADD_FAILURE() << "no control " << name.toStdString();
        return nullptr;
    }
};

// Reads a catalogue field by name and renders it the way the case tables write it: a long in
// decimal, text as it is, and the remaining alternative as a bool shown as yes or no. An unknown
// name yields a marker string that no expected value equals, so the failure names the field.
std::string StoredValue(const ConfigurationImage& image, const char* field)
{
    const CatalogueField* f = FindField(field);
    if (f == nullptr)
        return std::string("<no field ") + field + ">";
    const FieldValue v = f->get(image);
    if (const long* number = std::get_if<long>(&v))
        return std::to_string(*number);
    if (const std::string* text = std::get_if<std::string>(&v))
        return *text;
    return std::get<bool>(v) ? "yes" : "no";
}

// Each case builds a fresh Panels, so no case sees what an earlier one typed. The shown text is
// checked after Return and again after Commit, so neither the list nor the commit may rewrite it.
// The stored bytes must equal the Windows-1251 form of the typed text, which the Cyrillic case
// exercises.
TEST(NameListTyping, TheTypedNameIsStoredAndShownUnchanged)
{
    const struct {
        const char* list;
        QString typed;
    } cases[] = {
        {"ComboBoxPerimetrName", QStringLiteral("p")},   {"ComboBoxPerimetrName", QStringLiteral("p2x")},
        {"ComboBoxReleName", QStringLiteral("lo")},      {"ComboBoxReleName", QStringLiteral("motor")},
        {"ComboBoxReleName", QStringLiteral("Lamp")},    {"ComboBoxReleName", QStringLiteral("LOCK")},
        {"ComboBoxSensName", QStringLiteral("sensor1")}, {"ComboBoxReleName", QStringLiteral("замок")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " typed " + c.typed.toStdString());
        Panels p;
        const std::string name = c.list;
        // Picks the panel by list name. Any name other than the perimeter and output lists falls
        // to the input panel, and the commit block below follows the same split.
        QWidget* panel = name == "ComboBoxPerimetrName" ? static_cast<QWidget*>(&p.perimeter)
                       : name == "ComboBoxReleName"     ? static_cast<QWidget*>(&p.output)
                                                        : static_cast<QWidget*>(&p.input);
        auto* list = test::FindControl<QComboBox>(*panel, QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        QLineEdit* edit = list->lineEdit();
        edit->setFocus();
        test::RetypeFromStart(edit, c.typed);
        test::StrikeKey(edit, Qt::Key_Return);
        EXPECT_EQ(list->currentText(), c.typed);

        ByteRange field{};
        if (panel == &p.perimeter) {
            p.perimeter.Commit(0);
            field = perimeter::Name(0);
        } else if (panel == &p.output) {
            p.output.Commit(kOutput);
            field = output::Name(kOutput);
        } else {
            p.input.Commit(kInput);
            field = input::Name(kInput);
        }
        EXPECT_EQ(ReadTextField(p.image, field), ToCp1251(c.typed));
        EXPECT_EQ(list->currentText(), c.typed);
    }
}

// With Commit, the panel commits while the edit is still focused and holds its raw text. With
// LeaveThenCommit, a focus-out is sent first, and it must already show the limited number before
// the commit.
enum class Ending { Commit, LeaveThenCommit };

// shownWhileTyping is the edit's text right after typing, before any leave or commit. stored is
// the number read back from the image afterwards.
struct TypingCase {
    const char* spinner;
    const char* typed;
    const char* shownWhileTyping;
    unsigned stored;
    Ending ending;
};

TEST(SpinnerTyping, TypedNumberIsStoredAndTheLimitComesOnlyOnCommitOrLeave)
{
    // The multiplier edit drops leading zeros and caps at 1000 while typing: "050" shows 50 and
    // "5000" shows 1000. The pulse and discharge edits keep the raw text ("05", "0", "300") until
    // leave or commit. For example, "300" on the pulse spinner still shows 300, the focus-out
    // turns it into kPulseMax, and the image then holds that value.
    const TypingCase cases[] = {
        {"EditRelePulseTime", "05", "05", 5, Ending::Commit},
        {"EditRelePulseTime", "0", "0", output::kPulseMin, Ending::LeaveThenCommit},
        {"EditRelePulseTime", "300", "300", output::kPulseMax, Ending::LeaveThenCommit},
        {"EditAccDischargeVal", "05", "05", 5, Ending::Commit},
        {"EditAccDischargeVal", "0", "0", 1, Ending::Commit},
        {"EditCorMult", "050", "50", 50, Ending::Commit},
        {"EditCorMult", "007", "7", 7, Ending::LeaveThenCommit},
        {"EditCorMult", "0", "0", 1, Ending::Commit},
        {"EditCorMult", "5000", "1000", 1000, Ending::Commit},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(std::string(c.spinner) + " typed " + c.typed);
        Panels p;
        struct Target {
            QWidget* panel;
            std::function<void()> commit;
            std::function<unsigned()> stored;
        };
        const std::string name = c.spinner;
        // Maps the spinner name to its panel, a commit for the record Panels filled, and a reader
        // of that spinner's bits. Any name other than the first two is taken as the input
        // multiplier, which is read as a word because its maximum of 1000 does not fit a byte. The
        // lambdas capture p by reference and are used only within this iteration.
        const Target target = name == "EditRelePulseTime"
            ? Target{&p.output, [&] { p.output.Commit(kOutput); },
                     [&] { return ReadBits(p.image, output::PulseLength(kOutput)); }}
            : name == "EditAccDischargeVal"
            ? Target{&p.power, [&] { p.power.Commit(0); }, [&] { return ReadBits(p.image, power::kBatteryDischargeLevel); }}
            : Target{&p.input, [&] { p.input.Commit(kInput); },
                     [&] { return ReadWord(p.image, input::Multiplier(kInput)); }};
        auto* spinner = test::FindControl<SpinnerEdit>(*target.panel, QString::fromLatin1(c.spinner));
        ASSERT_NE(spinner, nullptr);
        auto* edit = spinner->findChild<QLineEdit*>();
        // Needs both the pulse mode and the multiplier byte that Panels writes; a disabled edit
        // would take no typing.
        ASSERT_TRUE(edit->isEnabled());

        edit->setFocus();
        test::RetypeFromStart(edit, QString::fromLatin1(c.typed));
        // Checked before any leave or commit, so a limit applied during typing would already show
        // here.
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shownWhileTyping));
        if (c.ending == Ending::LeaveThenCommit) {
            // The focus-out goes to the SpinnerEdit itself, not to its inner edit, so the
            // spinner's own leave handling applies the limit.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(spinner, &out);
            // For example, "0" typed on the pulse spinner already reads kPulseMin here, before the
            // commit.
            EXPECT_EQ(edit->text(), QString::number(c.stored));
        }
        target.commit();
        EXPECT_EQ(target.stored(), c.stored);
        EXPECT_EQ(edit->text(), QString::number(c.stored)) << "the edit shows what was stored";
    }
}

// However the operator empties an edit or types over what it holds, what is then
// typed is what it shows and stores: the multiplier once put "0" back with the caret
// in front of it, so a typed 42 became 420.
TEST(EditTyping, TypingAfterEmptyingOrOverASelectionStoresWhatWasTyped)
{
    // Four ways of clearing what an edit holds before typing. Each way is run against every case.
    enum class Way { SelectAllBackSpace, BackSpaceEachCharacter, SelectAllDelete, TypeOverSelection };
    // The time point takes "0730" and "07:30" alike and stores 07:30. A balance code typed as
    // "*102#" stores only 102.
    const struct {
        const char* control;
        const char* field;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"EditCorMult", "input.3.multiplier", "42", "42"},
        {"EditCorMult", "input.3.multiplier", "779", "779"},
        {"EditCorMult", "input.3.multiplier", "12", "12"},
        {"EditCorMult", "input.3.multiplier", "1000", "1000"},
        {"EditRelePulseTime", "output.1.pulse_length", "42", "42"},
        {"EditAccDischargeVal", "power.battery.discharge_level", "42", "42"},
        {"EditDelayARM", "perimeter.1.entry_delay", "42", "42"},
        {"EditAlarmDelay", "input.3.alarm_delay", "42", "42"},
        {"EditRecoveryTime", "input.3.recovery_time", "42", "42"},
        {"MaskEditPIN", "general.sim_pin", "1234", "1234"},
        {"MaskEditDTMFPass", "general.dtmf_code", "4321", "4321"},
        {"MaskEditSMSCA", "general.sms_centre", "+79161234567", "+79161234567"},
        {"MaskEditTestTime1", "clock.point.1.time", "0730", "07:30"},
        {"MaskEditTestTime1", "clock.point.1.time", "07:30", "07:30"},
        {"MaskEditPhone", "connection.1.phone", "+79161234567", "+79161234567"},
        {"MaskEditBalansReqCMD", "general.balance.request_code", "102", "102"},
        {"MaskEditBalansReqCMD", "general.balance.request_code", "*102#", "102"},
    };
    for (const Way way : {Way::SelectAllBackSpace, Way::BackSpaceEachCharacter, Way::SelectAllDelete,
                          Way::TypeOverSelection}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.control) + " typed " + c.typed + " way " + std::to_string(static_cast<int>(way)));
            // A fresh Panels for each case and way, so every run starts from the same filled
            // controls.
            Panels p;
            QLineEdit* edit = p.edit(QString::fromLatin1(c.control));
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(edit->isEnabled());
            edit->setFocus();
            if (way == Way::BackSpaceEachCharacter) {
                // Moves the caret to the end without selecting. Then one Backspace is pressed per
                // character counted in displayText, deleting everything left of the caret one key
                // at a time.
                edit->end(false);
                for (qsizetype n = edit->displayText().size(); n > 0; --n)
                    test::PressKey(edit, Qt::Key_Backspace);
            } else {
                // With all text selected, TypeOverSelection presses no key and lets the first
                // typed character replace the selection. The other two ways delete the selection
                // first.
                edit->selectAll();
                if (way != Way::TypeOverSelection)
                    test::PressKey(edit, way == Way::SelectAllDelete ? Qt::Key_Delete : Qt::Key_Backspace);
            }
            test::TypeInto(edit, QString::fromLatin1(c.typed));
            // Every panel is committed, so the field can be read back whichever panel owns the
            // control.
            p.commitAll();
            EXPECT_EQ(StoredValue(p.image, c.field), c.stored);
            // The shown text is compared only for edits that are not a MaskEdit; for mask edits
            // only the stored value is checked.
            if (qobject_cast<MaskEdit*>(edit) == nullptr) {
                EXPECT_EQ(edit->text().toStdString(), c.stored) << "the edit shows what was stored";
            }
        }
    }
}

} // namespace
} // namespace tarnex::editor
