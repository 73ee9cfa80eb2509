// F5, Ctrl+F5 and F6 with a site open, against tarnex-sim: whose controller is on the
// line is checked before anything is written (another site's controller is put to the
// operator, "Отмена" the default), the versions a transfer leaves in the site with their
// journal line and port, a read of a controller no site has offered for binding, and a
// register out of reach that leaves the controller's result as it is.
#include "register/ui/RegisterWindowSupport.h"

#include "app/ControllerConnection.h"
#include "link/ui/TransferDialogDriver.h"
#include "register/ui/SiteDetailsDialog.h"
#include "support/SimMemory.h"
#include "support/SimProcess.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>

namespace tarnex {
namespace {

using linkui::PressClose;
using linkui::Snapshot;
using linkui::WhenFinished;

constexpr char kBound[] = "356938035643809";
constexpr char kOther[] = "861234567890123";
constexpr char kUnbound[] = "490154203237518";

QPushButton* ButtonNamed(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

class SiteTransfersWindow : public test::RegisterWindow {
protected:
    // The window on tarnex-sim answering `imei`, with its controller actions and the site
    // actions on this test's register.
    void StartOnSim(const char* imei)
    {
        sim_ = std::make_unique<test::SimProcess>(
            std::vector<std::string>{"--fast", "--quiet", "--imei", std::string("IMEI ") + imei});
        form_.reset();
        app::WindowOptions options;
        options.portOverride = sim_->device();
        options.dialogs = dialogs_;
        form_ = std::make_unique<app::TForm1>(options);
        new app::ControllerConnection(*form_);
        actions_ = app::InstallSiteActions(*form_, QString::fromStdString(fresh().text()));
    }

    reg::Site BoundSite(const std::string& name, const char* imei, const char* delay)
    {
        reg::Site site = Site(name, {{"perimeter.1.entry_delay", delay}});
        if (imei != nullptr) {
            reg::SiteChanges changes;
            changes.imei = imei;
            EXPECT_TRUE(other_->EditSite(site.id, changes).ok());
        }
        return site;
    }

    // The action as the operator presses it; "Закрыть" once the transfer has ended.
    Snapshot Press(QAction* action)
    {
        Snapshot shot;
        WhenFinished(*action, shot, [](linkui::TFormReadWriteAtion& dialog) { PressClose(dialog); });
        action->trigger();
        return shot;
    }

    std::vector<reg::VersionInfo> History(long long site) { return *other_->History(site); }

    std::unique_ptr<test::SimProcess> sim_;
};

TEST_P(SiteTransfersWindow, AnotherSitesControllerIsProgrammedOnlyWhenTheOperatorSaysSo)
{
    const reg::Site pharmacy = BoundSite("Аптека", kBound, "17");
    BoundSite("Банк", kOther, "5");
    StartOnSim(kOther);
    OpenFromList("Аптека");
    const std::string before = test::SimAreaHex(*sim_, AreaId::Main);

    queue_->Then<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.objectName().toStdString(), "OtherSitesController");
        EXPECT_NE(box.text().indexOf(u"«Банк»"), -1) << box.text().toStdString();
        EXPECT_NE(box.text().indexOf(u"«Аптека»"), -1) << box.text().toStdString();
        EXPECT_NE(box.text().indexOf(QString::fromLatin1(kOther)), -1) << box.text().toStdString();
        QPushButton* program = ButtonNamed(box, QStringLiteral("Программировать"));
        QPushButton* cancel = ButtonNamed(box, QStringLiteral("Отмена"));
        EXPECT_EQ(box.defaultButton(), cancel);
        EXPECT_EQ(box.escapeButton(), cancel);
        EXPECT_FALSE(program != nullptr && program->isDefault());
        cancel->click();
        return 0;
    });
    Snapshot shot = Press(form_->Programm);
    EXPECT_EQ(shot.label.toStdString(), "Контроллер принадлежит объекту «Банк»\n"
                                        "Программирование объекта «Аптека» остановлено: контроллер не изменён.");
    EXPECT_EQ(sim_->count("write"), 0);
    EXPECT_EQ(test::SimAreaHex(*sim_, AreaId::Main), before);
    EXPECT_EQ(History(pharmacy.id).size(), 1u);
    ASSERT_EQ(other_->Journal(pharmacy.id)->size(), 1u);

    queue_->Then<QMessageBox>([](QMessageBox& box) {
        ButtonNamed(box, QStringLiteral("Программировать"))->click();
        return 0;
    });
    shot = Press(form_->Programm);
    EXPECT_EQ(shot.label.toStdString(), "Программирование завершено успешно");
    // What the controller held is kept before it is overwritten.
    const auto history = History(pharmacy.id);
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[1].action, reg::VersionAction::Read);
    EXPECT_EQ(test::AreaHex(other_->GetVersion(pharmacy.id, 2)->image, AreaId::Main), before);
    EXPECT_EQ(history[2].action, reg::VersionAction::Programmed);
    EXPECT_EQ(history[2].port, sim_->device());
    EXPECT_EQ(test::SimAreaHex(*sim_, AreaId::Main),
              test::AreaHex(other_->GetVersion(pharmacy.id, 0)->image, AreaId::Main));
    // Who the controller belongs to stays the operator's to change.
    EXPECT_EQ(other_->SiteOfImei(kOther)->value().name, "Банк");
}

// A signal (SIGTERM, a log-out) while the question about another site's controller is
// up: the program ends without an answer, nothing is written, and nothing waits for
// an answer that cannot come.
TEST_P(SiteTransfersWindow, AnEndFromOutsideWhileTheQuestionIsUpWritesNothing)
{
    const reg::Site pharmacy = BoundSite("Аптека", kBound, "17");
    BoundSite("Банк", kOther, "5");
    StartOnSim(kOther);
    OpenFromList("Аптека");
    const std::string before = test::SimAreaHex(*sim_, AreaId::Main);

    queue_->Then<QMessageBox>([this](QMessageBox&) {
        form_->CloseFromOutside();
        return static_cast<int>(QDialog::Rejected);
    });
    form_->Programm->trigger();
    EXPECT_TRUE(form_->ExitSequenceDone());
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(sim_->count("write"), 0);
    EXPECT_EQ(sim_->count("end"), 0);
    EXPECT_EQ(test::SimAreaHex(*sim_, AreaId::Main), before);
    EXPECT_EQ(History(pharmacy.id).size(), 1u);
}

TEST_P(SiteTransfersWindow, ProgrammingTheSitesOwnControllerKeepsTheBeforeImageAndWhatWasWritten)
{
    const reg::Site pharmacy = BoundSite("Аптека", kBound, "17");
    StartOnSim(kBound);
    OpenFromList("Аптека");
    Edit("perimeter.1.entry_delay", "42");
    const std::string before = test::SimAreaHex(*sim_, AreaId::Main);

    // No question for the site's own controller.
    const Snapshot shot = Press(form_->ProgrammChanges);
    EXPECT_EQ(shot.label.toStdString(), "Программирование завершено успешно: 39 байт");
    // The dialog says what the register keeps, as tarnex-cli does.
    EXPECT_EQ(shot.note.toStdString(),
              "В реестре: версия 2 объекта «Аптека» — конфигурация контроллера до программирования.\n"
              "В реестре: версия 3 объекта «Аптека» — запрограммированная конфигурация.");
    const auto history = History(pharmacy.id);
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[1].action, reg::VersionAction::Read);
    EXPECT_EQ(history[2].action, reg::VersionAction::Programmed);
    EXPECT_EQ(history[2].port, sim_->device());
    EXPECT_EQ(test::AreaHex(other_->GetVersion(pharmacy.id, 2)->image, AreaId::Main), before);
    EXPECT_EQ(test::Get(other_->GetVersion(pharmacy.id, 3)->image, "perimeter.1.entry_delay"), "42 s");
    const auto journal = other_->Journal(pharmacy.id);
    ASSERT_EQ(journal->size(), 1u);
    EXPECT_EQ((*journal)[0].imei, kBound);
    EXPECT_EQ((*journal)[0].line, other_->GetVersion(pharmacy.id, 3)->journalLine);
    EXPECT_NE((*journal)[0].line.find("\tsafe-program\t"), std::string::npos) << (*journal)[0].line;

    // The editor's image is the programmed version now: Ctrl+S has nothing to save.
    form_->FileSaveCurrent->trigger();
    EXPECT_EQ(History(pharmacy.id).size(), 3u);
}

TEST_P(SiteTransfersWindow, AReadIsKeptAndAControllerNoSiteHasIsOfferedForBinding)
{
    const reg::Site store = BoundSite("Склад", nullptr, "17");
    StartOnSim(kUnbound);
    OpenFromList("Склад");

    queue_->Then<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.objectName().toStdString(), "UnboundController");
        EXPECT_NE(box.text().indexOf(QString::fromLatin1(kUnbound)), -1) << box.text().toStdString();
        ButtonNamed(box, QStringLiteral("Привязать к «Склад»"))->click();
        return 0;
    });
    const Snapshot shot = Press(form_->ReadConf);
    EXPECT_EQ(shot.label.toStdString(), "Конфигурация считана");
    const auto history = History(store.id);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].action, reg::VersionAction::Read);
    EXPECT_EQ(history[1].port, sim_->device());
    EXPECT_EQ(test::AreaHex(other_->GetVersion(store.id, 0)->image, AreaId::Main),
              test::SimAreaHex(*sim_, AreaId::Main));
    EXPECT_EQ(other_->SiteOfImei(kUnbound)->value().name, "Склад");

    // Bound now: a second read asks nothing.
    Press(form_->ReadConf);
    EXPECT_EQ(History(store.id).size(), 3u);
}

TEST_P(SiteTransfersWindow, ANewSiteCanBeMadeForAnUnboundControllerWithItsImei)
{
    BoundSite("Склад", nullptr, "17");
    StartOnSim(kUnbound);
    OpenFromList("Склад");
    queue_->Then<QMessageBox>([](QMessageBox& box) {
        ButtonNamed(box, QStringLiteral("Новый объект..."))->click();
        return 0;
    });
    queue_->Then<regui::SiteDetailsDialog>([](regui::SiteDetailsDialog& details) {
        EXPECT_EQ(details.ImeiEdit()->text().toStdString(), kUnbound);
        details.NameEdit()->setText(QStringLiteral("Гараж"));
        details.Submit();
        return details.result();
    });
    Press(form_->ReadConf);
    const auto site = other_->SiteOfImei(kUnbound);
    ASSERT_TRUE(site.ok() && site->has_value());
    EXPECT_EQ((*site)->name, "Гараж");
    EXPECT_EQ(test::AreaHex(other_->GetVersion((*site)->id, 0)->image, AreaId::Main),
              test::SimAreaHex(*sim_, AreaId::Main));
}

TEST_P(SiteTransfersWindow, ARegisterOutOfReachLeavesTheResultAndSaysWhatWasNotKept)
{
    if (postgres())
        GTEST_SKIP() << "a register file spoilt under the window";
    BoundSite("Аптека", kBound, "17");
    StartOnSim(kBound);
    OpenFromList("Аптека");
    other_.reset();
    // The register's file gives way to a folder under the window.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(fresh().text() + suffix);
    std::filesystem::create_directory(fresh().text());

    const Snapshot shot = Press(form_->Programm);
    EXPECT_EQ(shot.label.toStdString(), "Программирование завершено успешно");
    EXPECT_NE(shot.note.indexOf(u"не сверен с реестром"), -1) << shot.note.toStdString();
    EXPECT_NE(shot.note.indexOf(u"Версии объекта «Аптека» не сохранены в реестре"), -1) << shot.note.toStdString();
    EXPECT_EQ(test::SimAreaHex(*sim_, AreaId::Main), test::AreaHex(form_->Image, AreaId::Main));
}

INSTANTIATE_REGISTER_ENGINES(SiteTransfersWindow);

} // namespace
} // namespace tarnex
