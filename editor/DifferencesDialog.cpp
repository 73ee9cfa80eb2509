/*
 * Builds the table of differences between the working image and another image, and copies chosen
 * values across. The constructor lays out the widgets and calls Refill. Refill takes a fixed row
 * list if ShowConflicts has supplied one; otherwise it recomputes the rows from FieldDifferences
 * and keeps only the named fields. It then rebuilds every cell with the table's signals blocked.
 * The check box in the node column is the only state each row holds; UpdateButtons reads it to
 * enable the three buttons, and TakeTicked reads it to write each ticked row's raw bits into
 * image_. Setting base_ switches the whole dialog into conflict mode.
 */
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

// Only "s" and "min" get translated suffixes; any other non-empty unit is appended as it stands
// after a space, and an empty unit adds nothing.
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
    // The order of the checks matters. A bool becomes yes or no. A long is shown as a number with
    // its unit only for FieldKind::Number. Any other long whose code FindItem cannot match shows
    // as "(код N)", so a stored value outside the list stays visible. Everything else goes through
    // FormatValue, and an empty result is shown as "(пусто)".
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
    // Fields outside the key table keep their catalogue caption unchanged.
    if (!name.startsWith(u"key."))
        return caption;
    // section(u'.', 1, 1) takes the second dot-separated part: "key.5.user" gives "5".
    return DifferencesDialog::tr("Ключ %1: ").arg(name.section(u'.', 1, 1)) + caption;
}

QString Hex(Byte byte)
{
    // Two upper-case hex digits, zero-padded: 0x0A shows as "0A".
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// A reserved byte's bits no field names, in hex.
QString ReservedShown(const FieldDifference& place, const ConfigurationImage& image)
{
    // Only the bits ReservedMask marks for this byte are shown: byte 0xF3 with mask 0x0F shows
    // "03".
    const Byte bits = image.area(place.area)[static_cast<std::size_t>(place.byte)] & ReservedMask(place.area, place.byte);
    return Hex(static_cast<Byte>(bits));
}

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Cells are enabled and selectable but never editable. The tooltip carries the full text
    // because the caption column is elided.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(text);
    return item;
}

} // namespace

DifferencesDialog::DifferencesDialog(ConfigurationImage& image, const ConfigurationImage& other, const QString& title,
                                     const QString& otherTitle, const QString& takeText, ImageView compared,
                                     QWidget* parent)
    : QDialog(parent), image_(image), other_(other), compared_(std::move(compared)), otherTitle_(otherTitle)
{
    setObjectName(QStringLiteral("DifferencesDialog"));
    setWindowTitle(title);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("DifferencesSummary"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    source_ = new QLabel(this);
    source_->setObjectName(QStringLiteral("DifferencesSource"));
    source_->setTextFormat(Qt::PlainText);
    source_->setWordWrap(true);
    source_->hide();

    // There are four columns until ShowConflicts adds the fifth, base column.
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
    // A double click anywhere in a row asks for that row's node. Reserved rows have no field, so
    // FieldAt returns null and nothing is emitted.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (const CatalogueField* field = FieldAt(row))
            Q_EMIT NodeRequested(field->node);
    });
    // itemChanged fires when a check box is toggled. Refill and the tick-all buttons block the
    // table's signals and call UpdateButtons themselves.
    connect(table_, &QTableWidget::itemChanged, this, [this] { UpdateButtons(); });

    auto* buttons = new QDialogButtonBox(this);
    take_ = buttons->addButton(takeText, QDialogButtonBox::ActionRole);
    take_->setObjectName(QStringLiteral("TakeButton"));
    tickAll_ = new QPushButton(tr("Выбрать все"), this);
    tickAll_->setObjectName(QStringLiteral("TickAllButton"));
    untickAll_ = new QPushButton(tr("Снять все"), this);
    untickAll_->setObjectName(QStringLiteral("UntickAllButton"));
    // ticked is captured by value, so each button's lambda keeps its own flag once the loop has
    // ended.
    for (const auto& [button, ticked] : {std::pair{tickAll_, true}, std::pair{untickAll_, false}})
        connect(button, &QPushButton::clicked, this, [this, ticked = ticked] {
            // The blocker stops a recount on every row; the single UpdateButtons call afterwards
            // sets the buttons once.
            const QSignalBlocker block(table_);
            for (int row = 0; row < RowCount(); ++row)
                SetTicked(row, ticked);
            UpdateButtons();
        });
    QPushButton* close = buttons->addButton(tr("Закрыть"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(take_, &QPushButton::clicked, this, &DifferencesDialog::TakeTicked);
    // Only rejected closes the dialog here; the take button has the action role, and it closes the
    // dialog only through TakeTicked's accept in conflict mode.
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

    // Refill needs table_, summary_ and all three buttons to exist, so it runs only after they are
    // built.
    Refill();
    resize(900, 520);
}

int DifferencesDialog::RowCount() const
{
    return static_cast<int>(rows_.size());
}

const CatalogueField* DifferencesDialog::FieldAt(int row) const
{
    // Both an out-of-range row and a reserved-byte row give null.
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].field : nullptr;
}

void DifferencesDialog::ShowConflicts(const ConfigurationImage& base, const QString& baseTitle,
                                      std::vector<FieldDifference> conflicts)
{
    // Setting base_ makes Conflicts() true; from then on Refill keeps these rows instead of
    // recomputing the differences.
    base_ = &base;
    rows_ = std::move(conflicts);
    table_->setColumnCount(5);
    // The fourth column keeps the other image's title, which the constructor saved in otherTitle_.
    table_->setHorizontalHeaderLabels({tr("Узел"), tr("Параметр"), tr("Ваше значение"), otherTitle_, baseTitle});
    table_->horizontalHeader()->setSectionResizeMode(kColumnBase, QHeaderView::ResizeToContents);
    Refill();
}

void DifferencesDialog::SetTicked(int row, bool ticked)
{
    // The tick lives in the node column's check state, which UpdateButtons and TakeTicked read.
    // Changing it emits itemChanged unless the caller blocks the table's signals.
    if (QTableWidgetItem* item = table_->item(row, kColumnNode))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void DifferencesDialog::SetSource(const QString& text)
{
    source_->setText(text);
    // An empty text hides the label, which is how it starts after construction.
    source_->setVisible(!text.isEmpty());
}

void DifferencesDialog::TakeTicked()
{
    bool changed = false;
    for (int row = 0; row < RowCount(); ++row) {
        // The node item is used unchecked: Refill gives every row a node cell.
        if (table_->item(row, kColumnNode)->checkState() != Qt::Checked)
            continue;
        // The stored bits themselves: a value no control can show comes over as it is.
        if (const CatalogueField* field = FieldAt(row)) {
            WriteRawBits(image_, *field, RawBits(other_, *field));
        } else {
            const FieldDifference& place = RowAt(row);
            const auto at = static_cast<std::size_t>(place.byte);
            const Byte mask = ReservedMask(place.area, place.byte);
            Byte& byte = image_.area(place.area)[at];
            // Only the masked bits are copied: with mine 0xA5, other 0x3C and mask 0x0F, the byte
            // becomes 0xAC.
            byte = static_cast<Byte>((byte & ~mask) | (other_.area(place.area)[at] & mask));
        }
        changed = true;
    }
    if (Conflicts()) {
        // Every row is a choice, ticked or not: the dialog's work is done.
        Q_EMIT Taken();
        accept();
        return;
    }
    // When nothing was copied there is no refill and no Taken signal.
    if (!changed)
        return;
    // Refill runs before Taken, so the table already shows what still differs when listeners
    // react.
    Refill();
    Q_EMIT Taken();
}

void DifferencesDialog::Refill()
{
    // mine is a copy: through compared_ it is the image as it would be sent, otherwise image_ as
    // it is. Either way the comparison never changes image_.
    const ConfigurationImage mine = compared_ ? compared_(image_) : image_;
    if (!Conflicts()) {
        // Outside conflict mode the rows are rebuilt each time, so every refill drops all ticks.
        // Entries with a null field are skipped, so reserved rows appear only in conflict lists.
        rows_.clear();
        for (const FieldDifference& difference : FieldDifferences(mine, other_))
            if (difference.field != nullptr)
                rows_.push_back(difference);
    }

    // Blocking signals keeps setItem and setCheckState from emitting itemChanged for each cell;
    // UpdateButtons runs once at the end.
    const QSignalBlocker block(table_);
    table_->setRowCount(RowCount());
    for (int row = 0; row < RowCount(); ++row) {
        // A reserved row shows "резерв" as its node, the area name plus the byte offset as its
        // caption (such as "NAME+12"), and masked hex values.
        if (FieldAt(row) == nullptr) {
            const FieldDifference& place = RowAt(row);
            QTableWidgetItem* node = Cell(tr("резерв"));
            node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
            node->setCheckState(Qt::Unchecked);
            table_->setItem(row, kColumnNode, node);
            const std::string_view area = AreaName(place.area);
            table_->setItem(row, kColumnCaption,
                            Cell(QStringLiteral("%1+%2")
                                     .arg(QString::fromLatin1(area.data(), static_cast<qsizetype>(area.size())))
                                     .arg(place.byte)));
            table_->setItem(row, kColumnImage, Cell(ReservedShown(place, mine)));
            table_->setItem(row, kColumnOther, Cell(ReservedShown(place, other_)));
            // The base column exists only after ShowConflicts.
            if (base_ != nullptr)
                table_->setItem(row, kColumnBase, Cell(ReservedShown(place, *base_)));
            continue;
        }
        const CatalogueField& field = *FieldAt(row);
        QTableWidgetItem* node = Cell(QString::fromStdString(ShownNode(field)));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(Qt::Unchecked);
        table_->setItem(row, kColumnNode, node);
        QTableWidgetItem* caption = Cell(Caption(field));
        // The tooltip adds the catalogue name under the caption, since the visible caption may be
        // elided.
        caption->setToolTip(caption->text() + QStringLiteral("\n") + QString::fromStdString(field.name));
        table_->setItem(row, kColumnCaption, caption);
        QString shownMine = Shown(field, mine);
        QString shownOther = Shown(field, other_);
        // Alike on both sides (a text's bytes after its end): each says its part.
        if (const UnseenDifference unseen = UnseenDifferenceOf(field, mine, other_); !unseen.what.empty()) {
            const QString what = QString::fromStdString(unseen.what);
            // Both cells get the same label followed by their own side's part, so values that
            // print alike still show where they differ.
            shownMine += QStringLiteral(" (%1 %2)").arg(what, QString::fromStdString(unseen.before));
            shownOther += QStringLiteral(" (%1 %2)").arg(what, QString::fromStdString(unseen.after));
        }
        table_->setItem(row, kColumnImage, Cell(shownMine));
        table_->setItem(row, kColumnOther, Cell(shownOther));
        if (base_ != nullptr)
            table_->setItem(row, kColumnBase, Cell(Shown(field, *base_)));
    }
    // The conflict summary names the other column, so the operator knows that ticked rows take
    // that side's value.
    if (Conflicts())
        summary_->setText(tr("Параметров, изменённых с обеих сторон по-разному: %1. В отмеченных строках будет "
                             "взято значение из столбца «%2», в остальных останется ваше.")
                              .arg(RowCount())
                              .arg(otherTitle_));
    else
        summary_->setText(RowCount() == 0 ? tr("Различий нет")
                                          : tr("Различающихся параметров: %1").arg(RowCount()));
    UpdateButtons();
}

void DifferencesDialog::UpdateButtons()
{
    // The count drives all three buttons. Take needs at least one tick except in conflict mode;
    // tick-all needs an unticked row; untick-all needs a ticked one. With zero rows, every button
    // is disabled except take in conflict mode.
    int ticked = 0;
    for (int row = 0; row < RowCount(); ++row)
        ticked += table_->item(row, kColumnNode)->checkState() == Qt::Checked ? 1 : 0;
    take_->setEnabled(ticked > 0 || Conflicts());
    tickAll_->setEnabled(ticked < RowCount());
    untickAll_->setEnabled(ticked > 0);
}

} // namespace tarnex::editor
