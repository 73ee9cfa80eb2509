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
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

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

// The tree node of a catalogue node text: the node of that text, or else the longest
// node text it begins with ("Периметр 1-4: таблица ключей" is shown on "Периметр 1").
// The catalogue speaks Russian: nodes compare by their Russian text whatever the tree shows.
QTreeWidgetItem* NodeItem(QTreeWidget* tree, const QString& node)
{
    QTreeWidgetItem* best = nullptr;
    qsizetype bestSize = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString text = (*it)->data(0, TForm1::kSourceTextRole).toString();
        if (text == node)
            return *it;
        if (node.startsWith(text) && (best == nullptr || text.size() > bestSize)) {
            best = *it;
            bestSize = text.size();
        }
    }
    return best;
}

// The tree node of the first field (in tree order) that differs between the two images;
// `fallback` when no field's node is in the tree.
int FirstChangedNode(const TForm1& form, const ConfigurationImage& before, const ConfigurationImage& after,
                     int fallback)
{
    for (const FieldDifference& difference : FieldDifferences(before, after)) {
        if (difference.field == nullptr)
            continue;
        if (const QTreeWidgetItem* item = NodeItem(form.TreeView1, QString::fromStdString(difference.field->node)))
            return item->data(0, Qt::UserRole).toInt();
    }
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
    const QString path = form.Dialogs().openFileName(
        &form, {FileCaption(), DifferencesText::tr("Файлы конфигурации (*.cnt)"), QStringLiteral("cnt"), QString()});
    if (path.isEmpty())
        return;
    ConfigurationImage file;
    switch (LoadConfigFile(file, QFile::encodeName(path).toStdString())) {
    case kConfigLoaded:
        break;
    case kConfigBadCheckByte:
        form.Dialogs().warning(&form, FileCaption(), DifferencesText::tr("Неизвестный формат файла"));
        return;
    default:
        form.Dialogs().warning(&form, FileCaption(), DifferencesText::tr("Невозможно открыть файл"));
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
    dialog->setSource(source);
    QObject::connect(dialog, &QObject::destroyed, [kept] {});
    QObject::connect(dialog, &editor::DifferencesDialog::taken, &form, [&form, takeText] {
        // Undo shows where the values came in, not the panel that happens to be open.
        form.RecordChange(takeText, FirstChangedNode(form, form.History().Current(), form.Image, form.SelectedIndex()));
        form.FillPanel(form.SelectedIndex());
    });
    QObject::connect(dialog, &editor::DifferencesDialog::nodeRequested, &form, [&form](const QString& node) {
        if (QTreeWidgetItem* item = NodeItem(form.TreeView1, node))
            form.TreeView1->setCurrentItem(item);
    });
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
