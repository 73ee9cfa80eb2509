#pragma once
// "Файл" -> "Отчёт…" (the site report as a PDF file) and "Файл" -> "Печать…" (the same
// report through the system's print dialog).
class QAction;

namespace tarnex::app {

class TForm1;

struct ReportActions {
    QAction* pdf = nullptr;
    QAction* print = nullptr;
};

// Adds both actions to "Файл" before its last group ("Выход") and wires them.
ReportActions InstallReportActions(TForm1& form);

} // namespace tarnex::app
