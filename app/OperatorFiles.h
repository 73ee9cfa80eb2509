#pragma once
// Files the operator names in the window's file dialogs (key lists, the chart's CSV, the
// journal's CSV): read without blocking and no larger than a document, written through
// the safe writer, and a refusal told in a warning with the file and its cause.
#include "app/Dialogs.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

class QWidget;

namespace tarnex::app {

// The whole file, or nothing after a warning "Невозможно открыть файл ..." with the cause.
std::optional<QByteArray> ReadChosenFile(DialogSeam& dialogs, QWidget* parent, const QString& caption,
                                         const QString& path);

// True when `bytes` are the file's contents now; otherwise warns "Невозможно записать
// файл ..." with the cause, and an earlier file of that name is as it was.
bool WriteChosenFile(DialogSeam& dialogs, QWidget* parent, const QString& caption, const QString& path,
                     std::string_view bytes);

} // namespace tarnex::app
