/*
 * Holds the panel tree as one fixed table of 33 nodes in depth-first order and answers lookups on
 * it. A node's index is its position in the table. Lookups by index return a null pointer, None or
 * an empty caption outside 0-32. NodeOf scans for a panel kind and record. PanelObjectName and the
 * other helpers are built on these two lookups.
 */
#include "image/TreeNodes.h"

namespace tarnex {

namespace {

using enum PanelKind;
using enum LiveFunction;

// Indexes run 0 root, 1 general settings, 2-9 connections, 10 clock, 11 power, 12-15 perimeters,
// 16 inputs, 17-24 inputs 1-8, 25 outputs, 26-32 relays and outputs. The parent numbers 1, 16 and
// 25 point at those rows. Adding or moving a row shifts every later index, so the parents and
// kTreeNodeCount must move with it. Records count from 0 within a family, so relays 1-2 are Output
// records 0-1 and outputs 1-5 are records 2-6.
constexpr std::array<TreeNode, kTreeNodeCount> kNodes{{
    {-1, Root, 0, "Panel10", {TARNEX_TEXT("TreeNode", "GSM контроллер Tarnex"), "Tarnex GSM controller"}, None},
    {0, General, 0, "Panel1", {TARNEX_TEXT("TreeNode", "Общие параметры соединений"), "General connection settings"}, SimPin},
    {1, Connection, 0, "Panel5", {TARNEX_TEXT("TreeNode", "Соединение 1"), "Connection 1"}, None},
    {1, Connection, 1, "Panel5", {TARNEX_TEXT("TreeNode", "Соединение 2"), "Connection 2"}, None},
    {1, Connection, 2, "Panel5", {TARNEX_TEXT("TreeNode", "Соединение 3"), "Connection 3"}, None},
    {1, Connection, 3, "Panel5", {TARNEX_TEXT("TreeNode", "Соединение 4"), "Connection 4"}, None},
    {1, Connection, 4, "Panel5", {TARNEX_TEXT("TreeNode", "Соединение 5"), "Connection 5"}, None},
    {1, Connection, 5, "Panel5", {TARNEX_TEXT("TreeNode", "Соединение 6"), "Connection 6"}, None},
    {1, Connection, 6, "Panel5", {TARNEX_TEXT("TreeNode", "Соединение 7"), "Connection 7"}, None},
    {1, Connection, 7, "Panel5", {TARNEX_TEXT("TreeNode", "Соединение 8"), "Connection 8"}, None},
    {0, Clock, 0, "Panel2", {TARNEX_TEXT("TreeNode", "Часы и тестовые сообщения"), "Clock and test messages"}, Clocks},
    {0, Power, 0, "Panel3", {TARNEX_TEXT("TreeNode", "Питание, индикация"), "Power, indication"}, None},
    {0, Perimeter, 0, "Panel4", {TARNEX_TEXT("TreeNode", "Периметр 1"), "Perimeter 1"}, TouchKeys},
    {0, Perimeter, 1, "Panel4", {TARNEX_TEXT("TreeNode", "Периметр 2"), "Perimeter 2"}, TouchKeys},
    {0, Perimeter, 2, "Panel4", {TARNEX_TEXT("TreeNode", "Периметр 3"), "Perimeter 3"}, TouchKeys},
    {0, Perimeter, 3, "Panel4", {TARNEX_TEXT("TreeNode", "Периметр 4"), "Perimeter 4"}, TouchKeys},
    {0, Inputs, 0, "Panel7", {TARNEX_TEXT("TreeNode", "Входы"), "Inputs"}, None},
    {16, Input, 0, "Panel6", {TARNEX_TEXT("TreeNode", "Вход 1"), "Input 1"}, InputReading},
    {16, Input, 1, "Panel6", {TARNEX_TEXT("TreeNode", "Вход 2"), "Input 2"}, InputReading},
    {16, Input, 2, "Panel6", {TARNEX_TEXT("TreeNode", "Вход 3"), "Input 3"}, InputReading},
    {16, Input, 3, "Panel6", {TARNEX_TEXT("TreeNode", "Вход 4"), "Input 4"}, InputReading},
    {16, Input, 4, "Panel6", {TARNEX_TEXT("TreeNode", "Вход 5"), "Input 5"}, InputReading},
    {16, Input, 5, "Panel6", {TARNEX_TEXT("TreeNode", "Вход 6"), "Input 6"}, InputReading},
    {16, Input, 6, "Panel6", {TARNEX_TEXT("TreeNode", "Вход 7"), "Input 7"}, InputReading},
    {16, Input, 7, "Panel6", {TARNEX_TEXT("TreeNode", "Вход 8"), "Input 8"}, InputReading},
    {0, Outputs, 0, "Panel8", {TARNEX_TEXT("TreeNode", "Выходы"), "Outputs"}, None},
    {25, Output, 0, "Panel9", {TARNEX_TEXT("TreeNode", "Реле 1"), "Relay 1"}, None},
    {25, Output, 1, "Panel9", {TARNEX_TEXT("TreeNode", "Реле 2"), "Relay 2"}, None},
    {25, Output, 2, "Panel9", {TARNEX_TEXT("TreeNode", "Выход 1"), "Output 1"}, None},
    {25, Output, 3, "Panel9", {TARNEX_TEXT("TreeNode", "Выход 2"), "Output 2"}, None},
    {25, Output, 4, "Panel9", {TARNEX_TEXT("TreeNode", "Выход 3"), "Output 3"}, None},
    {25, Output, 5, "Panel9", {TARNEX_TEXT("TreeNode", "Выход 4"), "Output 4"}, None},
    {25, Output, 6, "Panel9", {TARNEX_TEXT("TreeNode", "Выход 5"), "Output 5"}, None},
}};

} // namespace

const std::array<TreeNode, kTreeNodeCount>& TreeNodes()
{
    return kNodes;
}

const TreeNode* NodeAt(int index)
{
    // Both ends are checked, so -1 (the root's parent) and 33 both give null.
    return index >= 0 && index < kTreeNodeCount ? &kNodes[static_cast<std::size_t>(index)] : nullptr;
}

int NodeOf(PanelKind panel, int record)
{
    // A linear scan that returns the first match. NodeOf(Connection, 2) finds "Соединение 3" at
    // index 4.
    for (int i = 0; i < kTreeNodeCount; ++i)
        if (kNodes[static_cast<std::size_t>(i)].panel == panel && kNodes[static_cast<std::size_t>(i)].record == record)
            return i;
    return -1;
}

const char* PanelObjectName(PanelKind panel)
{
    // Takes record 0 through NodeOf's default. Each of the ten panel kinds has a record-0 row in
    // the table, so the index used here is never -1.
    return kNodes[static_cast<std::size_t>(NodeOf(panel))].objectName;
}

LiveFunction LiveFunctionAt(int index)
{
    const TreeNode* node = NodeAt(index);
    // An index outside the tree does nothing live.
    return node ? node->live : None;
}

bool IsWiringNode(int index)
{
    const TreeNode* node = NodeAt(index);
    // Only nodes 16 and 25 are wiring nodes. The root is left out even though it is a picture.
    return node && (node->panel == Inputs || node->panel == Outputs);
}

std::string ShownNodeCaption(int index)
{
    const TreeNode* node = NodeAt(index);
    // Outside the tree the caption is an empty string.
    return node ? Say(node->caption) : std::string();
}

} // namespace tarnex
