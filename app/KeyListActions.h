#pragma once
// The perimeter panel's "Экспорт ключей…" and "Импорт ключей…": the file dialogs, the
// file itself and the message listing a refused list's bad lines.
namespace tarnex::app {

class TForm1;

// Wires the perimeter panel's two buttons to the window's dialogs.
void InstallKeyListActions(TForm1& form);

} // namespace tarnex::app
