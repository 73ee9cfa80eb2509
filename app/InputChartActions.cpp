#include "app/InputChartActions.h"

#include "app/ControllerConnection.h"
#include "app/MainWindow.h"
#include "app/OperatorFiles.h"
#include "editor/InputPanel.h"
#include "monitor/ui/InputChartWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTreeWidget>

namespace tarnex::app {

namespace {

// The texts of this file, each named with its context so that lupdate finds them.
const char* const kSaveCaption = QT_TRANSLATE_NOOP("InputChartActions", "Сохранение показаний входа");
const char* const kCsvFilter = QT_TRANSLATE_NOOP("InputChartActions", "Файлы CSV (*.csv)");
const char* const kReplace = QT_TRANSLATE_NOOP("InputChartActions", "Файл уже существует, заменить?");

QString Tr(const char* text)
{
    return QCoreApplication::translate("InputChartActions", text);
}

using editor::InputPanel;

InputPanel* Panel(const TForm1& form)
{
    return form.Panel<InputPanel>();
}

// The input 0-7 whose panel is on screen, or -1.
int SelectedInput(const TForm1& form)
{
    const TreeNode* node = NodeAt(form.SelectedIndex());
    return node && node->panel == PanelKind::Input ? node->record : -1;
}

void SaveCsv(TForm1& form, QWidget& window, const std::string& csv, int input)
{
    const QString path = form.Dialogs().SaveFileName(
        &window, {Tr(kSaveCaption), Tr(kCsvFilter), QStringLiteral("csv"), QStringLiteral("input-%1.csv").arg(input + 1)});
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !form.Dialogs().AskYesNo(&window, Tr(kSaveCaption), Tr(kReplace)))
        return;
    WriteChosenFile(form.Dialogs(), &window, Tr(kSaveCaption), path, csv);
}

monitorui::InputChartWindow* MakeWindow(TForm1& form, ControllerConnection& connection)
{
    // The input on screen is shown as its controls stand, edits not yet committed
    // included; the others as the image holds them.
    auto displayOf = [&form](int input) {
        if (InputPanel* panel = Panel(form); panel && SelectedInput(form) == input)
            return panel->DisplaySettings();
        return input::InputDisplayOf(form.Image, input);
    };
    auto* window = new monitorui::InputChartWindow(connection.InputReadings(), displayOf, &form);
    QObject::connect(window, &monitorui::InputChartWindow::SaveCsvRequested, &form,
                     [&form, &connection, window, displayOf](int input) {
                         const std::string csv = InputSeriesCsv(connection.InputReadings().Series(input), displayOf(input));
                         SaveCsv(form, *window, csv, input);
                     });
    QObject::connect(form.TreeView1, &QTreeWidget::currentItemChanged, window, [&form, window] {
        window->ShowInput(SelectedInput(form));
    });
    // The monitor reads the input on screen only: an input chosen in the chart's list
    // is shown in the tree, so that its readings come.
    QObject::connect(window, &monitorui::InputChartWindow::InputChosen, &form,
                     [&form](int input) { form.SelectNode(NodeOf(PanelKind::Input, input)); });
    return window;
}

} // namespace

void InstallInputChart(TForm1& form, ControllerConnection& connection)
{
    InputPanel* panel = Panel(form);
    if (!panel)
        return;
    QObject::connect(panel, &InputPanel::ChartRequested, &form, [&form, &connection] {
        auto* window = form.findChild<monitorui::InputChartWindow*>(QString(), Qt::FindDirectChildrenOnly);
        if (!window)
            window = MakeWindow(form, connection);
        window->ShowInput(SelectedInput(form));
        window->show();
        window->raise();
        window->activateWindow();
    });
}

} // namespace tarnex::app
