#pragma once

#include <functional>
#include <optional>

#include "platform/async/future.h"

namespace tessarel {

// What the share dialog asks of the panels it shows but does not own: on "Done", to commit what they hold pending
// (true: the dialog may close), and after an e-mail invitation, to read their invitations again. Each of the two
// slots holds at most one callback with the owner that registered it. Made by the dialog and handed to its panels
// through the `ShareCommitScope` above them. Main loop only.
class ShareCommitController {
 public:
  using Commit = std::function<platform::Future<bool>()>;
  using Reload = std::function<platform::Future<void>()>;

  ShareCommitController() = default;
  ShareCommitController(const ShareCommitController&) = delete;
  ShareCommitController& operator=(const ShareCommitController&) = delete;

  // True at once with nothing registered, else the callback's answer; its failure passes through.
  [[nodiscard]] platform::Future<bool> commit();
  // Runs the reload callback when one is registered, else completes at once.
  [[nodiscard]] platform::Future<void> reload();

  // Each replaces what the slot held.
  void registerCommit(const void* owner, Commit callback);
  void registerReload(const void* owner, Reload callback);
  // Each empties the slot only while it still holds `owner`'s callback.
  void unregisterCommit(const void* owner);
  void unregisterReload(const void* owner);

  [[nodiscard]] bool hasCommit() const { return commit_.has_value(); }
  [[nodiscard]] bool hasReload() const { return reload_.has_value(); }

 private:
  template <class Callback>
  struct Slot {
    const void* owner = nullptr;
    Callback callback;
  };

  std::optional<Slot<Commit>> commit_;
  std::optional<Slot<Reload>> reload_;
};

}  // namespace tessarel
