/*
 * Finds a panel family by kind, or by panel number through that tree node's kind, and forwards
 * prepare, commit and fill to it with the node's record.
 */
#include "editor/PanelEditor.h"

namespace tarnex::editor {

void PanelEditor::AddFamily(PanelFamily* family)
{
    families_.push_back(family);
}

PanelFamily* PanelEditor::Family(PanelKind kind) const
{
    // A linear search in the order the families were added, so if two families share a kind the
    // first one added wins.
    for (auto* f : families_)
        if (f->Kind() == kind)
            return f;
    return nullptr;
}

PanelFamily* PanelEditor::FamilyFor(int panelNumber) const
{
    const TreeNode* node = NodeAt(panelNumber);
    return node ? Family(node->panel) : nullptr;
}

void PanelEditor::PreparePanel(int panelNumber)
{
    if (auto* f = FamilyFor(panelNumber))
        f->Prepare(NodeAt(panelNumber)->record);
}

void PanelEditor::CommitPanel(int panelNumber)
{
    if (auto* f = FamilyFor(panelNumber))
        f->Commit(NodeAt(panelNumber)->record);
}

void PanelEditor::FillPanel(int panelNumber)
{
    if (auto* f = FamilyFor(panelNumber))
        f->Fill(NodeAt(panelNumber)->record);
}

} // namespace tarnex::editor
