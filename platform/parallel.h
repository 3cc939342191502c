// Independent pieces of work on up to `jobs` threads: each index from 0 to
// count - 1 is done once, by whichever thread takes it next. What each piece
// writes to its own slot is the same whatever the number of threads. An exception
// thrown by a piece is thrown again here, after every thread has ended (the
// first by index).
//
// Built with LOTVISTA_NO_THREADS (the page's WebAssembly module, whose C++
// library has no threads), the pieces run one after the other in index order,
// as with one job, and WorkMutex guards nothing.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <vector>
#ifndef LOTVISTA_NO_THREADS
#include <mutex>
#include <thread>
#endif

namespace lotvista {

#ifdef LOTVISTA_NO_THREADS
struct WorkMutex {};
struct WorkLock {
  explicit WorkLock(WorkMutex&) {}
};
inline int machine_cores() { return 1; }
template <class Piece>
void for_each_in_parallel(std::size_t count, int, const Piece& piece) {
  for (std::size_t k = 0; k < count; ++k) piece(k);
}
#else
// What guards the state that pieces share, and its holding.
using WorkMutex = std::mutex;
using WorkLock = std::lock_guard<std::mutex>;

// The number of threads to use when none is asked for: the machine's cores.
inline int machine_cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

template <class Piece>
void for_each_in_parallel(std::size_t count, int jobs, const Piece& piece) {
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> errors(count);
  const auto worker = [&] {
    for (std::size_t k = next++; k < count; k = next++) {
      try {
        piece(k);
      } catch (...) {
        errors[k] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  const std::size_t helpers = std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), count);
  for (std::size_t t = 1; t < helpers; ++t) threads.emplace_back(worker);
  worker();
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}
#endif

}  // namespace lotvista
