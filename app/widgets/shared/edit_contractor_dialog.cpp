/*
 * Edits the name and e-mail of a quote's contractor and saves them to the server from within the
 * dialog. EditContractorDialog::show starts a coroutine that builds the card inside an overlay and
 * awaits true or none. On Save, the card has contractorEdit turn the typed texts into an update
 * and spawns runSave in its cancellation scope. Two members, saving_ and errorText_, hold the
 * state, and showState copies them to the widgets after each change. The save may finish after the
 * card is destroyed, so its token must be checked before the card is touched.
 */
#include "app/widgets/shared/edit_contractor_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <exception>
#include <utility>

#include "app/services/providers/quote_requests_provider.h"
#include "app/widgets/shared/quote_form_parts.h"
#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kEditContractorDialogWidth = 380;

class EditContractorCard : public DecoratedBox {
 public:
  EditContractorCard(platform::ProviderContainer& container, std::string assessmentId, ContractorQuote quote,
                     std::string quoteRequestId, OverlayDialogComplete<bool> complete)
      : DecoratedBox(BoxDecoration{}),
        container_(container),
        assessmentId_(std::move(assessmentId)),
        quoteRequestId_(std::move(quoteRequestId)),
        quoteId_(quote.id.value_or("")),
        complete_(std::move(complete)) {
    const std::string stored = quote.contractorEmail.value_or("");
    // Trimmed so that a stored e-mail of blanks counts as none; contractorEdit later uses this
    // text to decide whether an emptied field means clearing.
    originalEmail_ = std::string(trimText(stored));
    set_name("edit_contractor_dialog");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    column->property_margin() = 20;
    column->set_size_request(kEditContractorDialogWidth, -1);
    for (Gtk::Label* label : {&heading_, &hint_, &nameLabel_, &emailLabel_, &error_}) {
      label->set_xalign(0);
      label->set_line_wrap(true);
    }
    heading_.set_name("edit_contractor_heading");
    error_.set_name("edit_contractor_error");
    name_.set_name("edit-contractor-name");
    // The text is set before the changed signal is connected, because the handler runs showState,
    // which uses save_, and that button does not exist yet.
    name_.set_text(quote.contractorName);
    name_.signal_changed().connect([this] { showState(); });
    email_.set_name("edit-contractor-email");
    email_.set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
    email_.set_text(originalEmail_);
    column->pack_start(heading_, Gtk::PACK_SHRINK);
    column->pack_start(hint_, Gtk::PACK_SHRINK);
    column->pack_start(nameLabel_, Gtk::PACK_SHRINK);
    column->pack_start(name_, Gtk::PACK_SHRINK);
    column->pack_start(emailLabel_, Gtk::PACK_SHRINK);
    column->pack_start(email_, Gtk::PACK_SHRINK);
    column->pack_start(error_, Gtk::PACK_SHRINK);
    cancel_.signal_clicked().connect([this] { complete_(std::nullopt); });
    save_ = Gtk::make_managed<BusyButton>("Save", "edit-contractor-submit-btn");
    save_->signal_clicked().connect([this] { submit(); });
    column->pack_start(*quoteDialogFooter(cancel_, "edit_contractor_cancel", *save_), Gtk::PACK_SHRINK);
    pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    // This has to follow the creation of save_, since applyTheme ends in showState and would
    // otherwise go through a null pointer.
    followScreenTheme(*this, [this](const ThemeData& theme) { applyTheme(theme); });
    show_all();
    // show_all also makes the empty error label visible, so the state is applied once more
    // afterwards to hide it.
    showState();
  }

  // Cancels the token that runSave holds, which tells a save still under way that `self` must no
  // longer be used.
  ~EditContractorCard() override { work_.cancel(); }

 private:
  void applyTheme(const ThemeData& theme) {
    // Kept because showState needs the colours and text style again whenever an error appears, not
    // just when the theme changes.
    theme_ = theme;
    const ColorScheme& scheme = theme.colorScheme;
    themeQuoteDialogCard(*this, heading_, "Edit contractor", theme);
    hint_.set_markup(
        styledText("This updates the contact in your CRM. Using an email that already belongs to "
                   "another contact links this quote to them.",
                   theme.textTheme.bodySmall, scheme.onSurfaceVariant));
    nameLabel_.set_markup(styledText("Name", theme.textTheme.labelLarge, scheme.onSurfaceVariant));
    emailLabel_.set_markup(styledText("Email (optional)", theme.textTheme.labelLarge, scheme.onSurfaceVariant));
    showState();
  }

  // Derives the whole look from saving_, errorText_ and the typed name, so it can be called at any
  // time and in any order. Save is on for "Ann" and off for "   ", and both buttons are off while
  // a save runs.
  void showState() {
    const std::string typed = name_.get_text();
    save_->setBusy(saving_);
    save_->set_sensitive(!saving_ && !trimText(typed).empty());
    cancel_.set_sensitive(!saving_);
    error_.set_markup(styledText(errorText_.value_or(""), theme_.textTheme.bodySmall, theme_.colorScheme.error));
    error_.set_visible(errorText_.has_value());
  }

  void submit() {
    // A second click during a save is ignored, so one edit is sent at a time.
    if (saving_) return;
    const std::optional<ContractorEdit> edit = contractorEdit(name_.get_text(), email_.get_text(), originalEmail_);
    if (!edit) return;
    // The flag is set and shown before the work is spawned, so the buttons are already off when
    // the request starts. Clearing errorText_ removes the message of the previous attempt.
    saving_ = true;
    errorText_.reset();
    showState();
    platform::spawn(work_, runSave(this, work_.token(), *edit));
  }

  // Static, with `self` and the token as parameters, because the coroutine can outlive the card.
  // After a wait, `self` may be used only once the token has been found not cancelled.
  static platform::Future<void> runSave(EditContractorCard* self, platform::CancellationToken token,
                                        ContractorEdit edit) {
    // The lambda captures nothing and gets its values as parameters. Parameters are kept in the
    // coroutine's frame, while captures would live in the lambda object, which is gone at the end
    // of this statement, before the awaited save has to be done.
    platform::Future<void> attempt = [](EditContractorCard* self, platform::CancellationToken token,
                                        ContractorEdit edit) -> platform::Future<void> {
      platform::Future<void> saving = updateContractor(self->container_, self->assessmentId_, self->quoteRequestId_,
                                                       self->quoteId_, edit.name, edit.email, edit.clearEmail);
      co_await saving;
      if (token.isCancelled()) co_return;
      // The callback is copied to a local first, because completing closes the dialog and may
      // destroy the card together with complete_ while the call is still running.
      auto complete = self->complete_;
      complete(true);
    }(self, token, std::move(edit));
    const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
    // No failure means the dialog was already completed with true, and a cancellation is no error
    // to show; in both cases the card is left alone.
    if (!failure || platform::isCancellation(failure)) co_return;
    const std::string text = describeException(failure).text;
    logError("Failed to update contractor: " + text);
    // The failure is logged even when the card has gone; only the part that writes to its members
    // is skipped.
    if (token.isCancelled()) co_return;
    // Leaving the saving state turns the buttons on again beside the message. The entries were not
    // changed, so the user can correct them and save again.
    self->saving_ = false;
    self->errorText_ = text;
    self->showState();
  }

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::string quoteRequestId_;
  std::string quoteId_;
  std::string originalEmail_;
  OverlayDialogComplete<bool> complete_;
  // Starts with the current theme so that showState has usable colours even before applyTheme has
  // run.
  ThemeData theme_ = ThemeStyleProvider::currentTheme();
  bool saving_ = false;
  std::optional<std::string> errorText_;
  Gtk::Label heading_;
  Gtk::Label hint_;
  Gtk::Label nameLabel_;
  Gtk::Entry name_;
  Gtk::Label emailLabel_;
  Gtk::Entry email_;
  Gtk::Label error_;
  Gtk::Button cancel_;
  BusyButton* save_ = nullptr;
  platform::CancellationScope work_;
};

platform::Future<std::optional<bool>> editContractorDialogRunShow(Gtk::Widget* context,
                                                                  platform::CancellationToken callerGone,
                                                                  platform::ProviderContainer* container,
                                                                  std::string assessmentId, ContractorQuote quote,
                                                                  std::string quoteRequestId) {
  OverlayDialogBuilder<bool> builder = [container, assessmentId = std::move(assessmentId), quote = std::move(quote),
                                        quoteRequestId =
                                            std::move(quoteRequestId)](OverlayDialogComplete<bool> complete) {
    // The captured values are copied into the card and not moved, as the lambda's captures are
    // const; the card then owns its texts independently of the builder.
    return std::make_unique<EditContractorCard>(*container, assessmentId, quote, quoteRequestId, std::move(complete));
  };
  platform::Future<std::optional<bool>> asking = showOverlayDialog<bool>(*context, std::move(builder));
  const std::optional<bool> saved = co_await asking;
  // With the calling view gone the answer becomes none, although the contact may have been updated
  // on the server.
  if (callerGone.isCancelled()) co_return std::nullopt;
  co_return saved;
}

}  // namespace

// An emptied e-mail counts as clearing only if there was one before. With a stored e-mail and an
// empty field, `email` is none and clearEmail true; with nothing stored, `email` is none and
// clearEmail false, so nothing is asked to be removed. A typed e-mail always leaves clearEmail
// false.
std::optional<ContractorEdit> contractorEdit(const std::string& name, const std::string& email,
                                             const std::string& originalEmail) {
  const std::string trimmedName(trimText(name));
  if (trimmedName.empty()) return std::nullopt;
  const std::string trimmedEmail(trimText(email));
  return ContractorEdit{.name = trimmedName,
                        .email = trimmedEmail.empty() ? std::nullopt : std::optional(trimmedEmail),
                        .clearEmail = trimmedEmail.empty() && !originalEmail.empty()};
}

platform::Future<std::optional<bool>> EditContractorDialog::show(Gtk::Widget& context,
                                                                 platform::ProviderContainer& container,
                                                                 std::string assessmentId, ContractorQuote quote,
                                                                 std::string quoteRequestId) {
  // The token is fetched before the coroutine starts, while `context` is still valid, so the
  // coroutine can later learn of its end without touching the widget.
  return editContractorDialogRunShow(&context, platform::widgetScope(context).token(), &container,
                                     std::move(assessmentId), std::move(quote), std::move(quoteRequestId));
}

}  // namespace tessarel
