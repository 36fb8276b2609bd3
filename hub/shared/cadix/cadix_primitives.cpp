/*
 * Builds the module's small GTK views, from chips and buttons to cards and loading, error and
 * empty blocks. A constructor usually assembles the child widgets once, then gives
 * followScreenTheme a callback that writes colours, markup and decoration. Pango markup carries
 * its colours and sizes as text, so a new theme means writing the markup again from the plain
 * string, which the callbacks therefore capture or read from a member. Setters that rewrite markup
 * between theme changes take the colours from ThemeStyleProvider::currentTheme(). The interactive
 * views hold their action as a function that may be empty.
 */
#include "hub/shared/cadix/cadix_primitives.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stylecontext.h>

#include <utility>

#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::SpanStyle;
using tessarel::ThemeData;

// The one place here that maps text settings to a SpanStyle; a spacing left out is passed on as
// nullopt, not as 0.
std::string markedUp(const std::string& text, Color color, double points, int weight = 400, bool underline = false,
                     std::optional<double> spacing = std::nullopt) {
  return tessarel::textSpan(
      text,
      SpanStyle{
          .color = color, .points = points, .weight = weight, .underline = underline, .letterSpacingPoints = spacing});
}

// The monospaced style's family over a span.
std::string monoMarkup(const std::string& text, Color color, double points, bool underline = false) {
  // The family sits on an outer span because markedUp passes none of its own. The "tnum" feature
  // asks for digits of equal width, so numbers keep their width when their digits change.
  return "<span font_family=\"monospace\" font_features=\"tnum\">" + markedUp(text, color, points, 400, underline) +
         "</span>";
}

// Replaces all four margins the widget had. Start and end swap with the text direction, which
// makes no difference here as both get the same value.
void setMargins(Gtk::Widget& widget, int horizontal, int vertical) {
  widget.set_margin_start(horizontal);
  widget.set_margin_end(horizontal);
  widget.set_margin_top(vertical);
  widget.set_margin_bottom(vertical);
}

// A widget-local sheet for what the generated one has no class for (an outlined button in another colour).
void setLocalCss(Gtk::Widget& widget, const std::string& css) {
  // The provider goes on this widget's own style context, not on the screen, so other buttons keep
  // their look. One step above the application priority, its rules win over sheets added at that
  // priority.
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace

// The base starts with an empty decoration because the real one depends on the theme. The callback
// supplies it together with the label's text, which is set nowhere else, so the string moves into
// the callback and lives as long as that does.
CadixChip::CadixChip(std::string label, CadixChipVariant variant) : DecoratedBox(BoxDecoration{}) {
  set_name("cadix_chip");
  set_halign(Gtk::ALIGN_START);
  setMargins(label_, 8, 2);
  label_.set_name("cadix_chip_label");
  add(label_);
  tessarel::followScreenTheme(*this, [this, text = std::move(label), variant](const ThemeData& theme) {
    const CadixChipColors colors = cadixChipColors(theme, variant);
    // The label is painted in the letter case it was given.
    label_.set_markup(markedUp(text, colors.text, 10, 600, false, 0.2));
    setDecoration(
        BoxDecoration{.color = colors.tint, .border = cadixChipBorder(theme), .radius = cadixChromeRadius(theme)});
  });
}

// The label is plain text and takes its colour from the button's style, so it needs no repaint on
// a new theme; the hint is coloured markup and does.
CadixButton::CadixButton(std::string label, std::function<void()> action, CadixButtonOptions options)
    : action_(std::move(action)), enabled_(options.enabled) {
  set_name("cadix_button");
  label_.set_text(label);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  label_.set_single_line_mode(true);
  content_.pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  hint_.set_name("cadix_button_hint");
  // Keeps a show_all() on a parent from revealing an empty hint; setHint alone decides whether it
  // is visible.
  hint_.set_no_show_all(true);
  content_.pack_start(hint_, Gtk::PACK_SHRINK);
  add(content_);
  auto style = get_style_context();
  switch (options.kind) {
    case CadixButtonKind::primary:
      style->add_class("suggested-action");
      break;
    // Intercept shares the outlined class with the default kind; its primary colour comes from the
    // local sheet in the theme callback below.
    case CadixButtonKind::intercept:
    case CadixButtonKind::defaultKind:
      style->add_class("outlined");
      break;
    case CadixButtonKind::ghost:
      style->add_class("flat");
      break;
  }
  // Disabled it shows as such and takes no click; the hint stays.
  set_sensitive(enabled_);
  // Stores the hint text before the theme callback is registered, as that callback paints from
  // hintText_.
  setHint(options.hint);
  tessarel::followScreenTheme(*this, [this, kind = options.kind](const ThemeData& theme) {
    hint_.set_markup(markedUp(hintText_, theme.colorScheme.onSurfaceVariant, 10));
    // The sheet holds the colour as literal text, so it has to be written again for each theme.
    // The other kinds rely on their style class alone.
    if (kind == CadixButtonKind::intercept) {
      const std::string primary = theme.colorScheme.primary.css();
      setLocalCss(*this, "button { color: " + primary + "; border-color: " + primary +
                             "; } button label { color: " + primary + "; }");
    }
  });
}

// Keeps the text in hintText_ as well, so that a later theme change repaints the current hint and
// not the one given at construction.
void CadixButton::setHint(std::string hint) {
  hintText_ = std::move(hint);
  hint_.set_markup(markedUp(hintText_, tessarel::ThemeStyleProvider::currentTheme().colorScheme.onSurfaceVariant, 10));
  // A hidden child takes neither room nor the box's 6 px spacing, so a button without a hint has
  // its label alone in the content box.
  hint_.set_visible(!hintText_.empty());
}

void CadixButton::setText(const std::string& label) { label_.set_text(label); }

// Keeps the flag and GTK's sensitivity in step; on_clicked relies on the flag, the disabled look
// on the sensitivity.
void CadixButton::setEnabled(bool enabled) {
  enabled_ = enabled;
  set_sensitive(enabled);
}

void CadixButton::on_clicked() {
  // An insensitive button gets no clicks from the user, but a clicked() call from code still
  // arrives here, so the flag is tested too. An empty action does nothing.
  if (enabled_ && action_) action_();
}

// The child is not copied or taken over: unless it is managed, it stays the caller's, like the
// leading and trailing views.
CadixCard::CadixCard(Gtk::Widget& child, CadixCardOptions options) : DecoratedBox(BoxDecoration{}) {
  set_name("cadix_card");
  setMargins(*this, options.margin, options.margin);
  // Leading views are packed only inside this branch, so with no title and no trailing view they
  // are not shown at all.
  if (!options.title.empty() || !options.trailing.empty()) {
    header_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    header_->set_name("cadix_card_header");
    setMargins(*header_, 16, 10);
    if (!options.title.empty()) {
      auto* title = Gtk::manage(new Gtk::Label());
      title->set_name("cadix_card_title");
      title->set_ellipsize(Pango::ELLIPSIZE_END);
      title->set_text(options.title);
      title->set_margin_end(8);
      header_->pack_start(*title, Gtk::PACK_SHRINK);
    }
    for (Gtk::Widget* view : options.leading) header_->pack_start(*view, Gtk::PACK_SHRINK);
    // An empty box that takes all spare width, which pushes the trailing views to the far end
    // while title and leading views stay at the start.
    auto* space = Gtk::manage(new Gtk::Box());
    header_->pack_start(*space, Gtk::PACK_EXPAND_WIDGET);
    for (Gtk::Widget* view : options.trailing) header_->pack_start(*view, Gtk::PACK_SHRINK);
    column_.pack_start(*header_, Gtk::PACK_SHRINK);
    auto* divider = Gtk::manage(new Gtk::Separator(Gtk::ORIENTATION_HORIZONTAL));
    column_.pack_start(*divider, Gtk::PACK_SHRINK);
  }
  // Overwrites margins the caller had set on the child; the padding option is the way to set this
  // distance.
  setMargins(child, options.padding, options.padding);
  column_.pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  add(column_);
  tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
    // Starts from the theme's card style and changes just the radius, so fill and border follow
    // that style.
    BoxDecoration card = tessarel::dec(theme).card();
    card.radius = cadixCardRadius(theme);
    setDecoration(card);
  });
}

// A click does not change the selection by itself. With segment 0 selected, a click on segment 2
// first puts 0 back and then calls onChanged with 2; segment 2 lights up once the host calls
// setSelected(2).
CadixSegmentedControl::CadixSegmentedControl(std::vector<std::string> labels, int selected,
                                             std::function<void(int)> onChanged)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), onChanged_(std::move(onChanged)) {
  set_name("cadix_segmented_control");
  get_style_context()->add_class("linked");
  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto segment = std::make_unique<Gtk::ToggleButton>(labels[i]);
    segment->set_name("cadix_segment_" + std::to_string(i));
    segment->signal_toggled().connect([this, index = static_cast<int>(i)] {
      // setSelected toggles the buttons too, which fires this signal again; without the guard the
      // handler would call itself and report choices nobody made.
      if (updating_) return;
      // The host shows a choice through setSelected; until then the selected segment stays as it was.
      setSelected(selected_);
      // A click on the selected segment switches it off, and the call above has just switched it
      // on again, so there is nothing to report. The guard is already down here, so the host may
      // call setSelected from within onChanged.
      if (index != selected_ && onChanged_) onChanged_(index);
    });
    pack_start(*segment, Gtk::PACK_SHRINK);
    segments_.push_back(std::move(segment));
  }
  // Runs after the loop because it needs the segments to exist, and under the guard, so the
  // initial selection is not reported.
  setSelected(selected);
}

// Does not call onChanged. An index that matches no segment, such as -1, leaves all of them off
// and is still what selected() returns.
void CadixSegmentedControl::setSelected(int index) {
  selected_ = index;
  updating_ = true;
  for (std::size_t i = 0; i < segments_.size(); ++i) segments_[i]->set_active(static_cast<int>(i) == index);
  updating_ = false;
}

CadixRowLink::CadixRowLink(std::string label, std::function<void()> action, bool enabled, std::string disabledTooltip)
    : text_(std::move(label)),
      action_(std::move(action)),
      enabled_(enabled),
      disabledTooltip_(std::move(disabledTooltip)) {
  set_name("cadix_row_link");
  set_halign(Gtk::ALIGN_START);
  label_.set_name("cadix_row_link_label");
  add(label_);
  tessarel::followScreenTheme(*this, [this](const ThemeData& theme) { paint(theme); });
}

// The label is markup with the colour in it, so a new text goes through paint instead of straight
// into the label.
void CadixRowLink::setLabel(std::string label) {
  text_ = std::move(label);
  paint(tessarel::ThemeStyleProvider::currentTheme());
}

void CadixRowLink::setEnabled(bool enabled) {
  enabled_ = enabled;
  paint(tessarel::ThemeStyleProvider::currentTheme());
}

// Brings colour, text and tooltip in line with the members. The constructor's theme callback and
// both setters end here, so a change to one of these members needs a paint to show.
void CadixRowLink::paint(const ThemeData& theme) {
  const Color color = enabled_ ? theme.colorScheme.primary : theme.colorScheme.onSurfaceVariant;
  label_.set_markup(monoMarkup(text_, color, 10, true));
  // The reason appears only while the link is disabled; enabling it again clears the tooltip.
  const bool hinted = !enabled_ && !disabledTooltip_.empty();
  set_tooltip_text(hinted ? disabledTooltip_ : "");
  // set_tooltip_text changes the has-tooltip flag as well, so the flag is set last to have the
  // final word.
  set_has_tooltip(hinted);
}

// Acts on the release of the primary button only. Returning true ends the event here, so a list
// row around the link does not handle the same release, even when the link is disabled.
bool CadixRowLink::on_button_release_event(GdkEventButton* event) {
  if (event->button == 1 && enabled_ && action_) action_();
  return true;
}

CadixHubLoading::CadixHubLoading(std::string label) : DecoratedBox(BoxDecoration{}) {
  set_name("cadix_hub_loading");
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  setMargins(*row, 16, 12);
  auto* spinner = Gtk::manage(new Gtk::Spinner());
  spinner->set_size_request(14, 14);
  spinner->start();
  row->pack_start(*spinner, Gtk::PACK_SHRINK);
  label_.set_name("cadix_hub_loading_label");
  row->pack_start(label_, Gtk::PACK_SHRINK);
  add(*row);
  // The ellipsis is added once, as the text is captured, so repaints do not add another.
  tessarel::followScreenTheme(*this, [this, text = std::move(label) + "…"](const ThemeData& theme) {
    label_.set_markup(monoMarkup(text, theme.colorScheme.onSurfaceVariant, 11));
    setDecoration(tessarel::dec(theme).cardFilled());
  });
}

CadixInlineLoading::CadixInlineLoading() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("cadix_inline_loading");
  set_margin_top(24);
  set_margin_bottom(24);
  auto* spinner = Gtk::manage(new Gtk::Spinner());
  spinner->set_size_request(22, 22);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->start();
  pack_start(*spinner, Gtk::PACK_SHRINK);
}

// The retry button is of the default kind, hence outlined; its name is replaced further down so
// that it can be told from other buttons.
CadixHubError::CadixHubError(std::string message, std::function<void()> retry)
    : DecoratedBox(BoxDecoration{}), retry_("Retry", std::move(retry)) {
  set_name("cadix_hub_error");
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10));
  setMargins(*column, 16, 12);
  auto* icon = Gtk::manage(new Gtk::Image());
  icon->set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_BUTTON);
  row_.pack_start(*icon, Gtk::PACK_SHRINK);
  message_.set_name("cadix_hub_error_message");
  message_.set_line_wrap(true);
  message_.set_xalign(0);
  row_.pack_start(message_, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(row_, Gtk::PACK_SHRINK);
  retry_.set_name("cadix_hub_error_retry");
  retry_.set_halign(Gtk::ALIGN_START);
  column->pack_start(retry_, Gtk::PACK_SHRINK);
  add(*column);
  tessarel::followScreenTheme(*this, [this, text = std::move(message)](const ThemeData& theme) {
    message_.set_markup(markedUp(text, theme.colorScheme.error, 13));
    setDecoration(tessarel::dec(theme).tintedSurface(
        theme.colorScheme.error, {.borderAlpha = 0.5, .fillAlpha = 0.1, .radius = tessarel::AppShape::mdBorder}));
  });
}

CadixHubEmpty::CadixHubEmpty(std::string title, std::string body) : DecoratedBox(BoxDecoration{}) {
  set_name("cadix_hub_empty");
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6));
  setMargins(*column, 24, 20);
  title_.set_name("cadix_hub_empty_title");
  title_.set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(title_, Gtk::PACK_SHRINK);
  // Without a body no label is created, so the column leaves no 6 px gap under the title. The
  // theme callback tests body_ for the same reason.
  if (!body.empty()) {
    body_ = std::make_unique<Gtk::Label>();
    body_->set_name("cadix_hub_empty_body");
    body_->set_justify(Gtk::JUSTIFY_CENTER);
    body_->set_line_wrap(true);
    column->pack_start(*body_, Gtk::PACK_SHRINK);
  }
  add(*column);
  // The strings are moved only here, after the test for an empty body has read them.
  tessarel::followScreenTheme(*this, [this, title = std::move(title), body = std::move(body)](const ThemeData& theme) {
    const tessarel::ColorScheme& scheme = theme.colorScheme;
    title_.set_markup(markedUp(title, scheme.onSurface.withOpacity(0.7), theme.textTheme.titleMedium.fontSize,
                               theme.textTheme.titleMedium.fontWeight));
    if (body_) body_->set_markup(markedUp(body, scheme.onSurfaceVariant, 13));
    setDecoration(BoxDecoration{.color = scheme.surfaceContainerLow.withOpacity(0.4),
                                .border = tessarel::BoxBorder{.color = scheme.outlineVariant, .width = 1},
                                .radius = tessarel::AppShape::mdBorder});
  });
}

// The confidence is fixed at construction; the callback keeps the number because both the text and
// the colour are derived from it.
CadixConfidenceLabel::CadixConfidenceLabel(double confidence) {
  set_name("cadix_confidence_label");
  tessarel::followScreenTheme(*this, [this, confidence](const ThemeData& theme) {
    set_markup(markedUp(cadixConfidenceText(confidence), cadixConfidenceColor(theme, confidence),
                        theme.textTheme.bodySmall.fontSize));
  });
}

CadixSourceTrail::CadixSourceTrail(std::vector<std::string> sources) {
  set_name("cadix_source_trail");
  if (sources.empty()) {
    // With no sources the label stays hidden under a parent's show_all(), and the early return
    // skips the theme callback, as there is nothing to paint.
    set_no_show_all(true);
    return;
  }
  set_ellipsize(Pango::ELLIPSIZE_END);
  set_xalign(0);
  set_tooltip_text(cadixSourceTrailTooltip(sources));
  // The line is joined once and captured; the full list stays readable in the tooltip when the
  // line is ellipsized.
  tessarel::followScreenTheme(*this, [this, text = cadixSourceTrailText(sources)](const ThemeData& theme) {
    set_markup(markedUp(text, theme.colorScheme.primary, theme.textTheme.bodySmall.fontSize, 400, true));
  });
}

CadixComingSoonBanner::CadixComingSoonBanner() : DecoratedBox(BoxDecoration{}) {
  set_name("cadix_coming_soon_banner");
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  setMargins(*row, 16, 8);
  auto* icon = Gtk::manage(new Gtk::Image());
  icon->set_from_icon_name("alarm-symbolic", Gtk::ICON_SIZE_BUTTON);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  text_.set_name("cadix_coming_soon_banner_text");
  text_.set_xalign(0);
  text_.set_line_wrap(true);
  row->pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  add(*row);
  tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
    // The wording is a constant, so the callback needs only the theme.
    text_.set_markup(markedUp(kText, theme.colorScheme.onTertiaryContainer, 13));
    setDecoration(BoxDecoration{.color = theme.colorScheme.tertiaryContainer.withOpacity(0.4)});
  });
}

}  // namespace cadix
