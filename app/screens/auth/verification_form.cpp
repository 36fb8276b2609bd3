/*
 * Asks for the code sent to a new account's e-mail and confirms the account with it, or requests
 * another code. A click goes through a plain method that checks the input, then into a coroutine
 * that makes the identity call through runFormCall with the pressed button and the shared error
 * box. A confirmed code ends in onVerified_, while a resend ends in a toast and leaves the form in
 * place.
 */
#include "app/screens/auth/verification_form.h"

#include <gtkmm/image.h>

#include <utility>

#include "app/screens/auth/authenticator.h"
#include "app/screens/auth/responsive_auth_layout.h"
#include "platform/async/owned_work.h"
#include "platform/identity/cognito_client.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

VerificationForm::VerificationForm(std::string email, std::function<void()> onVerified, std::function<void()> onSignIn)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      email_(std::move(email)),
      onVerified_(std::move(onVerified)),
      onSignIn_(std::move(onSignIn)),
      brand_(BrandPanel::signInGradient(), BrandPanel::signInOnGradient(), 36) {
  set_name("verification_form");
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("mail-read-symbolic", Gtk::ICON_SIZE_DIALOG);
  icon->set_pixel_size(120);
  brand_.content().pack_start(*icon, false, false);
  brand_.setText("Almost there! Check your email for the verification code.");
  setSizedText(title_, "Verify Your Email", 24, true);
  title_.set_name("verification_title");
  sentTo_.set_name("verification_sent_to");
  sentTo_.set_text("Enter the verification code sent to " + email_);
  sentTo_.set_line_wrap(true);
  sentTo_.set_max_width_chars(30);
  sentTo_.get_style_context()->add_class("dim-label");
  // The input purpose is a hint for input methods and does not filter what is typed; submit()
  // checks only that the trimmed code is not empty.
  code_.entry().set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
  code_.entry().set_placeholder_text("Enter 6-digit code");
  verify_.makePrimary();
  resend_.set_relief(Gtk::RELIEF_NONE);
  auto* resendRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  resendRow->set_halign(Gtk::ALIGN_CENTER);
  resendRow->pack_start(*Gtk::make_managed<Gtk::Label>("Didn't receive the code? "), false, false);
  resendRow->pack_start(resend_, false, false);
  column_.pack_start(*makeAuthLogo(48, 32), false, false);
  column_.pack_start(title_, false, false);
  column_.pack_start(sentTo_, false, false);
  column_.pack_start(error_, false, false);
  column_.pack_start(code_, false, false);
  column_.pack_start(verify_, false, false);
  column_.pack_start(*resendRow, false, false);
  column_.pack_start(*makeLinkRow("Already verified? ", "Sign in", "verification_sign_in", [this] { onSignIn_(); }),
                     false, false);
  column_.set_margin_top(24);
  column_.set_margin_bottom(24);
  column_.show_all();
  // Must follow column_.show_all(), which would otherwise show the empty error box as well.
  error_.hide();
  verify_.signal_clicked().connect([this] { submit(); });
  resend_.signal_clicked().connect([this] { requestCode(); });
  // The layout receives column_ and brand_ by reference. Both are members of the form, while the
  // layout itself is managed by its parent.
  layout_ = Gtk::make_managed<ResponsiveAuthLayout>(column_, brand_, 500, 400);
  pack_start(*layout_, true, true);
  // Plain show() on purpose: show_all() here would descend into the column and reveal the hidden
  // error box again.
  layout_->show();
}

void VerificationForm::submit() {
  // Ignores a further click while the first confirmation is running, so one code is not sent twice
  // in parallel.
  if (verify_.busy()) return;
  const std::string email = trimmedText(email_);
  const std::string code = trimmedText(code_.text());
  if (email.empty()) {
    error_.setMessage("Email is required");
    return;
  }
  if (code.empty()) {
    error_.setMessage("Verification code is required");
    return;
  }
  // The token and the trimmed strings are passed by value, so the coroutine keeps its own copies
  // after this method has returned.
  platform::spawn(scope_, verify(scope_.token(), this, email, code));
}

// Has its own busy check, so a running confirmation does not block a resend. The code field is not
// read here and may be empty.
void VerificationForm::requestCode() {
  if (resend_.busy()) return;
  const std::string email = trimmedText(email_);
  if (email.empty()) {
    error_.setMessage("Please enter your email address first");
    return;
  }
  platform::spawn(scope_, resend(scope_.token(), this, email));
}

// Static with an explicit `self`, which makes plain that the form is a bare pointer here and may
// not be kept alive by the coroutine. scope_ is the last member, so it is destroyed before the
// button and the error box this work points to.
platform::Future<void> VerificationForm::verify(platform::CancellationToken owner, VerificationForm* self,
                                                std::string username, std::string code) {
  platform::Future<bool> confirming = runFormCall<void>(owner, &self->verify_, &self->error_, [username, code] {
    return Authenticator::identity()->confirmSignUp(username, code);
  });
  // A false result ends the coroutine before `self` is used again, so onVerified_ runs only after
  // a true one.
  if (!co_await confirming) co_return;
  self->onVerified_();
}

platform::Future<void> VerificationForm::resend(platform::CancellationToken owner, VerificationForm* self,
                                                std::string username) {
  // The delivery details name the result type of the call but are not used; the bool alone decides
  // whether the toast appears.
  platform::Future<bool> sending = runFormCall<platform::CodeDeliveryDetails>(
      owner, &self->resend_, &self->error_,
      [username] { return Authenticator::identity()->resendConfirmationCode(username); });
  if (!co_await sending) co_return;
  showInfoToast(*self, "Verification code resent successfully");
}

}  // namespace tessarel
