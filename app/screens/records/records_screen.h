#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <optional>

#include "app/services/records/audio_upload_notifier.h"
#include "app/services/records/records_list_poll.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_subscription.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class RecordsToolbar;

// The user's recordings at "/records" ("records_screen"): the toolbar, a divider and the filtered list as cards,
// or a spinner ("records_loading") before the first list, "Failed to load recordings" with "Retry"
// ("records_error"), "No recordings yet" ("records_empty") or "No recordings match your filters"
// ("records_no_matches"). A card opens "/records/<id>" with its record. While a record is processing the list
// loads again every 5 s; a finished or failed upload shows its toast and reloads the list. Provider and theme changes
// of one turn rebuild the body once. Main loop only; `container` outlives the screen, and what it started touches
// it no more once it is gone.
class RecordsScreen : public Gtk::Box {
 public:
  explicit RecordsScreen(platform::ProviderContainer& container);
  ~RecordsScreen() override;

  [[nodiscard]] RecordsToolbar& toolbar() { return *toolbar_; }
  [[nodiscard]] bool isPolling() const { return poll_.isActive(); }
  [[nodiscard]] std::size_t rebuildCount() const { return rebuilds_; }

 private:
  void rebuild();
  void showUploadOutcome(const AudioUploadState* previous, const AudioUploadState& next);
  void reloadList();

  platform::ProviderContainer& container_;
  RecordsToolbar* toolbar_ = nullptr;
  Gtk::Box* body_ = nullptr;
  RecordsListPoll poll_;
  platform::ProviderSubscription uploadWatch_;
  bool themeFollowed_ = false;
  std::size_t rebuilds_ = 0;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
