#include "shared/src/mailbox/widgets/mailbox_view.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>

#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/mailbox/widgets/email_thread_view.h"
#include "shared/src/mailbox/widgets/mailbox_compose_dialog.h"
#include "shared/src/mailbox/widgets/mailbox_glyphs.h"
#include "shared/src/mailbox/widgets/mailbox_label_dialog.h"
#include "shared/src/mailbox/widgets/mailbox_message_list_pane.h"
#include "shared/src/mailbox/widgets/mailbox_nav_rail.h"
#include "shared/src/mailbox/widgets/mailbox_url_launcher.h"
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
  card->property_margin() = 12;
  card->pack_start(content, Gtk::PACK_EXPAND_WIDGET);
  return card;
}

// A column exactly `width` wide, whatever its content would like: the content is cut, never the column widened.
Gtk::Widget* fixedWidth(Gtk::Widget& content, int width) {
  auto* column = Gtk::make_managed<Gtk::ScrolledWindow>();
  column->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  column->set_shadow_type(Gtk::SHADOW_NONE);
  column->set_min_content_width(width);
  column->set_max_content_width(width);
  column->set_propagate_natural_width(true);
  column->add(content);
  return column;
}

template <class Work>
platform::Future<void> reportingFailure(Work work, const MailboxConfig* config, std::string failure,
                                        platform::CancellationToken token) {
  try {
    co_await work();
  } catch (...) {
    if (token.isCancelled()) co_return;
    if (platform::AsyncError{std::current_exception(), {}}.isCancellation()) co_return;
    config->toast(MailboxToastLevel::error, failure);
  }
}

}  // namespace

MailboxView::MailboxView(platform::ProviderContainer& container, std::optional<std::string> initialAlias,
                         MailboxConfig config)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      config_(std::move(config)),
      theme_(ThemeStyleProvider::currentTheme()),
      alias_(mailboxInitialAlias(initialAlias)),
      debounce_([this] { reload(); }),
      retire_(scope_, [this] { retiredRails_.clear(); }) {
  set_name("mailbox_view");
  railSlot_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  MailboxListPaneActions actions{
      .onOpenMenu = [this] { setDrawerOpen(true); },
      .onUnreadOnlyChanged =
          [this](bool unreadOnly) {
            unreadOnly_ = unreadOnly;
            reload();
          },
      .onSearchChanged = [this](const std::string&) { debounce_.changed(); },
      .onRefresh = [this] { reload(); },
      .onLoadMore = [this] { loadMessages(true); },
      .onOpenMessage = [this](const MailboxMessage& message) { openMessage(message); },
      .onBatch = [this](MailboxBatchOp op) { runBatch(op); },
      .onDeleteForever = [this] { confirmDeleteForever(); },
      .onLabels = [this] { pickLabelAction(); },
      .onToggleSelection =
          [this](const std::string& id) { container_.notifier(mailboxProvider).toggleMessageSelection(id); },
      .onSelectAll = [this] { container_.notifier(mailboxProvider).selectAllMessages(); },
      .onClearSelection = [this] { container_.notifier(mailboxProvider).clearMessageSelection(); },
      .onToggleStar =
          [this](const MailboxMessage& message) {
            platform::spawn(scope_, container_.notifier(mailboxProvider).toggleStar(message));
          },
  };
  pane_ = std::make_unique<MailboxMessageListPane>(config_, theme_, std::move(actions));
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    const bool wide = mailboxUsesWideLayout(get_allocated_width());
    if (wide_ != wide) platform::runLater(scope_, [this] { arrange(); });
  });
  followScreenTheme(*this, [this](const ThemeData& theme) {
    theme_ = theme;
    if (!wide_) return;
    // The cards and the rail draw with the theme's colours of the moment.
    wide_.reset();
    arrange();
  });
  platform::bindProvider(*this, container_, mailboxProvider, [this](const MailboxState&) { showState(); });
  platform::bindProvider(*this, container_, emailAliasesProvider,
                         [this](const platform::AsyncValue<EmailAliasesState>& aliases) {
                           if (aliases.value() && !aliases.value()->aliases.empty() && !alias_) {
                             platform::runAfterFrame(scope_, [this] { selectDefaultAlias(); });
                           }
                           arrange();
                         });
  platform::runAfterFrame(scope_, [this] { selectDefaultAlias(); });
  arrange();
}

MailboxView::~MailboxView() {
  scope_.cancel();
  platform::unbindProviders(*this);
}

void MailboxView::selectDefaultAlias() {
  const auto& aliases = container_.read(emailAliasesProvider);
  if (!aliases.value()) return;
  if (std::optional<std::string> chosen = mailboxDefaultAlias(aliases.value()->aliases, alias_)) setAlias(*chosen);
}

void MailboxView::setAlias(const std::string& localPart) {
  if (mailboxInitialAlias(localPart).value_or("").empty()) return;
  alias_ = localPart;
  showRail();
  reload();
}

void MailboxView::onFolderSelected(MailboxFolder folder) {
  folder_ = folder;
  label_.reset();
  showRail();
  reload();
}

void MailboxView::onLabelSelected(const std::string& label) {
  folder_ = MailboxFolder::all;
  label_ = label;
  showRail();
  reload();
}

void MailboxView::reload() { loadMessages(false); }

void MailboxView::loadMessages(bool append) {
  if (!alias_ || alias_->empty()) return;
  MailboxNotifier& mailbox = container_.notifier(mailboxProvider);
  platform::spawn(scope_, reportingFailure(
                              [&mailbox, alias = *alias_, append, folder = folder_, label = label_.value_or(""),
                               query = pane_->searchText(), unread = unreadOnly_] {
                                return mailbox.listMessages(alias, append, folder, label, query, unread);
                              },
                              &config_, "Failed to load messages.", scope_.token()));
}

void MailboxView::openCompose(std::optional<MailboxMessage> forwardOf, std::optional<MailboxMessage> replyTo) {
  if (!alias_) {
    config_.toast(MailboxToastLevel::warning, "Select an email address first.");
    return;
  }
  platform::spawn(scope_,
                  composing(this, scope_.token(),
                            MailboxComposeSource{.forwardOf = std::move(forwardOf), .replyTo = std::move(replyTo)}));
}

void MailboxView::openMessage(const MailboxMessage& message) {
  platform::spawn(scope_, opening(this, scope_.token(), message));
}

void MailboxView::trashMessage(const MailboxMessage& message) {
  platform::spawn(scope_, trashing(this, scope_.token(), message.messageId));
}

void MailboxView::runBatch(MailboxBatchOp op, std::optional<std::string> label) {
  MailboxNotifier& mailbox = container_.notifier(mailboxProvider);
  platform::spawn(
      scope_,
      reportingFailure([&mailbox, op, label = std::move(label)] { return mailbox.batchApply(op, std::nullopt, label); },
                       &config_, "Failed to update messages.", scope_.token()));
}

void MailboxView::pickLabelAction() { platform::spawn(scope_, picking(this, scope_.token())); }

void MailboxView::confirmDeleteForever() { platform::spawn(scope_, confirming(this, scope_.token())); }

platform::Future<void> MailboxView::composing(MailboxView* self, platform::CancellationToken token,
                                              MailboxComposeSource source) {
  platform::Future<std::optional<MailboxComposeResult>> shown =
      showMailboxComposeDialog(*self, self->container_, self->config_, std::move(source));
  static_cast<void>(co_await shown);
  if (token.isCancelled()) co_return;
  self->reload();
}

platform::Future<void> MailboxView::opening(MailboxView* self, platform::CancellationToken token,
                                            MailboxMessage message) {
  MailboxNotifier& mailbox = self->container_.notifier(mailboxProvider);
  const bool draft = self->folder_ == MailboxFolder::drafts || message.isDraft();
  bool failed = false;
  try {
    if (draft) {
      co_await mailbox.getMessage(message.messageId);
    } else {
      co_await mailbox.loadThread(message.messageId);
    }
  } catch (...) {
    failed = true;
  }
  if (token.isCancelled()) co_return;
  if (failed) {
    const std::string text =
        draft ? std::string("Failed to open the draft.") : std::string("Failed to open the message.");
    self->config_.toast(MailboxToastLevel::error, text);
    co_return;
  }
  if (draft) {
    std::optional<MailboxMessage> opened = self->container_.read(mailboxProvider).selectedMessage;
    if (!opened) co_return;
    platform::Future<std::optional<MailboxComposeResult>> shown =
        showMailboxComposeDialog(*self, self->container_, self->config_, MailboxComposeSource{.draft = opened});
    static_cast<void>(co_await shown);
    if (token.isCancelled()) co_return;
    self->container_.notifier(mailboxProvider).clearSelection();
    self->reload();
    co_return;
  }
  if (!message.isUnread()) co_return;
  try {
    co_await mailbox.markRead(message.messageId);
    if (token.isCancelled()) co_return;
    co_await mailbox.refreshMetadata();
  } catch (...) {
    // The thread is open; a mark that did not hold shows again on the next load.
  }
}

platform::Future<void> MailboxView::trashing(MailboxView* self, platform::CancellationToken token, std::string id) {
  MailboxNotifier& mailbox = self->container_.notifier(mailboxProvider);
  const bool restoring = self->folder_ == MailboxFolder::trash;
  const MailboxBatchOp op = restoring ? MailboxBatchOp::restore : MailboxBatchOp::trash;
  const std::string done = restoring ? std::string("Message restored.") : std::string("Moved to trash.");
  std::vector<std::string> ids;
  ids.push_back(id);
  try {
    co_await mailbox.batchApply(op, std::move(ids));
    if (token.isCancelled()) co_return;
    self->config_.toast(MailboxToastLevel::success, done);
    const MailboxState& state = self->container_.read(mailboxProvider);
    if (state.selectedMessage && state.selectedMessage->messageId == id) {
      self->container_.notifier(mailboxProvider).clearSelection();
    }
  } catch (...) {
    if (token.isCancelled()) co_return;
    self->config_.toast(MailboxToastLevel::error, "Failed to update the message.");
  }
}

platform::Future<void> MailboxView::picking(MailboxView* self, platform::CancellationToken token) {
  platform::Future<std::optional<MailboxLabelChoice>> shown =
      showMailboxLabelDialog(*self, self->container_.read(mailboxProvider).labels, self->theme_);
  const std::optional<MailboxLabelChoice> choice = co_await shown;
  if (token.isCancelled() || !choice) co_return;
  self->runBatch(choice->op, choice->name);
}

platform::Future<void> MailboxView::confirming(MailboxView* self, platform::CancellationToken token) {
  const std::size_t count = self->container_.read(mailboxProvider).selection.size();
  platform::Future<bool> asking = confirm(*self, {.title = "Delete forever?",
                                                  .message = mailboxDeleteForeverText(count),
                                                  .confirmLabel = "Delete forever",
                                                  .filledConfirm = true,
                                                  .name = "mailbox_confirm_delete_forever_dialog"});
  const bool yes = co_await asking;
  if (token.isCancelled() || !yes) co_return;
  self->runBatch(MailboxBatchOp::deletePermanent);
}

void MailboxView::setDrawerOpen(bool open) {
  drawerOpen_ = open;
  if (drawer_) drawer_->set_visible(open && !isWide());
}

void MailboxView::arrange() {
  const auto& aliases = container_.read(emailAliasesProvider);
  const bool emptyState =
      config_.emptyStateBuilder && aliases.value() && !aliases.isLoading() && aliases.value()->aliases.empty();
  const bool wide = mailboxUsesWideLayout(get_allocated_width() > 1 ? get_allocated_width() : kMailboxWideLayoutWidth);
  if (emptyState == showingEmptyState_ && wide_ == wide && !emptyState) return;
  if (emptyState && showingEmptyState_) return;
  showingEmptyState_ = emptyState;
  wide_ = wide;
  // The parts outlive the layout: out of it before it goes.
  for (Gtk::Widget* part : {static_cast<Gtk::Widget*>(railSlot_.get()), static_cast<Gtk::Widget*>(pane_.get()),
                            static_cast<Gtk::Widget*>(thread_.get())}) {
    if (part && part->get_parent()) part->get_parent()->remove(*part);
  }
  for (Gtk::Widget* child : get_children()) remove(*child);
  drawer_ = nullptr;
  narrowBody_.reset();
  if (emptyState) {
    auto* surface = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme_.colorScheme.surface});
    if (Gtk::Widget* hosted = config_.emptyStateBuilder(*this)) surface->pack_start(*hosted, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*surface, Gtk::PACK_EXPAND_WIDGET);
    show_all();
    return;
  }
  EmailThreadActions threadActions{
      .onClose = [this] { container_.notifier(mailboxProvider).clearSelection(); },
      .onReply = [this](const MailboxMessage& message) { openCompose(std::nullopt, message); },
      .onForward = [this](const MailboxMessage& message) { openCompose(message, std::nullopt); },
      .onTrash = [this](const MailboxMessage& message) { trashMessage(message); },
      .onToggleStar =
          [this](const MailboxMessage& message) {
            platform::spawn(scope_, container_.notifier(mailboxProvider).toggleStar(message));
          },
      .onOpenUrl = [this](const std::string& url) { platform::spawn(scope_, openMailboxUrlExternally(url)); },
  };
  thread_ = std::make_unique<EmailThreadView>(config_, theme_, std::move(threadActions), !wide);
  if (wide) {
    auto* background = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme_.colorScheme.surfaceContainerLow});
    background->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    background->pack_start(*fixedWidth(*paneCard(*railSlot_, theme_), kMailboxRailWidth), Gtk::PACK_SHRINK);
    background->pack_start(*fixedWidth(*paneCard(*pane_, theme_), kMailboxListWidth), Gtk::PACK_SHRINK);
    background->pack_start(*paneCard(*thread_, theme_), Gtk::PACK_EXPAND_WIDGET);
    pack_start(*background, Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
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
    overlay->add_overlay(*drawer_);
    pack_start(*overlay, Gtk::PACK_EXPAND_WIDGET);
  }
  show_all();
  setDrawerOpen(drawerOpen_);
  showState();
}

void MailboxView::showState() {
  if (showingEmptyState_) return;
  const MailboxState& state = container_.read(mailboxProvider);
  pane_->show({.state = state, .label = label_, .unreadOnly = unreadOnly_, .showMenuButton = !isWide()});
  if (thread_) thread_->show(state);
  if (narrowBody_) narrowBody_->set_visible_child(state.selectedMessage ? "thread" : "list");
  showRail();
}

void MailboxView::showRail() {
  if (showingEmptyState_) return;
  const auto& aliases = container_.read(emailAliasesProvider);
  const MailboxState& state = container_.read(mailboxProvider);
  MailboxNavRailInput input{
      .aliases = aliases.value() ? aliases.value()->aliases : std::vector<EmailAliasView>{},
      .selectedAlias = alias_,
      .folder = folder_,
      .label = label_,
      .counts = state.counts,
      .labels = state.labels,
      .onCompose = [this] { openCompose(std::nullopt, std::nullopt); },
      .onFolderSelected =
          [this](MailboxFolder folder) {
            setDrawerOpen(false);
            onFolderSelected(folder);
          },
      .onLabelSelected =
          [this](const std::string& label) {
            setDrawerOpen(false);
            onLabelSelected(label);
          },
      .onAliasChanged = [this](const std::string& localPart) { setAlias(localPart); },
      .isLoadingAliases = aliases.isLoading(),
      .onOpenSettings = config_.onOpenSettings,
  };
  // The rail keeps no state: a new one for every change. The one before goes in a later turn, as its own button may
  // be what asked for the change.
  if (rail_) {
    railSlot_->remove(*rail_);
    retiredRails_.push_back(std::move(rail_));
    retire_.request();
  }
  rail_ = std::make_unique<MailboxNavRail>(std::move(input), theme_);
  railSlot_->pack_start(*rail_, Gtk::PACK_EXPAND_WIDGET);
  rail_->show_all();
}

}  // namespace tessarel
