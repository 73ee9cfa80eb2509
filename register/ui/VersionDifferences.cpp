/*
 * Turns the field differences between two configuration images into rows of text for the history
 * dialog. DifferenceRows walks FieldDifferences: an entry with no field becomes masked reserved
 * bytes in hex, and every catalogue field gets its node, caption, name and both sides' values from
 * Shown. Shown renders flags, numbers with units, codes the catalogue lacks and empty values in
 * the interface's language.
 */
#include "register/ui/VersionDifferences.h"

#include "image/CatalogueLanguage.h"
#include "image/FieldDifferences.h"

#include <QCoreApplication>

namespace tarnex::regui {

namespace {

struct Text {
    // Gives these free functions a tr() under the VersionDifferences translation context.
    Q_DECLARE_TR_FUNCTIONS(VersionDifferences)
};

QString Unit(const std::string& unit)
{
    // Seconds and minutes get translated unit names; any other unit is appended after a space as
    // given, and no unit adds nothing. Example: 30 with "s" gives "30 с".
    if (unit == "s")
        return Text::tr(" с");
    if (unit == "min")
        return Text::tr(" мин");
    return unit.empty() ? QString() : u' ' + QString::fromStdString(unit);
}

// The value in the panel's terms, in the interface's language.
QString Shown(const CatalogueField& field, const ConfigurationImage& image)
{
    const FieldValue value = field.get(image);
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? Text::tr("да") : Text::tr("нет");
    // Only Number fields show the plain number and unit; other long values are codes of a list.
    if (const long* number = std::get_if<long>(&value); number && field.kind == FieldKind::Number)
        return QString::number(*number) + Unit(field.unit);
    // A code with no catalogue item shows the raw code rather than what FormatValue makes of it.
    if (const long* code = std::get_if<long>(&value); code && !FindItem(field, *code))
        return Text::tr("(код %1)").arg(*code);
    const QString text = QString::fromStdString(FormatValue(field, value));
    return text.isEmpty() ? Text::tr("(пусто)") : text;
}

QString Hex(Byte byte)
{
    // Two upper-case hex digits, zero-padded: the byte 10 gives "0A".
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

std::vector<DifferenceRow> DifferenceRows(const ConfigurationImage& before, const ConfigurationImage& after)
{
    std::vector<DifferenceRow> rows;
    for (const FieldDifference& difference : FieldDifferences(before, after)) {
        DifferenceRow row;
        if (difference.field == nullptr) {
            const auto at = static_cast<std::size_t>(difference.byte);
            // Only the bits the mask keeps go into both sides, so each side shows just the
            // reserved part of its byte.
            const Byte mask = ReservedMask(difference.area, difference.byte);
            row.node = Text::tr("резерв");
            row.caption = QStringLiteral("%1+%2")
                              .arg(QString::fromLatin1(AreaName(difference.area).data(),
                                                       static_cast<qsizetype>(AreaName(difference.area).size())))
                              .arg(difference.byte);
            row.before = Hex(static_cast<Byte>(before.area(difference.area)[at] & mask));
            row.after = Hex(static_cast<Byte>(after.area(difference.area)[at] & mask));
            rows.push_back(std::move(row));
            continue;
        }
        const CatalogueField& field = *difference.field;
        row.node = QString::fromStdString(ShownNode(field));
        row.caption = QString::fromStdString(ShownCaption(field));
        row.name = QString::fromStdString(field.name);
        // The key table's fields share a node and a caption per column.
        if (row.name.startsWith(u"key."))
            row.caption = Text::tr("Ключ %1: ").arg(row.name.section(u'.', 1, 1)) + row.caption;
        row.before = Shown(field, before);
        row.after = Shown(field, after);
        // Alike on both sides (a text's bytes after its end): each says its part.
        if (const UnseenDifference unseen = UnseenDifferenceOf(field, before, after); !unseen.what.empty()) {
            const QString what = QString::fromStdString(unseen.what);
            row.before += QStringLiteral(" (%1 %2)").arg(what, QString::fromStdString(unseen.before));
            row.after += QStringLiteral(" (%1 %2)").arg(what, QString::fromStdString(unseen.after));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace tarnex::regui
