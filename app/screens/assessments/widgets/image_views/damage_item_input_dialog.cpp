/*
 * Builds and runs the damage item form and turns one showing of it into an awaited answer. The
 * free function at the end puts the dialog in an overlay, hooks up the window's keys, then waits;
 * the dialog reports back through two callbacks that complete that wait. Inside, user input meets
 * three guards, a running rewrite, a running save and an answer already given, which confirm,
 * cancel and rewrites check before acting. Saves and rewrites are coroutines spawned on the
 * dialog's scope, and they check their cancellation token after each wait before touching the
 * dialog again. Widget text is set once while building, and the theme pass restyles it from then
 * on.
 */
#include "app/screens/assessments/widgets/image_views/damage_item_input_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/window.h>

#include <utility>

#include "app/screens/assessments/widgets/image_views/dialog_entry_card.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_dialog_parts.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/widget_tree.h"

namespace tessarel {

namespace {

constexpr int kCardWidth = 500;
// Used twice: less 260 it caps the scrolling form of the card, and it is the fallback height when
// the context has no toplevel window.
constexpr int kCardMaxHeight = 700;
constexpr int kFieldGap = 20;
constexpr double kEditorHeight = 200;
constexpr const char* kDamageItemInputDialogName = "damage_item_input_dialog";
// The row id that stands for no selection in the cause and payout lists. values() compares against
// it and leaves the optional unset, so it must differ from the id of every real choice.
constexpr const char* kNoChoice = "none";

// Builds a child's widget name from the dialog's own, so "title" gives
// "damage_item_input_dialog_title".
std::string damageItemInputDialogPart(const char* suffix) {
  return std::string(kDamageItemInputDialogName) + "_" + suffix;
}

Gtk::Label* leftLabel(const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  return label;
}

Gtk::Button* damageItemInputDialogIconButton(const std::string& name, const char* icon, const char* tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*button, tooltip);
  button->add(*makeMaterialIcon(icon, 20));
  return button;
}

// A button holds a single child, so icon and label share a centred box that becomes that child.
Gtk::Button* faceButton(const std::string& name, const char* icon, const std::string& text) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  face->set_halign(Gtk::ALIGN_CENTER);
  face->pack_start(*makeMaterialIcon(icon, 18), Gtk::PACK_SHRINK);
  face->pack_start(*Gtk::make_managed<Gtk::Label>(text), Gtk::PACK_SHRINK);
  button->add(*face);
  return button;
}

// A choice list whose rows may lead with a coloured dot: `dotOf` answers the dot of a row's id, none for no dot.
void showDots(Gtk::ComboBoxText& combo, std::function<std::optional<Color>(const std::string& id)> dotOf) {
  // The dot is asked for whenever a row is rendered, not stored in the model, so a colour that
  // depends on the theme needs only a redraw. A list whose first cell is not a text renderer keeps
  // its plain rows.
  std::vector<Gtk::CellRenderer*> cells = combo.get_cells();
  auto* text = cells.empty() ? nullptr : dynamic_cast<Gtk::CellRendererText*>(cells.front());
  if (text == nullptr) return;
  GtkComboBox* box = GTK_COMBO_BOX(combo.gobj());
  combo.set_cell_data_func(*text, [box, text, dotOf = std::move(dotOf)](const Gtk::TreeModel::const_iterator& row) {
    gchar* label = nullptr;
    gchar* id = nullptr;
    // The text list's own columns: the label, then the id.
    GtkTreeIter iter = *row.gobj();
    // The call hands out newly allocated strings, or null for an unset column, which is why both
    // are freed below after their last use. The -1 ends the column list.
    gtk_tree_model_get(gtk_combo_box_get_model(box), &iter, 0, &label, 1, &id, -1);
    const std::string shown = label ? label : "";
    const std::optional<Color> dot = dotOf(id ? id : "");
    g_free(label);
    g_free(id);
    // The row text goes into markup, so characters such as & and < must be escaped first;
    // otherwise the markup would fail to parse and the row would lose its text.
    const Glib::ustring escaped = Glib::Markup::escape_text(shown);
    text->property_markup() =
        dot ? "<span foreground=\"" + dot->css() + "\">\u25cf</span>  " + escaped.raw() : escaped.raw();
  });
}

}  // namespace

DamageItemInputDialog::DamageItemInputDialog(platform::ProviderContainer& container, DamageItemInputDialogInputs inputs,
                                             bool narrow, std::function<void()> onCancel,
                                             std::function<void(DamageItemData)> onConfirm)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      narrow_(narrow),
      onCancel_(std::move(onCancel)),
      onConfirm_(std::move(onConfirm)),
      save_(std::move(inputs.save)) {
  // Only `save` was moved out of the inputs in the initialiser list, so the item and the bounding
  // box can still be read here.
  set_name(kDamageItemInputDialogName);
  // A plain box takes no focus by default. The dialog needs it so that it can grab the focus
  // itself when it is shown.
  set_can_focus(true);
  const DamageItemFormValues initial = initialDamageItemForm(inputs.damageItem.get());
  // The controller must exist before build(), which binds the editor to it by reference.
  description_ = std::make_unique<MarkdownRichEditorController>(initial.descriptionMarkdown);
  build(initial, inputs.damageItem != nullptr, areaBadgeText(inputs.boundingBox));
  // Comes after build() because applyTheme() dereferences the widgets made there.
  followScreenTheme(*this, [this](const ThemeData& theme) { applyTheme(theme); });
  show_all();
}

DamageItemInputDialog::~DamageItemInputDialog() {
  // The window can outlive the dialog, and the handler captures `this`; a key pressed later would
  // otherwise reach a destroyed object.
  keys_.disconnect();
  // The editor borrows the controller: it goes first.
  if (editor_ != nullptr) {
    // Taken out of its parent before the delete, so the container no longer holds the editor when
    // its own teardown runs.
    if (Gtk::Container* parent = editor_->get_parent()) parent->remove(*editor_);
    delete editor_;
    editor_ = nullptr;
  }
  description_->dispose();
}

// Creates the widgets for one of two layouts, and several members stay null depending on the
// choice. A narrow page has no entry card, icon tile, subtitle or hint; without an area text there
// is no badge in either layout. Code that uses these members must check `narrow_` or the pointer,
// as applyTheme() and answer() do.
void DamageItemInputDialog::build(const DamageItemFormValues& initial, bool editing,
                                  const std::optional<std::string>& area) {
  const DamageItemDialogTexts texts = damageItemDialogTexts(editing);
  const int margin = narrow_ ? 16 : 24;
  if (narrow_) {
    card_ = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
    card_->set_orientation(Gtk::ORIENTATION_VERTICAL);
    pack_start(*card_, true, true);
  } else {
    entry_ = Gtk::make_managed<DialogEntryCard>(DialogEntryKind::damageItemInput);
    card_ = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
    card_->set_orientation(Gtk::ORIENTATION_VERTICAL);
    card_->set_size_request(kCardWidth, -1);
    entry_->add(*card_);
    pack_start(*entry_, true, true);
  }

  title_ = leftLabel(damageItemInputDialogPart("title"));
  title_->set_text(std::string(texts.title));
  close_ = damageItemInputDialogIconButton(damageItemInputDialogPart("close"), "close", "Close");
  close_->signal_clicked().connect([this] { cancel(); });
  // The badge is made here but packed later, since its place differs: under the subtitle in the
  // wide header, at the top of the form on a narrow page.
  if (area) {
    areaBadge_ = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
    area_ = leftLabel(damageItemInputDialogPart("area"));
    area_->set_text(*area);
    area_->set_margin_start(8);
    area_->set_margin_end(8);
    area_->set_margin_top(4);
    area_->set_margin_bottom(4);
    areaBadge_->pack_start(*area_, Gtk::PACK_SHRINK);
    areaBadge_->set_halign(Gtk::ALIGN_START);
  }

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->set_margin_start(narrow_ ? 4 : margin);
  header->set_margin_end(margin);
  header->set_margin_top(narrow_ ? 8 : margin);
  header->set_margin_bottom(narrow_ ? 8 : 16);
  if (narrow_) {
    header->pack_start(*close_, Gtk::PACK_SHRINK);
    header->pack_start(*title_, Gtk::PACK_EXPAND_WIDGET);
  } else {
    iconTile_ = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
    iconTile_->set_size_request(44, 44);
    iconTile_->set_valign(Gtk::ALIGN_START);
    auto* tileIcon = makeMaterialIcon("report_problem", 24);
    tileIcon->set_name(damageItemInputDialogPart("icon"));
    tileIcon->set_halign(Gtk::ALIGN_CENTER);
    tileIcon->set_valign(Gtk::ALIGN_CENTER);
    iconTile_->pack_start(*tileIcon, true, true);
    header->pack_start(*iconTile_, Gtk::PACK_SHRINK);
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    titles->pack_start(*title_, Gtk::PACK_SHRINK);
    subtitle_ = leftLabel(damageItemInputDialogPart("subtitle"));
    subtitle_->set_text(std::string(texts.subtitle));
    titles->pack_start(*subtitle_, Gtk::PACK_SHRINK);
    if (areaBadge_ != nullptr) titles->pack_start(*areaBadge_, Gtk::PACK_SHRINK);
    header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
    close_->set_valign(Gtk::ALIGN_START);
    header->pack_start(*close_, Gtk::PACK_SHRINK);
  }
  card_->pack_start(*header, Gtk::PACK_SHRINK);
  if (narrow_) card_->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, kFieldGap);
  form->set_margin_start(margin);
  form->set_margin_end(margin);
  form->set_margin_top(narrow_ ? 16 : 0);
  form->set_margin_bottom(16);
  if (narrow_ && areaBadge_ != nullptr) form->pack_start(*areaBadge_, Gtk::PACK_SHRINK);
  // Stacks a caption row over its control and appends the pair to the form, so the order of the
  // calls is the order on screen. `beside` sits at the end of the caption row. The caption is
  // remembered in `fieldLabels_` for theming, and the column is returned so that a caller can add
  // more beneath the control, as the name field does with its error.
  const auto field = [this, form](const char* caption, Gtk::Widget& control, Gtk::Widget* beside = nullptr) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    auto* labelRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    Gtk::Label* label = leftLabel("");
    label->set_text(caption);
    fieldLabels_.push_back(label);
    labelRow->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    if (beside != nullptr) labelRow->pack_end(*beside, Gtk::PACK_SHRINK);
    column->pack_start(*labelRow, Gtk::PACK_SHRINK);
    column->pack_start(control, Gtk::PACK_SHRINK);
    form->pack_start(*column, Gtk::PACK_SHRINK);
    return column;
  };

  name_ = Gtk::make_managed<Gtk::Entry>();
  name_->set_name(damageItemInputDialogPart("name"));
  name_->set_placeholder_text("Enter issue name");
  name_->set_text(initial.name);
  // Connected after the initial text is set: the handler dereferences `nameError_`, which is
  // created only a few lines below. From then on an edit, or a rewrite that changes the text,
  // clears the error.
  name_->signal_changed().connect([this] { nameError_->hide(); });
  rewriteName_ = LineItemDialogParts::rewriteButton(damageItemInputDialogPart("rewrite_name"));
  rewriteName_->signal_clicked().connect([this] { rewriteName(); });
  auto* nameRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  nameRow->pack_start(*name_, Gtk::PACK_EXPAND_WIDGET);
  nameRow->pack_start(*rewriteName_, Gtk::PACK_SHRINK);
  Gtk::Box* nameColumn = field("Damage Name *", *nameRow);
  nameError_ = leftLabel(damageItemInputDialogPart("name_error"));
  // Keeps the show_all() at the end of the constructor from revealing the error; confirm() shows
  // it explicitly.
  nameError_->set_no_show_all(true);
  nameColumn->pack_start(*nameError_, Gtk::PACK_SHRINK);

  // Allocated without make_managed, so the dialog owns the editor and deletes it in the
  // destructor, ahead of the controller it refers to.
  editor_ = new MarkdownRichEditor(*description_, true, kEditorHeight);
  editor_->set_name(damageItemInputDialogPart("description"));
  rewriteDescription_ = LineItemDialogParts::rewriteButton(damageItemInputDialogPart("rewrite_description"));
  rewriteDescription_->signal_clicked().connect([this] { rewriteDescription(); });
  field("Description *", *editor_, rewriteDescription_);

  type_ = Gtk::make_managed<Gtk::ComboBoxText>();
  type_->set_name(damageItemInputDialogPart("type"));
  // Rows carry the JSON form as their id and the readable form as their label. values() parses the
  // active id back, so the id must stay something DamageType::fromString understands.
  for (DamageType type : DamageType::values()) type_->append(std::string(type.toJson()), type.toString());
  type_->set_active_id(std::string(initial.damageType.toJson()));
  field("Assessment Type *", *type_);

  cause_ = Gtk::make_managed<Gtk::ComboBoxText>();
  cause_->set_name(damageItemInputDialogPart("cause"));
  cause_->set_tooltip_text("Select damage cause (optional)");
  cause_->append(kNoChoice, "Select cause");
  for (DamageCause cause : DamageCause::values()) {
    cause_->append(std::string(cause.toJson()), std::string(damageCauseChoiceLabel(cause)));
  }
  // An item without a cause selects the placeholder row, so the list shows "Select cause" and
  // values() reads it back as unset.
  cause_->set_active_id(initial.damageCause ? std::string(initial.damageCause->toJson()) : kNoChoice);
  field("Assessment Cause", *cause_);

  severity_ = Gtk::make_managed<Gtk::ComboBoxText>();
  severity_->set_name(damageItemInputDialogPart("severity"));
  for (std::string_view level : kDamageSeverityLevels) severity_->append(std::string(level), std::string(level));
  severity_->set_active_id(initial.severity);
  showDots(*severity_, [](const std::string& id) -> std::optional<Color> { return Color{severityDotColor(id)}; });
  field("Severity Level", *severity_);

  payout_ = Gtk::make_managed<Gtk::ComboBoxText>();
  payout_->set_name(damageItemInputDialogPart("payout"));
  payout_->set_tooltip_text("Select payout type (optional)");
  payout_->append(kNoChoice, "Select payout type");
  payout_->append(std::string(PolicyPayoutType(PolicyPayoutType::gradual).toJson()), "GRADUAL");
  payout_->append(std::string(PolicyPayoutType(PolicyPayoutType::sudden).toJson()), "SUDDEN");
  payout_->set_active_id(initial.policyPayoutType ? std::string(initial.policyPayoutType->toJson()) : kNoChoice);
  // A gradual payout borrows the dot colour of the "Medium" severity, a sudden one takes the
  // theme's error colour, and the placeholder row gets no dot. The error colour is read at render
  // time, so it follows a theme change once the list is redrawn.
  showDots(*payout_, [](const std::string& id) -> std::optional<Color> {
    if (id == PolicyPayoutType(PolicyPayoutType::gradual).toJson()) return Color{severityDotColor("Medium")};
    if (id == PolicyPayoutType(PolicyPayoutType::sudden).toJson()) {
      return ThemeStyleProvider::currentTheme().colorScheme.error;
    }
    return std::nullopt;
  });
  field("Policy Payout Type", *payout_);

  materials_ = Gtk::make_managed<Gtk::Entry>();
  materials_->set_name(damageItemInputDialogPart("materials"));
  materials_->set_placeholder_text("e.g., Drywall, Paint, Flooring");
  materials_->set_text(initial.materials);
  field("Materials Affected", *materials_);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  if (!narrow_) {
    // The form takes its natural height up to 700 - 260 = 440 pixels and scrolls beyond that. A
    // narrow page sets no cap, because there the scroller expands to fill the page.
    scroller->set_propagate_natural_height(true);
    // The card stays within its height: header, hint and actions take the rest.
    scroller->set_max_content_height(kCardMaxHeight - 260);
  }
  scroller->add(*form);
  card_->pack_start(*scroller, true, true);

  cancel_ = faceButton(damageItemInputDialogPart("cancel"), "close", "Cancel");
  cancel_->signal_clicked().connect([this] { cancel(); });
  confirm_ = faceButton(damageItemInputDialogPart("confirm"), "check", std::string(texts.confirmLabel));
  confirm_->get_style_context()->add_class("suggested-action");
  confirm_->signal_clicked().connect([this] { confirm(); });
  // The narrow layout ends in this branch: its buttons go into an action bar, and the keyboard
  // hint is not created.
  if (narrow_) {
    cancel_->set_relief(Gtk::RELIEF_NONE);
    Gtk::Box* bar = LineItemDialogParts::addActionBar(*card_, margin);
    bar->pack_start(*cancel_, Gtk::PACK_SHRINK);
    bar->pack_start(*confirm_, Gtk::PACK_SHRINK);
    card_->pack_start(*bar, Gtk::PACK_SHRINK);
    return;
  }
  hintBox_ = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  hint_ = leftLabel(damageItemInputDialogPart("hint"));
  hint_->set_text(std::string(texts.keyboardHint));
  hint_->set_xalign(0.5);
  hint_->set_margin_top(8);
  hint_->set_margin_bottom(8);
  hintBox_->pack_start(*hint_, Gtk::PACK_EXPAND_WIDGET);
  hintBox_->set_margin_start(margin);
  hintBox_->set_margin_end(margin);
  hintBox_->set_margin_top(8);
  card_->pack_start(*hintBox_, Gtk::PACK_SHRINK);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // Gives Cancel and the confirm button equal widths, whatever the length of the confirm label.
  actions->set_homogeneous(true);
  actions->set_margin_start(margin);
  actions->set_margin_end(margin);
  actions->set_margin_top(16);
  actions->set_margin_bottom(margin);
  actions->pack_start(*cancel_, Gtk::PACK_EXPAND_WIDGET);
  actions->pack_start(*confirm_, Gtk::PACK_EXPAND_WIDGET);
  card_->pack_start(*actions, Gtk::PACK_SHRINK);
}

// Can run any number of times. get_text() returns a label's text without its markup, so each pass
// wraps the same plain text in fresh styling instead of nesting the old. A label whose text
// changes later must be given markup again by whoever changes it, as confirm() does for the name
// error.
void DamageItemInputDialog::applyTheme(const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  if (narrow_) {
    card_->setDecoration(BoxDecoration{.color = scheme.surface});
  } else {
    card_->setDecoration(dec(theme).cardElevated());
    const int shadow = shadowExtent(dec(theme).cardElevated());
    card_->set_border_width(shadow);
    iconTile_->setDecoration(BoxDecoration{.color = scheme.primary, .radius = BorderRadius::circular(12)});
    // The tile's first child is the icon packed in build(). Its markup is rewritten with the same
    // glyph and size because the colour is part of the markup.
    if (auto* icon = dynamic_cast<Gtk::Label*>(iconTile_->get_children().front())) {
      icon->set_markup(materialIconMarkup("report_problem", 24, scheme.onPrimary));
    }
    subtitle_->set_markup(styledText(subtitle_->get_text(), theme.textTheme.bodyMedium, scheme.onSurfaceVariant));
    hintBox_->setDecoration(
        BoxDecoration{.color = scheme.surfaceVariant.withOpacity(0.5), .radius = BorderRadius::circular(8)});
    hint_->set_markup(styledText(hint_->get_text(), theme.textTheme.bodySmall, scheme.onSurfaceVariant));
  }
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.fontWeight = 700;
  title_->set_markup(styledText(title_->get_text(), titleStyle, scheme.onSurface));
  if (areaBadge_ != nullptr) {
    areaBadge_->setDecoration(
        BoxDecoration{.color = scheme.primary.withOpacity(0.1), .radius = BorderRadius::circular(6)});
    area_->set_markup(styledText(area_->get_text(), theme.textTheme.labelMedium, scheme.primary));
  }
  TextStyle labelStyle = theme.textTheme.labelLarge;
  labelStyle.fontWeight = 700;
  for (Gtk::Label* label : fieldLabels_) label->set_markup(styledText(label->get_text(), labelStyle, scheme.onSurface));
  // Restyled even while hidden or empty, so an error that is on screen during a theme change keeps
  // its words and takes the new colour.
  nameError_->set_markup(styledText(nameError_->get_text(), theme.textTheme.bodySmall, scheme.error));
  // The payout dots read the theme as they are drawn and hold no colour to update, so a redraw is
  // enough.
  payout_->queue_draw();
}

void DamageItemInputDialog::takeKeysOf(Gtk::Window& window) {
  // Dropping the former connection first makes a repeated call move the handler instead of
  // answering each key twice.
  keys_.disconnect();
  // The false connects the handler ahead of the window's default one, which is what passes keys on
  // to the focused widget. Returning true from it therefore keeps the key from that widget.
  keys_ = window.signal_key_press_event().connect([this](GdkEventKey* event) { return onWindowKey(event); }, false);
}

void DamageItemInputDialog::startEntry() {
  if (entry_ != nullptr) entry_->start();
}

bool DamageItemInputDialog::onWindowKey(GdkEventKey* event) {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  // Returning false leaves the key to the window, so keys typed into controls outside the dialog
  // work as usual.
  if (focus == nullptr || !isWithin(focus, *this)) return false;
  const bool inDescription = editor_ != nullptr && isWithin(focus, *editor_);
  // The key answer is told whether the focus is in the description editor. Both outcomes go
  // through confirm() and cancel(), so keys meet the same guards as the buttons.
  return answerDialogKey(
      *event, inDescription, [this] { confirm(); }, [this] { cancel(); });
}

bool DamageItemInputDialog::rewriting() const { return rewriting_.has_value(); }

// Reads the widgets without validating them; confirmDamageItemForm() judges the result. The
// severity is the row id itself, while type, cause and payout are parsed from theirs.
DamageItemFormValues DamageItemInputDialog::values() const {
  DamageItemFormValues values;
  values.name = name_->get_text();
  values.descriptionMarkdown = description_->markdown();
  values.materials = materials_->get_text();
  values.damageType = DamageType::fromString(type_->get_active_id().raw());
  const std::string cause = cause_->get_active_id();
  // An empty id means that no row is active and kNoChoice that the placeholder is; both leave the
  // cause unset, and only a real id is parsed.
  if (!cause.empty() && cause != kNoChoice) values.damageCause = DamageCause::fromString(cause);
  values.severity = severity_->get_active_id();
  const std::string payout = payout_->get_active_id();
  if (!payout.empty() && payout != kNoChoice) values.policyPayoutType = PolicyPayoutType::fromString(payout);
  return values;
}

void DamageItemInputDialog::answer(std::function<void()> callback) {
  // Set before the card runs back and not reset anywhere, so a second click or key during that
  // animation cannot produce a second answer.
  answered_ = true;
  if (entry_ == nullptr) {
    // The callback may lead to the dialog being closed, so no member is touched after it.
    callback();
    return;
  }
  entry_->runBack(std::move(callback));
}

// Takes the form through validation, then the optional save, then the answer. A refusal returns
// before any state changes, so the user can correct the form and confirm again.
void DamageItemInputDialog::confirm() {
  if (rewriting() || saving_ || answered_) return;
  auto result = confirmDamageItemForm(values());
  if (const auto* refusal = std::get_if<DamageItemFormRefusal>(&result)) {
    // A missing name is shown under its field and goes away with the next edit; other refusals
    // have no label of their own and appear as a toast.
    if (*refusal == DamageItemFormRefusal::nameMissing) {
      const ThemeData& theme = ThemeStyleProvider::currentTheme();
      nameError_->set_markup(
          styledText(std::string(refusalText(*refusal)), theme.textTheme.bodySmall, theme.colorScheme.error));
      nameError_->show();
    } else {
      showErrorToast(*this, std::string(refusalText(*refusal)));
    }
    return;
  }
  DamageItemData data = std::get<DamageItemData>(std::move(result));
  if (save_) {
    // Set before the work is spawned, so the guards already hold while it runs, and a failure
    // handled inside it can release them afterwards.
    setSaving(true);
    platform::spawn(scope_, runSave(this, std::move(data), scope_.token()));
    return;
  }
  answer([this, data = std::move(data)] {
    // Copied first: the caller closes the dialog from it.
    auto onConfirm = onConfirm_;
    if (onConfirm) onConfirm(data);
  });
}

// A static coroutine that takes the record and token by value, so both live in its own frame
// across the wait. `self` may be gone by then, so the token is checked before it is used again.
platform::Future<void> DamageItemInputDialog::runSave(DamageItemInputDialog* self, DamageItemData data,
                                                      platform::CancellationToken token) {
  // The saver gets a copy, because the same record is passed to `onConfirm_` once the save has
  // succeeded.
  platform::Future<void> saving = self->save_(data);
  // Turns a failed save into a value, null on success, so the cancellation check comes first in
  // either case.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
  if (token.isCancelled()) co_return;
  if (failure) {
    // Releases the controls with the entered values untouched. `answered_` is still false here, so
    // the user can confirm again or cancel. After a success the saving state is left on until the
    // dialog closes.
    self->setSaving(false);
    co_return;
  }
  self->answer([self, data = std::move(data)] {
    auto onConfirm = self->onConfirm_;
    if (onConfirm) onConfirm(data);
  });
}

// Turning it off enables every listed control without looking at the rewrite state. That holds
// because confirm() refuses to start a save during a rewrite, and startRewrite() refuses during a
// save, so the two never overlap.
void DamageItemInputDialog::setSaving(bool saving) {
  saving_ = saving;
  for (Gtk::Widget* control :
       {static_cast<Gtk::Widget*>(name_), static_cast<Gtk::Widget*>(materials_), static_cast<Gtk::Widget*>(type_),
        static_cast<Gtk::Widget*>(cause_), static_cast<Gtk::Widget*>(severity_), static_cast<Gtk::Widget*>(payout_),
        static_cast<Gtk::Widget*>(editor_), static_cast<Gtk::Widget*>(rewriteName_),
        static_cast<Gtk::Widget*>(rewriteDescription_), static_cast<Gtk::Widget*>(close_),
        static_cast<Gtk::Widget*>(cancel_), static_cast<Gtk::Widget*>(confirm_)}) {
    if (control != nullptr) control->set_sensitive(!saving);
  }
}

void DamageItemInputDialog::cancel() {
  // A cancel during a save or rewrite is dropped, not queued; the user has to ask again once the
  // work is done.
  if (rewriting() || saving_ || answered_) return;
  answer([this] {
    auto onCancel = onCancel_;
    if (onCancel) onCancel();
  });
}

void DamageItemInputDialog::rewriteName() { startRewrite(Field::name); }
void DamageItemInputDialog::rewriteDescription() { startRewrite(Field::description); }

void DamageItemInputDialog::startRewrite(Field field) {
  if (rewriting() || saving_ || answered_) return;
  const std::string text = field == Field::name ? name_->get_text().raw() : description_->markdown();
  // Trimming serves only the blank test: "   " is refused with a warning, while " wet wall " goes
  // to the rewrite with its spaces.
  if (trimText(text).empty()) {
    showWarningToast(*this, std::string(kRewriteBlankWarning));
    return;
  }
  // Comes before the spawn so that the reset at the end of runRewrite() is the later of the two
  // calls; the other way round, a run that finished at once would leave the dialog busy.
  setRewriting(field);
  platform::spawn(scope_, runRewrite(this, field, text, scope_.token()));
}

// Takes the field being rewritten, or nothing once the rewrite is over. An empty optional equals
// neither field, so the end of a rewrite clears both busy looks and enables the controls. During a
// name rewrite only the name's button looks busy, yet both rewrite buttons are disabled.
void DamageItemInputDialog::setRewriting(std::optional<Field> field) {
  rewriting_ = field;
  const bool idle = !field;
  // The busy look first: it sets the button's sensitivity of its own.
  rewriteName_->setBusy(field == Field::name);
  rewriteDescription_->setBusy(field == Field::description);
  for (Gtk::Widget* control : {static_cast<Gtk::Widget*>(name_), static_cast<Gtk::Widget*>(rewriteName_),
                               static_cast<Gtk::Widget*>(rewriteDescription_), static_cast<Gtk::Widget*>(close_),
                               static_cast<Gtk::Widget*>(cancel_), static_cast<Gtk::Widget*>(confirm_)}) {
    control->set_sensitive(idle);
  }
}

// Ends in one of three ways: a failure is logged and the form stays as it was, a new text replaces
// the field, or no text changes nothing. All of them reach the reset at the bottom unless the
// token was cancelled, in which case `self` is not touched.
platform::Future<void> DamageItemInputDialog::runRewrite(DamageItemInputDialog* self, Field field, std::string text,
                                                         platform::CancellationToken token) {
  platform::Future<LineItemDialogParts::RewriteResult> rewriting =
      LineItemDialogParts::rewriteText(self->container_, std::move(text), token);
  const LineItemDialogParts::RewriteResult result = co_await rewriting;
  if (token.isCancelled()) co_return;
  if (result.failure) {
    logError(std::string(field == Field::name ? kRewriteNameFailure : kRewriteDescriptionFailure) +
             describeException(result.failure).text);
  } else if (result.text && field == Field::name) {
    self->name_->set_text(*result.text);
  } else if (result.text) {
    platform::Future<void> replacing = self->description_->setMarkdown(*result.text);
    co_await replacing;
    // Replacing the description is itself a wait in which the dialog can go away, so the token is
    // checked a second time before the reset.
    if (token.isCancelled()) co_return;
  }
  self->setRewriting(std::nullopt);
}

platform::Future<std::optional<DamageItemData>> showDamageItemInputDialog(Gtk::Widget& context,
                                                                          platform::ProviderContainer& container,
                                                                          DamageItemInputDialogInputs inputs) {
  // The layout is decided once, when the dialog opens; `narrow_` is not changed later, so a window
  // resized while it is open keeps the layout it started with.
  const bool narrow = isMobile(context);
  auto* window = dynamic_cast<Gtk::Window*>(context.get_toplevel());
  const int width = window ? window->get_allocated_width() : kCardWidth;
  const int height = window ? window->get_allocated_height() : kCardMaxHeight;
  DamageItemInputDialog* shown = nullptr;
  platform::Future<std::optional<std::optional<DamageItemData>>> closing =
      showOverlayDialog<std::optional<DamageItemData>>(
          context,
          [&](OverlayDialogComplete<std::optional<DamageItemData>> complete) {
            // A cancel completes with a present but empty inner optional, a confirm with one that
            // holds the record. The builder moves `inputs` into the dialog, so they cannot be used
            // after it.
            auto dialog = std::make_unique<DamageItemInputDialog>(
                container, std::move(inputs), narrow, [complete] { complete(std::optional<DamageItemData>()); },
                [complete](DamageItemData data) { complete(std::optional<DamageItemData>(std::move(data))); });
            // Asks for the window's size as measured at opening, which makes the narrow dialog a
            // full page.
            if (narrow) dialog->set_size_request(width, height);
            shown = dialog.get();
            return std::unique_ptr<Gtk::Widget>(std::move(dialog));
          },
          OverlayDialogOptions{.barrierDismissible = false});
  // `shown` does not own the dialog. If no dialog was built, or the overlay has already finished,
  // the pointer is null or may be stale, so it is used only while the closing is still pending,
  // and not at all after the wait below.
  if (shown != nullptr && !closing.isReady()) {
    if (window != nullptr) shown->takeKeysOf(*window);
    shown->startEntry();
    // onWindowKey() ignores keys while the focus is outside the dialog, so the focus moves in at
    // once and Escape and Enter work before the user clicks anything.
    shown->grab_focus();
  }
  std::optional<std::optional<DamageItemData>> answer = co_await closing;
  // Folds two levels into one: an absent outer value means the overlay went without an answer, an
  // empty inner one means cancel, and the caller gets none for both.
  co_return answer ? *answer : std::nullopt;
}

}  // namespace tessarel
