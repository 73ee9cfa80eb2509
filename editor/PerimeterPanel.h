#pragma once
// Panels 12-15, "Периметр 1" ... "Периметр 4": one set of controls for the four
// perimeter records (name, arming delay, what messages name, mode display, the output
// reactions to arming and disarming, linked inputs) and the table of the 48
// touch-memory keys, whose codes and user names all perimeters share and whose mark
// "X" belongs to the perimeter on screen.
#include "editor/Bindings.h"
#include "editor/KeyGrid.h"
#include "editor/PanelFamily.h"
#include "image/TouchKeyList.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tarnex::editor {

class SpinnerEdit;

class PerimeterPanel : public PanelFamily {
    Q_OBJECT
public:
    static constexpr PanelKind kKind = PanelKind::Perimeter;

    explicit PerimeterPanel(ConfigurationImage& image, QWidget* parent = nullptr);

    void Prepare(int record) override;
    void Commit(int record) override;
    void Fill(int record) override;

    // For the live monitor: a key read at the controller's reader goes into the table
    // (rows 1-48) where image/TouchKeyPlacement.h says.
    KeyGrid* Grid() const { return StringGrid1; }
    QString KeyCodeAt(int row) const { return StringGrid1->KeyCodeAt(row); }
    void SetKey(int row, const QString& code, const QString& name) { StringGrid1->SetKey(row, code, name); }
    // The code column, row 1 first, as the grid shows it.
    std::vector<std::string> KeyCodes() const;

    // The key table as the grid shows it, as a CSV list separated by `separator`.
    std::string KeyListCsv(char separator = ',') const;
    // Refills the grid from a CSV list; the image takes it with the next commit, like any
    // typed change. When the list has bad lines the grid stays as it was.
    std::vector<KeyListProblem> ImportKeyList(std::string_view csv);

Q_SIGNALS:
    // The operator pressed "Экспорт ключей…" or "Импорт ключей…": the window asks for
    // the file.
    void ExportKeysRequested();
    void ImportKeysRequested();

private:
    void BuildControls();
    void BindFields();
    void CommitKeys(ConfigurationImage& image, int perimeter) const;
    void FillKeys(const ConfigurationImage& image, int perimeter);

    QLabel* Label21;
    QComboBox* ComboBoxPerimetrName;
    SpinnerEdit* EditDelayARM;
    QComboBox* ComboBoxADHint;
    QCheckBox* CheckBoxRedirectToOut;
    QLabel* Label22;
    std::array<QComboBox*, 7> ComboBoxArmToRele{};
    std::array<QComboBox*, 7> ComboBoxDisarmToRele{};
    std::array<QCheckBox*, 8> CheckBoxLinkInputs{};
    KeyGrid* StringGrid1;
    QPushButton* ExportKeysButton;
    QPushButton* ImportKeysButton;

    FieldBindings bindings_{PerimeterRecord::kCount};
    int shown_ = 0; // the perimeter on screen, 0-3
};

} // namespace tarnex::editor
