/*
 * Builds the GTK widgets for compliance entries: the card for one entry, the section body and the
 * two dialogs. The body's bind shows either a "No data" row or the first few cards with a link,
 * and hands clicks to the caller's Actions without opening a dialog itself. The show functions
 * wrap their content in showOverlayDialog, and its complete callback is what closes it. In the add
 * dialog, submit checks the code, builds the entry, passes it to the add callback and then closes.
 * Texts, limits and dropdown choices come from the rules namespace, so widgets and rules agree.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_code_compliance_views.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/scrolledwindow.h>

#include "app/screens/assessments/widgets/line_item_views/line_item_code_compliance_rules.h"
#include "platform/async/clock.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

namespace rules = LineItemCodeComplianceRules;

// The required status leaves the switch and takes the amber at the end, as would a value outside
// the enum, so the function has a result on every path. statusIcon is built the same way, and the
// two must stay in step.
Color statusColor(ComplianceStatus status, const ThemeData& theme) {
  const AppSemanticColors semantic = semanticColors(theme);
  switch (status) {
    case ComplianceStatus::compliant:
      return semantic.emerald;
    case ComplianceStatus::nonCompliant:
      return theme.colorScheme.error;
    case ComplianceStatus::required:
      break;
  }
  return semantic.amber;
}

const char* statusIcon(ComplianceStatus status) {
  switch (status) {
    case ComplianceStatus::compliant:
      return "check";
    case ComplianceStatus::nonCompliant:
      return "close";
    case ComplianceStatus::required:
      break;
  }
  return "priority_high";
}

// The text is parsed as Pango markup, so a raw "&" or "<" would break it; callers here pass the
// result of styledText, not plain text. The label is managed and belongs to the container it is
// packed into.
Gtk::Label* markupLabel(const std::string& markup, const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(markup);
  label->set_name(name);
  label->set_xalign(0);
  return label;
}

// Wraps `face` in a rounded box filled with `color`. The padding is set as margins on the face
// itself, so any margins it had before are overwritten. The caller still has to pack the returned
// box.
DecoratedBox* badge(Gtk::Widget& face, Color color, const std::string& name) {
  auto* box = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = color, .radius = BorderRadius::circular(4)});
  box->set_name(name);
  face.set_margin_start(6);
  face.set_margin_end(6);
  face.set_margin_top(2);
  face.set_margin_bottom(2);
  box->pack_start(face, false, false);
  return box;
}

// Makes the titled surface both dialogs share. The caller packs its content after the heading and
// puts the action row at the end with pack_end, which keeps the buttons at the bottom.
Gtk::Box* dialogCard(int width, const ThemeData& theme, const std::string& title, const std::string& name) {
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  card->set_spacing(16);
  card->set_name(name);
  // `width` is the content width; 48 adds the 24 px side margins that callers set on their
  // content, so 400 gives a card at least 448 px wide. The -1 leaves the height to the content.
  card->set_size_request(width + 48, -1);
  auto* heading =
      markupLabel(styledText(title, theme.textTheme.titleLarge, theme.colorScheme.onSurface), name + "_title");
  heading->set_margin_start(24);
  heading->set_margin_top(20);
  card->pack_start(*heading, false, false);
  return card;
}

Gtk::Box* actionRow() {
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_end(24);
  actions->set_margin_bottom(16);
  return actions;
}

}  // namespace

// Lays out one entry from top to bottom as badges, code and description. Everything is read from
// `entry` during construction and no reference is kept, so a changed entry needs a new card.
LineItemComplianceCard::LineItemComplianceCard(const CodeCompliance& entry, const ThemeData& theme)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("line_item_compliance_card");
  auto* frame =
      Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface,
                                                    .border = BoxBorder{.color = theme.colorScheme.outlineVariant},
                                                    .radius = BorderRadius::circular(8)});
  frame->set_orientation(Gtk::ORIENTATION_VERTICAL);
  frame->set_spacing(4);
  pack_start(*frame, true, true);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  inner->set_margin_start(10);
  inner->set_margin_end(10);
  inner->set_margin_top(8);
  inner->set_margin_bottom(8);
  frame->pack_start(*inner, true, true);

  auto* badges = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* category = markupLabel(styledText(rules::categoryBadge(entry.category), theme.textTheme.labelSmall, kWhite),
                               "line_item_compliance_category");
  badges->pack_start(*badge(*category, theme.colorScheme.primary, "line_item_compliance_category_badge"), false, false);
  // An entry without a status gets no second badge, whereas the category badge is there for each
  // entry.
  if (entry.status) {
    auto* icon = makeMaterialIcon(statusIcon(*entry.status), 12);
    // Sets the glyph again in white, because the icon sits on a badge filled with the status
    // colour.
    icon->set_markup(materialIconMarkup(statusIcon(*entry.status), 12, kWhite));
    icon->set_name(std::string("line_item_compliance_status_") + std::string(entry.status->toJson()));
    badges->pack_start(*badge(*icon, statusColor(*entry.status, theme), "line_item_compliance_status_badge"), false,
                       false);
  }
  inner->pack_start(*badges, false, false);

  TextStyle codeStyle = theme.textTheme.bodyMedium;
  codeStyle.fontWeight = 600;
  auto* code = markupLabel(styledText(entry.code, codeStyle, theme.colorScheme.primary), "line_item_compliance_code");
  code->set_line_wrap(true);
  // GTK honours a line limit only on a label that both wraps and ellipsizes, so these three
  // settings belong together.
  code->set_lines(3);
  code->set_ellipsize(Pango::ELLIPSIZE_END);
  inner->pack_start(*code, false, false);
  // A missing and an empty description are treated alike, so neither leaves an empty label with
  // its spacing in the card.
  if (entry.description && !entry.description->empty()) {
    auto* description = markupLabel(styledText(rules::descriptionExcerpt(*entry.description), theme.textTheme.bodySmall,
                                               theme.colorScheme.onSurfaceVariant),
                                    "line_item_compliance_description");
    description->set_line_wrap(true);
    description->set_lines(2);
    description->set_ellipsize(Pango::ELLIPSIZE_END);
    inner->pack_start(*description, false, false);
  }
}

LineItemComplianceBody::LineItemComplianceBody() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6) {
  set_name("line_item_compliance_body");
}

// Rebuilds the whole body from `entries` and can be called again at any time with new data.
// `readOnly` affects only the empty state; the link under the cards keeps working, since it asks
// for the details and not for a change.
void LineItemComplianceBody::bind(const std::vector<CodeCompliance>& entries, bool readOnly, Actions actions,
                                  const ThemeData& theme) {
  // Kept in a member because the click handlers run long after bind returns; they look the
  // callbacks up through `this` at the moment of the click.
  actions_ = std::move(actions);
  // Old rows go first, otherwise a second bind would stack its cards below the earlier ones.
  discardChildren(*this);
  if (entries.empty()) {
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_name("line_item_compliance_no_data");
    row->set_relief(Gtk::RELIEF_NONE);
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    face->pack_start(*makeMaterialIcon("add", 18), false, false);
    face->pack_start(
        *markupLabel(styledText(rules::kNoData, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant),
                     "line_item_compliance_no_data_text"),
        true, true);
    face->pack_end(*makeMaterialIcon("chevron_right", 18), false, false);
    row->add(*face);
    // Read-only, the row shows but does not react.
    if (readOnly) {
      row->set_can_focus(false);
    } else {
      row->signal_clicked().connect([this] {
        if (actions_.onAdd) actions_.onAdd();
      });
    }
    pack_start(*row, false, false);
  } else {
    // Five entries give three cards and a link reading "+2 more"; two entries give two cards and a
    // link reading "Details".
    const std::size_t shown = std::min(entries.size(), rules::kCardsShown);
    for (std::size_t i = 0; i < shown; ++i) {
      pack_start(*Gtk::make_managed<LineItemComplianceCard>(entries[i], theme), false, false);
    }
    auto* link = Gtk::make_managed<Gtk::Button>();
    link->set_name("line_item_compliance_link");
    link->set_relief(Gtk::RELIEF_NONE);
    link->set_halign(Gtk::ALIGN_START);
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    // Uses the same threshold as linkText, so the dots appear exactly when the link counts hidden
    // entries.
    const char* icon = entries.size() > rules::kCardsShown ? "more_horiz" : "info_outline";
    face->pack_start(*makeMaterialIcon(icon, 16), false, false);
    face->pack_start(*markupLabel(styledText(rules::linkText(entries.size()), theme.textTheme.labelMedium,
                                             theme.colorScheme.primary),
                                  "line_item_compliance_link_text"),
                     false, false);
    link->add(*face);
    link->signal_clicked().connect([this] {
      if (actions_.onDetails) actions_.onDetails();
    });
    pack_start(*link, false, false);
  }
  // GTK 3 widgets start hidden, so the children just created need this on every bind.
  show_all();
}

// Builds the whole form once, with the error label present but hidden. `close` is called without a
// check for an empty function, on cancel and after a successful submit, so the caller must supply
// one, and the same holds for `add`.
LineItemComplianceAddDialog::LineItemComplianceAddDialog(std::function<void(CodeCompliance)> add,
                                                         std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), add_(std::move(add)), close_(std::move(close)) {
  set_name("line_item_compliance_add_dialog");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  Gtk::Box* card = dialogCard(400, theme, rules::kAddTitle, "line_item_compliance_add");
  pack_start(*card, true, true);
  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  form->set_margin_start(24);
  form->set_margin_end(24);
  card->pack_start(*form, false, false);
  const auto fieldLabel = [&](const char* text, const std::string& name) {
    form->pack_start(*markupLabel(styledText(text, theme.textTheme.labelLarge, theme.colorScheme.onSurface), name),
                     false, false);
  };
  fieldLabel(rules::kCodeLabel, "line_item_compliance_code_label");
  code_ = Gtk::make_managed<Gtk::Entry>();
  code_->set_name("line_item_compliance_code_field");
  code_->set_placeholder_text(rules::kCodeHint);
  form->pack_start(*code_, false, false);
  codeError_ = markupLabel(styledText(rules::kCodeRequired, theme.textTheme.bodySmall, theme.colorScheme.error),
                           "line_item_compliance_code_error");
  // Keeps the show_all at the end of the constructor from revealing the error before anything was
  // submitted; submit shows it explicitly.
  codeError_->set_no_show_all(true);
  form->pack_start(*codeError_, false, false);
  fieldLabel(rules::kDescriptionLabel, "line_item_compliance_description_label");
  description_ = Gtk::make_managed<Gtk::TextView>();
  description_->set_name("line_item_compliance_description_field");
  description_->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  // Room for three text lines at 1.5 times the font size: a 14 px font gives 3 * 14 * 1.5 = 63 px.
  description_->set_size_request(-1, static_cast<int>(3 * theme.textTheme.bodyMedium.fontSize * 1.5));
  description_->set_tooltip_text(rules::kDescriptionHint);
  form->pack_start(*description_, false, false);
  fieldLabel(rules::kCategoryLabel, "line_item_compliance_category_label");
  category_ = Gtk::make_managed<Gtk::ComboBoxText>();
  category_->set_name("line_item_compliance_category_field");
  // Rows are appended in the order of the choices, because submit uses the active row number as an
  // index into the same list.
  for (const auto& choice : rules::categoryChoices()) category_->append(choice.label);
  category_->set_active(0);
  form->pack_start(*category_, false, false);
  fieldLabel(rules::kStatusLabel, "line_item_compliance_status_label");
  status_ = Gtk::make_managed<Gtk::ComboBoxText>();
  status_->set_name("line_item_compliance_status_field");
  for (const auto& choice : rules::statusChoices()) status_->append(choice.label);
  status_->set_active(0);
  form->pack_start(*status_, false, false);

  Gtk::Box* actions = actionRow();
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("line_item_compliance_add_cancel");
  cancel->signal_clicked().connect([this] { close_(); });
  auto* submitButton = Gtk::make_managed<Gtk::Button>("Add");
  submitButton->set_name("line_item_compliance_add_submit");
  submitButton->get_style_context()->add_class("suggested-action");
  submitButton->signal_clicked().connect([this] { submit(); });
  actions->pack_start(*cancel, false, false);
  actions->pack_start(*submitButton, false, false);
  card->pack_end(*actions, false, false);
  show_all();
}

// A blank code shows the error and leaves the dialog open with the input intact. Otherwise the
// typed values become a draft and the finished entry is handed on.
void LineItemComplianceAddDialog::submit() {
  const std::string code = code_->get_text().raw();
  if (rules::codeError(code)) {
    codeError_->show();
    return;
  }
  codeError_->hide();
  const int category = category_->get_active_row_number();
  const int status = status_->get_active_row_number();
  rules::Draft draft{.code = code, .description = description_->get_buffer()->get_text().raw()};
  // Row 0 is "Not specified" and -1 means no active row; both leave the draft's value empty. The
  // test also keeps -1 from becoming a huge index in the cast.
  if (category > 0) draft.category = rules::categoryChoices()[static_cast<std::size_t>(category)].value;
  if (status > 0) draft.status = rules::statusChoices()[static_cast<std::size_t>(status)].value;
  // Copied first: closing frees the dialog.
  auto add = add_;
  auto close = close_;
  // The entry is handed on before the dialog closes; buildEntry does the trimming, so the raw text
  // can go into the draft.
  add(rules::buildEntry(draft, platform::Clock::current().wallMillis()));
  close();
}

// Shows the list as it was at the time of the call: `entries` is moved into the builder, so later
// changes to the caller's list do not reach an open dialog.
void showLineItemComplianceDetailsDialog(Gtk::Widget& context, std::vector<CodeCompliance> entries) {
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(context, [entries = std::move(entries)](OverlayDialogComplete<bool> complete) {
        const ThemeData& theme = ThemeStyleProvider::currentTheme();
        auto content = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
        content->set_name("line_item_compliance_details_dialog");
        Gtk::Box* card = dialogCard(500, theme, rules::kDetailsTitle, "line_item_compliance_details");
        content->pack_start(*card, true, true);
        auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
        scroller->set_name("line_item_compliance_details_list");
        // With horizontal scrolling off, long codes have to wrap within the available width; a
        // vertical bar appears once the cards outgrow the height.
        scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
        scroller->set_size_request(500, 400);
        scroller->set_margin_start(24);
        scroller->set_margin_end(24);
        auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
        for (const auto& entry : entries)
          list->pack_start(*Gtk::make_managed<LineItemComplianceCard>(entry, theme), false, false);
        scroller->add(*list);
        card->pack_start(*scroller, true, true);
        Gtk::Box* actions = actionRow();
        auto* close = Gtk::make_managed<Gtk::Button>("Close");
        close->set_name("line_item_compliance_details_close");
        // `complete` is captured by value because the click comes after the builder has returned.
        close->signal_clicked().connect([complete] { complete(false); });
        actions->pack_start(*close, false, false);
        card->pack_end(*actions, false, false);
        content->show_all();
        return content;
      });
  (void)shown;
}

// The new entry travels through `add`, not through the dialog's result: cancelling and adding both
// complete with false, so the result cannot tell them apart and is discarded.
void showLineItemComplianceAddDialog(Gtk::Widget& context, std::function<void(CodeCompliance)> add) {
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(context, [add = std::move(add)](OverlayDialogComplete<bool> complete) {
        return std::make_unique<LineItemComplianceAddDialog>(add, [complete] { complete(false); });
      });
  (void)shown;
}

}  // namespace tessarel
