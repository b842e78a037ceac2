/*
 * Runs solver searches on a thread of its own. Request overwrites any waiting request and wakes
 * the thread. Work takes that request under the mutex, searches outside it and posts the answer
 * back as a queued call. The destructor sets m_stop, wakes the thread and joins it.
 */
#include "dd_aside_worker.h"

#include <QMetaObject>

#include "dd/solver_client.h"

namespace zarvo::gui {

DDAsideWorker::DDAsideWorker(dd::SolverClient& solver, Answer answered, QObject* parent)
    : QObject(parent), m_solver(solver), m_answered(std::move(answered)) {
  m_thread = std::thread([this] { Work(); });
}

DDAsideWorker::~DDAsideWorker() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

void DDAsideWorker::Request(const viewer::DDReplay::AsideRequest& request) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_next = request;
  }
  m_wake.notify_one();
}

void DDAsideWorker::Work() {
  for (;;) {
    viewer::DDReplay::AsideRequest request;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stop || m_next.has_value(); });
      // m_stop is checked before the request, so a request still waiting at destruction is never
      // searched.
      if (m_stop) return;
      request = *m_next;
      m_next.reset();
      ++m_searches;
    }
    futureTricks fut{};
    // The lock is not held during the search, so Request can replace m_next while the search runs.
    const int result =
        m_solver.SolveBoardUnreported(request.position, -1, request.solutions, 1, &fut);
    // Handed to the window's thread; dropped there when this object is gone.
    QMetaObject::invokeMethod(
        this, [this, number = request.number, result, fut] { m_answered(number, result, fut); },
        Qt::QueuedConnection);
  }
}

}  // namespace zarvo::gui
