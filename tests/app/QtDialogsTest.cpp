// Qt's own dialogs as the operator meets them: in Russian, and the save dialog keeping
// the folder rule itself (a name in a missing folder is refused and the dialog stays).
#include "app/Dialogs.h"
#include "app/QtTranslations.h"

#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace tarnex::app {
namespace {

// Qt's Russian catalogue for one test; the other tests keep Qt's English.
class RussianQt : public ::testing::Test {
protected:
    void SetUp() override
    {
        translator_ = InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
        ASSERT_NE(translator_, nullptr) << "qtbase_ru.qm not found: install qt6-translations-l10n";
    }
    void TearDown() override
    {
        if (translator_ != nullptr) {
            QCoreApplication::removeTranslator(translator_);
            delete translator_;
        }
    }

private:
    QTranslator* translator_ = nullptr;
};

QString ButtonText(QMessageBox& box, QMessageBox::StandardButton which)
{
    return box.button(which)->text().remove(u'&');
}

TEST_F(RussianQt, StandardButtonsReadInRussian)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Сохранение конфигурации"),
                    QStringLiteral("Файл уже существует, заменить?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(ButtonText(box, QMessageBox::Yes), QStringLiteral("Да"));
    EXPECT_EQ(ButtonText(box, QMessageBox::No), QStringLiteral("Нет"));
    EXPECT_EQ(ButtonText(box, QMessageBox::Cancel), QStringLiteral("Отмена"));
}

TEST_F(RussianQt, SaveDialogRefusesANameInAMissingFolderAndStaysOpen)
{
    test::TempDir dir;
    const auto dialog = MakeFileDialog(nullptr,
                                       {QStringLiteral("Сохранение конфигурации"),
                                        QStringLiteral("Файлы конфигурации (*.cnt)"), QStringLiteral("cnt"), {}},
                                       QFileDialog::AcceptSave);
    dialog->setDirectory(QString::fromStdString(dir.path().string()));
    dialog->show();
    auto* nameLabel = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(nameLabel, nullptr);
    EXPECT_EQ(nameLabel->text().remove(u'&'), QStringLiteral("Имя файла:"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Отмена"));

    // The refusal's message box is read and closed from inside its own loop.
    QStringList messages;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->accept();
        }
    });
    closer.start(10);

    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("missing/site"));
    test::StrikeKey(name, Qt::Key_Return);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Каталог не найден"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("missing")));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    name->setText(QStringLiteral("site"));
    test::StrikeKey(name, Qt::Key_Return);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->selectedFiles().value(0), QString::fromStdString(dir.file("site.cnt").string()));
}

// Every yes/no question of the program guards something that cannot be taken back (a
// file replaced, the SIM card's last PIN attempt): Return alone must answer No.
TEST(QtDialogsQuestion, ReturnAnswersNo)
{
    QtDialogs dialogs;
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            test::StrikeKey(box, Qt::Key_Return);
    });
    presser.start(10);
    EXPECT_FALSE(dialogs.AskYesNo(nullptr, QStringLiteral("Установка PIN-кода"), QStringLiteral("Отправить?")));
}

} // namespace
} // namespace tarnex::app
