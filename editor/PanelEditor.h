#pragma once
// CommitPanel / FillPanel by panel number (the node's depth-first index 0-32): the
// dispatch to the panel families, each node's family and record taken from the tree's
// table. Nodes without a family (the pictures) and numbers outside 0-32 do nothing.
#include "editor/PanelFamily.h"

#include <vector>

namespace tarnex::editor {

class PanelEditor {
public:
    // Families are owned by their Qt parent; the editor only dispatches.
    void AddFamily(PanelFamily* family);

    // The family of a kind, null when none was added.
    PanelFamily* Family(PanelKind kind) const;
    // The panel of a family class (each names its kind as kKind), null when the family
    // added for that kind is not of that class.
    template <class PanelClass>
    PanelClass* Panel() const
    {
        return qobject_cast<PanelClass*>(Family(PanelClass::kKind));
    }
    PanelFamily* FamilyFor(int panelNumber) const;
    void PreparePanel(int panelNumber);
    void CommitPanel(int panelNumber);
    void FillPanel(int panelNumber);

private:
    std::vector<PanelFamily*> families_;
};

} // namespace tarnex::editor
