#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine.h"

namespace zarvo::solver {

/// The library's engines, kept between calls because their tables stay valid and are
/// costly to build. SolveBoard callers own one engine per thread index; batch calls
/// borrow engines for their worker threads. All members are safe to call from any thread.
class EnginePool {
 public:
  static EnginePool& Instance();

  static constexpr int kThreadIndexes = 64;
  /// Table memory of each engine.
  static constexpr std::size_t kTableBytes = Engine::kDefaultTableBytes;

  /// Runs `work` with the engine of `threadIndex`, created on first use.
  void WithIndexed(int threadIndex, const std::function<void(Engine&)>& work);
  /// Runs `jobs` jobs on up to MaxThreads() worker threads, each with a borrowed engine;
  /// `job(engine, i)` is called once for every i in [0, jobs).
  void RunJobs(int jobs, const std::function<void(Engine&, int)>& job);

  void SetMaxThreads(int threads);
  int MaxThreads() const { return m_maxThreads.load(); }
  /// Drops every engine that is not in use.
  void FreeMemory();

  void AddNodes(uint64_t nodes) { m_nodes += nodes; }
  uint64_t Nodes() const { return m_nodes.load(); }

 private:
  EnginePool();
  std::unique_ptr<Engine> Borrow();
  void Return(std::unique_ptr<Engine> engine);

  std::atomic<int> m_maxThreads;
  std::atomic<uint64_t> m_nodes{0};
  std::mutex m_indexMutex[kThreadIndexes];
  std::unique_ptr<Engine> m_indexed[kThreadIndexes];
  std::mutex m_idleMutex;
  std::vector<std::unique_ptr<Engine>> m_idle;
};

}  // namespace zarvo::solver
