// The tree's table: each node's place, family and record, panel, caption and live
// function as the window's tree is specified, and the look-ups over it.
#include "image/TreeNodes.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnex {
namespace {

// The walk below hands out node indexes in table order, `records` at a time: Root is 0, General 1,
// Connection 2-9, Clock 10, Power 11, Perimeter 12-15, Inputs 16, Input 17-24, Outputs 25 and
// Output 26-32, so the table expects 33 nodes.
TEST(TreeNodes, EachNodeHasItsParentPanelCaptionAndLiveFunction)
{
    using enum PanelKind;
    using enum LiveFunction;
    // `parent` is a node index from that walk, -1 for the root: General (1) holds the connections,
    // Inputs (16) the inputs and Outputs (25) the outputs.
    const struct {
        int parent;
        PanelKind panel;
        int records; // nodes in a row showing records 0, 1, ... of the family
        const char* objectName;
        std::string caption; // of the first; the others count on
        LiveFunction live;
    } rows[] = {
        {-1, Root, 1, "Panel10", "GSM контроллер Tarnex", None},
        {0, General, 1, "Panel1", "Общие параметры соединений", SimPin},
        {1, Connection, 8, "Panel5", "Соединение ", None},
        {0, Clock, 1, "Panel2", "Часы и тестовые сообщения", Clocks},
        {0, Power, 1, "Panel3", "Питание, индикация", None},
        {0, Perimeter, 4, "Panel4", "Периметр ", TouchKeys},
        {0, Inputs, 1, "Panel7", "Входы", None},
        {16, Input, 8, "Panel6", "Вход ", InputReading},
        {0, Outputs, 1, "Panel8", "Выходы", None},
        {25, Output, 7, "Panel9", "", None},
    };
    // Output captions do not count on from one stem (two relays, then five outputs), so the Output
    // row's caption is empty and these are taken by record.
    const char* const outputs[] = {"Реле 1", "Реле 2", "Выход 1", "Выход 2", "Выход 3", "Выход 4", "Выход 5"};
    int index = 0;
    for (const auto& row : rows) {
        for (int record = 0; record < row.records; ++record, ++index) {
            SCOPED_TRACE("node " + std::to_string(index));
            const TreeNode* node = NodeAt(index);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->parent, row.parent);
            EXPECT_EQ(node->panel, row.panel);
            EXPECT_EQ(node->record, record);
            EXPECT_STREQ(node->objectName, row.objectName);
            // Connection record 2 gives "Соединение 3", Output record 2 gives "Выход 1", and a
            // one-record row keeps its caption as it is.
            const std::string caption = row.panel == Output  ? outputs[record]
                                        : row.records > 1 ? row.caption + std::to_string(record + 1)
                                                          : row.caption;
            EXPECT_EQ(node->caption.russian, caption);
            EXPECT_STRNE(node->caption.english, "");
            EXPECT_EQ(node->live, row.live);
            EXPECT_EQ(LiveFunctionAt(index), row.live);
            // NodeOf inverts the walk; for example, (Perimeter, 3) must give 15.
            EXPECT_EQ(NodeOf(row.panel, record), index);
            // Only the two group nodes that hold the inputs and the outputs count as wiring nodes.
            EXPECT_EQ(IsWiringNode(index), index == 16 || index == 25);
        }
    }
    // The table must cover the whole tree, with no node left over.
    EXPECT_EQ(index, kTreeNodeCount);
}

TEST(TreeNodes, LookUpsOutsideTheTreeFindNothing)
{
    EXPECT_EQ(NodeAt(-1), nullptr);
    EXPECT_EQ(NodeAt(kTreeNodeCount), nullptr);
    EXPECT_EQ(LiveFunctionAt(-1), LiveFunction::None);
    EXPECT_FALSE(IsWiringNode(kTreeNodeCount));
    // Connection has records 0-7, so record 8 is past the family and finds no node.
    EXPECT_EQ(NodeOf(PanelKind::Connection, 8), -1);
    EXPECT_EQ(NodeOf(PanelKind::Output, -1), -1);
    // An index past the tree shows an empty caption rather than failing.
    EXPECT_EQ(ShownNodeCaption(kTreeNodeCount), "");
    EXPECT_STREQ(PanelObjectName(PanelKind::Input), "Panel6");
}

} // namespace
} // namespace tarnex
