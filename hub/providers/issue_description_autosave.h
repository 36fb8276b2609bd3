#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
template <class Key, class Value>
class SaveQueue;
}  // namespace tessarel::platform

namespace cadix {

// The description of one issue as its editor types it: saved 600 ms after the last edit through one SaveQueue entry
// of the application's SaveScope (one write in flight, what comes in meanwhile merged into one follow-up with the
// latest text), so that a page that closes or an application that quits still writes it. A save sends nothing when
// the trimmed text equals the stored description without its metadata block; otherwise the text goes out with the
// stored block behind it, and a cleared text keeps a block that holds fields (removing the description only when it
// has none). The stored description is the detail state's at the moment the save runs, so a follow-up compares
// with what the write before it stored. A failure is logged ("Failed to autosave task description: " and the error)
// and kept: the next edit sends the newest text again. Main loop only; `container` outlives the queue's saves.
class IssueDescriptionAutosave {
 public:
  static constexpr std::chrono::milliseconds kDebounce{600};

  IssueDescriptionAutosave(tessarel::platform::ProviderContainer& container, std::string issueId);
  // Flushes: an edit whose debounce had not run yet is written now.
  ~IssueDescriptionAutosave();
  IssueDescriptionAutosave(const IssueDescriptionAutosave&) = delete;
  IssueDescriptionAutosave& operator=(const IssueDescriptionAutosave&) = delete;

  // The editor's text changed; the debounce starts again.
  void edited(std::string text);
  // Writes `text` now (behind a write in flight); fails as the write failed.
  [[nodiscard]] tessarel::platform::Future<void> save(std::string text);
  // Drops the text that waits for its debounce; what was written stays written.
  void discard();
  // Starts what waits at once; completes once nothing waits or saves. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> flush();
  [[nodiscard]] bool busy() const;

 private:
  using Queue = tessarel::platform::SaveQueue<std::string, std::optional<std::string>>;
  std::string issueId_;
  std::shared_ptr<Queue> queue_;
};

}  // namespace cadix
