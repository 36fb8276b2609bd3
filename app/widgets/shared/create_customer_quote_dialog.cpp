/*
 * Asks for a customer quote's details, creates the quote on the server and then opens a compose
 * view holding the link e-mail. CreateCustomerQuoteDialog::show takes the caller's cancellation
 * token and starts a coroutine that first awaits the form card, then the mailbox compose view. The
 * card checks its entries and hands a draft to prepareEmail, whose Prepared value carries the
 * texts and the issued link back through the completion callback. That value is the sole thing
 * passed from the first step to the second, so the compose view opens just when a link exists.
 */
#include "app/widgets/shared/create_customer_quote_dialog.h"

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include <exception>
#include <utility>

#include "app/services/providers/customer_quotes_provider.h"
#include "app/widgets/shared/customer_quote_form.h"
#include "app/widgets/shared/quote_form_parts.h"
#include "app/widgets/shared/quote_scope_section.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace {

constexpr int kMaxWidth = 560;
constexpr int kMaxHeight = 720;

using Prepared = PreparedCustomerQuoteEmail;

// Copies the trimmed text into a string of its own, because the argument is often a temporary made
// from an entry's Glib::ustring.
std::string trimmed(const std::string& text) { return std::string(trimText(text)); }

// Creates the quote and has the backend issue its link without e-mailing it: a flow of the application's, which ends
// on the server whatever becomes of the dialog.
platform::Future<Prepared> prepareEmail(platform::ProviderContainer* container, std::string assessmentId,
                                        CustomerQuoteDraft draft) {
  // The three texts are copied before the draft is moved into the create call below; reading them
  // from the draft afterwards would find moved-from strings. The link stays empty until the
  // backend has answered.
  Prepared prepared{
      .customerName = draft.customerName, .customerEmail = draft.customerEmail.value_or(""), .title = draft.title};
  platform::Future<IssuedCustomerQuote> issuing =
      createAndIssueCustomerQuote(*container, assessmentId, std::move(draft));
  // An exception from the create or the issue leaves through this co_await, so a Prepared without
  // a link is not returned as a success.
  const IssuedCustomerQuote issued = co_await issuing;
  prepared.link = issued.sent.link;
  co_return prepared;
}

class CustomerQuoteFormCard : public QuoteFormCard {
 public:
  // The base class gets a closing callback with its own copy of `complete`. Bases are initialised
  // before members, so that copy exists before the original is moved into complete_. Closing
  // reports nullopt, while a successful send reports the prepared e-mail.
  CustomerQuoteFormCard(platform::ProviderContainer& container, std::vector<std::shared_ptr<LineItem>> lineItems,
                        std::string assessmentId, std::vector<std::string> preselectedIds, int width, int height,
                        OverlayDialogComplete<Prepared> complete)
      : QuoteFormCard(container, "create_customer_quote", std::move(assessmentId), "Send Quote to Customer",
                      std::move(lineItems), std::move(preselectedIds), width, height,
                      [complete] { complete(std::nullopt); }),
        complete_(std::move(complete)) {
    titleField_ = &addEntry(title_, "create_customer_quote_title", "Quote title", "e.g. Roof Repair Quote");
    nameField_ = &addEntry(name_, "create_customer_quote_customer_name", "Customer name", "e.g. Jane Smith");
    emailField_ = &addEntry(email_, "create_customer_quote_customer_email", "Customer email", "e.g. jane@example.com");
    // The purpose is a hint to input methods and on-screen keyboards and refuses no text, so
    // customerQuoteEmailError still has to check what was typed.
    email_.set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
    (void)addNotes(notes_, "create_customer_quote_notes");
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    face->pack_start(*makeMaterialIcon("send", 16), Gtk::PACK_SHRINK);
    face->pack_start(*Gtk::make_managed<Gtk::Label>("Continue to Email"), Gtk::PACK_SHRINK);
    auto* button = Gtk::make_managed<BusyButton>(face, "create_customer_quote_continue");
    button->signal_clicked().connect([this] { submit(); });
    finishFrame(*button);
    title_.grab_focus();
  }

 private:
  void submit() {
    // A click that arrives while a send is running is dropped here, which keeps one form from
    // creating two quotes.
    if (busy()) return;
    // All three checks run before the decision, so a form with an empty title and a bad e-mail
    // shows both messages at once. A field that now passes gets none, which clears its earlier
    // message.
    titleField_->errorText = customerQuoteTitleError(title_.get_text());
    nameField_->errorText = customerQuoteNameError(name_.get_text());
    emailField_->errorText = customerQuoteEmailError(email_.get_text());
    if (!startSubmit(!titleField_->errorText && !nameField_->errorText && !emailField_->errorText)) return;
    const std::string email = trimmed(email_.get_text());
    const std::string notes = trimmed(notes_.get_buffer()->get_text());
    // Notes of blanks alone trim to nothing and become nullopt, so the draft tells "no notes" from
    // a text. The line items and attachments are read from the scope section at this moment.
    CustomerQuoteDraft draft{.title = trimmed(title_.get_text()),
                             .customerName = trimmed(name_.get_text()),
                             .customerEmail = email.empty() ? std::nullopt : std::optional(email),
                             .lineItemIds = scope_->selectedIds(),
                             .notes = notes.empty() ? std::nullopt : std::optional(notes),
                             .fileIds = scope_->attachments().fileIds,
                             .imageIds = scope_->attachments().imageIds};
    platform::Future<Prepared> preparing = prepareEmail(&container_, assessmentId_, std::move(draft));
    // The callback captures a copy of complete_ and not `this`, so reporting the result needs no
    // member of the card, which the completion may close.
    send<Prepared>(std::move(preparing), [complete = complete_](Prepared prepared) { complete(std::move(prepared)); });
  }

  OverlayDialogComplete<Prepared> complete_;
  Gtk::Entry title_;
  Gtk::Entry name_;
  Gtk::Entry email_;
  Gtk::TextView notes_;
  // Non-owning pointers to the fields addEntry returned, set in the constructor; submit writes the
  // messages through them.
  QuoteFormField* titleField_ = nullptr;
  QuoteFormField* nameField_ = nullptr;
  QuoteFormField* emailField_ = nullptr;
};

platform::Future<std::optional<CustomerQuoteDialogResult>> createCustomerQuoteDialogRunShow(
    Gtk::Widget* context, platform::CancellationToken callerGone, platform::ProviderContainer* container,
    std::vector<std::shared_ptr<LineItem>> lineItems, std::string assessmentId, std::vector<std::string> preselectedIds,
    MailboxLibraryFilePicker pickLibraryFiles) {
  platform::Future<std::optional<Prepared>> asking = showQuoteFormCard<CustomerQuoteFormCard, Prepared>(
      *context, *container, std::move(lineItems), std::move(assessmentId), std::move(preselectedIds), kMaxWidth,
      kMaxHeight);
  const std::optional<Prepared> prepared = co_await asking;
  // The token must be checked before `context` is used again, since the widget may have been
  // destroyed while the form was open. A quote created by then stays on the server, but no compose
  // view opens for it.
  if (!prepared || callerGone.isCancelled()) co_return std::nullopt;
  platform::Future<std::optional<MailboxComposeResult>> composing = showTessarelMailboxCompose(
      *context, *container, customerQuoteEmailPrefill(*prepared), std::move(pickLibraryFiles));
  const std::optional<MailboxComposeResult> composed = co_await composing;
  // The outer optional says that a quote was made, the inner one how composing ended. Closing the
  // compose view without a result therefore gives a CustomerQuoteDialogResult with an empty
  // composeResult, not nullopt.
  co_return CustomerQuoteDialogResult{composed};
}

}  // namespace

platform::Future<std::optional<CustomerQuoteDialogResult>> CreateCustomerQuoteDialog::show(
    Gtk::Widget& context, platform::ProviderContainer& container, std::vector<std::shared_ptr<LineItem>> lineItems,
    std::string assessmentId, std::vector<std::string> preselectedIds, MailboxLibraryFilePicker pickLibraryFiles) {
  // The token is taken here, while `context` is certainly alive, and travels by value with the
  // coroutine.
  return createCustomerQuoteDialogRunShow(&context, platform::widgetScope(context).token(), &container,
                                          std::move(lineItems), std::move(assessmentId), std::move(preselectedIds),
                                          std::move(pickLibraryFiles));
}

}  // namespace tessarel
