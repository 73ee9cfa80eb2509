#include "editor/PanelEditor.h"

namespace tarnex::editor {

void PanelEditor::addFamily(PanelFamily* family)
{
    families_.push_back(family);
}

PanelFamily* PanelEditor::familyFor(int panelNumber) const
{
    for (auto* f : families_)
        if (f->serves(panelNumber))
            return f;
    return nullptr;
}

void PanelEditor::PreparePanel(int panelNumber)
{
    if (auto* f = familyFor(panelNumber))
        f->prepare(panelNumber);
}

void PanelEditor::CommitPanel(int panelNumber)
{
    if (auto* f = familyFor(panelNumber))
        f->commit(panelNumber - f->firstPanel());
}

void PanelEditor::FillPanel(int panelNumber)
{
    if (auto* f = familyFor(panelNumber))
        f->fill(panelNumber - f->firstPanel());
}

} // namespace tarnex::editor
