#pragma once
// The window's way to the site register. Every call runs on a thread of the service's
// own, which holds the register's connection (a Qt SQL connection belongs to the thread
// that made it), so a slow server, a lock another program holds or a server that went
// away never stops the window. A call either hands its result back later (Post: the list
// as the operator types) or is waited for (Wait: opening and saving): the window keeps
// painting, takes no input for a moment, then shows a box that lets the operator stop
// waiting; what the call then still brings goes to `late`.
#include "register/Register.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThread;
class QWidget;

namespace tarnex::regui {

template <class T>
using Work = std::function<reg::Outcome<T>(reg::Register&)>;

// What this operator may do with the register, known once a call has opened it.
struct RegisterAccess {
    bool known = false;
    bool writable = true;
    QString reason; // why it only reads, and what to do about it
    QString operatorName;
};

class RegisterService : public QObject {
    Q_OBJECT
public:
    // How long a waited call runs before the waiting box shows (ms).
    static constexpr int kQuietWaitMs = 400;

    // `location` empty: `problem` says why no register could be named, and every call
    // fails with it.
    RegisterService(std::optional<reg::Location> location, QString problem, QObject* parent = nullptr);
    ~RegisterService() override;
    RegisterService(const RegisterService&) = delete;
    RegisterService& operator=(const RegisterService&) = delete;

    // How messages name the register (its file, or its connection as given).
    QString Shown() const;
    const RegisterAccess& Access() const { return access_; }

    // Runs `work` on the register's thread, then `done` on the window's with its result,
    // unless `context` is gone by then.
    template <class T>
    void Post(QObject* context, Work<T> work, std::function<void(reg::Outcome<T>)> done)
    {
        auto result = std::make_shared<std::optional<reg::Outcome<T>>>();
        Dispatch(
            context,
            [work = std::move(work), result](reg::Register* reg, const reg::RegisterError& openError) {
                if (reg != nullptr)
                    result->emplace(work(*reg));
                else
                    result->emplace(openError);
            },
            [done = std::move(done), result] { done(std::move(**result)); });
    }

    // Runs `work` and waits for it. Empty when the operator stopped waiting: `late` then
    // gets the result, if it still comes while the service lives.
    template <class T>
    std::optional<reg::Outcome<T>> Wait(QWidget* parent, Work<T> work,
                                        std::function<void(reg::Outcome<T>)> late = {})
    {
        auto waiting = std::make_shared<Waiting>();
        auto result = std::make_shared<std::optional<reg::Outcome<T>>>();
        Post<T>(this, std::move(work), [waiting, result, late = std::move(late)](reg::Outcome<T> outcome) {
            if (waiting->abandoned) {
                if (late)
                    late(std::move(outcome));
                return;
            }
            result->emplace(std::move(outcome));
            waiting->Finish();
        });
        if (!Await(parent, *waiting))
            return std::nullopt;
        return std::move(*result);
    }

Q_SIGNALS:
    // The register was opened: access() tells what this operator may do.
    void AccessKnown();

private:
    class Worker;
    struct Waiting {
        bool done = false;
        bool abandoned = false;
        std::function<void()> wake; // ends the wait under way
        void Finish();
    };
    using Task = std::function<void(reg::Register*, const reg::RegisterError&)>;

    void Dispatch(QObject* context, Task task, std::function<void()> finished);
    // False when the operator stopped waiting.
    bool Await(QWidget* parent, Waiting& waiting);
    void TakeAccess(const RegisterAccess& access);

    QString shown_;
    QThread* thread_ = nullptr;
    Worker* worker_ = nullptr;
    RegisterAccess access_;
};

// For PostgreSQL, libpq's own limits unless the connection names them: a server that
// does not answer fails the connection after 10 s, and a row another program keeps
// locked fails the save after 10 s (the message says the register is busy).
reg::Location WithWaitLimits(reg::Location location);

} // namespace tarnex::regui
