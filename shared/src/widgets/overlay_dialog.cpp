/*
 * Shows modal content inside an existing window by stacking a barrier and the content in a
 * Gtk::Overlay, and builds the confirmation and progress cards. showOverlayDialog passes a
 * complete callback to a card builder, then hands the card to OverlayEntry::insert, which holds
 * the keyboard focus and listens for Escape. A button calls complete, which removes the entry; a
 * barrier tap, Escape or a dropped overlay runs dismiss(), which ends in the same callback. An
 * entry frees itself after remove(), so keep no pointer to it past that.
 */
#include "shared/src/widgets/overlay_dialog.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <vector>

#include "platform/async/owned_work.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace detail {
namespace {

// Whether `focus` is in the dialog's content, counting the popovers of its controls (a button's menu), which the
// toolkit keeps outside the content's tree: a click in such a menu must not have its focus taken back.
bool isInDialog(const Gtk::Widget* focus, Gtk::Widget& content) {
  // Climbs from the focused widget towards the root; no focus at all gives false. At a popover it
  // goes on from the widget the popover points to: menu item, popover, button, card gives true.
  GtkWidget* at = focus ? const_cast<GtkWidget*>(focus->gobj()) : nullptr;
  while (at != nullptr) {
    if (at == content.gobj()) return true;
    at = GTK_IS_POPOVER(at) ? gtk_popover_get_relative_to(GTK_POPOVER(at)) : gtk_widget_get_parent(at);
  }
  return false;
}

// The modal barrier: a wash over the whole overlay that swallows pointer input.
class Barrier : public Gtk::DrawingArea {
 public:
  Barrier(Color color, bool dismissible, std::function<bool()> mayDismiss, std::function<void()> onDismiss)
      : color_(color), dismissible_(dismissible), mayDismiss_(std::move(mayDismiss)), onDismiss_(std::move(onDismiss)) {
    set_name("overlay_dialog_barrier");
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::SCROLL_MASK);
    set_hexpand(true);
    set_vexpand(true);
  }

  // Whether a tap, or Escape, may close the dialog now.
  [[nodiscard]] bool mayDismiss() const { return dismissible_ && (!mayDismiss_ || mayDismiss_()); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    setColorSource(cr, color_);
    cr->paint();
    return true;
  }
  // The press is swallowed without closing; closing waits for the release, so both halves of the
  // click end here and the page beneath gets neither.
  bool on_button_press_event(GdkEventButton*) override { return true; }
  bool on_button_release_event(GdkEventButton* event) override {
    // mayDismiss() is asked at the moment of the tap, so a form can refuse while it saves and
    // allow it later.
    if (event->button == 1 && mayDismiss() && onDismiss_) onDismiss_();
    return true;
  }
  bool on_scroll_event(GdkEventScroll*) override { return true; }

 private:
  Color color_;
  bool dismissible_;
  std::function<bool()> mayDismiss_;
  std::function<void()> onDismiss_;
};

// Stacks its own overlay, layers_, on the caller's: the barrier is the main child, the content
// lies above it as an overlay child. Created with new, it lives until remove() passes it to
// destroyLater, so nothing else may own it.
class OverlayEntryImpl final : public OverlayEntry {
 public:
  OverlayEntryImpl(Gtk::Overlay& overlay, std::unique_ptr<Gtk::Widget> content, const OverlayDialogOptions& options,
                   std::function<void()> onDismiss)
      : overlay_(overlay),
        content_(std::move(content)),
        onDismiss_(std::move(onDismiss)),
        barrier_(options.barrierColor, options.barrierDismissible, options.barrierMayDismiss, [this] { dismiss(); }) {
    layers_.set_name("overlay_dialog_entry");
    if (options.barrierLabel) barrier_.get_accessible()->set_name(*options.barrierLabel);
    layers_.add(barrier_);
    if (content_) {
      if (options.placement != OverlayDialogPlacement::anchored) {
        const bool bottom = options.placement == OverlayDialogPlacement::bottom;
        content_->set_halign(bottom ? Gtk::ALIGN_FILL : Gtk::ALIGN_CENTER);
        content_->set_valign(bottom ? Gtk::ALIGN_END : Gtk::ALIGN_CENTER);
      }
      layers_.add_overlay(*content_);
    }
    overlay_.add_overlay(layers_);
    layers_.show_all();
    // The overlay dropping the entry (its window going) counts as a dismissal, so the result never hangs.
    parentChanged_ = layers_.signal_parent_changed().connect([this](Gtk::Widget*) {
      // remove() sets removed_ before it takes layers_ out, so a parent lost while the flag is
      // still false means that something else dropped the entry.
      if (!removed_ && !layers_.get_parent()) dismiss();
    });
    // get_toplevel() gives the topmost ancestor even when that is not a window. Without a window
    // the entry has no focus trap, no Escape and no place in shown().
    if (auto* window = dynamic_cast<Gtk::Window*>(overlay_.get_toplevel()); window && window->get_is_toplevel()) {
      focusTrap_ = window->signal_set_focus().connect([this](Gtk::Widget* focus) { keepFocus(focus); }, true);
      // After the focused control and its parents had the key: one that takes Escape itself keeps it. The window's
      // own handler sees the key also while nothing has the focus (a form that disabled its inputs while saving).
      escape_ = window->signal_key_press_event().connect(
          [this, window](GdkEventKey* event) { return onKey(*window, *event); }, true);
      shown().push_back(this);
      if (content_) content_->child_focus(Gtk::DIR_TAB_FORWARD);
    }
  }

  ~OverlayEntryImpl() override {
    std::erase(shown(), this);
    // content_ belongs to the unique_ptr, not to the container, so it is taken out before the
    // members are destroyed. The cast reaches Container::remove(Widget&), which Gtk::Bin's
    // remove() without arguments hides.
    if (content_ && content_->get_parent()) static_cast<Gtk::Container&>(layers_).remove(*content_);
  }

  // The flag goes up and the handlers come off before the layers leave the overlay: taking them
  // out changes focus and parent, and a live handler would pull the focus back.
  void remove() override {
    if (removed_) return;
    removed_ = true;
    focusTrap_.disconnect();
    escape_.disconnect();
    std::erase(shown(), this);
    parentChanged_.disconnect();
    // When the overlay itself dropped the entry, layers_ has no parent any more and overlay_ is
    // left alone, as it may be going away.
    if (layers_.get_parent()) static_cast<Gtk::Container&>(overlay_).remove(layers_);
    // The entry may be removed from inside one of its own signal handlers.
    platform::destroyLater(std::unique_ptr<OverlayEntryImpl>(this));
  }

 private:
  // The callback may remove the entry itself: a barrier tap runs onDismiss, complete(nullopt) and
  // remove(), and the remove() at the end here then returns at once. Touching members after the
  // callback relies on remove() putting the deletion off to a later turn.
  void dismiss() {
    if (removed_) return;
    std::function<void()> onDismiss = onDismiss_;
    if (onDismiss) onDismiss();
    remove();
  }

  // The entries shown in windows, the latest last.
  static std::vector<OverlayEntryImpl*>& shown() {
    // One list for all windows, with pointers it does not own, so remove() and the destructor both
    // erase the entry; erasing an absent one changes nothing.
    static std::vector<OverlayEntryImpl*> entries;
    return entries;
  }

  // Escape closes the topmost entry of the window as a barrier tap would; one that stays keeps the key from the page
  // and the entries beneath.
  bool onKey(Gtk::Window& window, const GdkEventKey& event) {
    // Each entry connects its own handler. With A beneath B, Escape runs A's first, which finds B
    // on top and returns false; B's then closes B and returns true, which ends the emission. So
    // one key press closes one dialog.
    if (event.keyval != GDK_KEY_Escape || removed_) return false;
    const auto top = std::find_if(shown().rbegin(), shown().rend(), [&window](OverlayEntryImpl* entry) {
      return entry->layers_.get_toplevel() == &window;
    });
    if (top == shown().rend() || *top != this) return false;
    if (barrier_.mayDismiss()) dismiss();
    return true;
  }

  void keepFocus(Gtk::Widget* focus) {
    // moving_ marks focus changes made by moveFocusInside() itself, which emit the window's signal
    // again and would otherwise recurse into here.
    if (removed_ || !content_ || moving_) return;
    if (isInDialog(focus, *content_)) return;
    if (!focus) {
      // The window unsets its focus while the focused widget is being taken out, before it is out: focus moved now
      // could land on that widget again, and the window would then point at a child it no longer holds.
      platform::runLater(scope_, [this] {
        if (removed_) return;
        auto* window = dynamic_cast<Gtk::Window*>(layers_.get_toplevel());
        if (window && window->get_is_toplevel() && !window->get_focus()) moveFocusInside();
      });
      return;
    }
    moveFocusInside();
  }

  void moveFocusInside() {
    if (removed_ || !content_ || moving_) return;
    moving_ = true;
    if (!content_->child_focus(Gtk::DIR_TAB_FORWARD)) {
      // Content without focusable children: the window keeps no focus outside it either.
      if (auto* window = dynamic_cast<Gtk::Window*>(overlay_.get_toplevel())) window->unset_focus();
    }
    moving_ = false;
  }

  Gtk::Overlay& overlay_;
  std::unique_ptr<Gtk::Widget> content_;
  std::function<void()> onDismiss_;
  Gtk::Overlay layers_;
  Barrier barrier_;
  sigc::connection focusTrap_;
  sigc::connection escape_;
  sigc::connection parentChanged_;
  bool removed_ = false;
  bool moving_ = false;
  // Declared last and so destroyed first, before the widgets that a deferred focus task touches.
  platform::CancellationScope scope_;
};

}  // namespace

// No owner is kept: the entry frees itself through remove(), and the reference given out is good
// until then.
OverlayEntry& OverlayEntry::insert(Gtk::Overlay& overlay, std::unique_ptr<Gtk::Widget> content,
                                   const OverlayDialogOptions& options, std::function<void()> onDismiss) {
  return *new OverlayEntryImpl(overlay, std::move(content), options, std::move(onDismiss));
}

// Climbs to the root without stopping, so a later match replaces an earlier one, unlike in
// nearestOverlay.
Gtk::Overlay* outermostOverlay(Gtk::Widget& context) {
  Gtk::Overlay* outermost = nullptr;
  for (Gtk::Widget* at = &context; at; at = at->get_parent()) {
    if (auto* overlay = dynamic_cast<Gtk::Overlay*>(at)) outermost = overlay;
  }
  return outermost;
}

void raiseToTop(Gtk::Widget& layer) {
  if (!layer.get_realized()) return;
  Gtk::Widget* toplevel = layer.get_toplevel();
  GdkWindow* top = toplevel ? toplevel->get_window()->gobj() : nullptr;
  // The layer's own window and each one around it below the toplevel's: the first of a parent's children is the
  // topmost.
  for (GdkWindow* window = layer.get_window()->gobj(); window && window != top;) {
    GdkWindow* parent = gdk_window_get_parent(window);
    GList* siblings = parent ? gdk_window_peek_children(parent) : nullptr;
    // A raise reorders siblings alone, so every level is checked: a layer first among its siblings
    // is still covered if its parent's window lies under a neighbour.
    if (siblings && siblings->data != window) gdk_window_raise(window);
    window = parent;
  }
}

Gtk::Overlay* nearestOverlay(Gtk::Widget& context) {
  for (Gtk::Widget* at = &context; at; at = at->get_parent()) {
    if (auto* overlay = dynamic_cast<Gtk::Overlay*>(at)) return overlay;
  }
  return nullptr;
}

}  // namespace detail

namespace {

constexpr int kCardMinWidth = 280;
constexpr int kCardMaxWidth = 400;

// The confirmation's card: between 280 and 400 wide, its own content sized to fit.
class ConfirmationCard : public DecoratedBox {
 public:
  ConfirmationCard(BoxDecoration decoration, const std::string& name) : DecoratedBox(std::move(decoration)) {
    set_name(name + "_card");
  }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    DecoratedBox::get_preferred_width_vfunc(minimum, natural);
    // With a border width of 10, extra is 20 and the limits are 300 and 420: a minimum of 150
    // becomes 300, a natural width of 900 becomes 420.
    const int extra = 2 * static_cast<int>(get_border_width());
    minimum = std::clamp(minimum, kCardMinWidth + extra, kCardMaxWidth + extra);
    // The lower bound is the minimum just computed, since GTK requires a natural width no smaller
    // than the minimum.
    natural = std::clamp(natural, minimum, kCardMaxWidth + extra);
  }
};

// Both cards take their look from here, at first and on a repaint. A dialog background with zero
// alpha gives way to the scheme's surface.
BoxDecoration confirmationCardDecoration(const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  return BoxDecoration{
      .color = theme.dialogTheme.backgroundColor.alpha() > 0 ? theme.dialogTheme.backgroundColor : scheme.surface,
      .radius = AppShape::mdBorder,
      .shadows = {BoxShadow{.color = scheme.shadow.withOpacity(0.24), .offsetY = 3, .blurRadius = 10}},
  };
}

// Without a theme of its own the card follows the screen's: a theme change while it shows repaints it.
std::unique_ptr<Gtk::Widget> buildConfirmationCard(const ConfirmOptions& options,
                                                   const OverlayDialogComplete<bool>& complete) {
  const ThemeData initial = options.theme ? *options.theme : ThemeStyleProvider::currentTheme();
  auto card = std::make_unique<ConfirmationCard>(confirmationCardDecoration(initial), options.name);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(20);
  column->set_margin_bottom(20);

  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(options.icon, Gtk::ICON_SIZE_DIALOG);
  icon->set_pixel_size(32);
  icon->set_name(options.name + "_icon");

  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name(options.name + "_title");
  title->set_justify(Gtk::JUSTIFY_CENTER);
  title->set_line_wrap(true);
  title->set_max_width_chars(32);
  title->set_margin_top(12);

  auto* message = Gtk::make_managed<Gtk::Label>();
  message->set_name(options.name + "_message");
  message->set_justify(Gtk::JUSTIFY_CENTER);
  message->set_line_wrap(true);
  message->set_max_width_chars(40);
  message->set_margin_top(12);

  auto* warning = Gtk::make_managed<Gtk::Label>();
  warning->set_name(options.name + "_warning");
  warning->set_justify(Gtk::JUSTIFY_CENTER);
  warning->set_line_wrap(true);
  warning->set_max_width_chars(40);
  warning->set_margin_top(8);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_top(24);
  auto* cancel = Gtk::make_managed<Gtk::Button>(options.cancelLabel);
  cancel->set_name(options.name + "_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  // Answers false, not nullopt: a refusal and a dismissal stay distinct until confirm() turns both
  // into false.
  cancel->signal_clicked().connect([complete] { complete(false); });
  auto* confirm = Gtk::make_managed<Gtk::Button>();
  confirm->set_name(options.name + "_confirm");
  if (options.destructive) {
    confirm->set_relief(Gtk::RELIEF_NONE);
  } else {
    confirm->get_style_context()->add_class("suggested-action");
  }
  auto* confirmText = Gtk::make_managed<Gtk::Label>();
  confirm->add(*confirmText);
  confirm->signal_clicked().connect([complete] { complete(true); });
  actions->pack_start(*cancel, Gtk::PACK_SHRINK);
  actions->pack_start(*confirm, Gtk::PACK_SHRINK);

  // Stays null unless the question is destructive with a filled button; paint tests this pointer
  // first.
  Glib::RefPtr<Gtk::CssProvider> fill;
  if (options.destructive && options.filledConfirm) {
    fill = Gtk::CssProvider::create();
    confirm->get_style_context()->add_provider(fill, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }
  // May run long after this function returned, so it copies the options and shares fill. The
  // pointer from card.get() stays valid when the unique_ptr is moved out, as the widget itself
  // does not move.
  const auto paint = [shown = card.get(), icon, title, message, warning, confirmText, fill,
                      options](const ThemeData& theme) {
    const ColorScheme& scheme = theme.colorScheme;
    shown->setDecoration(confirmationCardDecoration(theme));
    icon->override_color(Gdk::RGBA((options.destructive ? scheme.error : scheme.primary).css()));
    title->set_markup(styledText(options.title, theme.textTheme.titleLarge, scheme.onSurface));
    message->set_markup(styledText(options.message, theme.textTheme.bodyMedium, scheme.onSurfaceVariant));
    warning->set_markup(styledText(options.warning, theme.textTheme.bodySmall, scheme.error));
    if (fill) {
      // Loading replaces the rules of the previous theme. The background image is cleared because
      // one set by the theme would be drawn over the colour.
      fill->load_from_data("button { background-color: " + scheme.error.css() +
                           "; background-image: none; border: none; box-shadow: none; }");
      // The label is plain text put into markup: unescaped, one with an ampersand would make the
      // markup invalid.
      confirmText->set_markup("<span foreground=\"" + scheme.onError.css() + "\">" +
                              Glib::Markup::escape_text(options.confirmLabel) + "</span>");
    } else if (options.destructive) {
      confirmText->set_markup("<span foreground=\"" + scheme.error.css() + "\">" +
                              Glib::Markup::escape_text(options.confirmLabel) + "</span>");
    } else {
      confirmText->set_text(options.confirmLabel);
    }
  };
  if (options.theme) {
    paint(*options.theme);
  } else {
    followScreenTheme(*card, paint);
  }

  column->pack_start(*icon, Gtk::PACK_SHRINK);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  column->pack_start(*message, Gtk::PACK_SHRINK);
  // Left out of the column rather than hidden, because show_all() here and in the entry would make
  // a hidden label visible again.
  if (!options.warning.empty()) column->pack_start(*warning, Gtk::PACK_SHRINK);
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  card->pack_start(*column, Gtk::PACK_SHRINK);
  card->show_all();
  return card;
}

// Gets no complete, as nothing in this card closes the dialog; that is left to the ProgressDialog
// handle.
std::unique_ptr<Gtk::Widget> buildProgressCard(const ProgressDialogOptions& options) {
  auto card =
      std::make_unique<ConfirmationCard>(confirmationCardDecoration(ThemeStyleProvider::currentTheme()), options.name);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(20);
  column->set_margin_bottom(20);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name(options.name + "_title");
  title->set_line_wrap(true);
  title->set_max_width_chars(32);
  title->set_xalign(0);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name(options.name + "_spinner");
  spinner->set_size_request(24, 24);
  spinner->start();
  auto* message = Gtk::make_managed<Gtk::Label>();
  message->set_name(options.name + "_message");
  message->set_line_wrap(true);
  message->set_max_width_chars(40);
  message->set_xalign(0);
  row->pack_start(*spinner, Gtk::PACK_SHRINK);
  row->pack_start(*message, Gtk::PACK_EXPAND_WIDGET);
  followScreenTheme(*card, [shown = card.get(), title, message, options](const ThemeData& theme) {
    const ColorScheme& scheme = theme.colorScheme;
    shown->setDecoration(confirmationCardDecoration(theme));
    title->set_markup(styledText(options.title, theme.textTheme.titleLarge, scheme.onSurface));
    message->set_markup(styledText(options.message, theme.textTheme.bodyMedium, scheme.onSurfaceVariant));
  });
  column->pack_start(*title, Gtk::PACK_SHRINK);
  column->pack_start(*row, Gtk::PACK_SHRINK);
  card->pack_start(*column, Gtk::PACK_SHRINK);
  card->show_all();
  return card;
}

}  // namespace

// Closes its own dialog before taking the other's, or that one would stay up without a handle. The
// self check keeps self-assignment from closing the dialog, and other is left empty, so its
// destructor closes nothing.
ProgressDialog& ProgressDialog::operator=(ProgressDialog&& other) noexcept {
  if (this != &other) {
    close();
    close_ = std::exchange(other.close_, nullptr);
  }
  return *this;
}

// Empties close_ before calling it, so a second close(), even one made from within the call, finds
// nothing to run.
void ProgressDialog::close() {
  if (std::function<void()> close = std::exchange(close_, nullptr)) close();
}

ProgressDialog showProgressDialog(Gtk::Widget& context, ProgressDialogOptions options) {
  // Checked up front because showOverlayDialog would answer with a failed future, whose error the
  // handle has no way to report.
  if (!detail::nearestOverlay(context)) return ProgressDialog();
  // The builder hands out the dialog's own `complete`; calling it closes the entry once, and does nothing after the
  // overlay dropped it.
  auto complete = std::make_shared<OverlayDialogComplete<bool>>();
  // Runs inside the showOverlayDialog call below, so *complete is filled by the time the handle
  // exists.
  OverlayDialogBuilder<bool> builder = [complete, options](OverlayDialogComplete<bool> done) {
    *complete = std::move(done);
    return buildProgressCard(options);
  };
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(context, std::move(builder), OverlayDialogOptions{.barrierDismissible = false});
  return ProgressDialog([complete, shown] {
    if (*complete) (*complete)(std::nullopt);
  });
}

platform::Future<bool> confirm(Gtk::Widget& context, ConfirmOptions options) {
  OverlayDialogBuilder<bool> builder = [options](OverlayDialogComplete<bool> complete) {
    return buildConfirmationCard(options, complete);
  };
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(
      context, std::move(builder), OverlayDialogOptions{.barrierDismissible = options.barrierDismissible});
  const std::optional<bool> answer = co_await shown;
  // The confirming button gives true and Cancel false; a barrier tap, Escape or a vanished window
  // gives nullopt, which also becomes false.
  co_return answer.value_or(false);
}

void fillWindow(DecoratedBox& card) {
  card.set_halign(Gtk::ALIGN_FILL);
  card.set_valign(Gtk::ALIGN_FILL);
  card.set_size_request(-1, -1);
  // After the card's own follower, so the page's face wins on a theme change too.
  followScreenTheme(
      card, [&card](const ThemeData& theme) { card.setDecoration(BoxDecoration{.color = theme.colorScheme.surface}); });
}

// A narrow window needs anchored because the entry's constructor overwrites the alignment for the
// other placements, and the one set by fillWindow would be lost.
OverlayDialogPlacement dialogPlacement(bool narrow) {
  return narrow ? OverlayDialogPlacement::anchored : OverlayDialogPlacement::center;
}

}  // namespace tessarel
