#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "viewer/dd_replay.h"

namespace zarvo::dd {
class SolverClient;
}

namespace zarvo::gui {

/// One worker thread that searches the positions of deals as they are shown, so that moving
/// between deals never waits for the solver. Only the latest request is kept: a deal shown
/// before the worker took the previous one replaces it, and an answer that comes too late is
/// dropped by the viewer. Answers are handed back on the window's thread.
class DDAsideWorker : public QObject {
 public:
  using Answer = std::function<void(unsigned number, int result, const futureTricks& fut)>;

  DDAsideWorker(dd::SolverClient& solver, Answer answered, QObject* parent = nullptr);
  /// Waits for a search under way to end.
  ~DDAsideWorker() override;
  DDAsideWorker(const DDAsideWorker&) = delete;
  DDAsideWorker& operator=(const DDAsideWorker&) = delete;

  void Request(const viewer::DDReplay::AsideRequest& request);
  /// Requests the worker has searched (for tests and the benchmark).
  int Searches() const { return m_searches; }

 private:
  void Work();

  dd::SolverClient& m_solver;
  Answer m_answered;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::optional<viewer::DDReplay::AsideRequest> m_next;
  bool m_stop = false;
  std::atomic<int> m_searches = 0;
  std::thread m_thread;
};

}  // namespace zarvo::gui
