#pragma once
// One family of editor panels: a set of controls shown for one or more tree nodes
// (one set serves all eight connections, all four perimeters, ...). The tree's table
// (image/TreeNodes.h) says which nodes and records a family shows and its panel's
// object name. The image is the only store: commit() writes the controls into it,
// fill() sets them from it.
#include "image/ConfigurationImage.h"
#include "image/TreeNodes.h"

#include <QWidget>

namespace tarnex::editor {

// The caption of the tree node that shows `record` of `kind`, in the interface's
// language ("Соединение 3", "Реле 2").
QString NodeCaption(PanelKind kind, int record);

class PanelFamily : public QWidget {
    Q_OBJECT
public:
    // The panel is named as the table names the family's panel ("Panel5").
    PanelFamily(ConfigurationImage& image, PanelKind kind, QWidget* parent = nullptr);

    PanelKind Kind() const { return kind_; }

    // Family set-up run by a node change before the fill (the GSM panel clears its
    // preset buttons, the perimeter panel prepares its key grid). record: 0-based.
    virtual void Prepare(int record);
    virtual void Commit(int record) = 0;
    virtual void Fill(int record) = 0;

protected:
    ConfigurationImage& Image() { return image_; }
    const ConfigurationImage& Image() const { return image_; }
    // The caption of this family's node that shows `record`: the panels' headings.
    QString CaptionOf(int record) const { return NodeCaption(kind_, record); }

private:
    ConfigurationImage& image_;
    PanelKind kind_;
};

} // namespace tarnex::editor
