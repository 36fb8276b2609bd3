#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/ref.h"

namespace tessarel {

// The page of "/auth/callback", showing the sign-in completion page meanwhile: it only waits, at most 5.5 s, for the
// authentication controller to publish the user of a hosted sign-in, then goes to the sign-in landing; without one it
// logs the time-out and goes to "/login".
// The wait goes through the Clock; it stops when the view is destroyed. Main loop only.
class OAuthCallbackHandler : public Gtk::Box {
 public:
  static constexpr std::chrono::milliseconds kInterval{500};
  static constexpr int kAttempts = 10;

  explicit OAuthCallbackHandler(platform::Ref ref);

 private:
  [[nodiscard]] static platform::Future<void> handleCallback(platform::CancellationToken owner,
                                                             OAuthCallbackHandler* self, platform::Ref ref);
  void navigate(const std::string& location);

  platform::CancellationScope scope_;
};

}  // namespace tessarel
