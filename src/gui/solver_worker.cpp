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
  const int threads = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(2 * threads, 4, 32);
}

}  // namespace zarvo::gui
