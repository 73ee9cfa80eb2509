// The window shows the core's texts as the core has them, in either language: every
// fixed list of every panel the items of its catalogue field, in the catalogue's order,
// and the tree each node's caption. In Russian that is the core's Russian; with the
// window's English catalogue installed, the English that the command-line tool prints.
// A panel that lists items of its own, a record showing another record's items, or a
// translation that has drifted from the core fails here.
#include "app/Language.h"
#include "app/MainWindow.h"
#include "editor/Bindings.h"
#include "image/CatalogueLanguage.h"
#include "image/FieldCatalogue.h"
#include "image/TreeNodes.h"

#include "app/AppTestSupport.h"
#include "support/WindowProbes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTranslator>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarnex;
using namespace tarnex::app;

namespace {

class CatalogueTexts : public ::testing::TestWithParam<TextLanguage> {
protected:
    void SetUp() override
    {
        if (GetParam() == TextLanguage::English) {
            ASSERT_TRUE(english_.load(QStringLiteral(":/i18n/tarnex_en.qm")));
            QCoreApplication::installTranslator(&english_);
        }
        SetTextTranslator(&QtCoreText, GetParam());
    }
    void TearDown() override
    {
        UseTextColumn(TextLanguage::Russian);
        QCoreApplication::removeTranslator(&english_);
    }

    // A window in the language of the test, built after its catalogue is installed.
    std::unique_ptr<TForm1> window()
    {
        WindowOptions options;
        options.portOverride = std::string("/nonexistent/tty");
        options.dialogs = std::make_shared<test::ScriptedDialogs>();
        return std::make_unique<TForm1>(options);
    }

private:
    test::WorkingFolder folder_;
    QTranslator english_;
};

QStringList CatalogueItems(const CatalogueField& field, TextLanguage language)
{
    QStringList items;
    for (const auto* list : {&field.items, &field.unofferedItems})
        for (const ListItem& item : *list)
            items << QString::fromStdString(ItemText(item, language));
    return items;
}

TEST_P(CatalogueTexts, EveryListShowsItsFieldsItems)
{
    const auto form = window();

    int lists = 0;
    for (int node = 0; node < TForm1::kNodeCount; ++node) {
        form->SelectNode(node);
        SCOPED_TRACE(NodeAt(node)->caption.russian);
        for (const QComboBox* list : test::VisiblePanel(*form)->findChildren<QComboBox*>()) {
            if (list->isEditable())
                continue; // a name: presets to pick from, any text to type
            const std::string name = list->property(editor::kFieldProperty).toString().toStdString();
            const CatalogueField* field = FindField(name);
            ASSERT_NE(field, nullptr) << list->objectName().toStdString() << " shows no field's items";
            EXPECT_EQ(field->node, node) << list->objectName().toStdString() << " shows " << name;
            QStringList shown;
            for (int i = 0; i < list->count(); ++i)
                shown << list->itemText(i);
            EXPECT_EQ(shown, CatalogueItems(*field, GetParam())) << list->objectName().toStdString();
            ++lists;
        }
    }
    EXPECT_GT(lists, 0);
}

TEST_P(CatalogueTexts, TheTreeShowsEachNodesCaption)
{
    const auto form = window();

    for (int node = 0; node < TForm1::kNodeCount; ++node) {
        form->SelectNode(node);
        const OperatorText& caption = NodeAt(node)->caption;
        EXPECT_EQ(form->TreeView1->currentItem()->text(0).toStdString(),
                  GetParam() == TextLanguage::English ? caption.english : caption.russian);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CatalogueTexts,
                         ::testing::Values(TextLanguage::Russian, TextLanguage::English),
                         [](const ::testing::TestParamInfo<TextLanguage>& language) {
                             return language.param == TextLanguage::English ? "English" : "Russian";
                         });

} // namespace
