#pragma once
// The register's window tests: the main window with its site actions on a fresh register
// (SQLite, or PostgreSQL under scripts/postgres-cluster.sh), the dialogs answered by a
// queue of handlers, and a second connection to the register for "another installer".
#include "app/AppTestSupport.h"
#include "app/MainWindow.h"
#include "app/SiteActions.h"
#include "register/RegisterTestSupport.h"
#include "support/QtWaiting.h"

#include <QDialog>
#include <QSettings>
#include <QStandardPaths>

#include <deque>
#include <functional>
#include <memory>

namespace tarnex::test {

// The user's settings in a temporary folder while the object lives.
class SettingsInTempFolder {
public:
    SettingsInTempFolder()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(dir_.path()));
    }
    ~SettingsInTempFolder()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

private:
    TempDir dir_;
};

// What the tests do with the program's own dialogs, one handler per dialog in the order
// they open; a dialog nobody expects is cancelled (and the test fails).
class DialogQueue {
public:
    explicit DialogQueue(ScriptedDialogs& dialogs)
    {
        dialogs.onExec = [this](QDialog& dialog) {
            if (handlers_.empty()) {
                ADD_FAILURE() << "unexpected dialog: " << dialog.windowTitle().toStdString();
                return static_cast<int>(QDialog::Rejected);
            }
            auto handler = std::move(handlers_.front());
            handlers_.pop_front();
            return handler(dialog);
        };
    }
    // `handler` gets the dialog as D (the test fails when it is another kind).
    template <class D>
    void Then(std::function<int(D&)> handler)
    {
        handlers_.push_back([handler = std::move(handler)](QDialog& dialog) {
            auto* typed = dynamic_cast<D*>(&dialog);
            if (typed == nullptr) {
                ADD_FAILURE() << "another dialog came: " << dialog.windowTitle().toStdString();
                return static_cast<int>(QDialog::Rejected);
            }
            return handler(*typed);
        });
    }
    bool empty() const { return handlers_.empty(); }

private:
    std::deque<std::function<int(QDialog&)>> handlers_;
};

class RegisterWindow : public RegisterEngines {
protected:
    void SetUp() override
    {
        RegisterEngines::SetUp();
        if (IsSkipped())
            return;
        other_ = OpenRegister();
        ASSERT_TRUE(other_);
        StartWindow(fresh().text());
    }

    void TearDown() override
    {
        form_.reset();
        if (!IsSkipped()) {
            EXPECT_TRUE(queue_->empty()) << "a dialog the test expected never opened";
        }
    }

    // The window with its site actions on the register `text` names (--register), or
    // without --register.
    void StartWindow(const std::optional<std::string>& text)
    {
        form_.reset();
        app::WindowOptions options;
        options.portOverride = std::string("/nonexistent/tty");
        options.dialogs = dialogs_;
        form_ = std::make_unique<app::TForm1>(options);
        actions_ = app::InstallSiteActions(*form_, text ? std::optional<QString>(QString::fromStdString(*text))
                                                        : std::nullopt);
    }

    // A site with `fields` set over the defaults (name=value as the catalogue reads them).
    reg::Site Site(const std::string& name, std::initializer_list<std::pair<const char*, const char*>> fields = {},
                   const std::string& group = {})
    {
        ConfigurationImage image;
        ApplyDefaults(image);
        for (const auto& [field, value] : fields)
            Set(image, field, value);
        return AddSite(*other_, name, image, group);
    }

    // Another installer saves the site's newest version with one field changed.
    int SaveElsewhere(long long site, const char* field, const char* value)
    {
        reg::CommitRequest request;
        const auto newest = other_->GetVersion(site, 0);
        request.image = newest->image;
        Set(request.image, field, value);
        request.parent = newest->number;
        request.comment = "elsewhere";
        const auto saved = other_->Commit(site, request);
        EXPECT_TRUE(saved.ok()) << saved.error.message;
        return saved.ok() ? saved->version : 0;
    }

    // Opens the site from "Объекты…" as the operator does: the list, then "Открыть".
    void OpenFromList(const std::string& name);

    // Sets a field in the editor's image (as a panel's commit would) and shows it.
    void Edit(const char* field, const char* value)
    {
        Set(form_->Image, field, value);
        form_->RecordChange(QStringLiteral("test"), form_->SelectedIndex());
        form_->FillPanel(form_->SelectedIndex());
        form_->RefreshTitle();
    }

    // Ctrl+S with the comment dialog answered.
    void SaveWithComment(const QString& comment);

    std::string Shown(const char* field) const { return Get(form_->Image, field); }

    std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<DialogQueue> queue_ = std::make_unique<DialogQueue>(*dialogs_);
    SettingsInTempFolder settings_;
    WorkingFolder folder_;
    std::unique_ptr<reg::Register> other_;
    std::unique_ptr<app::TForm1> form_;
    app::SiteActions* actions_ = nullptr;
};

} // namespace tarnex::test
