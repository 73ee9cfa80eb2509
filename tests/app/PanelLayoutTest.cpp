// The window has a fixed size, so every panel must fit the area right of the tree with
// nothing cut: each control at least as large as it needs to be and inside its panel,
// also with the longest texts the fields can hold.
#include "app/MainWindow.h"

#include "app/AppTestSupport.h"
#include "editor/Cp1251.h"
#include "editor/GeneralPanel.h"
#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/GeneralFields.h"
#include "image/InputFields.h"
#include "image/KeyFields.h"
#include "image/OutputFields.h"
#include "image/PerimeterFields.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

using namespace tarnex;
using namespace tarnex::app;
using tarnex::test::ScriptedDialogs;
using tarnex::test::WorkingFolder;

namespace {

// Every text field at its full length in wide letters, every number at its widest.
void FillWithLongestTexts(ConfigurationImage& image)
{
    const std::string wide = editor::ToCp1251(QStringLiteral("ЖЖЖЖЖЖЖЖ"));
    EncodeBcdDigits(image, general::kSmsCentre, "+70009876543210987");
    EncodeBcdDigits(image, general::kSimPin, "88888888");
    WritePaddedTextField(image, general::kSmsCode, wide);
    WriteTextField(image, general::kBalanceKeyWord, wide);
    WriteWord(image, general::kBalanceThreshold, 65535);
    for (int c = 0; c < ConnectionRecord::kCount; ++c)
        EncodeBcdDigits(image, connection::Phone(c), "+70009876543210987");
    for (int k = 0; k < TouchKeyRecord::kCount; ++k) {
        EncodeKeyCode(image, k, "D0D0D0D0D0D0D0D0");
        WriteTextField(image, key::User(k), wide);
    }
    for (int p = 0; p < PerimeterRecord::kCount; ++p)
        WriteTextField(image, perimeter::Name(p), wide);
    for (int i = 0; i < InputRecord::kCount; ++i) {
        WriteTextField(image, input::Name(i), wide);
        WriteTextField(image, input::ActiveText(i), wide);
        WriteTextField(image, input::PassiveText(i), wide);
        WriteBits(image, {AreaId::Main, InputRecord::Offset(i) + 1, 6, 2}, 2); // analogue
        WriteWord(image, input::Multiplier(i), 1000);
    }
    for (int k = 0; k < OutputRecord::kCount; ++k) {
        WriteTextField(image, output::Name(k), wide);
        image.MainEeprom[static_cast<std::size_t>(OutputRecord::Offset(k))] = 250;
    }
}

std::string Describe(const QWidget* w)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    else if (auto* list = qobject_cast<const QComboBox*>(w))
        text = list->currentText();
    else if (auto* edit = qobject_cast<const QLineEdit*>(w))
        text = edit->text();
    return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text)
        .toStdString();
}

TEST(PanelLayout, EveryPanelFitsItsAreaWithNothingCut)
{
    WorkingFolder folder;
    WindowOptions options;
    options.portOverride = std::string("/nonexistent/tty");
    options.dialogs = std::make_shared<ScriptedDialogs>();
    TForm1 window(options);
    FillWithLongestTexts(window.Image);
    // "Установить" beside the PIN too, as while the SIM waits for its PIN.
    if (auto* general = window.Panel<editor::GeneralPanel>())
        general->ShowNetworkState(2);
    window.show();

    for (int n = 0; n < TForm1::kNodeCount; ++n) {
        window.SelectNode(n);
        QWidget* panel = window.VisiblePanel();
        SCOPED_TRACE("node " + std::to_string(n) + " " + panel->objectName().toStdString());
        const QSize area = window.Panels->size();
        EXPECT_LE(panel->minimumSizeHint().width(), area.width());
        EXPECT_LE(panel->minimumSizeHint().height(), area.height());

        for (QWidget* w : panel->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(panel) || w->parent() == nullptr)
                continue;
            if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QComboBox*>(w) &&
                !qobject_cast<QLineEdit*>(w))
                continue;
            if (qobject_cast<QLineEdit*>(w) &&
                (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))) {
                // The frameless edit inside a list or spinner: its text is checked, the
                // frame around it belongs to the list or spinner.
                const int textWidth = w->fontMetrics().horizontalAdvance(qobject_cast<QLineEdit*>(w)->displayText());
                EXPECT_LE(textWidth, w->width() - 4) << Describe(w) << " does not show its text whole";
                continue;
            }
            const QRect inPanel(w->mapTo(panel, QPoint(0, 0)), w->size());
            EXPECT_TRUE(QRect(QPoint(0, 0), panel->size()).contains(inPanel)) << Describe(w) << " lies outside the panel";
            const QSize needed = w->minimumSizeHint();
            EXPECT_GE(w->width(), needed.width()) << Describe(w) << " is cut";
            EXPECT_GE(w->height(), needed.height()) << Describe(w) << " is cut";
            if (auto* list = qobject_cast<QComboBox*>(w); list && !list->isEditable()) {
                // A closed list shows any of its items whole.
                QStyleOptionComboBox option;
                option.initFrom(list);
                option.frame = list->hasFrame();
                const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                  QStyle::SC_ComboBoxEditField, list);
                for (int i = 0; i < list->count(); ++i)
                    EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), field.width() - 2)
                        << Describe(w) << " cannot show item \"" << list->itemText(i).toStdString() << "\" whole";
            }
            if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->text().isEmpty()) {
                // A fixed-width edit shows its longest content whole: the text goes
                // inside the frame and a margin of 2 pixels each side.
                const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
                const int textWidth = edit->fontMetrics().horizontalAdvance(edit->displayText());
                EXPECT_LE(textWidth, edit->contentsRect().width() - 2 * frame - 4)
                    << Describe(w) << " does not show its text whole";
            }
        }
    }
}

} // namespace
