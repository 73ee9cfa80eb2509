// Alt+letter in the register's dialogs: every button and every labelled field has a
// letter, and no letter serves two of them in one dialog, in Russian and in English.
#include "register/ui/RegisterWindowSupport.h"

#include "register/ui/RegisterSettingsDialog.h"
#include "register/ui/SaveVersionDialog.h"
#include "register/ui/SiteDetailsDialog.h"
#include "register/ui/SiteListDialog.h"
#include "register/ui/VersionHistoryDialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QTranslator>

namespace tarnex {
namespace {

// The letter after a single "&" ("&&" shows an "&"), in lower case; null for none.
QChar Letter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// "where: text" for each control whose letter is missing or taken twice.
QStringList LetterTroubles(QWidget& dialog)
{
    QStringList troubles;
    QHash<QChar, QString> taken;
    const auto take = [&](const QString& text, bool needed) {
        const QChar letter = Letter(text);
        if (letter.isNull()) {
            if (needed)
                troubles << dialog.objectName() + QStringLiteral(": no letter: ") + text;
            return;
        }
        if (taken.contains(letter))
            troubles << dialog.objectName() + QStringLiteral(": ") + text + QStringLiteral(" | ") + taken.value(letter);
        taken.insert(letter, text);
    };
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        // Cancel and OK are Esc and Enter; the search's clear button has no text.
        const QString name = button->objectName();
        if (button->text().isEmpty() || name == u"CancelButton" || (name == u"OkButton" && button->text() == u"OK"))
            continue;
        take(button->text(), true);
    }
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() != nullptr)
            take(label->text(), true);
    return troubles;
}

class DialogLetters : public test::RegisterWindow {};

TEST_P(DialogLetters, EachControlHasALetterOfItsOwnInEitherLanguage)
{
    const reg::Site site = Site("Склад");
    regui::RegisterService& service = actions_->Service();
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Russian");
        QTranslator catalogue;
        if (english) {
            ASSERT_TRUE(catalogue.load(QStringLiteral(":/i18n/tarnex_en.qm")));
            QCoreApplication::installTranslator(&catalogue);
        }
        regui::SiteListDialog list(service);
        regui::VersionHistoryDialog history(service, site.id, QStringLiteral("Склад"));
        regui::SiteDetailsDialog adding(service, form_->Image, {});
        regui::SiteDetailsDialog editing(service, site, {});
        regui::SaveVersionDialog saving(QStringLiteral("Склад"), 1);
        regui::RegisterSettingsDialog choosing(actions_->InUse());
        QStringList troubles;
        for (QWidget* dialog : std::initializer_list<QWidget*>{&list, &history, &adding, &editing, &saving, &choosing})
            troubles << LetterTroubles(*dialog);
        EXPECT_TRUE(troubles.isEmpty()) << troubles.join(u'\n').toStdString();
        test::ProcessUntil([&] { return list.Settled() && history.Settled(); });
        if (english)
            QCoreApplication::removeTranslator(&catalogue);
    }
}

INSTANTIATE_REGISTER_ENGINE(DialogLetters, SQLite);

} // namespace
} // namespace tarnex
