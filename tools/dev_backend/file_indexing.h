#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The indexing of the files the application uploads or retries, so that a tender's stepper moves on: a file queued
// for indexing turns "INDEXING" after kQueuedFor and "SUCCEEDED" (processed, its page extracted) kIndexingFor later,
// by the Clock. A file queued again starts over; a file deleted meanwhile is left alone. Main loop only; indexing in
// flight ends with it.
class FileIndexing {
 public:
  static constexpr std::chrono::milliseconds kQueuedFor{5000};
  static constexpr std::chrono::milliseconds kIndexingFor{15000};

  explicit FileIndexing(SeedStore& store) : store_(store) {}
  FileIndexing(const FileIndexing&) = delete;
  FileIndexing& operator=(const FileIndexing&) = delete;

  // Moves the "files" record `fileId`, just queued, on.
  void start(const std::string& fileId);

 private:
  [[nodiscard]] static platform::Future<void> advance(FileIndexing* self, std::string fileId, std::uint64_t run,
                                                      platform::CancellationToken token);
  // The record, unless it went or was queued again since `run` began.
  [[nodiscard]] bool isCurrent(const std::string& fileId, std::uint64_t run) const;

  SeedStore& store_;
  std::map<std::string, std::uint64_t> runs_;
  std::uint64_t nextRun_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel::devbackend
