#pragma once
// Tooltips that name the key: a toolbar button's tooltip shows its action's hint followed
// by its shortcut, "Загрузить конфигурацию в контроллер (F5)". The action's own hint stays
// as it is (the status bar and the menus use it).
#include <QObject>

class QAction;
class QToolBar;

namespace tarnex::app {

class ShortcutTips : public QObject {
    Q_OBJECT
public:
    // Watches every button of `bar`.
    explicit ShortcutTips(QToolBar* bar);
    // The tooltip a button of `action` shows; the hint alone when it has no key.
    QString TipFor(const QAction* action) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolBar* bar_;
};

} // namespace tarnex::app
