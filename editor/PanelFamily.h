#pragma once
// One family of editor panels: a set of controls shown for one or more tree nodes
// (one set serves all eight connections, all four perimeters, ...). The image is the
// only store: commit() writes the controls into it, fill() sets them from it.
#include "image/ConfigurationImage.h"

#include <QWidget>

namespace tarnex::editor {

class PanelFamily : public QWidget {
    Q_OBJECT
public:
    PanelFamily(ConfigurationImage& image, int firstPanel, int lastPanel, QWidget* parent = nullptr);

    int firstPanel() const { return first_; }
    int lastPanel() const { return last_; }
    bool serves(int panelNumber) const { return panelNumber >= first_ && panelNumber <= last_; }

    // Family set-up run by a node change before the fill (the GSM panel clears its
    // preset buttons, the perimeter panel prepares its key grid).
    virtual void prepare(int panelNumber);
    // record = panelNumber - firstPanel(), 0-based.
    virtual void commit(int record) = 0;
    virtual void fill(int record) = 0;

protected:
    ConfigurationImage& image() { return image_; }
    const ConfigurationImage& image() const { return image_; }

private:
    ConfigurationImage& image_;
    int first_;
    int last_;
};

} // namespace tarnex::editor
