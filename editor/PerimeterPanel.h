#pragma once
// Panels 12-15, "Периметр 1" ... "Периметр 4": one set of controls for the four
// perimeter records (name, arming delay, what messages name, mode display, the output
// reactions to arming and disarming, linked inputs) and the table of the 48
// touch-memory keys, whose codes and user names all perimeters share and whose mark
// "X" belongs to the perimeter on screen.
#include "editor/Bindings.h"
#include "editor/KeyGrid.h"
#include "editor/PanelFamily.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

namespace tarnex::editor {

class SpinnerEdit;

class PerimeterPanel : public PanelFamily {
    Q_OBJECT
public:
    static constexpr int kFirstPanel = 12;
    static constexpr int kLastPanel = 15;

    explicit PerimeterPanel(ConfigurationImage& image, QWidget* parent = nullptr);

    void prepare(int panelNumber) override;
    void commit(int record) override;
    void fill(int record) override;

    // For the live monitor: it enters a key read at the controller's reader into the
    // first free row (rows 1-48).
    KeyGrid* keyGrid() const { return StringGrid1; }
    QString keyCodeAt(int row) const { return StringGrid1->keyCodeAt(row); }
    void setKey(int row, const QString& code, const QString& name) { StringGrid1->setKey(row, code, name); }
    int firstFreeKeyRow() const { return StringGrid1->firstFreeRow(); }
    int rowOfKey(const QString& code) const { return StringGrid1->rowOfKey(code); }

private:
    void buildControls();
    void bindFields();
    void commitKeys(int perimeter);
    void fillKeys(int perimeter);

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

    FieldBindings bindings_;
};

} // namespace tarnex::editor
