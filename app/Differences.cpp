#include "app/Differences.h"

#include "app/ControllerConnection.h"
#include "app/MainWindow.h"
#include "editor/DifferencesDialog.h"
#include "image/AsProgrammed.h"
#include "image/ConfigFile.h"
#include "image/FieldCatalogue.h"
#include "image/FieldDifferences.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <memory>

namespace tarnex::app {

namespace {

// The texts of this file in the translation catalogue.
struct DifferencesText {
    Q_DECLARE_TR_FUNCTIONS(Differences)
};

const char* const kFileCaption = QT_TRANSLATE_NOOP("Differences", "Сравнение с файлом конфигурации");

// Through functions: lupdate loses the context of a literal that follows a tr() of a
// variable in the same call.
QString FileCaption() { return DifferencesText::tr(kFileCaption); }

// The tree node of the first field (in tree order) that differs between the two images;
// `fallback` when only reserved bits differ.
int FirstChangedNode(const ConfigurationImage& before, const ConfigurationImage& after, int fallback)
{
    for (const FieldDifference& difference : FieldDifferences(before, after))
        if (difference.field != nullptr)
            return difference.field->node;
    return fallback;
}

void CompareWithController(TForm1& form, ControllerConnection& connection, QAction* action)
{
    // The read commits the visible panel first, so the table compares what is on screen.
    const std::optional<ConfigurationImage> controller = connection.ReadController(action);
    if (!controller)
        return;
    // The image as programming would send it: a stored modem connection is no difference.
    ShowDifferences(form, *controller, DifferencesText::tr("Различия с контроллером"),
                    DifferencesText::tr("Значение в контроллере"), DifferencesText::tr("Взять из контроллера"),
                    DifferencesText::tr("Контроллер на %1").arg(QString::fromStdString(form.Line().ComPort1.Port())),
                    [](const ConfigurationImage& image) { return AsProgrammed(image); });
}

void CompareWithFile(TForm1& form)
{
    const QString path = form.Dialogs().OpenFileName(
        &form, {FileCaption(), DifferencesText::tr("Файлы конфигурации (*.cnt)"), QStringLiteral("cnt"), QString()});
    if (path.isEmpty())
        return;
    ConfigurationImage file;
    switch (LoadConfigFile(file, QFile::encodeName(path).toStdString())) {
    case kConfigLoaded:
        break;
    case kConfigBadCheckByte:
        form.Dialogs().Warning(&form, FileCaption(), DifferencesText::tr("Неизвестный формат файла"));
        return;
    default:
        form.Dialogs().Warning(&form, FileCaption(), DifferencesText::tr("Невозможно открыть файл"));
        return;
    }
    form.CommitPanel(form.SelectedIndex());
    ShowDifferences(form, file, DifferencesText::tr("Различия с файлом"), DifferencesText::tr("Значение в файле"),
                    DifferencesText::tr("Взять из файла"),
                    DifferencesText::tr("Файл: %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace

void ShowDifferences(TForm1& form, const ConfigurationImage& other, const QString& title, const QString& otherTitle,
                     const QString& takeText, const QString& source, editor::DifferencesDialog::ImageView compared)
{
    // The table outlives this call: it holds its own copy of the other image.
    auto kept = std::make_shared<ConfigurationImage>(other);
    auto* dialog =
        new editor::DifferencesDialog(form.Image, *kept, title, otherTitle, takeText, std::move(compared), &form);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->SetSource(source);
    QObject::connect(dialog, &QObject::destroyed, [kept] {});
    QObject::connect(dialog, &editor::DifferencesDialog::Taken, &form, [&form, takeText] {
        // Undo shows where the values came in, not the panel that happens to be open.
        form.RecordChange(takeText, FirstChangedNode(form.History().Current(), form.Image, form.SelectedIndex()));
        form.FillPanel(form.SelectedIndex());
    });
    QObject::connect(dialog, &editor::DifferencesDialog::NodeRequested, &form,
                     [&form](int node) { form.SelectNode(node); });
    dialog->open();
}

DifferenceActions InstallDifferenceActions(TForm1& form, ControllerConnection& connection)
{
    DifferenceActions actions;
    actions.withController = new QAction(DifferencesText::tr("&Различия с контроллером…"), &form);
    actions.withController->setObjectName(QStringLiteral("ControllerDifferences"));
    actions.withController->setToolTip(DifferencesText::tr("Показать параметры, которыми конфигурация отличается от контроллера"));
    actions.withFile = new QAction(DifferencesText::tr("Сра&внить с файлом…"), &form);
    actions.withFile->setObjectName(QStringLiteral("FileDifferences"));
    actions.withFile->setToolTip(DifferencesText::tr("Показать параметры, которыми конфигурация отличается от файла"));

    if (auto* menu = form.findChild<QMenu*>(QStringLiteral("MenuController"))) {
        const QList<QAction*> items = menu->actions();
        const int after = static_cast<int>(items.indexOf(form.CompareConf));
        menu->insertAction(after >= 0 && after + 1 < items.size() ? items[after + 1] : nullptr, actions.withController);
    }
    if (auto* menu = form.findChild<QMenu*>(QStringLiteral("MenuFile"))) {
        const QList<QAction*> items = menu->actions();
        const int after = static_cast<int>(items.indexOf(form.FileSave1));
        menu->insertAction(after >= 0 && after + 1 < items.size() ? items[after + 1] : nullptr, actions.withFile);
    }

    QAction* withController = actions.withController;
    QObject::connect(withController, &QAction::triggered, &form,
                     [&form, &connection, withController] { CompareWithController(form, connection, withController); });
    QObject::connect(actions.withFile, &QAction::triggered, &form, [&form] { CompareWithFile(form); });
    return actions;
}

} // namespace tarnex::app
