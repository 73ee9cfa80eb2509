#include "editor/DifferencesDialog.h"

#include "image/CatalogueLanguage.h"
#include "image/FieldCatalogue.h"
#include "image/FieldDifferences.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnex::editor {

namespace {

QString Unit(const std::string& unit)
{
    if (unit == "s")
        return DifferencesDialog::tr(" с");
    if (unit == "min")
        return DifferencesDialog::tr(" мин");
    return unit.empty() ? QString() : u' ' + QString::fromStdString(unit);
}

// The value in the panel's terms, in the interface's language.
QString Shown(const CatalogueField& field, const ConfigurationImage& image)
{
    const FieldValue value = field.get(image);
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? DifferencesDialog::tr("да") : DifferencesDialog::tr("нет");
    if (const long* number = std::get_if<long>(&value); number && field.kind == FieldKind::Number)
        return QString::number(*number) + Unit(field.unit);
    if (const long* code = std::get_if<long>(&value); code && !FindItem(field, *code))
        return DifferencesDialog::tr("(код %1)").arg(*code);
    const QString text = QString::fromStdString(FormatValue(field, value));
    return text.isEmpty() ? DifferencesDialog::tr("(пусто)") : text;
}

// The key table's fields share one node and one caption per column: the row says which
// key ("key.5.user" -> "Ключ 5: Имя пользователя").
QString Caption(const CatalogueField& field)
{
    const QString caption = QString::fromStdString(ShownCaption(field));
    const QString name = QString::fromStdString(field.name);
    if (!name.startsWith(u"key."))
        return caption;
    return DifferencesDialog::tr("Ключ %1: ").arg(name.section(u'.', 1, 1)) + caption;
}

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(text);
    return item;
}

} // namespace

DifferencesDialog::DifferencesDialog(ConfigurationImage& image, const ConfigurationImage& other, const QString& title,
                                     const QString& otherTitle, const QString& takeText, ImageView compared,
                                     QWidget* parent)
    : QDialog(parent), image_(image), other_(other), compared_(std::move(compared))
{
    setObjectName(QStringLiteral("DifferencesDialog"));
    setWindowTitle(title);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("DifferencesSummary"));
    source_ = new QLabel(this);
    source_->setObjectName(QStringLiteral("DifferencesSource"));
    source_->setTextFormat(Qt::PlainText);
    source_->hide();

    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName(QStringLiteral("DifferencesTable"));
    table_->setHorizontalHeaderLabels(
        {tr("Узел"), tr("Параметр"), tr("Значение в образе"), otherTitle});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // The captions take what the other columns leave and are elided (the whole caption
    // is the tooltip); the node and the values are always shown whole.
    QHeaderView* header = table_->horizontalHeader();
    for (int column : {kColumnNode, kColumnImage, kColumnOther})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kColumnCaption, QHeaderView::Stretch);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (const CatalogueField* field = fieldAt(row))
            Q_EMIT nodeRequested(field->node);
    });
    connect(table_, &QTableWidget::itemChanged, this, [this] { updateButtons(); });

    auto* buttons = new QDialogButtonBox(this);
    take_ = buttons->addButton(takeText, QDialogButtonBox::ActionRole);
    take_->setObjectName(QStringLiteral("TakeButton"));
    tickAll_ = new QPushButton(tr("Выбрать все"), this);
    tickAll_->setObjectName(QStringLiteral("TickAllButton"));
    untickAll_ = new QPushButton(tr("Снять все"), this);
    untickAll_->setObjectName(QStringLiteral("UntickAllButton"));
    for (const auto& [button, ticked] : {std::pair{tickAll_, true}, std::pair{untickAll_, false}})
        connect(button, &QPushButton::clicked, this, [this, ticked = ticked] {
            const QSignalBlocker block(table_);
            for (int row = 0; row < rowCount(); ++row)
                setTicked(row, ticked);
            updateButtons();
        });
    QPushButton* close = buttons->addButton(tr("Закрыть"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(take_, &QPushButton::clicked, this, &DifferencesDialog::takeTicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* page = new QVBoxLayout(this);
    page->addWidget(source_);
    page->addWidget(summary_);
    page->addWidget(table_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(tickAll_);
    row->addWidget(untickAll_);
    row->addStretch(1);
    row->addWidget(buttons);
    page->addLayout(row);

    refill();
    resize(900, 520);
}

int DifferencesDialog::rowCount() const
{
    return static_cast<int>(fields_.size());
}

const CatalogueField* DifferencesDialog::fieldAt(int row) const
{
    return row >= 0 && row < rowCount() ? fields_[static_cast<std::size_t>(row)] : nullptr;
}

void DifferencesDialog::setTicked(int row, bool ticked)
{
    if (QTableWidgetItem* item = table_->item(row, kColumnNode))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void DifferencesDialog::setSource(const QString& text)
{
    source_->setText(text);
    source_->setVisible(!text.isEmpty());
}

void DifferencesDialog::takeTicked()
{
    bool changed = false;
    for (int row = 0; row < rowCount(); ++row) {
        if (table_->item(row, kColumnNode)->checkState() != Qt::Checked)
            continue;
        // The stored bits themselves: a value no control can show comes over as it is.
        const CatalogueField& field = *fieldAt(row);
        WriteRawBits(image_, field, RawBits(other_, field));
        changed = true;
    }
    if (!changed)
        return;
    refill();
    Q_EMIT taken();
}

void DifferencesDialog::refill()
{
    const ConfigurationImage mine = compared_ ? compared_(image_) : image_;
    fields_.clear();
    for (const FieldDifference& difference : FieldDifferences(mine, other_))
        if (difference.field != nullptr)
            fields_.push_back(difference.field);

    const QSignalBlocker block(table_);
    table_->setRowCount(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        const CatalogueField& field = *fieldAt(row);
        QTableWidgetItem* node = Cell(QString::fromStdString(ShownNode(field)));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(Qt::Unchecked);
        table_->setItem(row, kColumnNode, node);
        QTableWidgetItem* caption = Cell(Caption(field));
        caption->setToolTip(caption->text() + QStringLiteral("\n") + QString::fromStdString(field.name));
        table_->setItem(row, kColumnCaption, caption);
        QString shownMine = Shown(field, mine);
        QString shownOther = Shown(field, other_);
        // Alike on both sides (a text's bytes after its end): each says its part.
        if (const UnseenDifference unseen = UnseenDifferenceOf(field, mine, other_); !unseen.what.empty()) {
            const QString what = QString::fromStdString(unseen.what);
            shownMine += QStringLiteral(" (%1 %2)").arg(what, QString::fromStdString(unseen.before));
            shownOther += QStringLiteral(" (%1 %2)").arg(what, QString::fromStdString(unseen.after));
        }
        table_->setItem(row, kColumnImage, Cell(shownMine));
        table_->setItem(row, kColumnOther, Cell(shownOther));
    }
    summary_->setText(rowCount() == 0 ? tr("Различий нет")
                                      : tr("Различающихся параметров: %1").arg(rowCount()));
    updateButtons();
}

void DifferencesDialog::updateButtons()
{
    int ticked = 0;
    for (int row = 0; row < rowCount(); ++row)
        ticked += table_->item(row, kColumnNode)->checkState() == Qt::Checked ? 1 : 0;
    take_->setEnabled(ticked > 0);
    tickAll_->setEnabled(ticked < rowCount());
    untickAll_->setEnabled(ticked > 0);
}

} // namespace tarnex::editor
