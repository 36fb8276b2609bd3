/*
 * Keeps the mailbox screen in step with its providers in two stages. arrange() builds the widget
 * tree for the current width, or the host's empty state, and returns early when the layout in
 * place still fits; showState() then fills the list, the thread and a fresh rail from the mailbox
 * state. Provider changes and resizes lead into these two, while the user's picks go to
 * controller_. Dialogs run as coroutines spawned on scope_, which check their token before they
 * touch the view again.
 */
#include "shared/src/mailbox/widgets/mailbox_view.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>

#include <set>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/mailbox/state/mailbox_outbox.h"
#include "shared/src/mailbox/widgets/email_thread_view.h"
#include "shared/src/mailbox/widgets/mailbox_compose_dialog.h"
#include "shared/src/mailbox/widgets/mailbox_glyphs.h"
#include "shared/src/mailbox/widgets/mailbox_label_dialog.h"
#include "shared/src/mailbox/widgets/mailbox_message_list_pane.h"
#include "shared/src/mailbox/widgets/mailbox_nav_rail.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// A pane of the wide layout: the surface colour, the large radius, 12 in from its slot.
DecoratedBox* paneCard(Gtk::Widget& content, const ThemeData& theme) {
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
  // Neighbouring cards each bring their own margin, so the gap between two of them is 12 + 12 =
  // 24.
  card->property_margin() = 12;
  card->pack_start(content, Gtk::PACK_EXPAND_WIDGET);
  return card;
}

// A column exactly `width` wide, whatever its content would like: the content is cut, never the column widened.
Gtk::Widget* fixedWidth(Gtk::Widget& content, int width) {
  auto* column = Gtk::make_managed<Gtk::ScrolledWindow>();
  // EXTERNAL shows no scrollbar but lets the content be wider than the column, which is what
  // allows the cut; NEVER makes the column ask for the content's full height.
  column->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  column->set_shadow_type(Gtk::SHADOW_NONE);
  column->set_min_content_width(width);
  column->set_max_content_width(width);
  column->set_propagate_natural_width(true);
  column->add(content);
  return column;
}

// The list without the drafts whose send runs: they have left Drafts for the outbox.
MailboxState withoutSending(MailboxState state, const std::set<std::string>& sending) {
  if (sending.empty()) return state;
  // `state` is a copy, so the erasing leaves the provider's own list as it was.
  std::erase_if(state.messages,
                [&sending](const MailboxMessage& message) { return sending.contains(message.messageId); });
  return state;
}

}  // namespace

// The slot and the pane are made before the bindings and the first arrange(), because arrange()
// and showState() use both without a null test.
MailboxView::MailboxView(platform::ProviderContainer& container, std::optional<std::string> initialAlias,
                         MailboxConfig config)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      config_(std::move(config)),
      theme_(ThemeStyleProvider::currentTheme()),
      controller_(container.notifier(mailboxControllerProvider(initialAlias.value_or("")))),
      retire_(scope_, [this] { retiredRails_.clear(); }) {
  set_name("mailbox_view");
  railSlot_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  MailboxListPaneHost host{
      .onOpenMenu = [this] { setDrawerOpen(true); },
      .onDeleteForever = [this] { confirmDeleteForever(); },
      .onLabels = [this] { pickLabelAction(); },
  };
  pane_ = std::make_unique<MailboxMessageListPane>(controller_, config_, theme_, std::move(host));
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    const bool wide = mailboxUsesWideLayout(get_allocated_width());
    // Put off to a later turn, since arrange() removes and adds children, which must not happen
    // while GTK is allocating sizes. If several turns queue up, the first one rebuilds and the
    // rest find the layout already fitting.
    if (wide_ != wide) platform::runLater(scope_, [this] { arrange(); });
  });
  followScreenTheme(*this, [this](const ThemeData& theme) {
    theme_ = theme;
    // Nothing is laid out yet; the first arrange() will read the new theme_ itself.
    if (!wide_) return;
    // The cards and the rail draw with the theme's colours of the moment.
    wide_.reset();
    // With wide_ emptied, an unchanged width no longer counts as an unchanged layout, so the cards
    // are built again.
    arrange();
  });
  platform::bindController(*this, container_, mailboxControllerProvider(initialAlias.value_or("")),
                           [this](MailboxController& controller) {
                             // The composer opens outside the notification, on the draft the controller read.
                             if (controller.hasDraftToEdit()) platform::runLater(scope_, [this] { editDraft(); });
                             showState();
                           });
  platform::bindProvider(*this, container_, mailboxProvider, [this](const MailboxState&) { showState(); });
  platform::bindProvider(*this, container_, mailboxOutboxProvider, [this](const std::uint64_t&) { showState(); });
  platform::bindProvider(*this, container_, emailAliasesProvider,
                         [this](const platform::AsyncValue<EmailAliasesState>& aliases) {
                           // An empty or still missing list offers nothing to choose from, but
                           // arrange() below runs in either case, as the list also decides between
                           // the empty state and the mailbox.
                           if (aliases.value() && !aliases.value()->aliases.empty()) {
                             platform::runAfterFrame(scope_, [this] { chooseAlias(); });
                           }
                           arrange();
                         });
  platform::runAfterFrame(scope_, [this] { chooseAlias(); });
  arrange();
}

MailboxView::~MailboxView() {
  // Cancelled first, while the members still exist: a dialog coroutine that resumes later sees its
  // token cancelled and returns without using its `self` pointer. Unbinding then keeps provider
  // changes from reaching a view that is going away.
  scope_.cancel();
  platform::unbindProviders(*this);
}

void MailboxView::chooseAlias() {
  const auto& aliases = container_.read(emailAliasesProvider);
  if (aliases.value()) controller_.chooseAlias(aliases.value()->aliases, config_);
}

void MailboxView::openCompose(std::optional<MailboxMessage> forwardOf, std::optional<MailboxMessage> replyTo) {
  // Refused before any coroutine starts, so no composer opens without a selected address.
  if (!controller_.alias()) {
    config_.toast(MailboxToastLevel::warning, "Select an email address first.");
    return;
  }
  platform::spawn(scope_,
                  composing(this, scope_.token(),
                            MailboxComposeSource{.forwardOf = std::move(forwardOf), .replyTo = std::move(replyTo)}));
}

void MailboxView::editDraft() {
  // The draft is taken at this point, not when the turn was queued; if the controller has none to
  // give, no composer opens.
  if (std::optional<MailboxMessage> draft = controller_.takeDraftToEdit()) {
    platform::spawn(scope_, composing(this, scope_.token(), MailboxComposeSource{.draft = std::move(draft)}));
  }
}

void MailboxView::pickLabelAction() { platform::spawn(scope_, picking(this, scope_.token())); }

void MailboxView::confirmDeleteForever() { platform::spawn(scope_, confirming(this, scope_.token())); }

// Static, with the view as a plain pointer and the token by value: the token stays readable in the
// coroutine's frame even when the view is gone. After the wait, `self` may be used only once the
// token has been checked.
platform::Future<void> MailboxView::composing(MailboxView* self, platform::CancellationToken token,
                                              MailboxComposeSource source) {
  // Read before `source` is moved into the dialog; afterwards its draft could no longer be asked
  // for.
  const bool draft = source.draft.has_value();
  platform::Future<std::optional<MailboxComposeResult>> shown =
      showMailboxComposeDialog(*self, self->container_, self->config_, std::move(source));
  // The result is dropped because a sent and an abandoned message are followed by the same step.
  static_cast<void>(co_await shown);
  if (token.isCancelled()) co_return;
  if (draft) {
    self->controller_.composerClosed(self->config_);
  } else {
    self->controller_.reload(self->config_);
  }
}

platform::Future<void> MailboxView::picking(MailboxView* self, platform::CancellationToken token) {
  platform::Future<std::optional<MailboxLabelChoice>> shown =
      showMailboxLabelDialog(*self, self->container_.read(mailboxProvider).labels, self->theme_);
  const std::optional<MailboxLabelChoice> choice = co_await shown;
  // A dialog closed without a choice ends here too, leaving the messages untouched.
  if (token.isCancelled() || !choice) co_return;
  self->controller_.batch(choice->op, choice->name, self->config_);
}

platform::Future<void> MailboxView::confirming(MailboxView* self, platform::CancellationToken token) {
  // Counted before the question opens and used only for its text; batch() is not given this
  // number.
  const std::size_t count = self->container_.read(mailboxProvider).selection.size();
  platform::Future<bool> asking = confirm(*self, {.title = "Delete forever?",
                                                  .message = mailboxDeleteForeverText(count),
                                                  .confirmLabel = "Delete forever",
                                                  .filledConfirm = true,
                                                  .name = "mailbox_confirm_delete_forever_dialog"});
  const bool yes = co_await asking;
  if (token.isCancelled() || !yes) co_return;
  self->controller_.batch(MailboxBatchOp::deletePermanent, std::nullopt, self->config_);
}

void MailboxView::setDrawerOpen(bool open) {
  drawerOpen_ = open;
  // The wish is stored even without a drawer. A drawer open at 900 px vanishes when the window
  // grows to 1000 and is open again on return to 900, because arrange() passes drawerOpen_ back in
  // here.
  if (drawer_) drawer_->set_visible(open && !isWide());
}

void MailboxView::arrange() {
  const auto& aliases = container_.read(emailAliasesProvider);
  // All four conditions are needed: a host without a builder gets the ordinary layout, and a list
  // that is loading or has no value yet does not count as empty.
  const bool emptyState =
      config_.emptyStateBuilder && aliases.value() && !aliases.isLoading() && aliases.value()->aliases.empty();
  // GTK reports a width of 1 before the first allocation, so the wide layout is assumed until
  // then. If the first real width is 800, the size handler finds wide_ true against false and has
  // the narrow layout built.
  const bool wide = mailboxUsesWideLayout(get_allocated_width() > 1 ? get_allocated_width() : kMailboxWideLayoutWidth);
  // An empty wide_ differs from both true and false, so the first call always gets past this test.
  if (emptyState == showingEmptyState_ && wide_ == wide && !emptyState) return;
  // The empty state looks the same at every width, so a resize does not call the host's builder
  // again.
  if (emptyState && showingEmptyState_) return;
  showingEmptyState_ = emptyState;
  wide_ = wide;
  // The parts outlive the layout: out of it before it goes.
  for (Gtk::Widget* part : {static_cast<Gtk::Widget*>(railSlot_.get()), static_cast<Gtk::Widget*>(pane_.get()),
                            static_cast<Gtk::Widget*>(thread_.get())}) {
    if (part && part->get_parent()) part->get_parent()->remove(*part);
  }
  for (Gtk::Widget* child : get_children()) remove(*child);
  // This pointer and composeFab_ aim at managed widgets that went with the old layout; null tells
  // setDrawerOpen() and showState() that there is none.
  drawer_ = nullptr;
  narrowBody_.reset();
  composeFab_ = nullptr;
  if (emptyState) {
    auto* surface = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme_.colorScheme.surface});
    // A builder that returns null leaves the plain surface.
    if (Gtk::Widget* hosted = config_.emptyStateBuilder(*this)) surface->pack_start(*hosted, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*surface, Gtk::PACK_EXPAND_WIDGET);
    show_all();
    return;
  }
  const EmailThreadCompose onCompose = [this](const MailboxMessage& message, bool forward) {
    if (forward) {
      openCompose(message, std::nullopt);
    } else {
      openCompose(std::nullopt, message);
    }
  };
  // Made anew for each layout, as its last argument depends on the width; the old pane was taken
  // out of its parent above.
  thread_ = std::make_unique<EmailThreadView>(container_, controller_, config_, theme_, onCompose, !wide);
  if (wide) {
    auto* background = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme_.colorScheme.surfaceContainerLow});
    background->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    background->pack_start(*fixedWidth(*paneCard(*railSlot_, theme_), kMailboxRailWidth), Gtk::PACK_SHRINK);
    background->pack_start(*fixedWidth(*paneCard(*pane_, theme_), kMailboxListWidth), Gtk::PACK_SHRINK);
    background->pack_start(*paneCard(*thread_, theme_), Gtk::PACK_EXPAND_WIDGET);
    pack_start(*background, Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    // Holds both panes at once; showState() picks the page by whether a message is selected.
    narrowBody_ = std::make_unique<Gtk::Stack>();
    narrowBody_->add(*pane_, "list");
    narrowBody_->add(*thread_, "thread");
    overlay->add(*narrowBody_);
    auto* fab = Gtk::make_managed<Gtk::Button>();
    fab->set_name("mailbox_compose_fab");
    fab->get_style_context()->add_class("suggested-action");
    auto* fabContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    fabContent->pack_start(*makeLineIcon(kMailboxComposeGlyph, 18, theme_.colorScheme.onPrimary), Gtk::PACK_SHRINK);
    fabContent->pack_start(*Gtk::make_managed<Gtk::Label>("Compose"), Gtk::PACK_SHRINK);
    fab->add(*fabContent);
    fab->set_halign(Gtk::ALIGN_END);
    fab->set_valign(Gtk::ALIGN_END);
    fab->property_margin() = 16;
    fab->signal_clicked().connect([this] { openCompose(std::nullopt, std::nullopt); });
    overlay->add_overlay(*fab);
    composeFab_ = fab;
    drawer_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    drawer_->set_name("mailbox_drawer");
    auto* drawerCard = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme_.colorScheme.surface});
    drawerCard->pack_start(*railSlot_, Gtk::PACK_EXPAND_WIDGET);
    drawer_->pack_start(*fixedWidth(*drawerCard, kMailboxDrawerWidth), Gtk::PACK_SHRINK);
    auto* scrim = Gtk::make_managed<Gtk::Button>();
    scrim->set_name("mailbox_drawer_scrim");
    scrim->set_relief(Gtk::RELIEF_NONE);
    scrim->signal_clicked().connect([this] { setDrawerOpen(false); });
    drawer_->pack_start(*scrim, Gtk::PACK_EXPAND_WIDGET);
    // Added after the button, so the open drawer and its scrim lie over "Compose".
    overlay->add_overlay(*drawer_);
    pack_start(*overlay, Gtk::PACK_EXPAND_WIDGET);
  }
  // The order counts: show_all() also reveals the drawer and the floating button, which the next
  // two calls hide again where needed, and a Gtk::Stack switches only to a child that is already
  // visible.
  show_all();
  setDrawerOpen(drawerOpen_);
  showState();
}

void MailboxView::showState() {
  // The panes are outside the widget tree while the host's empty state is up; arrange() calls here
  // again once it ends.
  if (showingEmptyState_) return;
  const MailboxState& state = container_.read(mailboxProvider);
  pane_->show({.state = withoutSending(state, container_.notifier(mailboxOutboxProvider).sendingDrafts()),
               .label = controller_.label(),
               .unreadOnly = controller_.unreadOnly(),
               .showMenuButton = !isWide()});
  // The thread gets the unfiltered state, unlike the list.
  if (thread_) thread_->show(state);
  if (narrowBody_) narrowBody_->set_visible_child(state.selectedMessage ? "thread" : "list");
  if (composeFab_) composeFab_->set_visible(!state.selectedMessage);
  showRail();
}

void MailboxView::showRail() {
  if (showingEmptyState_) return;
  const auto& aliases = container_.read(emailAliasesProvider);
  const MailboxState& state = container_.read(mailboxProvider);
  MailboxNavRailInput input{
      .aliases = aliases.value() ? aliases.value()->aliases : std::vector<EmailAliasView>{},
      .selectedAlias = controller_.alias(),
      .folder = controller_.folder(),
      .label = controller_.label(),
      .counts = state.counts,
      .labels = state.labels,
      .onCompose = [this] { openCompose(std::nullopt, std::nullopt); },
      .onFolderSelected =
          [this](MailboxFolder folder) {
            // Closed before the controller acts, so the narrow layout uncovers the list; in the
            // wide one this only clears the stored flag. Changing the address leaves the drawer as
            // it is.
            setDrawerOpen(false);
            controller_.selectFolder(folder, config_);
          },
      .onLabelSelected =
          [this](const std::string& label) {
            setDrawerOpen(false);
            controller_.selectLabel(label, config_);
          },
      .onAliasChanged = [this](const std::string& localPart) { controller_.setAlias(localPart, config_); },
      .isLoadingAliases = aliases.isLoading(),
      .onOpenSettings = config_.onOpenSettings,
  };
  // The rail keeps no state: a new one for every change. The one before goes in a later turn, as its own button may
  // be what asked for the change.
  if (rail_) {
    // Taken out of the slot while rail_ still owns it; after the move the pointer would be null.
    railSlot_->remove(*rail_);
    // A list rather than a single place, since several rails can be replaced before retire_ runs
    // its clear().
    retiredRails_.push_back(std::move(rail_));
    retire_.request();
  }
  rail_ = std::make_unique<MailboxNavRail>(std::move(input), theme_);
  railSlot_->pack_start(*rail_, Gtk::PACK_EXPAND_WIDGET);
  rail_->show_all();
}

}  // namespace tessarel
