#pragma once
// Shared by the window tests: a scripted dialog seam and a working folder of its own.
#include "app/Dialogs.h"

#include "support/TempDir.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <filesystem>
#include <functional>

namespace tarnex::test {

// Answers the window's dialogs from queues and records every call as a line of text.
class ScriptedDialogs : public app::DialogSeam {
public:
    std::deque<QString> fileAnswers;  // "" = the operator cancels
    std::deque<bool> yesNoAnswers;
    std::deque<app::SaveChangesAnswer> saveAnswers; // none left: Cancel
    std::function<int(QDialog&)> onExec; // runs the program's own dialogs
    QStringList calls;
    std::function<void(const QString&)> onCall; // sees each call as it happens

    QString OpenFileName(QWidget*, const app::FileDialogRequest& r) override
    {
        record(QStringLiteral("open|%1|%2|%3").arg(r.title, r.filter, r.defaultSuffix));
        return next(fileAnswers, QString());
    }
    QString SaveFileName(QWidget*, const app::FileDialogRequest& r) override
    {
        record(QStringLiteral("save|%1|%2|%3|%4").arg(r.title, r.filter, r.defaultSuffix, r.presetName));
        return next(fileAnswers, QString());
    }
    bool AskYesNo(QWidget*, const QString& caption, const QString& text) override
    {
        record(QStringLiteral("ask|%1|%2").arg(caption, text));
        return next(yesNoAnswers, false);
    }
    app::SaveChangesAnswer AskSaveChanges(QWidget*, const QString& caption, const QString& text) override
    {
        record(QStringLiteral("askSave|%1|%2").arg(caption, text));
        return next(saveAnswers, app::SaveChangesAnswer::Cancel);
    }
    void Warning(QWidget*, const QString& caption, const QString& text) override
    {
        record(QStringLiteral("warning|%1|%2").arg(caption, text));
    }
    void Error(QWidget*, const QString& caption, const QString& text) override
    {
        record(QStringLiteral("error|%1|%2").arg(caption, text));
    }
    int Exec(QDialog& dialog) override
    {
        record(QStringLiteral("exec|%1").arg(dialog.windowTitle()));
        return onExec ? onExec(dialog) : QDialog::Rejected;
    }

private:
    void record(const QString& line)
    {
        calls << line;
        if (onCall)
            onCall(line);
    }
    template <typename T>
    static T next(std::deque<T>& queue, T otherwise)
    {
        if (queue.empty())
            return otherwise;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

// A fresh temporary folder that is the working folder while the object lives.
class WorkingFolder {
public:
    WorkingFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
    ~WorkingFolder() { std::filesystem::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir dir_;
    std::filesystem::path previous_;
};

} // namespace tarnex::test
