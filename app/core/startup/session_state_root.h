#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/state/provider_container.h"

namespace tessarel {

// The application's root view until the routed one takes its place: the current sign-in state as one label
// ("sign_in_state"). Once its first frame has been drawn it wires the session of its container: the auth-event
// listener, the login tracking and the restore of a stored session, so that nothing of the session runs before
// the first frame. Main loop only; the container must outlive the view.
class SessionStateRoot : public Gtk::Box {
 public:
  explicit SessionStateRoot(platform::ProviderContainer& container);
  ~SessionStateRoot() override;

  // The label's text for a sign-in state.
  [[nodiscard]] static std::string stateText(const platform::AsyncValue<std::shared_ptr<class User>>& state);

 private:
  void startSession();
  [[nodiscard]] static platform::Future<void> restoreSession(std::weak_ptr<int> alive,
                                                             platform::ProviderContainer* container);
  [[nodiscard]] static platform::Future<void> trackLogin(platform::ProviderContainer* container);

  platform::ProviderContainer& container_;
  Gtk::Label state_;
  sigc::connection firstDraw_;
  bool started_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  platform::Future<void> restoring_;
};

}  // namespace tessarel
