/*
 * Asks which contractors to add to a quote request, sends them as one batch and reports the result
 * in toasts. The card keeps ticked contact uids and a typed name and e-mail; on submit these
 * become batch items, and the server's per-item results are folded into one outcome that closes
 * the dialog. That outcome passes through the dialog coroutine to the flow coroutine, which turns
 * it into a toast and, when invitations failed, into the mailbox check. Both coroutines hold a
 * bare widget pointer, so they consult the caller's cancellation token after waiting and before
 * touching that widget again. The free functions at the end hold the counting, filtering and
 * wording, and use no widgets.
 */
#include "app/widgets/shared/add_contractor_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/providers/customer_quotes_provider.h"
#include "app/widgets/layouts/send_from_setup.h"
#include "app/widgets/shared/quote_form_parts.h"
#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/split_text.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kWidth = 460;
constexpr int kContactsHeight = 240;

using Page = platform::AsyncValue<ContactPage>;

// One page of at most 100 contacts is read, and the search field filters within that page without
// asking the server again.
const ContactsFilters kFilters{.offset = 0, .limit = 100};

// The ticks live in selected_ as uids, not in the check buttons, because the rows are thrown away
// and rebuilt on every search edit, page change and theme change.
class AddContractorCard : public DecoratedBox {
 public:
  AddContractorCard(platform::ProviderContainer& container, std::string assessmentId, std::string quoteRequestId,
                    OverlayDialogComplete<AddContractorOutcome> complete)
      : DecoratedBox(BoxDecoration{}),
        container_(container),
        assessmentId_(std::move(assessmentId)),
        quoteRequestId_(std::move(quoteRequestId)),
        complete_(std::move(complete)) {
    set_name("add_contractor_dialog");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    column->property_margin() = 20;
    column->set_size_request(kWidth, -1);
    for (Gtk::Label* label : {&heading_, &fromContacts_, &manually_, &nameLabel_, &emailLabel_}) label->set_xalign(0);
    heading_.set_name("add_contractor_heading");
    search_.set_name("add-contractor-search");
    search_.set_placeholder_text("Search contacts");
    search_.set_icon_from_icon_name("edit-find-symbolic");
    search_.signal_changed().connect([this] { showContacts(); });
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_size_request(-1, kContactsHeight);
    contacts_.set_name("add_contractor_contacts");
    scroller->add(contacts_);
    name_.set_name("add-contractor-manual-name");
    // A typed name counts as one more contractor, so the count on the submit button and its
    // sensitivity must follow each edit. The e-mail has no such handler because it doesn't affect
    // the count.
    name_.signal_changed().connect([this] { showState(); });
    email_.set_name("add-contractor-manual-email");
    email_.set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
    invite_.set_name("add_contractor_send_invite");
    invite_.set_label("Send invite email");
    invite_.set_active(true);
    column->pack_start(heading_, Gtk::PACK_SHRINK);
    column->pack_start(search_, Gtk::PACK_SHRINK);
    column->pack_start(fromContacts_, Gtk::PACK_SHRINK);
    column->pack_start(*scroller, Gtk::PACK_SHRINK);
    column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    column->pack_start(manually_, Gtk::PACK_SHRINK);
    column->pack_start(nameLabel_, Gtk::PACK_SHRINK);
    column->pack_start(name_, Gtk::PACK_SHRINK);
    column->pack_start(emailLabel_, Gtk::PACK_SHRINK);
    column->pack_start(email_, Gtk::PACK_SHRINK);
    column->pack_start(invite_, Gtk::PACK_SHRINK);
    // Completing with no outcome is what tells the flow that the user cancelled; it then shows no
    // toast at all.
    cancel_.signal_clicked().connect([this] { complete_(std::nullopt); });
    // The button has to exist before the theme and contacts callbacks below are registered: both
    // end in showState(), which dereferences submit_ without a null check.
    submit_ = Gtk::make_managed<BusyButton>("Add 0", "add-contractor-submit-btn");
    submit_->signal_clicked().connect([this] { submit(); });
    column->pack_start(*quoteDialogFooter(cancel_, "add_contractor_cancel", *submit_), Gtk::PACK_SHRINK);
    pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    followScreenTheme(*this, [this](const ThemeData& theme) { applyTheme(theme); });
    platform::bindProvider(contacts_, container_, contactsProvider(kFilters), [this](const Page& page) {
      page_ = page;
      showContacts();
    });
    show_all();
    showState();
    search_.grab_focus();
  }

  // Cancelling marks the token held by a running runSubmit(), which then returns without using its
  // pointer to this card. The request itself may still complete on the server.
  ~AddContractorCard() override { work_.cancel(); }

 private:
  void applyTheme(const ThemeData& theme) {
    // The theme is kept because contact rows are also built later, on a search edit or a new page,
    // when no theme is passed in.
    theme_ = theme;
    const ColorScheme& scheme = theme.colorScheme;
    themeQuoteDialogCard(*this, heading_, "Add contractor", theme);
    TextStyle bold = theme.textTheme.labelLarge;
    bold.fontWeight = 700;
    fromContacts_.set_markup(styledText("From contacts", bold, scheme.onSurface));
    manually_.set_markup(styledText("Or add manually", bold, scheme.onSurface));
    nameLabel_.set_markup(styledText("Name", theme.textTheme.labelLarge, scheme.onSurfaceVariant));
    emailLabel_.set_markup(styledText("Email (optional)", theme.textTheme.labelLarge, scheme.onSurfaceVariant));
    // Colours and fonts are written into the rows' markup, so existing rows can't pick up a new
    // theme and are built afresh.
    showContacts();
  }

  // Must agree with addContractorItems(), which drops a manual entry whose trimmed name is empty.
  // With two contacts ticked, the name " Ann " gives 3, while a name of blanks gives 2, whatever
  // the e-mail field holds.
  [[nodiscard]] std::size_t selectionCount() const {
    const std::string typed = name_.get_text();
    return selected_.size() + (trimText(typed).empty() ? 0 : 1);
  }

  void showState() {
    const std::size_t count = selectionCount();
    submit_->set_label("Add " + std::to_string(count));
    submit_->setBusy(submitting_);
    submit_->set_sensitive(count > 0 && !submitting_);
    cancel_.set_sensitive(!submitting_);
  }

  // Rebuilds the list from page_, the search text and selected_. A ticked contact that the filter
  // hides stays selected, still counts in "Add N" and is still submitted.
  void showContacts() {
    discardChildren(contacts_);
    const std::string query = search_.get_text();
    // page_ is empty until the provider first delivers, and even then may hold no value. The
    // contacts are read through page_ only after this call has returned false, so the test must
    // stay ahead of the filter.
    if (!showContactPageState(contacts_, page_, "add_contractor_contacts", theme_)) {
      const std::vector<Contact> shown = filterContractorContacts(page_->value()->items, query);
      if (shown.empty()) {
        showContactListNote(
            contacts_, "add_contractor_contacts",
            query.empty() ? "No contacts yet — add one manually below." : "No contacts match \"" + query + "\".",
            theme_);
      }
      for (const Contact& contact : shown) contacts_.pack_start(*contactRow(contact), Gtk::PACK_SHRINK);
    }
    contacts_.show_all();
    showState();
  }

  Gtk::Widget* contactRow(const Contact& contact) {
    const ColorScheme& scheme = theme_.colorScheme;
    auto* row = Gtk::make_managed<Gtk::CheckButton>();
    row->set_name("add-contractor-contact-" + contact.uid);
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    const auto line = [&](const std::string& value, const TextStyle& style, Color color) {
      auto* label = Gtk::make_managed<Gtk::Label>();
      label->set_xalign(0);
      label->set_ellipsize(Pango::ELLIPSIZE_END);
      label->set_markup(styledText(value, style, color));
      text->pack_start(*label, Gtk::PACK_SHRINK);
    };
    line(contact.displayName, theme_.textTheme.bodyMedium, scheme.onSurface);
    if (contact.email && !contact.email->empty())
      line(*contact.email, theme_.textTheme.bodySmall, scheme.onSurfaceVariant);
    if (!contact.tags.empty()) {
      std::vector<std::string> labels;
      for (const std::string& tag : contact.tags) labels.push_back(contactTagDisplayLabel(tag));
      line(joinText(labels, " · "), theme_.textTheme.labelSmall, scheme.primary);
    }
    row->add(*text);
    // The handler outlives the filtered vector that `contact` refers to, so it captures a copy of
    // the uid and not the reference.
    const std::string uid = contact.uid;
    // The tick is restored before the toggle handler is connected. In the other order,
    // set_active(true) would run the handler, find the uid already present and erase it, so each
    // rebuild would drop the selection.
    row->set_active(std::find(selected_.begin(), selected_.end(), uid) != selected_.end());
    row->signal_toggled().connect([this, uid] {
      // The handler flips membership and doesn't read the button's state. New uids go to the end,
      // so ticking A, then B, then unticking and reticking A leaves B, A, which is also the order
      // of the batch.
      const auto found = std::find(selected_.begin(), selected_.end(), uid);
      if (found != selected_.end()) {
        selected_.erase(found);
      } else {
        selected_.push_back(uid);
      }
      showState();
    });
    return row;
  }

  void submit() {
    if (submitting_ || selectionCount() == 0) return;
    // Nothing sets this back to false: runSubmit() completes the dialog on success and on failure
    // alike, so a second attempt starts with a new card.
    submitting_ = true;
    showState();
    // The items and the invite choice are taken from the fields now, so edits made while the
    // request is running don't change what is sent.
    platform::spawn(work_,
                    runSubmit(this, work_.token(), addContractorItems(selected_, name_.get_text(), email_.get_text()),
                              invite_.get_active()));
  }

  // Static, with everything but the card passed by value, so that after the wait the local token
  // can be checked without reading the card, which may be gone by then.
  static platform::Future<void> runSubmit(AddContractorCard* self, platform::CancellationToken token,
                                          std::vector<BatchAddContractorItem> items, bool sendEmail) {
    // Counted before the items are moved into the request, since the failure branch below needs
    // the number afterwards.
    const auto count = static_cast<std::int64_t>(items.size());
    platform::Future<std::vector<BatchAddContractorResult>> adding = addContractorsBatchToQuoteRequest(
        self->container_, self->assessmentId_, self->quoteRequestId_, std::move(items), sendEmail);
    const std::exception_ptr failure = co_await platform::failureOf(adding);
    // Must come before any use of `self` after the wait: a cancelled token means the card's
    // destructor has run.
    if (token.isCancelled()) co_return;
    // A request that fails as a whole counts every item as failed: three items give added 0 and
    // failed 3, which is reported as an error. Otherwise adding.get() yields the per-item results,
    // and it is called only when there is no failure to rethrow.
    AddContractorOutcome outcome =
        failure ? AddContractorOutcome{.added = 0, .failed = count, .error = customerQuoteFailureText(failure)}
                : addContractorOutcome(adding.get());
    // The callback is copied to a local because completing may close the dialog and destroy the
    // card, and complete_ with it, while the call is still running.
    auto complete = self->complete_;
    complete(std::move(outcome));
  }

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::string quoteRequestId_;
  OverlayDialogComplete<AddContractorOutcome> complete_;
  ThemeData theme_ = ThemeStyleProvider::currentTheme();
  std::optional<Page> page_;
  // Contact uids in the order they were ticked, without duplicates, since the toggle handler
  // erases a uid that is already there.
  std::vector<std::string> selected_;
  bool submitting_ = false;
  Gtk::Label heading_;
  Gtk::Entry search_;
  Gtk::Label fromContacts_;
  Gtk::Box contacts_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label manually_;
  Gtk::Label nameLabel_;
  Gtk::Entry name_;
  Gtk::Label emailLabel_;
  Gtk::Entry email_;
  Gtk::CheckButton invite_;
  Gtk::Button cancel_;
  BusyButton* submit_ = nullptr;
  platform::CancellationScope work_;
};

platform::Future<std::optional<AddContractorOutcome>> runShow(Gtk::Widget* context,
                                                              platform::CancellationToken callerGone,
                                                              platform::ProviderContainer* container,
                                                              std::string assessmentId, std::string quoteRequestId) {
  // The builder owns its copies of both ids, so it doesn't depend on the caller's strings. The
  // container is held as a pointer and must outlive the dialog.
  OverlayDialogBuilder<AddContractorOutcome> builder =
      [container, assessmentId = std::move(assessmentId),
       quoteRequestId = std::move(quoteRequestId)](OverlayDialogComplete<AddContractorOutcome> complete) {
        return std::make_unique<AddContractorCard>(*container, assessmentId, quoteRequestId, std::move(complete));
      };
  platform::Future<std::optional<AddContractorOutcome>> asking =
      showOverlayDialog<AddContractorOutcome>(*context, std::move(builder));
  const std::optional<AddContractorOutcome> outcome = co_await asking;
  // A caller that went while the dialog was open gets none, even when the batch had already been
  // added.
  if (callerGone.isCancelled()) co_return std::nullopt;
  co_return outcome;
}

// Reports in up to two steps: a toast for the adding itself, then the handling of failed
// invitations. A batch can therefore be a success and still end with an e-mail warning.
platform::Future<void> runFlow(Gtk::Widget* context, platform::CancellationToken callerGone,
                               platform::Future<std::optional<AddContractorOutcome>> asking) {
  const std::optional<AddContractorOutcome> outcome = co_await asking;
  // The token is tested before `context` is dereferenced for a toast; the same test is repeated
  // after the second wait below.
  if (!outcome || callerGone.isCancelled()) co_return;
  const AddContractorReport report = addContractorReport(*outcome);
  if (report.kind == AddContractorReport::Kind::success) showSuccessToast(*context, report.text);
  if (report.kind == AddContractorReport::Kind::error) showErrorToast(*context, report.text);
  if (report.kind == AddContractorReport::Kind::warning) showWarningToast(*context, report.text);
  if (outcome->emailFailed == 0) co_return;
  // The error code is preferred for recognising the problem. Without one the message takes its
  // place, and without either the text is empty.
  platform::Future<bool> handling = handleSendFromSetupError(
      *context, outcome->emailErrorCode.value_or(outcome->emailError.value_or("")), outcome->emailError.value_or(""));
  const bool handled = co_await handling;
  // When the handler has dealt with the error, the warning would repeat it, so it is left out.
  if (handled || callerGone.isCancelled()) co_return;
  showWarningToast(*context, addContractorEmailWarning(*outcome));
}

}  // namespace

// Added and failed counts sum to the number of results, while emailFailed is a subset of added.
// For one good result, one good result with a failed invitation and one with an error, the outcome
// is added 2, failed 1, emailFailed 1.
AddContractorOutcome addContractorOutcome(const std::vector<BatchAddContractorResult>& results) {
  AddContractorOutcome outcome;
  for (const BatchAddContractorResult& result : results) {
    if (result.error || !result.contractorQuoteUID) {
      // The post-increment makes this true for the first failure only. If that one merely lacks an
      // id, the error stays empty even when later failures carry a text.
      if (outcome.failed++ == 0) outcome.error = result.error;
      continue;
    }
    ++outcome.added;
    // The error test comes first, so that short-circuiting leaves emailFailed alone for results
    // whose invitation had no error.
    if (result.emailError && outcome.emailFailed++ == 0) {
      outcome.emailError = result.emailError;
      outcome.emailErrorCode = result.emailErrorCode;
    }
  }
  return outcome;
}

// A blank query returns the contacts unchanged, and otherwise their order is kept. Case is folded
// for ASCII letters only, so "ANN" finds "Ann" but "É" doesn't find "é".
std::vector<Contact> filterContractorContacts(const std::vector<Contact>& contacts, const std::string& query) {
  const std::string wanted = lowerCaseAscii(trimText(query));
  if (wanted.empty()) return contacts;
  std::vector<Contact> shown;
  for (const Contact& contact : contacts) {
    std::string haystack =
        contact.displayName + " " + contact.email.value_or("") + " " + contact.companyName.value_or("");
    for (const std::string& tag : contact.tags) haystack += " " + tag;
    if (lowerCaseAscii(haystack).find(wanted) != std::string::npos) shown.push_back(contact);
  }
  return shown;
}

// Ids "a" and "b" with the name " Ann " and a blank e-mail give three items, the last with the
// name "Ann" and no e-mail. An e-mail typed without a name adds nothing.
std::vector<BatchAddContractorItem> addContractorItems(const std::vector<std::string>& selected,
                                                       const std::string& name, const std::string& email) {
  std::vector<BatchAddContractorItem> items;
  for (const std::string& id : selected) items.push_back({.contactUID = id});
  const std::string trimmedName(trimText(name));
  const std::string trimmedEmail(trimText(email));
  if (!trimmedName.empty()) {
    items.push_back({.name = trimmedName, .email = trimmedEmail.empty() ? std::nullopt : std::optional(trimmedEmail)});
  }
  return items;
}

// The order of the tests decides the kind. Added 2, failed 0 is a success, "2 contractors added";
// added 0 is an error whatever failed is, even for an empty result list; added 2, failed 1 is a
// warning, "Added 2; 1 failed", followed by the first error if there is one.
AddContractorReport addContractorReport(const AddContractorOutcome& outcome) {
  using Kind = AddContractorReport::Kind;
  if (outcome.added >= 1 && outcome.failed == 0) {
    return {Kind::success,
            outcome.added == 1 ? "Contractor added" : std::to_string(outcome.added) + " contractors added"};
  }
  if (outcome.added == 0) return {Kind::error, outcome.error.value_or("Failed to add contractor")};
  return {Kind::warning, "Added " + std::to_string(outcome.added) + "; " + std::to_string(outcome.failed) + " failed" +
                             (outcome.error ? " — " + *outcome.error : "")};
}

std::string addContractorEmailWarning(const AddContractorOutcome& outcome) {
  return "Invitation email not sent" + (outcome.emailError ? " — " + *outcome.emailError : std::string());
}

platform::Future<std::optional<AddContractorOutcome>> AddContractorDialog::show(Gtk::Widget& context,
                                                                                platform::ProviderContainer& container,
                                                                                std::string assessmentId,
                                                                                std::string quoteRequestId) {
  // The token comes from the scope of the calling widget, not of the dialog, so it tells when the
  // view that asked has gone.
  return runShow(&context, platform::widgetScope(context).token(), &container, std::move(assessmentId),
                 std::move(quoteRequestId));
}

platform::Future<void> showAddContractorFlow(Gtk::Widget& context, platform::ProviderContainer& container,
                                             std::string assessmentId, std::string quoteRequestId) {
  return runFlow(&context, platform::widgetScope(context).token(),
                 AddContractorDialog::show(context, container, std::move(assessmentId), std::move(quoteRequestId)));
}

}  // namespace tessarel
