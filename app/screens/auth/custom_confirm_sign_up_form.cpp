/*
 * Runs the confirmation of a new account: one button checks the fields and sends the code, the
 * other asks for a new code. The two have separate busy states but share one error box. The form
 * reports its outcome through the two callbacks and does not move the authenticator's step itself;
 * it uses `Authenticator` just to reach the identity client. The responsive layout calls back into
 * `applyLayout` to fit the logo and title to the room there is.
 */
#include "app/screens/auth/custom_confirm_sign_up_form.h"

#include <utility>

#include "app/screens/auth/authenticator.h"
#include "app/screens/auth/email_pattern.h"
#include "app/screens/auth/responsive_auth_layout.h"
#include "platform/async/owned_work.h"
#include "platform/identity/cognito_client.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {
// Both callbacks are called without a check, so both must be set: an empty `std::function` throws
// when called.
CustomConfirmSignUpForm::CustomConfirmSignUpForm(std::string email, std::function<void()> onConfirmed,
                                                 std::function<void()> onBack)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      onConfirmed_(std::move(onConfirmed)),
      onBack_(std::move(onBack)),
      brand_(BrandPanel::signInGradient(), BrandPanel::signInOnGradient(), 36) {
  set_name("custom_confirm_sign_up_form");
  brand_.setText(
      "Almost there! Check your email for the verification code to complete your supernatural transformation.");
  title_.set_name("confirm_sign_up_title");
  subtitle_.set_line_wrap(true);
  subtitle_.set_max_width_chars(30);
  subtitle_.set_justify(Gtk::JUSTIFY_CENTER);
  email_.setText(email);
  // The code belongs to the account being confirmed, so the address is shown but cannot be edited;
  // another address means going back to sign-up.
  email_.entry().set_editable(false);
  email_.entry().set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
  email_.entry().set_placeholder_text("Enter your email address");
  email_.entry().set_icon_from_icon_name("changes-prevent-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  emailNote_.set_xalign(0);
  emailNote_.get_style_context()->add_class("dim-label");
  email_.pack_start(emailNote_, false, false);
  // `pack_start` put the note last; this moves it to index 2, the third place in the field's box.
  email_.reorder_child(emailNote_, 2);
  // A hint for on-screen keyboards; it does not stop other characters from being typed.
  code_.entry().set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
  code_.entry().set_placeholder_text("Enter the 6-digit code");
  confirm_.makePrimary();
  column_.pack_start(logo_, false, false);
  column_.pack_start(title_, false, false);
  column_.pack_start(subtitle_, false, false);
  column_.pack_start(error_, false, false);
  column_.pack_start(email_, false, false);
  column_.pack_start(code_, false, false);
  column_.pack_start(confirm_, false, false);
  column_.pack_start(resend_, false, false);
  column_.pack_start(
      *makeLinkRow("Need to change your email? ", "Back to Sign Up", "confirm_sign_up_back", [this] { onBack_(); }),
      false, false);
  column_.set_margin_top(24);
  column_.set_margin_bottom(24);
  column_.show_all();
  // Must follow `show_all`, which would make the empty error box visible again.
  error_.hide();
  confirm_.signal_clicked().connect([this] { submit(); });
  resend_.signal_clicked().connect([this] { requestCode(); });
  layout_ = Gtk::make_managed<ResponsiveAuthLayout>(column_, brand_, 400, 380,
                                                    [this](bool desktop) { applyLayout(desktop); });
  pack_start(*layout_, true, true);
  // `show` rather than `show_all`, so the visibility set for the children above stays as it is.
  layout_->show();
}

// The title gets its text here and not in the constructor, so the layout has to call this before
// the form looks complete.
void CustomConfirmSignUpForm::applyLayout(bool desktop) {
  // The old logo goes first, or each change of layout would add another one.
  discardChildren(logo_);
  Gtk::Widget* logo = makeAuthLogo(desktop ? 48 : 32, desktop ? 32 : 24);
  logo_.pack_start(*logo, false, false);
  logo->show_all();
  setSizedText(title_, "Confirm Sign Up", desktop ? 24 : 22, true);
}

bool CustomConfirmSignUpForm::validate() {
  // Checked as it will be sent: the address arrives from the sign-up step, spaces and all.
  const std::string email = trimmedText(email_.text());
  if (email_.text().empty()) {
    email_.setError("Email is required");
  } else if (!isValidEmail(email)) {
    email_.setError("Enter a valid email address");
  } else {
    email_.setError(std::nullopt);
  }
  const std::string code = code_.text();
  if (code.empty()) {
    // Counts characters, not bytes; -1 means the string ends at its null character.
    code_.setError("Verification code is required");
  } else if (g_utf8_strlen(code.c_str(), -1) != 6) {
    code_.setError("Code must be 6 digits");
  } else {
    code_.setError(std::nullopt);
  }
  // Reads the result back from the fields, so each branch above has to set or clear its field's
  // error; a message left over from an earlier try would block the form.
  return email_.errorText().empty() && code_.errorText().empty();
}

void CustomConfirmSignUpForm::submit() {
  if (confirm_.busy() || !validate()) return;
  platform::spawn(scope_,
                  confirm(scope_.token(), this, lowerCaseAscii(trimmedText(email_.text())), trimmedText(code_.text())));
}

// Does not use `validate`, because someone asking for a new code usually has none to enter.
void CustomConfirmSignUpForm::requestCode() {
  if (resend_.busy()) return;
  if (email_.text().empty()) {
    error_.setMessage("Please enter your email address first");
    return;
  }
  platform::spawn(scope_, resend(scope_.token(), this, lowerCaseAscii(trimmedText(email_.text()))));
}

platform::Future<void> CustomConfirmSignUpForm::confirm(platform::CancellationToken owner,
                                                        CustomConfirmSignUpForm* self, std::string username,
                                                        std::string code) {
  platform::Future<bool> confirming = runFormCall<void>(owner, &self->confirm_, &self->error_, [username, code] {
    return Authenticator::identity()->confirmSignUp(username, code);
  });
  if (!co_await confirming) co_return;
  // Comes last, since the host may replace this form in the callback.
  self->onConfirmed_();
}

platform::Future<void> CustomConfirmSignUpForm::resend(platform::CancellationToken owner, CustomConfirmSignUpForm* self,
                                                       std::string username) {
  platform::Future<bool> sending = runFormCall<platform::CodeDeliveryDetails>(
      owner, &self->resend_, &self->error_,
      [username] { return Authenticator::identity()->resendConfirmationCode(username); });
  if (!co_await sending) co_return;
  // The toast needs the living form as its anchor, so it is reached only after a successful await.
  showSuccessToast(*self, "Verification code resent successfully");
}

}  // namespace tessarel
