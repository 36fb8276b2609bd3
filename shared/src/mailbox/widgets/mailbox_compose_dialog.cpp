/*
 * Shows the mail composer as an overlay dialog and turns what was typed into a saved draft, a send
 * or nothing. build() creates the widgets; afterwards refresh() derives again what is visible and
 * enabled from the providers, the outbox and the card's flags, and showChips() redraws the
 * attachments. Longer actions are coroutines spawned on scope_, which look at their token after a
 * wait before they touch the card again. The dialog ends through complete_: a send closes first
 * and is then delivered by the outbox, while a save keeps the card open until the draft is stored.
 */
#include "shared/src/mailbox/widgets/mailbox_compose_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <memory>
#include <utility>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/mailbox/providers/sending_identities_notifier.h"
#include "shared/src/mailbox/state/mailbox_outbox.h"
#include "shared/src/mailbox/state/mailbox_view_rules.h"
#include "shared/src/mailbox/widgets/mailbox_attachment_format.h"
#include "shared/src/mailbox/widgets/mailbox_icon.h"
#include "shared/src/mailbox/widgets/mailbox_view_parts.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/date_picker.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

constexpr int kPanelWidth = 640;
// Caps the scrolled content of the wide layout; a shorter composer keeps its natural height.
constexpr int kPanelHeight = 720;

Gtk::Image* themedIcon(const char* name, int size = 16) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(size);
  return image;
}

Gtk::Button* iconButton(const char* icon, const char* tooltip, const char* key) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_image(*themedIcon(icon, 18));
  button->set_tooltip_text(tooltip);
  button->set_name(key);
  return button;
}

// One open composer. It holds the typed text in its entries, the picked files and the chosen
// sender, while saving and sending run in the outbox, so a message can go out after the card is
// gone.
class ComposeCard : public DecoratedBox {
 public:
  // key_ reads source_, since the parameter has been moved from by then; source_ is declared ahead
  // of key_, which makes it ready in time. A draft keeps its message id as key, a new message gets
  // a fresh one.
  ComposeCard(Gtk::Widget& context, platform::ProviderContainer& container, MailboxConfig config,
              MailboxComposeSource source, OverlayDialogComplete<MailboxComposeResult> complete)
      : DecoratedBox(BoxDecoration{}),
        container_(container),
        config_(std::move(config)),
        source_(std::move(source)),
        complete_(std::move(complete)),
        theme_(ThemeStyleProvider::currentTheme()),
        key_(source_.draft ? source_.draft->messageId : MailboxOutbox::newComposerKey()) {
    set_name("mailbox_compose_dialog");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    const Gtk::Widget* window = context.get_toplevel();
    // Measured once at opening; build() picks the layout by it, so it must be set before.
    wide_ = mailboxUsesWideLayout(window ? window->get_allocated_width() : context.get_allocated_width());
    set_halign(Gtk::ALIGN_CENTER);
    set_valign(Gtk::ALIGN_CENTER);
    set_size_request(kPanelWidth, -1);
    const MailboxComposeFields fields = composeInitialFields(source_);
    fromLocalPart_ = fields.fromLocalPart;
    showCcBcc_ = fields.showCcBcc;
    build(fields);
    followScreenTheme(*this, [this](const ThemeData& theme) {
      setDecoration(BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
    });
    if (!wide_) fillWindow(*this);
    // Bound after build(), because refresh() uses the rows and buttons that build() creates.
    platform::bindProvider(*this, container_, emailAliasesProvider,
                           [this](const platform::AsyncValue<EmailAliasesState>&) { refresh(); });
    platform::bindProvider(*this, container_, sendingIdentitiesProvider,
                           [this](const platform::AsyncValue<SendingIdentitiesState>&) { refresh(); });
    platform::bindProvider(*this, container_, mailboxProvider, [this](const MailboxState&) { refresh(); });
    // A save of this draft runs in the outbox; the composer closes once it stored the draft.
    outbox_ = &platform::bindController(*this, container_, mailboxOutboxProvider, [this](MailboxOutbox&) {
      // outbox_ is still null while bindController() runs, so a call at that point is passed over.
      if (!outbox_) return;
      refresh();
      // Closing is put off with runLater(), so complete_ does not end the card from inside the
      // outbox's own callback.
      platform::runLater(scope_, [this] {
        if (outbox_->takeSavedDraft(key_)) complete_(MailboxComposeResult::draftSaved);
      });
    });
    // show_all() also shows the rows that should be hidden, so refresh() has to come after it.
    show_all();
    refresh();
  }

  ~ComposeCard() override {
    // Tells the barrier handler, which shares the handle, that there is no card left to ask.
    if (handle_) *handle_ = nullptr;
  }

  // Close, Discard and a tap outside: a dirty dialog asks first.
  void discard() {
    // asking_ keeps a second tap from stacking another question on the first.
    if (busy() || asking_) return;
    platform::spawn(scope_, discarding(this, scope_.token()));
  }

 private:
  [[nodiscard]] bool editingDraft() const { return source_.draft.has_value(); }
  // Only a save makes the card busy: a send has closed it before the outbox starts.
  [[nodiscard]] bool busy() const { return outbox_ && outbox_->savingDraft(key_); }

  void build(const MailboxComposeFields& fields) {
    const ColorScheme& colors = theme_.colorScheme;
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    column->property_margin() = 16;

    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    TextStyle titleStyle = theme_.textTheme.titleLarge;
    titleStyle.fontWeight = 700;
    // The first match wins, so a draft reads "Edit draft" even if the source also carries a reply
    // or forward.
    const char* title = source_.draft       ? "Edit draft"
                        : source_.forwardOf ? "Forward message"
                        : source_.replyTo   ? "Reply"
                                            : "New message";
    header->pack_start(*makeMailboxLabel(title, titleStyle, colors.onSurface), Gtk::PACK_EXPAND_WIDGET);
    close_ = iconButton("window-close-symbolic", "Close", "compose_close");
    close_->signal_clicked().connect([this] { discard(); });
    header->pack_start(*close_, Gtk::PACK_SHRINK);
    column->pack_start(*header, Gtk::PACK_SHRINK);

    auto* fromRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    fromRow_ = fromRow;
    fromRow->pack_start(*makeMailboxLabel("From", theme_.textTheme.labelLarge, colors.onSurfaceVariant),
                        Gtk::PACK_SHRINK);
    from_.set_name("compose_from");
    from_.signal_changed().connect([this] {
      // refresh() refills the list, which fires this signal as well; only a change made by the
      // user may alter the sender.
      if (filling_) return;
      if (std::optional<MailboxFromPick> pick = pickMailboxFromEntry(from_.get_active_id().raw())) {
        // Each pick replaces the identity, while an entry without a local part leaves the earlier
        // one in place.
        identityId_ = pick->identityId;
        if (pick->fromLocalPart) fromLocalPart_ = pick->fromLocalPart;
      }
    });
    fromRow->pack_start(from_, Gtk::PACK_EXPAND_WIDGET);
    column->pack_start(*fromRow, Gtk::PACK_SHRINK);

    progress_.set_name("compose_aliases_loading");
    progress_.set_size_request(-1, 2);
    column->pack_start(progress_, Gtk::PACK_SHRINK);

    auto* note = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    note_ = note;
    note->set_name("compose_no_address_note");
    note->pack_start(*makeMailboxLabel("Create an email address before sending messages.", theme_.textTheme.bodySmall,
                                       colors.error, false),
                     Gtk::PACK_EXPAND_WIDGET);
    if (config_.onOpenSettings) {
      auto* manage = Gtk::make_managed<Gtk::Button>("Manage addresses");
      manage->set_relief(Gtk::RELIEF_NONE);
      manage->set_name("compose_manage_addresses");
      // The composer closes first, so the settings open on the screen beneath rather than under it.
      manage->signal_clicked().connect([this] {
        // Copied out first, because closing may destroy the card and config_ with it.
        std::function<void()> openSettings = config_.onOpenSettings;
        complete_(std::nullopt);
        if (openSettings) openSettings();
      });
      note->pack_start(*manage, Gtk::PACK_SHRINK);
    }
    column->pack_start(*note, Gtk::PACK_SHRINK);

    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_row_spacing(6);
    grid->set_column_spacing(8);
    int row = 0;
    // Each call adds a grid row and an element of rowsOf_, so the order of the calls matters: To
    // is 0, Cc 1, Bcc 2 and Subject 3, and refresh() hides 1 and 2 by index.
    const auto addField = [&](const char* label, Gtk::Entry& entry, const char* key, const std::string& text,
                              const char* placeholder) {
      auto* caption = makeMailboxLabel(label, theme_.textTheme.labelLarge, colors.onSurfaceVariant);
      entry.set_name(key);
      entry.set_text(text);
      entry.set_hexpand(true);
      if (placeholder) entry.set_placeholder_text(placeholder);
      grid->attach(*caption, 0, row);
      grid->attach(entry, 1, row);
      rowsOf_.push_back({caption, &entry});
      ++row;
    };
    addField("To", to_, "compose_to", fields.to, "name@example.com, \u2026");
    toggle_.set_label("Cc/Bcc");
    toggle_.set_relief(Gtk::RELIEF_NONE);
    toggle_.set_name("compose_cc_bcc_toggle");
    // A one-way switch: refresh() hides the button once the rows are open.
    toggle_.signal_clicked().connect([this] {
      showCcBcc_ = true;
      refresh();
    });
    grid->attach(toggle_, 2, 0);
    addField("Cc", cc_, "compose_cc", fields.cc, nullptr);
    addField("Bcc", bcc_, "compose_bcc", fields.bcc, nullptr);
    addField("Subject", subject_, "compose_subject", fields.subject, nullptr);
    column->pack_start(*grid, Gtk::PACK_SHRINK);

    body_.set_name("compose_body");
    body_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    body_.set_left_margin(8);
    body_.set_right_margin(8);
    body_.set_top_margin(8);
    body_.set_bottom_margin(8);
    body_.get_buffer()->set_text(fields.body);
    auto* bodyFrame = Gtk::make_managed<Gtk::ScrolledWindow>();
    bodyFrame->set_shadow_type(Gtk::SHADOW_IN);
    bodyFrame->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // 8 to 16 lines of the body's type.
    const int line = static_cast<int>(theme_.textTheme.bodyMedium.fontSize * 1.5);
    bodyFrame->set_min_content_height(8 * line);
    if (wide_) bodyFrame->set_max_content_height(16 * line);
    bodyFrame->set_propagate_natural_height(true);
    bodyFrame->set_vexpand(!wide_);
    bodyFrame->add(body_);
    column->pack_start(*bodyFrame, wide_ ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);

    chips_.set_selection_mode(Gtk::SELECTION_NONE);
    chips_.set_row_spacing(8);
    chips_.set_column_spacing(8);
    chips_.set_name("compose_attachments");
    column->pack_start(chips_, Gtk::PACK_SHRINK);

    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    attach_ = iconButton("mail-attachment-symbolic", "Add attachments", "compose_add_attachment");
    attach_->signal_clicked().connect([this] { platform::spawn(scope_, pickingDevice(this, scope_.token())); });
    actions->pack_start(*attach_, Gtk::PACK_SHRINK);
    // Made only when the host can pick library files; otherwise library_ stays null, which
    // refresh() allows for.
    if (config_.onPickLibraryFiles) {
      library_ = iconButton("folder-symbolic", "Attach from my files", "compose_add_library_attachment");
      library_->signal_clicked().connect([this] { platform::spawn(scope_, pickingLibrary(this, scope_.token())); });
      actions->pack_start(*library_, Gtk::PACK_SHRINK);
    }
    total_.set_name("compose_total_size");
    actions->pack_start(total_, Gtk::PACK_SHRINK);
    // The empty box takes the spare width and pushes the menu and Send to the right.
    actions->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);

    menu_.set_name("compose_overflow");
    menu_.set_tooltip_text("More actions");
    menu_.set_relief(Gtk::RELIEF_NONE);
    menu_.set_image(*themedIcon("view-more-symbolic", 18));
    // The button owns its menu, which goes with it.
    menuPopover_ = Gtk::make_managed<Gtk::Popover>();
    auto* entries = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    entries->property_margin() = 6;
    // The tuples in the list must share one type, so each action has to be a void member without
    // parameters.
    for (const auto& [caption, icon, key, run] :
         {std::tuple{"Schedule send", "alarm-symbolic", "compose_schedule_send", &ComposeCard::scheduleSend},
          std::tuple{"Save draft", "document-save-symbolic", "compose_save_draft", &ComposeCard::saveDraft},
          std::tuple{"Discard", "user-trash-symbolic", "compose_discard", &ComposeCard::discard}}) {
      auto* entry = Gtk::make_managed<Gtk::Button>();
      entry->set_relief(Gtk::RELIEF_NONE);
      entry->set_name(key);
      auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      content->pack_start(*themedIcon(icon), Gtk::PACK_SHRINK);
      content->pack_start(*Gtk::make_managed<Gtk::Label>(caption), Gtk::PACK_SHRINK);
      entry->add(*content);
      // run is copied into the handler, since the list it comes from ends with the loop. The menu
      // closes before the action starts.
      entry->signal_clicked().connect([this, run] {
        menuPopover_->popdown();
        (this->*run)();
      });
      entries->pack_start(*entry, Gtk::PACK_SHRINK);
    }
    // The popover is not a packed child of the card, so the constructor's show_all() does not
    // reach its entries.
    entries->show_all();
    menuPopover_->add(*entries);
    menu_.set_popover(*menuPopover_);
    actions->pack_start(menu_, Gtk::PACK_SHRINK);

    send_.set_name("compose_send");
    send_.get_style_context()->add_class("suggested-action");
    auto* sendContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    // Icon and spinner share this place; refresh() shows one or the other.
    sendContent->pack_start(sendIcon_, Gtk::PACK_SHRINK);
    sendIcon_.set_from_icon_name("mail-send-symbolic", Gtk::ICON_SIZE_BUTTON);
    sendContent->pack_start(spinner_, Gtk::PACK_SHRINK);
    spinner_.set_size_request(16, 16);
    sendContent->pack_start(*Gtk::make_managed<Gtk::Label>("Send"), Gtk::PACK_SHRINK);
    send_.add(*sendContent);
    send_.signal_clicked().connect([this] { platform::spawn(scope_, sending(this, scope_.token(), std::nullopt)); });
    actions->pack_start(send_, Gtk::PACK_SHRINK);
    column->pack_start(*actions, Gtk::PACK_SHRINK);

    // The wide card grows with its content up to kPanelHeight and then scrolls as a whole; in the
    // narrow one the column is packed directly and only the body scrolls.
    if (wide_) {
      auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
      scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
      scroller->set_propagate_natural_height(true);
      scroller->set_max_content_height(kPanelHeight);
      scroller->add(*column);
      pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
    } else {
      pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    }
  }

  // Reads the widgets at the time of the call, so after a question or picker it gives the text as
  // it then stands.
  [[nodiscard]] MailboxComposeFields fields() const {
    return {.to = to_.get_text(),
            .cc = cc_.get_text(),
            .bcc = bcc_.get_text(),
            .subject = subject_.get_text(),
            .body = body_.get_buffer()->get_text(),
            .fromLocalPart = fromLocalPart_,
            .showCcBcc = showCcBcc_};
  }

  // Works out who the message is from, out of the loaded addresses, the mailbox and the user's
  // pick. While a provider has no value an empty list stands in, so this can also run during
  // loading.
  [[nodiscard]] MailboxComposeSender sender() const {
    const auto& aliases = container_.read(emailAliasesProvider);
    const auto& identities = container_.read(sendingIdentitiesProvider);
    static const std::vector<EmailAliasView> noAliases;
    static const std::vector<SendingIdentityView> noIdentities;
    return composeSender(aliases.value() ? aliases.value()->aliases : noAliases,
                         identities.value() ? identities.value()->identities : noIdentities, fromLocalPart_,
                         container_.read(mailboxProvider).localPart, identityId_);
  }

  // The state's part that follows the addresses, identities, attachments and the busy flag.
  void refresh() {
    const bool busy = this->busy();
    const auto& aliases = container_.read(emailAliasesProvider);
    const MailboxComposeSender now = sender();
    filling_ = true;
    from_.remove_all();
    for (const MailboxFromEntry& entry : now.entries) from_.append(entry.value, entry.text);
    if (now.value) from_.set_active_id(*now.value);
    filling_ = false;
    fromRow_->set_visible(now.value.has_value());
    // From is locked when editing a draft: the delivery then updates that draft and does not use
    // the local part.
    from_.set_sensitive(!busy && !editingDraft());
    progress_.set_visible(aliases.isLoading() && !editingDraft());
    if (progress_.get_visible()) progress_.pulse();
    // Shown only after loading, as an empty list before that does not yet mean that there is no
    // address.
    note_->set_visible(!aliases.isLoading() && !now.hasActiveAddress && !editingDraft());
    // These are Cc and Bcc. Hiding them keeps their text, and fields() still reads it.
    for (std::size_t i = 1; i < rowsOf_.size() && i < 3; ++i) {
      rowsOf_[i].first->set_visible(showCcBcc_);
      rowsOf_[i].second->set_visible(showCcBcc_);
    }
    toggle_.set_visible(!showCcBcc_);
    for (auto& [caption, entry] : rowsOf_) entry->set_sensitive(!busy);
    body_.set_sensitive(!busy);
    close_->set_sensitive(!busy);
    attach_->set_sensitive(!busy);
    if (library_) library_->set_sensitive(!busy);
    // A draft whose send runs is sent by that send.
    const bool sendingThis = outbox_ && source_.draft && outbox_->sending(source_.draft->messageId);
    const bool canSend = !busy && !sendingThis && composeCanSend(editingDraft(), now.hasActiveAddress);
    // Save draft and Discard sit in this menu, so they follow the send rule too. Close follows
    // only the busy flag and still discards when no address exists.
    menu_.set_sensitive(canSend);
    send_.set_sensitive(canSend);
    sendIcon_.set_visible(!busy);
    spinner_.set_visible(busy);
    if (busy)
      spinner_.start();
    else
      spinner_.stop();
    // With nothing attached the total is 0, which formatMailboxBytes() turns into an empty text.
    const std::int64_t total = totalAttachmentBytes(attachments_);
    total_.set_text(formatMailboxBytes(total));
  }

  // Rebuilds all chips, as a Remove handler knows its file only by index: with three files,
  // removing 1 moves file 2 to place 1, and a chip left over from before would point at the wrong
  // place.
  void showChips() {
    for (Gtk::Widget* child : chips_.get_children()) chips_.remove(*child);
    const ColorScheme& colors = theme_.colorScheme;
    for (std::size_t i = 0; i < attachments_.size(); ++i) {
      const MailboxPickedAttachment& attachment = attachments_[i];
      auto* chip = Gtk::make_managed<DecoratedBox>(
          BoxDecoration{.border = BoxBorder{colors.outlineVariant}, .radius = BorderRadius::circular(8)});
      chip->set_name("compose_attachment_" + std::to_string(i));
      auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      content->property_margin() = 6;
      content->pack_start(*makeMailboxIcon(mailboxFileTypeIconAsset(attachment.contentType, attachment.name), 16),
                          Gtk::PACK_SHRINK);
      if (!attachment.assessmentFileId.empty())
        content->pack_start(*themedIcon("folder-symbolic", 12), Gtk::PACK_SHRINK);
      Gtk::Label* name = makeMailboxLabel(attachment.name, theme_.textTheme.bodySmall, colors.onSurface);
      name->set_max_width_chars(22);
      content->pack_start(*name, Gtk::PACK_SHRINK);
      content->pack_start(
          *makeMailboxLabel(formatMailboxBytes(attachment.size), theme_.textTheme.bodySmall, colors.onSurfaceVariant),
          Gtk::PACK_SHRINK);
      auto* remove = iconButton("window-close-symbolic", "Remove", "compose_attachment_remove");
      // showChips() must stay last: it removes the chip whose button is running this handler.
      remove->signal_clicked().connect([this, i] {
        if (i < attachments_.size()) attachments_.erase(attachments_.begin() + static_cast<std::ptrdiff_t>(i));
        showChips();
      });
      content->pack_start(*remove, Gtk::PACK_SHRINK);
      chip->pack_start(*content, Gtk::PACK_SHRINK);
      chips_.add(*chip);
    }
    chips_.set_visible(!attachments_.empty());
    chips_.show_all();
    refresh();
  }

  // The limit's rule works directly on attachments_ and answers with a warning when it leaves
  // something out. The chips are redrawn in both cases.
  void addWithinLimit(std::vector<MailboxPickedAttachment> picked) {
    if (std::optional<std::string> warning = appendWithinAttachmentLimit(attachments_, std::move(picked))) {
      config_.toast(MailboxToastLevel::warning, *warning);
    }
    showChips();
  }

  void scheduleSend() { platform::spawn(scope_, scheduling(this, scope_.token())); }
  // Starts the save and leaves the card open; the outbox callback in the constructor closes it
  // once the draft is stored. A new message passes no draft id.
  void saveDraft() {
    const std::optional<std::string> draftId =
        source_.draft ? std::optional(source_.draft->messageId) : std::optional<std::string>();
    outbox_->saveDraft(key_, config_, draftId, sender().localPart, input());
  }

  [[nodiscard]] MailboxDraftInput input() const {
    return buildComposeInput(fields(), attachments_, source_, identityId_);
  }

  // Static with an explicit self, like the other coroutines here, because the card may be
  // destroyed during a wait. The token, held by value, tells so; self may only be used again after
  // the token was checked.
  static platform::Future<void> discarding(ComposeCard* self, platform::CancellationToken token) {
    if (!isComposeDirty(self->fields(), self->attachments_)) {
      self->complete_(std::nullopt);
      co_return;
    }
    self->asking_ = true;
    platform::Future<bool> asking = confirm(*self, {.title = "Discard this message?",
                                                    .message = "Your changes will be lost.",
                                                    .confirmLabel = "Discard",
                                                    .cancelLabel = "Keep editing",
                                                    .destructive = false,
                                                    .name = "compose_confirm_discard_dialog"});
    const bool yes = co_await asking;
    // Comes before the write to asking_, which would otherwise go to a destroyed card.
    if (token.isCancelled()) co_return;
    self->asking_ = false;
    if (yes) self->complete_(std::nullopt);
  }

  // Checks the recipients, asks about a missing subject, then closes and hands over to the outbox.
  // A scheduled send comes here too, after its pickers, and skips the subject question.
  static platform::Future<void> sending(ComposeCard* self, platform::CancellationToken token,
                                        std::optional<DateTime> scheduledAt) {
    if (self->busy()) co_return;
    if (std::optional<std::string> warning = composeRecipientsWarning(self->fields())) {
      self->config_.toast(MailboxToastLevel::warning, *warning);
      co_return;
    }
    const std::string subject = self->subject_.get_text();
    if (!scheduledAt && trimText(subject).empty()) {
      platform::Future<bool> asking = confirm(*self, {.title = "Send without a subject?",
                                                      .message = "This message has no subject. Send it anyway?",
                                                      .confirmLabel = "Send",
                                                      .cancelLabel = "Keep editing",
                                                      .destructive = false,
                                                      .name = "compose_send_without_subject_dialog"});
      const bool yes = co_await asking;
      if (token.isCancelled() || !yes) co_return;
    }
    const std::optional<MailboxMessage>& draft = self->source_.draft;
    // Built after the question, so it holds the text as it is when the user has answered. A draft
    // id makes the delivery update that draft instead of creating one.
    MailboxComposeDelivery delivery{.input = self->input(),
                                    .fromLocalPart = self->sender().localPart.value_or(""),
                                    .draftId = draft ? std::optional(draft->messageId) : std::nullopt,
                                    .scheduledAt = scheduledAt};
    // What is needed after complete_ is taken out of the card first, since closing may destroy it:
    // the config as a copy, the outbox as a reference to an object outside the card. self must not
    // be used past that call.
    MailboxOutbox& outbox = *self->outbox_;
    MailboxConfig config = self->config_;
    self->complete_(scheduledAt ? MailboxComposeResult::scheduled : MailboxComposeResult::sent);
    outbox.deliver(std::move(config), std::move(delivery));
  }

  // Asks for a day, then a time, joins them and passes the result to sending(). Dismissing either
  // picker ends it without a change.
  static platform::Future<void> scheduling(ComposeCard* self, platform::CancellationToken token) {
    const DateTime now = localNow();
    const MailboxScheduleChoice choice = mailboxScheduleChoice(now);
    const std::optional<LocalDateTimeFields> today = localDateTimeFields(now);
    // Midnight today, so that today itself can be chosen; without local fields for now, the rule's
    // own first day is used.
    const DateTime firstDay = today ? DateTime::local(today->year, today->month, today->day) : choice.firstDay;
    platform::Future<std::optional<DateTime>> pickingDay = showDatePicker(
        *self, {.shown = choice.initialDay, .first = firstDay, .last = choice.lastDay, .name = "compose_schedule"});
    const std::optional<DateTime> day = co_await pickingDay;
    if (token.isCancelled() || !day) co_return;
    platform::Future<std::optional<TimeOfDay>> pickingTime =
        showTimePicker(*self, {.shown = {9, 0}, .name = "compose_schedule"});
    const std::optional<TimeOfDay> time = co_await pickingTime;
    if (token.isCancelled() || !time) co_return;
    const std::optional<LocalDateTimeFields> picked = localDateTimeFields(*day);
    if (!picked) co_return;
    // Day and time join in local time: the 14th and 9:30 become 9:30 on the 14th.
    const DateTime at = DateTime::local(picked->year, picked->month, picked->day, time->hour, time->minute);
    // Compared with a fresh localNow(), as the pickers took time. Today can be picked, so the day
    // range alone does not rule out an hour already gone.
    if (std::optional<std::string> warning = scheduledTimeWarning(at, localNow())) {
      self->config_.toast(MailboxToastLevel::warning, *warning);
      co_return;
    }
    co_await sending(self, token, at);
  }

  // Reads the chosen files one after another and stops at the limit. An unreadable file is logged
  // and skipped, while a failure of the picker itself ends in one toast.
  static platform::Future<void> pickingDevice(ComposeCard* self, platform::CancellationToken token) {
    platform::FileSelectorClient* selector = InstalledFileSelector::get();
    if (!selector) co_return;
    try {
      platform::Future<std::vector<PlatformFile>> picking = FilePickerLock::pickFiles(*selector);
      std::vector<PlatformFile> files = co_await picking;
      if (token.isCancelled() || files.empty()) co_return;
      std::vector<MailboxPickedAttachment> picked;
      // Starts from what is already attached, as the limit is for the message as a whole. If it
      // were 100 with 70 attached, a file of 40 would make 110 and not be read, while one of 30
      // would just fit.
      std::int64_t total = totalAttachmentBytes(self->attachments_);
      for (const PlatformFile& file : files) {
        std::vector<std::uint8_t> bytes;
        try {
          // A file's length is known before its bytes: one past the limit is refused unread, its length alone
          // going to the limit's rule, which leaves it out and warns.
          platform::Future<std::int64_t> measuring = file.length();
          const std::int64_t length = co_await measuring;
          if (token.isCancelled()) co_return;
          if (total + length > kMailboxAttachmentLimit) {
            picked.push_back({.name = file.name(), .contentType = mailboxContentTypeFor(file.name()), .size = length});
            // Ends the loop, so the files after this one are neither measured nor added.
            break;
          }
          platform::Future<PlatformFile::Bytes> reading = file.readAsBytes();
          bytes = co_await reading;
        } catch (...) {
          // Tested before logging, so a card closed during the read leaves no warning.
          if (token.isCancelled()) co_return;
          logWarning("Compose attachment " + file.name() +
                     " has no readable bytes: " + describeException(std::current_exception()).text);
          continue;
        }
        if (token.isCancelled()) co_return;
        // Taken before bytes is moved away, since total needs it afterwards.
        const auto size = static_cast<std::int64_t>(bytes.size());
        picked.push_back({.name = file.name(),
                          .contentType = mailboxContentTypeFor(file.name()),
                          .size = size,
                          .bytes = std::move(bytes)});
        // The rest need not be read once the limit is passed.
        total += size;
        if (total > kMailboxAttachmentLimit) break;
      }
      self->addWithinLimit(std::move(picked));
    } catch (...) {
      if (token.isCancelled()) co_return;
      logError("Failed to pick compose attachments: " + describeException(std::current_exception()).text);
      self->config_.toast(MailboxToastLevel::error, "Failed to add attachments.");
    }
  }

  // Library files are added by id, with the size and type the library gives and no bytes; a
  // missing type is derived from the name. The button exists only if onPickLibraryFiles is set, so
  // the call needs no test.
  static platform::Future<void> pickingLibrary(ComposeCard* self, platform::CancellationToken token) {
    try {
      platform::Future<std::optional<std::vector<MailboxLibraryFile>>> picking =
          self->config_.onPickLibraryFiles(*self);
      std::optional<std::vector<MailboxLibraryFile>> files = co_await picking;
      if (token.isCancelled() || !files || files->empty()) co_return;
      std::vector<MailboxPickedAttachment> picked;
      for (const MailboxLibraryFile& file : *files) {
        picked.push_back({.name = file.name,
                          .contentType = file.contentType.empty() ? mailboxContentTypeFor(file.name) : file.contentType,
                          .size = file.sizeBytes,
                          .assessmentFileId = file.fileId});
      }
      self->addWithinLimit(std::move(picked));
    } catch (...) {
      if (token.isCancelled()) co_return;
      logError("Failed to pick library attachments: " + describeException(std::current_exception()).text);
      self->config_.toast(MailboxToastLevel::error, "Failed to add attachments.");
    }
  }

 public:
  // Where the barrier finds the dialog while it lives.
  std::shared_ptr<ComposeCard*> handle_;

 private:
  platform::ProviderContainer& container_;
  MailboxConfig config_;
  MailboxComposeSource source_;
  OverlayDialogComplete<MailboxComposeResult> complete_;
  // A copy taken at opening. build() and showChips() take colours and text styles from it; on a
  // later theme change the handler in the constructor updates just the decoration.
  ThemeData theme_;
  bool wide_ = true;
  std::vector<MailboxPickedAttachment> attachments_;
  // This and identityId_ hold the pick made in From, kept apart from the list because refresh()
  // rebuilds that list.
  std::optional<std::string> fromLocalPart_;
  std::optional<std::string> identityId_;
  // The outbox's name for this composer's draft, and what it shows of the outbox: a save of the draft runs.
  std::string key_;
  MailboxOutbox* outbox_ = nullptr;
  bool showCcBcc_ = false;
  bool asking_ = false;
  bool filling_ = false;
  Gtk::Box* fromRow_ = nullptr;
  Gtk::ComboBoxText from_;
  Gtk::ProgressBar progress_;
  Gtk::Box* note_ = nullptr;
  Gtk::Entry to_;
  Gtk::Entry cc_;
  Gtk::Entry bcc_;
  Gtk::Entry subject_;
  std::vector<std::pair<Gtk::Widget*, Gtk::Entry*>> rowsOf_;
  Gtk::Button toggle_;
  Gtk::TextView body_;
  Gtk::FlowBox chips_;
  Gtk::Button* close_ = nullptr;
  Gtk::Button* attach_ = nullptr;
  Gtk::Button* library_ = nullptr;
  Gtk::Label total_;
  Gtk::MenuButton menu_;
  Gtk::Popover* menuPopover_ = nullptr;
  Gtk::Button send_;
  Gtk::Image sendIcon_;
  Gtk::Spinner spinner_;
  // Declared last and so destroyed first, while the widgets and fields its tasks use still exist.
  platform::CancellationScope scope_;
};

}  // namespace

// The builder, the barrier handler and the card share one handle, a pointer that is null until the
// card is made and again after it is destroyed. context and container are captured by reference,
// so both must still exist when the builder runs, and the container for as long as the card does.
platform::Future<std::optional<MailboxComposeResult>> showMailboxComposeDialog(Gtk::Widget& context,
                                                                               platform::ProviderContainer& container,
                                                                               MailboxConfig config,
                                                                               MailboxComposeSource source) {
  auto card = std::make_shared<ComposeCard*>(nullptr);
  // The builder moves config and source into the card, so it can only be run once.
  OverlayDialogBuilder<MailboxComposeResult> builder =
      [&context, &container, config = std::move(config), source = std::move(source),
       card](OverlayDialogComplete<MailboxComposeResult> complete) mutable -> std::unique_ptr<Gtk::Widget> {
    auto made =
        std::make_unique<ComposeCard>(context, container, std::move(config), std::move(source), std::move(complete));
    *card = made.get();
    made->handle_ = card;
    return made;
  };
  // A tap outside asks as Close does, rather than dropping what was typed.
  OverlayDialogOptions options{.barrierMayDismiss = [card] {
    // The handler returns false in each case, so the barrier does not close the dialog itself;
    // discard() decides and closes through complete_.
    if (*card) (*card)->discard();
    return false;
  }};
  const Gtk::Widget* window = context.get_toplevel();
  // Uses the same width test as the card, so the overlay's placement and the card's layout agree.
  options.placement =
      dialogPlacement(!mailboxUsesWideLayout(window ? window->get_allocated_width() : context.get_allocated_width()));
  return showOverlayDialog<MailboxComposeResult>(context, std::move(builder), std::move(options));
}

}  // namespace tessarel
