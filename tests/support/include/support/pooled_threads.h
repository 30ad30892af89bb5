// Whether some work handed pieces of itself to Qt's global thread pool.
#pragma once

#include <QThreadPool>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

// Threads of this process that the global pool started; Qt names them so.
inline int PooledThreads() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    count += name == "Thread (pooled)";
  }
  return count;
}

// The pool's threads are ended first, so the pool has to start one for any piece it is given.
inline bool UsesThePool(const std::function<void()>& work) {
  QThreadPool::globalInstance()->waitForDone();
  const int before = PooledThreads();
  work();
  return PooledThreads() > before;
}
