#include "frontend/framework/worker_wait.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace korva::front {
namespace {

// Sees every event the main thread dispatches, without taking any.
class TWakeFilter : public QObject {
 public:
  explicit TWakeFilter(const std::function<void()>& onWake) : FOnWake(onWake) {}

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* /*event*/) override {
    FOnWake();
    return false;
  }

 private:
  const std::function<void()>& FOnWake;
};

// Makes sure the worker has ended when the wait is left by an exception.
class TWorkerEndGuard {
 public:
  explicit TWorkerEndGuard(QThread& worker) : FWorker(worker) {}
  ~TWorkerEndGuard() {
    FWorker.requestInterruption();
    // Let the worker's pending calls through until it has ended.
    while (!FWorker.wait(QDeadlineTimer(20))) QCoreApplication::processEvents();
  }
  TWorkerEndGuard(const TWorkerEndGuard&) = delete;
  TWorkerEndGuard& operator=(const TWorkerEndGuard&) = delete;

 private:
  QThread& FWorker;
};

}  // namespace

void RunWorkerToEnd(QThread& worker, QThread::Priority priority,
                    const std::function<void()>& onWake) {
  QEventLoop loop;
  // Connected before the start, so the quit cannot be missed however short the
  // worker's life; it is queued into this thread and ends the nested loop.
  QObject::connect(&worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  TWakeFilter filter(onWake);
  QCoreApplication::instance()->installEventFilter(&filter);
  TWorkerEndGuard guard(worker);
  worker.start(priority);
  loop.exec();
  QCoreApplication::instance()->removeEventFilter(&filter);
  // The finished signal has been sent: the worker calls back no more, so the
  // guard's wait returns at once.
}

}  // namespace korva::front
