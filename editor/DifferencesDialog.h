#pragma once
// The fields in which the working image differs from another image (the controller's or
// a file's), one row each: the tree node, the panel's caption, the value in the image and
// the other value, and a check box. The take button copies the ticked fields from the
// other image into the working one; a double click asks for the row's tree node.
// For two edits of one version that clash, the rows are the fields both changed
// differently, with the value they started from as a third column (showConflicts).
#include "image/ConfigurationImage.h"
#include "image/FieldDifferences.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tarnex {
struct CatalogueField;
}

namespace tarnex::editor {

class DifferencesDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumnNode = 0;
    static constexpr int kColumnCaption = 1;
    static constexpr int kColumnImage = 2;
    static constexpr int kColumnOther = 3;
    static constexpr int kColumnBase = 4; // conflicts only

    // How the working image is compared: as it is, or as it would be sent (programming
    // makes every connection a voice connection).
    using ImageView = std::function<ConfigurationImage(const ConfigurationImage&)>;

    // `otherTitle` heads the other image's column ("Значение в контроллере"), `takeText`
    // names the button ("Взять из контроллера"). Both images outlive the dialog.
    DifferencesDialog(ConfigurationImage& image, const ConfigurationImage& other, const QString& title,
                      const QString& otherTitle, const QString& takeText, ImageView compared = {},
                      QWidget* parent = nullptr);

    QTableWidget* Table() const { return table_; }
    QPushButton* TakeButton() const { return take_; }
    QPushButton* TickAllButton() const { return tickAll_; }
    QPushButton* UntickAllButton() const { return untickAll_; }
    // What the image is compared with ("Файл: /home/…/site.cnt"), above the table.
    QLabel* SourceLabel() const { return source_; }
    void SetSource(const QString& text);
    int RowCount() const;
    const CatalogueField* FieldAt(int row) const;
    void SetTicked(int row, bool ticked);

    // Copies every ticked field's bits from the other image, then shows what still differs.
    // Conflicts: copies them into the image and ends the dialog as accepted.
    void TakeTicked();

    // Shows only `conflicts` (fields, and reserved bytes as "AREA+OFFSET"): changed in the
    // image one way and in the other image another way since `base` (`baseTitle` heads
    // its column). The operator ticks the rows where the other value is to be taken; the
    // rest keep the image's. The take button is always enabled. `base` outlives the dialog.
    void ShowConflicts(const ConfigurationImage& base, const QString& baseTitle,
                       std::vector<FieldDifference> conflicts);
    bool Conflicts() const { return base_ != nullptr; }
    // The row's place: a field, or (field null) a reserved byte.
    const FieldDifference& RowAt(int row) const { return rows_[static_cast<std::size_t>(row)]; }

Q_SIGNALS:
    // The working image changed: the visible panel is to be filled again.
    void Taken();
    // The operator wants to see this field's node (the catalogue's node text).
    void NodeRequested(int node);

private:
    void Refill();
    void UpdateButtons();

    ConfigurationImage& image_;
    const ConfigurationImage& other_;
    ImageView compared_;
    std::vector<FieldDifference> rows_;
    const ConfigurationImage* base_ = nullptr;
    QString otherTitle_;
    QTableWidget* table_;
    QLabel* summary_;
    QLabel* source_;
    QPushButton* take_;
    QPushButton* tickAll_;
    QPushButton* untickAll_;
};

} // namespace tarnex::editor
