/*
 * Presents an update notice in one of two forms, chosen by the status: a strip inside the banner
 * for an optional update, or a modal card over the outermost overlay for a required one. States
 * from the provider are copied and pass through refresh(), which builds one form and takes down
 * the other. Both forms share the content and button builders and end in launch(), which tries the
 * destination and then the fallback. The strip's work belongs to the banner's scope, the card's to
 * the notice's own, which tells a launch when its widget is gone.
 */
#include "app/widgets/update_notice_banner.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <algorithm>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/external_url.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/pango_markup.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/widget_tree.h"

namespace tessarel {
namespace {

constexpr int kRequiredMaxWidth = 560;
constexpr int kRequiredMaxHeight = 520;

Color surfaceOf(const ThemeData& theme) {
  // A fully transparent colour counts as not set by the theme, and the plain surface takes its
  // place.
  const Color high = theme.colorScheme.surfaceContainerHigh;
  return high.alpha() > 0 ? high : theme.colorScheme.surface;
}

std::string titleOf(const UpdateNoticeState& state, bool required) {
  // A target version of 2.4.0 gives "Update 2.4.0 available" or "Update 2.4.0 required"; without
  // one the wording is general.
  if (!state.targetVersion) return required ? "Update required" : "Update available";
  return "Update " + *state.targetVersion + (required ? " required" : " available");
}

// A circular tinted badge around the icon.
Gtk::Widget* badge(const std::string& iconName, Color color) {
  auto* circle = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = color.withOpacity(0.12), .circle = true});
  circle->set_size_request(40, 40);
  circle->set_valign(Gtk::ALIGN_START);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(iconName, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icon->set_pixel_size(22);
  icon->override_color(Gdk::RGBA(color.css()));
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  circle->pack_start(*icon, true, true);
  return circle;
}

Gtk::Label* textLabel(const std::string& name, const std::string& markup) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_markup(markup);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  return label;
}

// The badge, the title and the texts under it.
Gtk::Widget* noticeContent(const UpdateNoticeState& state, bool required, const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*badge(required ? "software-update-urgent-symbolic" : "software-update-available-symbolic",
                         required ? scheme.error : semanticColors(theme).info),
                  Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  column->pack_start(*textLabel("update_notice_title",
                                styledText(titleOf(state, required), theme.textTheme.titleMedium, scheme.onSurface)),
                     Gtk::PACK_SHRINK);
  if (state.message) {
    column->pack_start(*textLabel("update_notice_message",
                                  styledText(*state.message, theme.textTheme.bodyMedium, scheme.onSurfaceVariant)),
                       Gtk::PACK_SHRINK);
  }
  if (required && state.releaseNotes) {
    auto* notes = textLabel("update_notice_release_notes",
                            styledText(*state.releaseNotes, theme.textTheme.bodySmall, scheme.onSurfaceVariant));
    notes->set_margin_top(8);
    column->pack_start(*notes, Gtk::PACK_SHRINK);
  }
  row->pack_start(*column, true, true);
  return row;
}

Gtk::Button* updateButton(std::function<void()> onUpdate) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name("update_notice_update_button");
  button->get_style_context()->add_class("suggested-action");
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  inner->set_halign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("window-new-symbolic", Gtk::ICON_SIZE_BUTTON);
  inner->pack_start(*icon, Gtk::PACK_SHRINK);
  inner->pack_start(*Gtk::make_managed<Gtk::Label>("Update"), Gtk::PACK_SHRINK);
  button->add(*inner);
  button->signal_clicked().connect(std::move(onUpdate));
  return button;
}

// "Update" and, with `onLater`, "Later": compact under the content and stretched, "Update" first; otherwise right
// of it, "Later" first.
Gtk::Widget* noticeActions(bool compact, std::function<void()> onUpdate, std::function<void()> onLater) {
  auto* actions = Gtk::make_managed<Gtk::Box>(compact ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_name("update_notice_actions");
  Gtk::Button* update = updateButton(std::move(onUpdate));
  Gtk::Button* later = nullptr;
  if (onLater) {
    later = Gtk::make_managed<Gtk::Button>("Later");
    later->set_name("update_notice_later_button");
    later->set_relief(Gtk::RELIEF_NONE);
    later->signal_clicked().connect(std::move(onLater));
  }
  if (compact) {
    actions->pack_start(*update, Gtk::PACK_SHRINK);
    if (later) actions->pack_start(*later, Gtk::PACK_SHRINK);
  } else {
    actions->set_halign(Gtk::ALIGN_END);
    actions->set_valign(Gtk::ALIGN_CENTER);
    if (later) actions->pack_start(*later, Gtk::PACK_SHRINK);
    actions->pack_start(*update, Gtk::PACK_SHRINK);
  }
  return actions;
}

// The window-wide notice covers the shell's own overlays too.
Gtk::Overlay* outermostOverlay(Gtk::Widget& context) {
  Gtk::Overlay* found = nullptr;
  // Climbs to the root and keeps overwriting the result, so the last overlay met, the outermost,
  // wins; null if there is none.
  for (Gtk::Widget* at = &context; at; at = at->get_parent()) {
    if (auto* overlay = dynamic_cast<Gtk::Overlay*>(at)) found = overlay;
  }
  return found;
}

// The required notice's card: at most 560 wide, its content scrolling past 520 high.
class RequiredNoticeCard : public Gtk::ScrolledWindow {
 public:
  RequiredNoticeCard(const UpdateNoticeState& state, const ThemeData& theme, std::function<void(Gtk::Widget&)> onUpdate)
      : column_(Gtk::ORIENTATION_VERTICAL, 20),
        card_(column_, theme, {.padding = EdgeInsets::all(24), .isElevated = true}) {
    set_name("required_update_blocking_notice");
    set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    set_propagate_natural_height(true);
    set_max_content_height(kRequiredMaxHeight);
    set_margin_start(24);
    set_margin_end(24);
    column_.pack_start(*noticeContent(state, true, theme), Gtk::PACK_SHRINK);
    column_.pack_start(*noticeActions(true, [this, onUpdate = std::move(onUpdate)] { onUpdate(*this); }, {}),
                       Gtk::PACK_SHRINK);
    add(card_);
    show_all();
  }

 protected:
  // Asks for 560 whatever the text, so short notices and long ones get the same width where there
  // is room. The minimum is capped too: a content minimum of 600 becomes 560, one of 300 stays.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    Gtk::ScrolledWindow::get_preferred_width_vfunc(minimum, natural);
    minimum = std::min(minimum, kRequiredMaxWidth);
    natural = kRequiredMaxWidth;
  }

 private:
  // Declared before `card_`, whose constructor is handed this box and needs it built.
  Gtk::Box column_;
  AppCard card_;
};

}  // namespace

// What one showing of the required notice needs until it ends. It lives on the heap at a fixed
// address because the dialog's builder, the card's button and the key handler keep plain pointers
// to it.
struct UpdateNoticeBanner::RequiredNotice {
  // Set when the dialog builds its card; until then it is empty and there is nothing to complete.
  OverlayDialogComplete<bool> close;
  // Ready once the dialog has ended, which is how showRequiredNotice() tells a finished notice
  // from one still up.
  platform::Future<std::optional<bool>> shown;
  Gtk::Widget* card = nullptr;
  sigc::connection keys;
  // Cancelled once the banner closed the notice, or went itself: toasts of the card's launches go on the card's own
  // layer, above the barrier.
  platform::CancellationScope scope;
};

namespace {

// Whether the launcher opened `url`.
platform::Future<bool> opens(UpdateNoticeLauncher launcher, std::string url) {
  // A launcher can fail by throwing at the call or through its future; both end as false, so the
  // caller can go on to the next address without a handler of its own.
  try {
    platform::Future<void> launching = launcher(std::move(url));
    co_await launching;
  } catch (...) {
    co_return false;
  }
  co_return true;
}

}  // namespace

platform::Future<void> launchUpdateNoticeDestination(Gtk::Widget& context, platform::CancellationToken owner,
                                                     UpdateNoticeState state, UpdateNoticeLauncher launcher) {
  if (!state.destinationUrl) {
    showErrorToast(context, "Update destination is unavailable.");
    co_return;
  }
  platform::Future<bool> first = opens(launcher, *state.destinationUrl);
  // Either outcome ends it: the link opened, or the owner went during the wait and `context` may
  // no longer exist.
  if (co_await first || owner.isCancelled()) co_return;
  // A fallback equal to the destination would only repeat the attempt that just failed, so it is
  // skipped.
  if (state.fallbackUrl && state.fallbackUrl != state.destinationUrl) {
    platform::Future<bool> second = opens(launcher, *state.fallbackUrl);
    if (co_await second || owner.isCancelled()) co_return;
  }
  showErrorToast(context, "Unable to open the update link.");
}

UpdateNoticeBanner::UpdateNoticeBanner(platform::ProviderContainer& container, UpdateNoticeLauncher launcher)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), launcher_(std::move(launcher)) {
  set_name("update_notice");
  set_no_show_all(true);
  if (!launcher_) launcher_ = [this](std::string url) { return launchExternalUrl(*this, std::move(url)); };
  platform::bindProvider(*this, container_, updateNoticeControllerProvider, [this](const UpdateNoticeState& state) {
    state_ = state;
    // Forgets the layout, so refresh() measures the width afresh for the new state.
    compact_.reset();
    refresh();
  });
  // The strip and the card paint the theme's colours themselves: a new theme builds them again.
  followScreenTheme(*this, [this](const ThemeData&) {
    if (strip_) buildBanner();
    if (required_) {
      // showRequiredNotice() leaves an open notice as it is, so the old card has to go first for
      // the new colours to show.
      closeRequiredNotice();
      showRequiredNotice();
    }
  });
}

// The card hangs in the window's overlay and the key handler on the window, so neither would go
// with the banner by itself.
UpdateNoticeBanner::~UpdateNoticeBanner() { closeRequiredNotice(); }

void UpdateNoticeBanner::refresh() {
  if (state_.status == UpdateNoticeStatus::requiredUpdate) {
    showRequiredNotice();
  } else {
    closeRequiredNotice();
  }
  const bool banner = state_.status == UpdateNoticeStatus::optionalUpdate;
  if (!banner) {
    if (strip_) {
      // The strip comes from plain new and is not managed: remove() only detaches it, and delete
      // frees it.
      remove(*strip_);
      delete strip_;
      strip_ = nullptr;
    }
    hide();
    return;
  }
  // GTK reports a width of 1 before the first allocation. Such a strip starts out wide, and
  // on_size_allocate() switches it if the real width is under kCompactWidth.
  if (!compact_) compact_ = get_allocated_width() > 1 && get_allocated_width() < kCompactWidth;
  buildBanner();
  show();
}

// Needs `compact_` to hold a value, which refresh() sees to before the first strip; later calls
// replace the strip whole.
void UpdateNoticeBanner::buildBanner() {
  if (strip_) {
    remove(*strip_);
    delete strip_;
  }
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* strip = new DecoratedBox(BoxDecoration{.color = surfaceOf(theme)});
  strip->set_name("update_notice_banner");
  auto* body = Gtk::make_managed<Gtk::Box>(*compact_ ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL,
                                           *compact_ ? 12 : 16);
  setWidgetMargin(*body, EdgeInsets::symmetric(16, 12));
  body->pack_start(*noticeContent(state_, false, theme), true, true);
  body->pack_start(
      *noticeActions(
          *compact_, [this] { launch(*this, scope_); },
          [this] { platform::spawn(scope_, container_.notifier(updateNoticeControllerProvider).dismiss()); }),
      Gtk::PACK_SHRINK);
  strip->pack_start(*body, true, true);
  strip->show_all();
  strip_ = strip;
  pack_start(*strip_, Gtk::PACK_SHRINK);
}

void UpdateNoticeBanner::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  if (!strip_) return;
  const bool compact = allocation.get_width() < kCompactWidth;
  // One switch is queued at a time. If the width crosses the limit again meanwhile, the allocation
  // that follows the rebuild finds the mismatch and queues the next.
  if (compact_ == compact || relayoutPending_) return;
  // A layout switch inside the allocation would allocate again from within itself.
  relayoutPending_ = true;
  relayoutCompact_ = compact;
  platform::runLater(scope_, [this] {
    relayoutPending_ = false;
    compact_ = relayoutCompact_;
    if (strip_) buildBanner();
  });
}

void UpdateNoticeBanner::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  // A required state can arrive before the banner has a window; entering one brings this call and
  // shows the notice. If it is already up, nothing changes.
  if (state_.status == UpdateNoticeStatus::requiredUpdate) showRequiredNotice();
}

void UpdateNoticeBanner::showRequiredNotice() {
  if (required_ && !required_->shown.isReady()) return;
  closeRequiredNotice();
  Gtk::Overlay* overlay = outermostOverlay(*this);
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!overlay || !window) return;  // shown once the banner is in a window
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // A scrim with alpha 0 counts as unset. Whichever colour is picked, the barrier uses it at
  // opacity 0.48.
  const Color scrim = theme.colorScheme.scrim.alpha() > 0 ? theme.colorScheme.scrim : Color(0xFF000000);
  auto notice = std::make_unique<RequiredNotice>();
  // The callbacks below are made before `required_` is set, so they hold this pointer; moving the
  // unique_ptr at the end does not change it.
  RequiredNotice* held = notice.get();
  const UpdateNoticeState state = state_;
  notice->shown = showOverlayDialog<bool>(
      *overlay,
      [this, state, held](OverlayDialogComplete<bool> close) -> std::unique_ptr<Gtk::Widget> {
        held->close = close;
        // The token is copied into the callback and asked first: once it is cancelled, `held` and
        // `this` may no longer exist.
        auto card = std::make_unique<RequiredNoticeCard>(state, ThemeStyleProvider::currentTheme(),
                                                         [this, held, gone = held->scope.token()](Gtk::Widget& card) {
                                                           if (!gone.isCancelled()) launch(card, held->scope);
                                                         });
        held->card = card.get();
        return card;
      },
      {.barrierColor = scrim.withOpacity(0.48), .barrierDismissible = false, .barrierLabel = "Update required"});
  // Keys go only to the card: no accelerator, mnemonic or back navigation reaches the window behind it.
  notice->keys = window->signal_key_press_event().connect(
      [window, held](GdkEventKey* event) {
        Gtk::Widget* focus = window->get_focus();
        if (!held->card || !isWithin(focus, *held->card)) return true;
        // Offers the key to the focused widget and then to its parents up to the card. A focused
        // "Update" button takes Space itself and ends the loop; a key that nobody takes stops at
        // the card. True goes back in both cases, so the window's own handling never runs.
        for (Gtk::Widget* at = focus; at; at = at->get_parent()) {
          if (gtk_widget_event(at->gobj(), reinterpret_cast<GdkEvent*>(event))) break;
          if (at == held->card) break;
        }
        return true;
      },
      false);
  required_ = std::move(notice);
}

void UpdateNoticeBanner::closeRequiredNotice() {
  if (!required_) return;
  // The handler goes first because it uses the notice by plain pointer; resetting comes last, as
  // it destroys `close` and the scope.
  required_->keys.disconnect();
  if (required_->close) required_->close(std::nullopt);
  required_.reset();
}

void UpdateNoticeBanner::launch(Gtk::Widget& context, const platform::CancellationScope& owner) {
  // The state and the launcher are passed by value, so a state that changes during the launch does
  // not affect the addresses being tried.
  platform::spawn(owner, launchUpdateNoticeDestination(context, owner.token(), state_, launcher_));
}

}  // namespace tessarel
