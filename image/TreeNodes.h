#pragma once
// The tree of panels, once. A node's index is its place in depth-first order: the panel
// number that every panel operation takes. Each node names its parent, the family of
// panels that shows it and which of the family's records, the object name of the panel
// brought to the front, its caption in both languages, and what the live monitor does
// while it is selected. The window builds its tree from it, the families take their
// records and headings from it, the monitor its live functions, the catalogue its nodes.
#include "image/OperatorText.h"

#include <array>
#include <string>

namespace tarnex {

// The families of panels (one set of controls for all their records) and the pictures.
enum class PanelKind { Root, General, Connection, Clock, Power, Perimeter, Inputs, Input, Outputs, Output };
inline constexpr int kPanelKindCount = 10;

// What the live monitor does at a node, after it has identified the controller.
enum class LiveFunction {
    None,
    SimPin,       // sends the SIM PIN when the panel asks
    Clocks,       // shows both clocks and sets the controller's when the panel asks
    TouchKeys,    // enters a key held to the reader into the key table
    InputReading, // shows the present reading of the node's input
};

struct TreeNode {
    int parent;             // the parent's index; -1 for the root
    PanelKind panel;        // the family or picture shown
    int record;             // which record of the family, from 0: connection 0-7, input 0-7, ...
    const char* objectName; // of the panel brought to the front ("Panel5")
    OperatorText caption;   // the node's text ("Соединение 1")
    LiveFunction live;
};

inline constexpr int kTreeNodeCount = 33;

// In depth-first order: the position is the node's index.
const std::array<TreeNode, kTreeNodeCount>& TreeNodes();
// Null outside 0-32.
const TreeNode* NodeAt(int index);
// The index of the node that shows `record` of `panel`; -1 when there is none.
int NodeOf(PanelKind panel, int record = 0);
// The object name of the panel of a family or a picture ("Panel1" ... "Panel10").
const char* PanelObjectName(PanelKind panel);
// What the monitor does at node `index` (None outside the tree).
LiveFunction LiveFunctionAt(int index);
// "Входы" and "Выходы" show a picture only: nothing is filled on show or committed on
// leave. (The root's panel is a picture too, but it goes through the panel protocol,
// where its commit and fill change nothing.)
bool IsWiringNode(int index);
// The node's caption in the interface's language.
std::string ShownNodeCaption(int index);

} // namespace tarnex
