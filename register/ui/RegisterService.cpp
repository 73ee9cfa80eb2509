/*
 * Runs every register call on a thread of the service's own and brings each result back to the
 * window's thread. The constructor adds wait limits to a PostgreSQL location, then moves a Worker
 * onto a new QThread. Dispatch queues a task there: the Worker opens the register when needed, the
 * task runs with the register or with the open error, and the finish is queued back through qApp.
 * Await runs a local event loop and then a modal WaitingBox until Waiting::Finish wakes it or the
 * operator stops waiting. The destructor deletes the Worker on its own thread.
 */
#include "register/ui/RegisterService.h"

#include "register/SqlConnection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace tarnex::regui {

// Lives on the service's thread: the register, opened at the first call and again after
// a call found it could not be opened.
class RegisterService::Worker : public QObject {
public:
    // Holds either a location to open or, when there is none, the problem that every call reports.
    Worker(std::optional<reg::Location> location, QString problem)
        : location_(std::move(location)), problem_(std::move(problem))
    {
    }

    // The register, or why it cannot be had; `opened` is set when it was opened now.
    reg::Register* Open(reg::RegisterError& error, std::optional<RegisterAccess>& opened)
    {
        // Once opened, the register is reused by every later call. A failed open leaves register_
        // empty, so the next call tries to open it again.
        if (register_)
            return register_.get();
        // No location: each call fails with BadInput, carrying the problem given to the
        // constructor.
        if (!location_) {
            error = {reg::Trouble::BadInput, problem_.toStdString()};
            return nullptr;
        }
        auto made = reg::Register::Open(*location_);
        if (!made.ok()) {
            error = made.error;
            return nullptr;
        }
        // `opened` is filled only on the call that actually opened the register, so TakeAccess and
        // AccessKnown follow an open, not every call.
        register_ = std::move(*made);
        RegisterAccess access;
        access.known = true;
        access.operatorName = QString::fromStdString(register_->operatorName());
        const auto writable = register_->Writable();
        // Only a definite false from Writable turns writing off and fetches the read-only reason.
        // If the question itself fails, the operator is treated as able to write and no reason is
        // given.
        access.writable = !writable.ok() || *writable;
        if (!access.writable)
            access.reason = QString::fromStdString(register_->connection().ReadOnly().message);
        opened = access;
        return register_.get();
    }

    void Close() { register_.reset(); }

private:
    std::optional<reg::Location> location_;
    QString problem_;
    // Made and reset only inside calls queued to the service's thread, where its Qt SQL connection
    // has to stay.
    std::unique_ptr<reg::Register> register_;
};

namespace {

// Shown when a waited call takes longer than a moment: what is waited for, and a way
// out that loses nothing.
class WaitingBox : public QDialog {
    // Gives the dialog tr() under the context RegisterWaitingBox, since the class has no Q_OBJECT
    // of its own.
    Q_DECLARE_TR_FUNCTIONS(RegisterWaitingBox)

public:
    WaitingBox(QWidget* parent, const QString& shown) : QDialog(parent)
    {
        setObjectName(QStringLiteral("RegisterWaitingBox"));
        setWindowTitle(tr("Реестр объектов"));
        setModal(true);
        auto* text = new QLabel(tr("Ожидание ответа реестра объектов %1…\n\n"
                                   "Если реестр не отвечает (сервер недоступен, файл занят другой программой), "
                                   "ожидание закончится само примерно через 10 секунд. Можно прекратить "
                                   "ожидание сейчас: правки в редакторе останутся, а о том, чем закончится "
                                   "действие, скажет строка состояния.")
                                    .arg(shown),
                                this);
        // Plain text, so a shown connection text or path with markup characters appears exactly as
        // given.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        auto* buttons = new QDialogButtonBox(this);
        // The only button has RejectRole, so the box ends either by reject (the operator stopped)
        // or by accept through wake (the answer came). Await tells these apart by waiting.done
        // alone.
        QPushButton* stop = buttons->addButton(tr("Прекратить ожидание"), QDialogButtonBox::RejectRole);
        stop->setObjectName(QStringLiteral("StopWaitingButton"));
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* page = new QVBoxLayout(this);
        page->addWidget(text);
        page->addWidget(buttons);
        setMinimumWidth(420);
    }
};

} // namespace

// Runs on the window's thread from Wait's callback. When wake is set, it ends whichever wait Await
// is in, the quiet loop or the box.
void RegisterService::Waiting::Finish()
{
    done = true;
    if (wake)
        wake();
}

RegisterService::RegisterService(std::optional<reg::Location> location, QString problem, QObject* parent)
    : QObject(parent)
{
    // WithWaitLimits changes only the connection, so shown_ names the register as given. shown_
    // stays empty when there is no location.
    if (location) {
        location = WithWaitLimits(std::move(*location));
        shown_ = QString::fromStdString(location->shown);
    }
    // The worker has no parent, so it can be moved to the thread. The destructor's queued call
    // deletes it there.
    thread_ = new QThread(this);
    thread_->setObjectName(QStringLiteral("RegisterThread"));
    worker_ = new Worker(std::move(location), std::move(problem));
    worker_->moveToThread(thread_);
    thread_->start();
}

RegisterService::~RegisterService()
{
    Worker* worker = worker_;
    // Closing the register and deleting the worker happen on the worker's own thread, where its
    // connection was made.
    QMetaObject::invokeMethod(
        worker_,
        [worker] {
            worker->Close();
            delete worker;
        },
        Qt::QueuedConnection);
    thread_->quit();
    // A call stuck on a server ends within libpq's limits (WithWaitLimits); should one
    // not, the window still closes and the thread ends with the program.
    if (!thread_->wait(15000)) {
        std::fprintf(stderr, "tarnex: the site register does not answer; closing without waiting for it\n");
        thread_->setParent(nullptr);
    }
}

QString RegisterService::Shown() const
{
    return shown_;
}

void RegisterService::Dispatch(QObject* context, Task task, std::function<void()> finished)
{
    Worker* worker = worker_;
    QPointer<QObject> receiver(context);
    // The service and the context are held only as QPointers, and they are checked on the window's
    // thread, where they can be deleted.
    QPointer<RegisterService> self(this);
    QMetaObject::invokeMethod(
        worker_,
        [worker, task = std::move(task), finished = std::move(finished), receiver, self]() mutable {
            reg::RegisterError openError;
            std::optional<RegisterAccess> opened;
            // The task gets the register, or a null pointer and the open error; openError means
            // something only when reg is null.
            reg::Register* reg = worker->Open(openError, opened);
            task(reg, openError);
            // Through the application object: the pointers are looked at on the window's
            // thread only, where the service and the receiver are deleted.
            QMetaObject::invokeMethod(
                qApp,
                [finished = std::move(finished), receiver, self, opened] {
                    // Access is recorded whenever the service still lives, even if the receiver is
                    // gone; finished runs only when both exist. For example, if a dialog closes
                    // before the answer of a call that opened the register, Access() is still
                    // updated but done is dropped.
                    if (self && opened)
                        self->TakeAccess(*opened);
                    if (self && receiver)
                        finished();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

bool RegisterService::Await(QWidget* parent, Waiting& waiting)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // First a moment without the operator's input: a quick answer shows no box.
        QEventLoop quiet;
        // wake is set before done is checked. An answer can only arrive while an event loop runs,
        // so it either came already (exec is skipped) or it quits this loop at once.
        waiting.wake = [&quiet] { quiet.quit(); };
        QTimer::singleShot(kQuietWaitMs, &quiet, &QEventLoop::quit);
        if (!waiting.done)
            quiet.exec(QEventLoop::ExcludeUserInputEvents);
        waiting.wake = nullptr;
    }
    if (!waiting.done) {
        WaitingBox box(parent, shown_);
        waiting.wake = [&box] { box.accept(); };
        // The normal cursor is restored while the box shows, so the operator can use its button.
        // The wait cursor returns once the box ends.
        QApplication::restoreOverrideCursor();
        box.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waiting.wake = nullptr;
    }
    QApplication::restoreOverrideCursor();
    // abandoned tells Wait's callback to hand a later answer to `late` instead of to the result
    // nobody reads.
    if (!waiting.done)
        waiting.abandoned = true;
    return waiting.done;
}

void RegisterService::TakeAccess(const RegisterAccess& access)
{
    access_ = access;
    Q_EMIT AccessKnown();
}

reg::Location WithWaitLimits(reg::Location location)
{
    if (location.engine != reg::Engine::PostgreSQL)
        return location;
    // Checks for `keyword=` at the start of the text or after whitespace, so a value the operator
    // gave is kept. For example, "host=db connect_timeout=3" gets only the options part appended.
    const auto names = [&location](const char* keyword) {
        return QString::fromStdString(location.connection)
            .contains(QRegularExpression(QStringLiteral("(^|\\s)%1\\s*=").arg(QLatin1String(keyword))));
    };
    if (!names("connect_timeout"))
        location.connection += " connect_timeout='10'";
    if (!names("options"))
        location.connection += " options='-c lock_timeout=10000'";
    return location;
}

} // namespace tarnex::regui
