/*
 * Supplies the small widgets and helpers that issue screens share: themed text, a bordered list
 * box, buttons, a failure notice with a retry, a name editor, and the step to an issue's page.
 * What depends on colour is built in a theme callback, since the colours are written into Pango
 * markup or a decoration and have to be made again when the theme changes. The builders return
 * managed widgets, so the container a caller packs them into owns them. User actions leave through
 * the callbacks passed in, and nothing here keeps an issue's state.
 */
#include "hub/screens/issue_detail/issue_detail_parts.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>

#include <utility>

#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/widgets/issue_badges.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::SpanStyle;

// Changes ASCII letters only, byte by byte: "Details" gives "DETAILS", while the bytes of a UTF-8
// letter such as "é" fall outside a to z and pass through whole.
std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

// Sets only what stays fixed for the role. The markup comes from restyle(), which the theme
// callback and setText() both run.
IssueText::IssueText(std::string text, Role role, std::string name) : text_(std::move(text)), role_(role) {
  if (!name.empty()) set_name(name);
  set_xalign(0);
  set_line_wrap(role == Role::headline || role == Role::body);
  set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  // A link stays on one line and is cut with an ellipsis at about 28 characters; restyle() puts
  // the full text in its tooltip.
  if (role == Role::link) {
    set_ellipsize(Pango::ELLIPSIZE_END);
    set_max_width_chars(28);
  }
  tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData&) { restyle(); });
}

void IssueText::setText(std::string text) {
  text_ = std::move(text);
  restyle();
}

// Reads the current theme itself instead of taking it as an argument, so that setText() can call
// it between theme changes.
void IssueText::restyle() {
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const auto& colors = theme.colorScheme;
  // Only the shown copy is upper-cased; text_ keeps the caller's spelling.
  std::string shown = role_ == Role::sidebarTitle ? upper(text_) : text_;
  SpanStyle style;
  switch (role_) {
    case Role::headline:
      style = {.color = colors.onSurface, .points = pointsOf(22), .weight = 700};
      break;
    case Role::body:
      style = {.color = colors.onSurface, .points = pointsOf(14)};
      break;
    case Role::section:
      style = {.color = colors.onSurfaceVariant, .points = pointsOf(13), .weight = 600};
      break;
    case Role::sidebarTitle:
      style = {.color = colors.onSurfaceVariant, .points = pointsOf(11), .weight = 700, .letterSpacingPoints = 0.5};
      break;
    case Role::muted:
      style = {.color = colors.onSurfaceVariant, .points = pointsOf(12)};
      break;
    case Role::mutedItalic:
      style = {.color = colors.onSurfaceVariant, .points = pointsOf(13)};
      break;
    case Role::link:
      style = {.color = colors.primary, .points = pointsOf(12), .weight = 600};
      break;
  }
  std::string markup = tessarel::textSpan(shown, style);
  // The italic tag goes around the finished span, as the style set for this role carries only
  // colour and size.
  if (role_ == Role::mutedItalic) markup = "<i>" + markup + "</i>";
  set_markup(markup);
  set_tooltip_text(role_ == Role::link ? text_ : std::string());
}

// Starts with an empty decoration; the theme callback replaces it with the border, the radius and,
// when tinted, the fill.
IssueListBox::IssueListBox(bool tinted) : DecoratedBox(tessarel::BoxDecoration{}), tinted_(tinted) {
  set_orientation(Gtk::ORIENTATION_VERTICAL);
  tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData& theme) {
    const auto& colors = theme.colorScheme;
    setDecoration(tessarel::BoxDecoration{
        .color = tinted_ ? withAlpha(colors.surfaceContainerHighest, 90) : tessarel::kTransparent,
        .border = tessarel::BoxBorder{withAlpha(colors.outlineVariant, 160), 1},
        .radius = tessarel::AppShape::smBorder});
  });
}

Gtk::Button* makeIssueTapTarget(Gtk::Widget& content, const std::string& name) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_name(name);
  button->add(content);
  button->set_halign(Gtk::ALIGN_FILL);
  // Comes after add(), so that the content's texts are already inside the button when it is named
  // by them.
  tessarel::nameControlByItsTexts(*button);
  return button;
}

Gtk::Button* makeIssueAddButton(const std::string& text, const std::string& name) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->pack_start(*tessarel::makeMaterialIcon("add", 16), false, false);
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  row->pack_start(*label, false, false);
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->add(*row);
  button->set_name(name);
  button->set_valign(Gtk::ALIGN_CENTER);
  // The icon adds no words, so the control is named in full: the text "Dependency" gives "Add
  // Dependency".
  tessarel::nameControl(*button, "Add " + text);
  return button;
}

// `retry` must hold a callable, since an empty std::function throws when the button is clicked.
// The handler owns it and runs it on each click.
Gtk::Widget* makeIssueLoadFailure(const std::string& text, const std::string& textName, const std::string& retryName,
                                  std::function<void()> retry) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_halign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  tessarel::followScreenTheme(*icon, [icon](const tessarel::ThemeData& theme) {
    icon->set_markup(tessarel::materialIconMarkup("error_outline", 40, theme.colorScheme.error));
  });
  column->pack_start(*icon, false, false);
  auto* label = Gtk::make_managed<IssueText>(text, IssueText::Role::body, textName);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(*label, false, false);
  auto* button = Gtk::make_managed<Gtk::Button>("Retry");
  button->set_name(retryName);
  button->get_style_context()->add_class("suggested-action");
  button->set_halign(Gtk::ALIGN_CENTER);
  button->signal_clicked().connect(std::move(retry));
  column->pack_start(*button, false, false);
  return column;
}

// Fills `box` and returns the "Save" button, so the caller can switch it on and off. Child names
// come from the prefix: "issue_name" gives "issue_name_entry", "issue_name_cancel" and
// "issue_name_save".
Gtk::Button* buildNameEditor(Gtk::Box& box, const std::string& prefix, const std::string& placeholder,
                             const std::string& draft, NameEditorActions actions) {
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name(prefix + "_entry");
  entry->set_placeholder_text(placeholder);
  // Set before signal_changed is connected, so filling in the draft is not reported through
  // `typed` as the user's typing.
  entry->set_text(draft);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name(prefix + "_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  auto* save = Gtk::make_managed<Gtk::Button>("Save");
  save->set_name(prefix + "_save");
  save->get_style_context()->add_class("suggested-action");
  entry->signal_changed().connect([entry, typed = std::move(actions.typed)] { typed(entry->get_text()); });
  // Enter gets a copy of the save action; the move into the button's handler has to stay after
  // this line, or Enter would be given an emptied function.
  entry->signal_activate().connect(actions.save);
  cancel->signal_clicked().connect(std::move(actions.cancel));
  save->signal_clicked().connect(std::move(actions.save));
  // pack_end fills from the end of the row, so "Save" is outermost and "Cancel" sits before it.
  row->pack_end(*save, false, false);
  row->pack_end(*cancel, false, false);
  box.pack_start(*entry, false, false);
  box.pack_start(*row, false, false);
  box.show_all();
  entry->grab_focus();
  return save;
}

// get_children() returns a separate vector, so removing while looping does not disturb the
// iteration. A managed child that nothing else references is destroyed here, so pointers kept to
// it must be dropped.
void clearIssueBox(Gtk::Box& box) {
  for (Gtk::Widget* child : box.get_children()) box.remove(*child);
}

// Both the navigator and the config scope are looked up from `from`. Each id is encoded as one
// path segment, so a slash inside it cannot split the route; "p1" and "i2" give
// "/projects/p1/issues/i2" before resolve().
void openIssuePage(Gtk::Widget& from, const std::string& projectId, const std::string& issueId) {
  tessarel::platform::Navigator::of(from).push(
      CadixConfigScope::of(from).resolve("/projects/" + tessarel::platform::encodePathSegment(projectId) + "/issues/" +
                                         tessarel::platform::encodePathSegment(issueId)));
}

}  // namespace cadix
