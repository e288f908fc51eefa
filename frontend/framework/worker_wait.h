#pragma once
// Waiting on the main thread for a worker that calls back into it.
//
// The worker delivers its messages with blocking queued calls, so the main
// thread must keep handling events until the worker has ended: a plain
// QThread::wait() while the worker may still send would deadlock.

#include <QThread>
#include <functional>

namespace korva::front {

// Starts worker with priority and runs a nested event loop until its finished
// signal arrives; onWake runs for every event the main thread handles meanwhile
// (that is where a stop request reaches the worker). Afterwards the worker is
// asked to stop and waited for; it has ended when this returns, on every path.
void RunWorkerToEnd(QThread& worker, QThread::Priority priority,
                    const std::function<void()>& onWake);

}  // namespace korva::front
