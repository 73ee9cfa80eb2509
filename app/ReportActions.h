#pragma once
// "Файл" -> "Отчёт…" (the site report as a PDF file) and "Файл" -> "Печать…" (the same
// report through the system's print dialog).
class QAction;

namespace tarnex::app {

class ControllerConnection;
class TForm1;

struct ReportActions {
    QAction* pdf = nullptr;
    QAction* print = nullptr;
};

// Adds both actions to "Файл" before its last group ("Выход") and wires them. The
// report's header names the controller the connection knows (its IMEI once read, its
// version); without a connection, the version of the status bar.
ReportActions InstallReportActions(TForm1& form, const ControllerConnection* connection = nullptr);

} // namespace tarnex::app
