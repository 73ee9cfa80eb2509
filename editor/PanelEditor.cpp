#include "editor/PanelEditor.h"

namespace tarnex::editor {

void PanelEditor::addFamily(PanelFamily* family)
{
    families_.push_back(family);
}

PanelFamily* PanelEditor::family(PanelKind kind) const
{
    for (auto* f : families_)
        if (f->kind() == kind)
            return f;
    return nullptr;
}

PanelFamily* PanelEditor::familyFor(int panelNumber) const
{
    const TreeNode* node = NodeAt(panelNumber);
    return node ? family(node->panel) : nullptr;
}

void PanelEditor::PreparePanel(int panelNumber)
{
    if (auto* f = familyFor(panelNumber))
        f->prepare(NodeAt(panelNumber)->record);
}

void PanelEditor::CommitPanel(int panelNumber)
{
    if (auto* f = familyFor(panelNumber))
        f->commit(NodeAt(panelNumber)->record);
}

void PanelEditor::FillPanel(int panelNumber)
{
    if (auto* f = familyFor(panelNumber))
        f->fill(NodeAt(panelNumber)->record);
}

} // namespace tarnex::editor
