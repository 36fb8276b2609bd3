#pragma once

#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/update_notice_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// Opens a page in the system browser; fails when it could not (the URL launcher's launch).
using UpdateNoticeLauncher = std::function<platform::Future<void>(std::string url)>;

// Opens the state's destination, then its second destination when the first fails and `context` is still shown;
// error toasts "Update destination is unavailable." without a destination and "Unable to open the update link."
// when nothing opened. `owner` is the token of the scope `context` belongs to: once it is cancelled, nothing more is
// opened and the context is not touched.
[[nodiscard]] platform::Future<void> launchUpdateNoticeDestination(Gtk::Widget& context,
                                                                   platform::CancellationToken owner,
                                                                   UpdateNoticeState state,
                                                                   UpdateNoticeLauncher launcher);

// The update notice of the shell, built from the container alone. An optional update is a strip in this box
// ("update_notice_banner") on every page of the shell; "Later" dismisses it and "Update" opens the destination
// through `launcher` (the user's browser when none is given). A required update is a card
// ("required_update_blocking_notice") over the whole window, on the outermost Gtk::Overlay above this box, behind a
// barrier that takes every pointer and key event (back navigation included) and cannot be dismissed; it goes when a
// later check no longer requires it. Takes no space otherwise. Main loop only; the container outlives the widget.
class UpdateNoticeBanner : public Gtk::Box {
 public:
  explicit UpdateNoticeBanner(platform::ProviderContainer& container, UpdateNoticeLauncher launcher = {});
  ~UpdateNoticeBanner() override;

  // Below this width the actions stand under the content.
  static constexpr int kCompactWidth = 600;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  void refresh();
  void buildBanner();
  void showRequiredNotice();
  void closeRequiredNotice();
  void launch(Gtk::Widget& context, const platform::CancellationScope& owner);

  platform::ProviderContainer& container_;
  UpdateNoticeLauncher launcher_;
  UpdateNoticeState state_;
  std::optional<bool> compact_;
  Gtk::Widget* strip_ = nullptr;
  struct RequiredNotice;
  std::unique_ptr<RequiredNotice> required_;
  bool relayoutPending_ = false;
  bool relayoutCompact_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
