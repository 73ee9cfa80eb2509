#pragma once
// A site's particulars: a new site (with where its first version comes from: the
// configuration in the editor, a template site's newest version, or the defaults), or an
// existing site's (the controller bound to it included). The register checks and keeps
// them when the operator confirms; a refusal (a name or IMEI another site has) is shown
// in the dialog, which stays open with what was typed.
#include "register/ui/RegisterService.h"

#include <QDialog>

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tarnex::regui {

class SiteDetailsDialog : public QDialog {
    Q_OBJECT
public:
    struct Choices {
        std::vector<std::pair<long long, QString>> templates; // template sites: number, name
        QStringList groups;                                   // the groups in use, for completion
    };

    // A new site; `editorImage` is the configuration in the editor.
    SiteDetailsDialog(RegisterService& service, const ConfigurationImage& editorImage, const Choices& choices,
                      QWidget* parent = nullptr);
    // An existing site, as the register has it.
    SiteDetailsDialog(RegisterService& service, const reg::Site& site, const Choices& choices,
                      QWidget* parent = nullptr);

    // The site as the register kept it, once accepted.
    const reg::Site& Site() const { return site_; }
    // A new site whose first version is the configuration in the editor.
    bool FromEditor() const;

    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* AddressEdit() const { return address_; }
    QLineEdit* CustomerEdit() const { return customer_; }
    QLineEdit* ContactEdit() const { return contact_; }
    QLineEdit* GroupEdit() const { return group_; }
    QLineEdit* TagsEdit() const { return tags_; }
    QLineEdit* ImeiEdit() const { return imei_; }
    QPlainTextEdit* NotesEdit() const { return notes_; }
    QCheckBox* TemplateBox() const { return isTemplate_; }
    QRadioButton* FromEditorButton() const { return fromEditor_; }
    QRadioButton* FromTemplateButton() const { return fromTemplate_; }
    QRadioButton* FromDefaultsButton() const { return fromDefaults_; }
    QComboBox* TemplateList() const { return templates_; }
    QLineEdit* CommentEdit() const { return comment_; }
    QLabel* Problem() const { return problem_; }
    QPushButton* OkButton() const { return ok_; }

    // What OK does: checks, then asks the register; the dialog ends only when it kept them.
    void Submit();

private:
    void Build(const Choices& choices, bool adding);
    reg::Site Typed() const;
    void ShowProblem(const QString& text);

    RegisterService& service_;
    ConfigurationImage editorImage_;
    reg::Site site_;
    bool adding_;
    QLineEdit* name_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* customer_ = nullptr;
    QLineEdit* contact_ = nullptr;
    QLineEdit* group_ = nullptr;
    QLineEdit* tags_ = nullptr;
    QLineEdit* imei_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QCheckBox* isTemplate_ = nullptr;
    QRadioButton* fromEditor_ = nullptr;
    QRadioButton* fromTemplate_ = nullptr;
    QRadioButton* fromDefaults_ = nullptr;
    QComboBox* templates_ = nullptr;
    QLineEdit* comment_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace tarnex::regui
