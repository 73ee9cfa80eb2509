#pragma once
// The field-level differences between two configurations as the history shows them: the
// tree node and the panel's caption in the interface's language, each side's value as
// the panel shows it, and the bits no field names as "AREA+OFFSET" with their hex.
#include "image/ConfigurationImage.h"

#include <QString>

#include <vector>

namespace tarnex::regui {

struct DifferenceRow {
    QString node;    // "Периметр 2"; "резерв" for bits no field names
    QString caption; // "Задержка на вход"; "main+240"
    QString name;    // the catalogue's name, "perimeter.2.entry_delay"; empty for reserved bits
    QString before;
    QString after;
};

std::vector<DifferenceRow> DifferenceRows(const ConfigurationImage& before, const ConfigurationImage& after);

} // namespace tarnex::regui
