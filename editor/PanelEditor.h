#pragma once
// CommitPanel / FillPanel by panel number (the node's depth-first index 0-32): the
// dispatch to the panel families. Numbers 0, 16, 25 and anything outside 1-32 do nothing.
#include "editor/PanelFamily.h"

#include <vector>

namespace tarnex::editor {

class PanelEditor {
public:
    // Families are owned by their Qt parent; the editor only dispatches.
    void addFamily(PanelFamily* family);

    PanelFamily* familyFor(int panelNumber) const;
    void PreparePanel(int panelNumber);
    void CommitPanel(int panelNumber);
    void FillPanel(int panelNumber);

private:
    std::vector<PanelFamily*> families_;
};

} // namespace tarnex::editor
