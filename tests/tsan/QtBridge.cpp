// Linked into every program of the thread-sanitizer build (cmake/Sanitize.cmake), nowhere else.
//
// The distribution's Qt is not instrumented: the sanitizer sees neither its locks nor the
// hand-overs between threads that happen inside it, and would call every guarded access a race.
// These definitions take the place of Qt's for our code (the linker prefers a definition in the
// program to the library's), call Qt's own, and tell the sanitizer where data passes from one
// thread to another: a QMutex, a QWaitCondition's wait, a QThread's start and end, a task given
// to a QThreadPool, a call queued with QMetaObject::invokeMethod. Qt's calls inside itself still
// go to its own copies; the data they guard is Qt's, which the sanitizer does not watch.
#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QVariant>
#include <QWaitCondition>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Qt's own definition of a symbol this file replaces.
template <typename F>
F QtOwn(const char* symbol) {
    void* f = dlsym(RTLD_NEXT, symbol);
    if (!f) {
        std::fprintf(stderr, "tsan bridge: %s is not in Qt\n", symbol);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

// A queued call: the caller's past happens before the call runs, on whichever thread.
class SyncedSlot : public QtPrivate::QSlotObjectBase {
public:
    explicit SyncedSlot(QtPrivate::QSlotObjectBase* inner) : QSlotObjectBase(&Impl), inner_(inner) {
        __tsan_release(this);
    }

private:
    static void Impl(int which, QSlotObjectBase* base, QObject* receiver, void** args, bool* ret) {
        auto* self = static_cast<SyncedSlot*>(base);
        switch (which) {
            case Destroy:
                // The last reference goes on the caller's thread or the receiver's, after the call.
                __tsan_acquire(self);
                self->inner_->destroyIfLastRef();
                delete self;
                break;
            case Call:
                __tsan_acquire(self);
                self->inner_->call(receiver, args);
                __tsan_release(self);
                break;
            case Compare:
                if (ret)
                    *ret = false;
                break;
        }
    }
    QtPrivate::QSlotObjectBase* inner_;
};

}  // namespace

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT {
    static const auto real = QtOwn<void (*)(QMutex*)>("_ZN6QMutex4lockEv");
    real(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT {
    static const auto real = QtOwn<bool (*)(QMutex*, int)>("_ZN6QMutex7tryLockEi");
    const bool locked = real(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QMutex::unlock() noexcept {
    static const auto real = QtOwn<void (*)(QMutex*)>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    real(this);
}

// The wait lets the mutex go and takes it back inside Qt.
bool QWaitCondition::wait(QMutex* mutex, unsigned long time) {
    static const auto real =
        QtOwn<bool (*)(QWaitCondition*, QMutex*, unsigned long)>("_ZN14QWaitCondition4waitEP6QMutexm");
    __tsan_release(mutex);
    const bool woken = real(this, mutex, time);
    __tsan_acquire(mutex);
    return woken;
}

bool QWaitCondition::wait(QMutex* mutex, QDeadlineTimer deadline) {
    static const auto real = QtOwn<bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer)>(
        "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    __tsan_release(mutex);
    const bool woken = real(this, mutex, deadline);
    __tsan_acquire(mutex);
    return woken;
}

// What the starter did before start() happens before the thread runs; what the thread did
// happens before a wait() that saw it end. Qt's threads are detached, so no join says so.
void QThread::start(Priority priority) {
    static const auto real = QtOwn<void (*)(QThread*, Priority)>("_ZN7QThread5startENS_8PriorityE");
    if (!property("qxTsanBridge").isValid()) {
        setProperty("qxTsanBridge", true);
        connect(
            this, &QThread::started, this, [this] { __tsan_acquire(this); }, Qt::DirectConnection);
        connect(
            this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    }
    __tsan_release(this);
    real(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline) {
    static const auto real = QtOwn<bool (*)(QThread*, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = real(this, deadline);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

bool QThread::wait(unsigned long time) {
    static const auto real = QtOwn<bool (*)(QThread*, unsigned long)>("_ZN7QThread4waitEm");
    const bool ended = real(this, time);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

bool QThread::isFinished() const {
    static const auto real = QtOwn<bool (*)(const QThread*)>("_ZNK7QThread10isFinishedEv");
    const bool finished = real(this);
    if (finished)
        __tsan_acquire(const_cast<QThread*>(this));
    return finished;
}

namespace {
// One address for every hand-over to a pool: the task cannot read where its own would be
// before it has acquired it.
char poolHandOver;
}  // namespace

void QThreadPool::start(std::function<void()> task, int priority) {
    static const auto real = QtOwn<void (*)(QThreadPool*, std::function<void()>, int)>(
        "_ZN11QThreadPool5startESt8functionIFvvEEi");
    std::function<void()> synced = [task = std::move(task)] {
        __tsan_acquire(&poolHandOver);
        task();
    };
    // After the task is built: building it is part of what the pool thread must see.
    __tsan_release(&poolHandOver);
    real(this, std::move(synced), priority);
}

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                   void* ret) {
    static const auto real = QtOwn<bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType,
                                            void*)>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    return real(object, new SyncedSlot(slot), type, ret);
}
