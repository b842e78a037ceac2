/*
 * Hands out search engines to callers: one lazily built engine per thread index, each behind its
 * own mutex, and an idle list that RunJobs borrows from and returns to. RunJobs spreads job
 * indexes over up to MaxThreads threads, the caller included, each pulling the next index from a
 * shared counter; the first exception is rethrown once all have joined. FreeMemory drops idle
 * engines and any indexed engine not in use.
 */
#include "engine_pool.h"

#include <exception>
#include <thread>

namespace zarvo::solver {

namespace {
int Cores() {
  unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the count is unknown; one thread is assumed then.
  return n == 0 ? 1 : int(n);
}
}  // namespace

EnginePool& EnginePool::Instance() {
  static EnginePool pool;
  return pool;
}

EnginePool::EnginePool() : m_maxThreads(Cores()) {}

void EnginePool::SetMaxThreads(int threads) {
  m_maxThreads = threads <= 0 ? Cores() : threads;
}

void EnginePool::WithIndexed(int threadIndex, const std::function<void(Engine&)>& work) {
  std::lock_guard<std::mutex> lock(m_indexMutex[threadIndex]);
  if (!m_indexed[threadIndex]) m_indexed[threadIndex] = std::make_unique<Engine>(kTableBytes);
  work(*m_indexed[threadIndex]);
}

std::unique_ptr<Engine> EnginePool::Borrow() {
  {
    std::lock_guard<std::mutex> lock(m_idleMutex);
    if (!m_idle.empty()) {
      auto engine = std::move(m_idle.back());
      m_idle.pop_back();
      return engine;
    }
  }
  return std::make_unique<Engine>(kTableBytes);
}

void EnginePool::Return(std::unique_ptr<Engine> engine) {
  std::lock_guard<std::mutex> lock(m_idleMutex);
  m_idle.push_back(std::move(engine));
}

void EnginePool::RunJobs(int jobs, const std::function<void(Engine&, int)>& job) {
  // For example, 3 jobs with MaxThreads 8 give three threads; 0 jobs still give one, which runs no
  // job.
  const int threads = std::max(1, std::min(jobs, MaxThreads()));
  std::atomic<int> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  auto worker = [&] {
    try {
      auto engine = Borrow();
      // Each increment of the atomic yields a distinct index, so every job runs exactly once.
      for (int i = next++; i < jobs; i = next++) job(*engine, i);
      Return(std::move(engine));
    } catch (...) {
      std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure) failure = std::current_exception();
      next = jobs;  // the others stop after their current job
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  try {
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  } catch (...) {
    // No more threads to be had: the ones we have do the work.
  }
  // The caller is itself a worker, which is why only threads - 1 threads are started above.
  worker();
  for (auto& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

void EnginePool::FreeMemory() {
  {
    std::lock_guard<std::mutex> lock(m_idleMutex);
    m_idle.clear();
  }
  for (int i = 0; i < kThreadIndexes; ++i) {
    // try_to_lock skips an engine busy in WithIndexed rather than waiting for it.
    std::unique_lock<std::mutex> lock(m_indexMutex[i], std::try_to_lock);
    if (lock.owns_lock()) m_indexed[i].reset();
  }
}

}  // namespace zarvo::solver
