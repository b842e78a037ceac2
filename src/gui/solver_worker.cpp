#include "solver_worker.h"

#include <QEventLoop>
#include <QMetaObject>
#include <algorithm>
#include <thread>

namespace zarvo::gui {

int RunCallOffThread(const std::function<int()>& call) {
  QEventLoop loop;
  int result = 0;
  std::thread worker([&] {
    result = call();
    // Queued: the loop ends on its own thread, also when the call ends before the loop runs.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  return result;
}

int WindowTableBatch() {
  // The library solves the five strains of each deal as jobs of their own: one deal per
  // thread keeps every thread busy for about one deal's time.
  const int threads = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(threads, 2, 32);
}

}  // namespace zarvo::gui
