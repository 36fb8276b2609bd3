#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <string>

#include "app/screens/auth/brand_panel.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/widgets/auth_form_parts.h"

namespace tessarel {

class ResponsiveAuthLayout;

// Shown by the sign-up form once an account was created that still needs its code: the code for the e-mail just
// used, confirmed for that e-mail trimmed with its letter case kept. Identity failures show inline as their text.
// Main loop only; work that ends after destruction changes nothing. Named "verification_form".
class VerificationForm : public Gtk::Box {
 public:
  VerificationForm(std::string email, std::function<void()> onVerified, std::function<void()> onSignIn);

 private:
  [[nodiscard]] static platform::Future<void> verify(platform::CancellationToken owner, VerificationForm* self,
                                                     std::string username, std::string code);
  [[nodiscard]] static platform::Future<void> resend(platform::CancellationToken owner, VerificationForm* self,
                                                     std::string username);
  void submit();
  void requestCode();

  std::string email_;
  std::function<void()> onVerified_;
  std::function<void()> onSignIn_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Label title_;
  Gtk::Label sentTo_;
  ErrorBox error_{"verification_error"};
  FormField code_{"Verification Code", "verification_code"};
  BusyButton verify_{"Verify", "verification_button"};
  BusyButton resend_{"Resend", "verification_resend"};
  BrandPanel brand_;
  ResponsiveAuthLayout* layout_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
