#pragma once
// Drives the modal transfer dialog from inside its own loop, as an operator would.
#include "link/ui/FormReadWriteAtion.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarnex::linkui {

struct Snapshot {
    QString label;
    QColor colour;
    int value = -1;
    int maximum = -1;
    bool button2Visible = false;
    bool actionEnabled = true;
    QString transferTime;
    QString note; // empty while the note is hidden
};

// The transfer dialog shown now, or null.
inline TFormReadWriteAtion* ShownTransferDialog()
{
    return qobject_cast<TFormReadWriteAtion*>(QApplication::activeModalWidget());
}

// From inside the dialog's modal loop: once "Закрыть" is enabled, take a snapshot and
// let `act` press a button. Gives up (and closes) after 20 s.
inline void WhenFinished(QAction& action, Snapshot& snapshot, std::function<void(TFormReadWriteAtion&)> act)
{
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=, &action, &snapshot] {
        TFormReadWriteAtion* dialog = ShownTransferDialog();
        if (dialog == nullptr || !dialog->isVisible())
            return;
        if (!dialog->Button1->isEnabled()) {
            if (started->elapsed() > 20000) {
                ADD_FAILURE() << "the transfer did not finish";
                timer->deleteLater();
                dialog->CloseByThread();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        snapshot.label = dialog->ActionName->text();
        snapshot.colour = dialog->ActionName->palette().color(QPalette::WindowText);
        snapshot.value = dialog->ProgressBar->value();
        snapshot.maximum = dialog->ProgressBar->maximum();
        snapshot.button2Visible = dialog->Button2->isVisible();
        snapshot.transferTime = dialog->TransferTime->text();
        snapshot.note = dialog->ResultNote->isHidden() ? QString() : dialog->ResultNote->text();
        snapshot.actionEnabled = action.isEnabled();
        act(*dialog);
    });
    timer->start(5);
}

inline void PressClose(TFormReadWriteAtion& dialog) { dialog.Button1->click(); }

} // namespace tarnex::linkui
