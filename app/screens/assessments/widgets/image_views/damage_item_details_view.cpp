/*
 * Builds the pane for one damage item and turns its edits into change objects for the caller.
 * build throws the whole widget tree away and makes it again, on a theme change and on entering or
 * leaving heading edit, so editingHeading_ and inputs_ carry what must outlast a rebuild. The
 * heading is edited in place through headingField_, while the two long texts go through a dialog
 * awaited in runEditText. An edit leaves inputs_.damageItem as it was and reaches the outside
 * through onUpdate alone.
 */
#include "app/screens/assessments/widgets/image_views/damage_item_details_view.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <cctype>
#include <string>
#include <utility>

#include "app/screens/assessments/widgets/line_item_views/edit_text_dialog.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/pango_markup.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr const char* kName = "damage_item_details";
constexpr int kInset = 12;
constexpr std::uint32_t kGreen = 0xFF10B981;

std::string part(const std::string& suffix) { return std::string(kName) + "_" + suffix; }

Gtk::Label* styledLabel(const std::string& name, const std::string& text, const TextStyle& style, Color color) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  // A natural width of about one character keeps long text from asking for a wide pane; the label
  // then wraps at whatever width its parent allots.
  label->set_max_width_chars(1);
  label->set_markup(styledText(text, style, color));
  return label;
}

// The style comes by value, so the theme's own copy stays as it is. Without a weight the style
// keeps the one it had.
TextStyle sized(TextStyle style, double points, std::optional<int> weight = std::nullopt) {
  style.fontSize = points;
  if (weight) style.fontWeight = *weight;
  return style;
}

Gtk::Button* iconButton(const std::string& name, const char* icon, const std::string& action, Color color,
                        std::function<void()> onTap) {
  Gtk::Label* face = makeMaterialIcon(icon, 16);
  // The markup set here replaces the icon's first one in order to give it the wanted colour.
  face->set_markup(materialIconMarkup(icon, 16, color));
  auto* button = makeIconButton(*face, action);
  button->set_name(name);
  button->signal_clicked().connect(std::move(onTap));
  return button;
}

// A card of the pane: its title and header actions over its body.
Gtk::Box* titledCard(Gtk::Box& column, const ThemeData& theme, const std::string& title, Gtk::Widget* action) {
  auto* card = Gtk::make_managed<DecoratedBox>(dec(theme).card());
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  inner->set_border_width(12);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*styledLabel("", title, sized(theme.textTheme.titleSmall, 12, 600), theme.colorScheme.onSurface),
                     Gtk::PACK_EXPAND_WIDGET);
  // The action may be null, as the read-only text cards pass it; the title then has the header to
  // itself.
  if (action != nullptr) header->pack_end(*action, Gtk::PACK_SHRINK);
  inner->pack_start(*header, Gtk::PACK_SHRINK);
  card->pack_start(*inner, Gtk::PACK_SHRINK);
  column.pack_start(*card, Gtk::PACK_SHRINK);
  // Callers get the inner box rather than the card, so what they pack lands under the header and
  // inside the border.
  return inner;
}

}  // namespace

DamageItemDetailsView::DamageItemDetailsView(platform::ProviderContainer& container, DamageItemDetailsInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), inputs_(std::move(inputs)) {
  // The constructor calls no build itself; it leaves that to the theme callback. inputs_ is filled
  // before the callback is registered because build dereferences inputs_.damageItem, which must
  // not be null.
  set_name(kName);
  followScreenTheme(*this, [this](const ThemeData& theme) { build(theme); });
}

DamageItemDetailsView::~DamageItemDetailsView() = default;

void DamageItemDetailsView::build(const ThemeData& theme) {
  discardChildren(*this);
  // The old entry went with the discarded children. Clearing the pointer keeps saveHeading and
  // editHeading from using it; headingRow sets it again only while the heading is being edited.
  headingField_ = nullptr;
  const DamageItem& item = *inputs_.damageItem;
  const ColorScheme& scheme = theme.colorScheme;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_border_width(kInset);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  Gtk::Label* id = styledLabel(part("id"), "ID: " + item.id.value_or(""), sized(theme.textTheme.bodySmall, 10),
                               scheme.onSurface.withOpacity(0.6));
  // Undoes the wrapping from styledLabel: an id stays on one line and ends in an ellipsis when it
  // is too long. An item without an id shows just "ID: ".
  id->set_line_wrap(false);
  id->set_ellipsize(Pango::ELLIPSIZE_END);
  top->pack_start(*id, Gtk::PACK_SHRINK);
  top->pack_start(*headingRow(theme), Gtk::PACK_SHRINK);
  column->pack_start(*top, Gtk::PACK_SHRINK);
  column->pack_start(*complianceCard(theme), Gtk::PACK_SHRINK);
  column->pack_start(*textCard(theme, DamageTextField::description), Gtk::PACK_SHRINK);
  column->pack_start(*textCard(theme, DamageTextField::explanation), Gtk::PACK_SHRINK);
  if (inputs_.bounded) {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // With no horizontal scrolling the column is held to the view's width, which is what makes its
    // labels wrap; only the height scrolls.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->add(*column);
    pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  } else {
    pack_start(*column, Gtk::PACK_SHRINK);
    auto* close = Gtk::make_managed<Gtk::Button>();
    close->set_name(part("close"));
    close->add(*styledLabel("", "Close", sized(theme.textTheme.labelLarge, 12), scheme.primary));
    close->set_size_request(-1, 36);
    close->set_margin_start(kInset);
    close->set_margin_end(kInset);
    close->set_margin_bottom(kInset);
    close->set_sensitive(static_cast<bool>(inputs_.onClose));
    close->signal_clicked().connect([this] {
      if (inputs_.onClose) inputs_.onClose();
    });
    pack_start(*close, Gtk::PACK_SHRINK);
  }
  // GTK 3 widgets start hidden, so every rebuild has to show its new children.
  show_all();
}

void DamageItemDetailsView::rebuild() { build(ThemeStyleProvider::currentTheme()); }

// Makes one of three rows: the entry with save and cancel while editing, a bare label when
// read-only, or a label with a pencil that reacts to a tap. Editing is tested first, which cannot
// clash with read-only because editHeading refuses to start there.
Gtk::Widget* DamageItemDetailsView::headingRow(const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (editingHeading_) {
    headingField_ = Gtk::make_managed<Gtk::Entry>();
    headingField_->set_name(part("heading_field"));
    headingField_->set_text(damageHeadingPrefill(*inputs_.damageItem));
    // Enter in the field takes the same path as the save button.
    headingField_->signal_activate().connect([this] { saveHeading(); });
    row->pack_start(*headingField_, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(*iconButton(part("heading_save"), "check", "Save", Color{kGreen}, [this] { saveHeading(); }),
                    Gtk::PACK_SHRINK);
    row->pack_start(
        *iconButton(part("heading_cancel"), "close", "Cancel", scheme.error, [this] { cancelHeadingEdit(); }),
        Gtk::PACK_SHRINK);
    return row;
  }
  Gtk::Label* heading = styledLabel(part("heading"), damageHeadingText(*inputs_.damageItem),
                                    sized(theme.textTheme.titleSmall, 13, 600), scheme.onSurface);
  // The line limit works only together with wrapping and an ellipsis: a heading longer than four
  // lines is cut at the end of the fourth.
  heading->set_lines(4);
  heading->set_ellipsize(Pango::ELLIPSIZE_END);
  if (inputs_.isReadOnly) {
    row->pack_start(*heading, Gtk::PACK_EXPAND_WIDGET);
    return row;
  }
  // A label and a box have no input window of their own. The event box receives the release for
  // the whole row, and being invisible it paints no background over the card.
  auto* tap = Gtk::make_managed<Gtk::EventBox>();
  tap->set_visible_window(false);
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  face->pack_start(*heading, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Label* pencil = makeMaterialIcon("edit", 14);
  pencil->set_name(part("heading_edit"));
  pencil->set_markup(materialIconMarkup("edit", 14, scheme.primary));
  face->pack_start(*pencil, Gtk::PACK_SHRINK);
  tap->add(*face);
  tap->signal_button_release_event().connect(
      [this](GdkEventButton*) {
        editHeading();
        return true;
      },
      false);
  row->pack_start(*tap, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// Shows either a "No data" row or some entries followed by a chip, as complianceListLook decides:
// a missing chipText selects the row. The holder exists because titledCard packs its card into a
// column and returns only the inner box, while build needs one widget to place.
Gtk::Widget* DamageItemDetailsView::complianceCard(const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  // One handler is copied into the header button and into the row or the chip, so they all do the
  // same; without a callback a tap does nothing.
  const auto tapCompliance = [this] {
    if (inputs_.onCodeComplianceTap) inputs_.onCodeComplianceTap();
  };
  Gtk::Box* card =
      titledCard(*holder, theme, "Code Compliance",
                 iconButton(part("compliance"), "gavel", "Code Compliance", scheme.primary, tapCompliance));
  const std::optional<std::vector<CodeCompliance>>& compliances = inputs_.damageItem->codeCompliances;
  const ComplianceListLook look = complianceListLook(compliances);
  if (!look.chipText) {
    auto* none = Gtk::make_managed<Gtk::Button>();
    none->set_name(part("compliance_none"));
    none->set_relief(Gtk::RELIEF_NONE);
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    face->pack_start(*makeMaterialIcon("info_outline", 14), Gtk::PACK_SHRINK);
    face->pack_start(
        *styledLabel("", "No data", sized(theme.textTheme.bodySmall, 10), scheme.onSurface.withOpacity(0.6)),
        Gtk::PACK_EXPAND_WIDGET);
    face->pack_start(*makeMaterialIcon("chevron_right", 14), Gtk::PACK_SHRINK);
    none->add(*face);
    none->signal_clicked().connect(tapCompliance);
    card->pack_start(*none, Gtk::PACK_SHRINK);
    return holder;
  }
  // The list is dereferenced unchecked, so the rule must give a card count above zero only for a
  // list that is present and at least that long.
  for (std::size_t index = 0; index < look.cards; ++index) {
    const CodeCompliance& compliance = (*compliances)[index];
    const std::string name = part("compliance_" + std::to_string(index));
    auto* entry = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    auto* badges = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    // An unknown category shows as received ("Plumbing"); the typed one stands for a member's own text.
    const std::string category =
        complianceCategoryText(compliance.rawCategory ? std::nullopt : compliance.category, compliance.rawCategory);
    // The colour is looked up from the category as written, before the upper-case copy is made. A
    // category without a colour of its own falls back to the primary one.
    const std::optional<std::uint32_t> categoryColor = complianceCategoryColor(category);
    auto* badge = Gtk::make_managed<DecoratedBox>(BoxDecoration{
        .color = categoryColor ? Color{*categoryColor} : scheme.primary, .radius = BorderRadius::circular(4)});
    std::string upper = category;
    // toupper is undefined for negative values, which the bytes of non-ASCII text are where char
    // is signed; hence the cast. "Plumbing" becomes "PLUMBING".
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Gtk::Label* badgeText =
        styledLabel(name + "_category", upper, sized(theme.textTheme.labelSmall, 8, 600), Color{0xFFFFFFFF});
    badgeText->set_margin_start(6);
    badgeText->set_margin_end(6);
    badge->pack_start(*badgeText, Gtk::PACK_SHRINK);
    badges->pack_start(*badge, Gtk::PACK_SHRINK);
    // An entry whose status gives no value gets no mark at all. Any status other than compliant
    // shows the exclamation icon, in the error colour if it has none of its own.
    if (const std::optional<ComplianceStatus> status = complianceStatusOf(compliance.status, std::nullopt)) {
      const std::optional<std::uint32_t> statusColor = complianceStatusColor(*status);
      auto* statusBadge = Gtk::make_managed<DecoratedBox>(
          BoxDecoration{.color = statusColor ? Color{*statusColor} : scheme.error, .circle = true});
      Gtk::Label* mark = makeMaterialIcon(*status == ComplianceStatus::compliant ? "check" : "priority_high", 10);
      mark->set_name(name + "_status");
      mark->set_markup(materialIconMarkup(*status == ComplianceStatus::compliant ? "check" : "priority_high", 10,
                                          Color{0xFFFFFFFF}));
      statusBadge->pack_start(*mark, Gtk::PACK_SHRINK);
      badges->pack_start(*statusBadge, Gtk::PACK_SHRINK);
    }
    entry->pack_start(*badges, Gtk::PACK_SHRINK);
    Gtk::Label* code =
        styledLabel(name + "_code", compliance.code, sized(theme.textTheme.bodySmall, 10, 600), scheme.primary);
    code->set_lines(3);
    code->set_ellipsize(Pango::ELLIPSIZE_END);
    entry->pack_start(*code, Gtk::PACK_SHRINK);
    if (const std::optional<std::string> description =
            complianceDescriptionText(compliance.description, std::nullopt)) {
      Gtk::Label* text = styledLabel(name + "_description", *description, sized(theme.textTheme.bodySmall, 9),
                                     scheme.onSurface.withOpacity(0.6));
      text->set_lines(2);
      text->set_ellipsize(Pango::ELLIPSIZE_END);
      entry->pack_start(*text, Gtk::PACK_SHRINK);
    }
    card->pack_start(*entry, Gtk::PACK_SHRINK);
  }
  auto* chip = Gtk::make_managed<Gtk::Button>();
  chip->set_name(part("compliance_chip"));
  chip->set_halign(Gtk::ALIGN_START);
  Gtk::Label* chipText = styledLabel("", *look.chipText, sized(theme.textTheme.labelSmall, 10, 600), scheme.primary);
  // The chip is start-aligned and takes its width from its text. With the wrapping and
  // one-character width of styledLabel it would shrink to a narrow column, so both are undone.
  chipText->set_line_wrap(false);
  chipText->set_max_width_chars(-1);
  chip->add(*chipText);
  chip->signal_clicked().connect(tapCompliance);
  card->pack_start(*chip, Gtk::PACK_SHRINK);
  return holder;
}

// Serves both long texts: the look supplies the title, the placeholder and the key from which the
// widget names come. The key "description", for example, gives "damage_item_details_description"
// for the body and the same with "_edit" for the pencil.
Gtk::Widget* DamageItemDetailsView::textCard(const ThemeData& theme, DamageTextField field) {
  const ColorScheme& scheme = theme.colorScheme;
  const DamageTextFieldLook look = damageTextFieldLook(field);
  const std::string key(look.key);
  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  Gtk::Button* pencil = nullptr;
  if (!inputs_.isReadOnly) {
    pencil = iconButton(part(key + "_edit"), "edit", "Edit " + std::string(look.title), scheme.primary,
                        [this, field] { editText(field); });
  }
  Gtk::Box* card = titledCard(*holder, theme, std::string(look.title), pencil);
  Gtk::Widget* body = nullptr;
  if (const std::optional<std::string> text = damageTextOf(*inputs_.damageItem, field)) {
    // A wrapping label takes the height its text needs at the card's width; a text view outside a scroller
    // reports only the part it has laid out.
    auto* markdown = styledLabel("", "", sized(theme.textTheme.bodySmall, 11), scheme.onSurface);
    MarkdownMarkupStyle style;
    style.linkColor = scheme.primary;
    style.codeBackground = scheme.surfaceContainerHighest;
    // set_markup replaces everything styledLabel had set, so the outer span states the size and
    // colour again for text that the markdown leaves unstyled.
    markdown->set_markup("<span size=\"11pt\" foreground=\"" + scheme.onSurface.css() + "\">" +
                         markdownToPangoMarkup(*text, style) + "</span>");
    body = markdown;
  } else {
    body = styledLabel("", std::string(look.emptyText), sized(theme.textTheme.bodySmall, 11),
                       scheme.onSurface.withOpacity(0.6));
  }
  // Text and placeholder get the same name, so the body is found under it whether or not the item
  // has text.
  body->set_name(part(key));
  if (inputs_.isReadOnly) {
    card->pack_start(*body, Gtk::PACK_SHRINK);
    return holder;
  }
  auto* tap = Gtk::make_managed<Gtk::EventBox>();
  tap->set_visible_window(false);
  tap->add(*body);
  // Connected to run before the default handler; returning true ends the event here, so widgets
  // further up do not see the release.
  tap->signal_button_release_event().connect(
      [this, field](GdkEventButton*) {
        editText(field);
        return true;
      },
      false);
  card->pack_start(*tap, Gtk::PACK_SHRINK);
  return holder;
}

void DamageItemDetailsView::editHeading() {
  if (inputs_.isReadOnly || editingHeading_) return;
  // The flag must be set before the rebuild, since headingRow reads it, and focus can be given
  // only afterwards, when the entry exists. A second call during an edit returns early and so
  // leaves the typed text alone.
  editingHeading_ = true;
  rebuild();
  if (headingField_ != nullptr) headingField_->grab_focus();
}

void DamageItemDetailsView::saveHeading() {
  if (!editingHeading_ || headingField_ == nullptr) return;
  // The text is copied out first because the rebuild discards the entry. The caller is told last,
  // when the view has already left edit mode, and nothing here touches the view after that call.
  // The text is not checked, so an empty one is passed on too.
  const std::string text = headingField_->get_text();
  editingHeading_ = false;
  rebuild();
  if (inputs_.onUpdate) inputs_.onUpdate(damageHeadingUpdate(text));
}

// Drops the typed text: the heading is built again from the item and onUpdate is not called.
void DamageItemDetailsView::cancelHeadingEdit() {
  if (!editingHeading_) return;
  editingHeading_ = false;
  rebuild();
}

void DamageItemDetailsView::editText(DamageTextField field) {
  if (inputs_.isReadOnly) return;
  // The work is tied to scope_, and its token goes along so that the coroutine can tell after the
  // dialog whether the view is still there.
  platform::spawn(scope_, runEditText(this, field, scope_.token()));
}

// A static coroutine with its own copy of the token: the copy lives in the coroutine's frame and
// can be asked even when the view is gone. After the wait, self must not be touched until the
// token has been checked.
platform::Future<void> DamageItemDetailsView::runEditText(DamageItemDetailsView* self, DamageTextField field,
                                                          platform::CancellationToken token) {
  const DamageTextFieldLook look = damageTextFieldLook(field);
  platform::Future<std::optional<std::string>> asking =
      showEditTextDialog(*self, self->container_, std::string(look.dialogTitle),
                         damageTextOf(*self->inputs_.damageItem, field).value_or(""));
  const std::optional<std::string> text = co_await asking;
  // Only a missing result ends the edit without an update. An empty string is still a result, so
  // clearing the text in the dialog is sent to the caller.
  if (token.isCancelled() || !text) co_return;
  if (self->inputs_.onUpdate) self->inputs_.onUpdate(damageTextUpdate(field, *text));
}

}  // namespace tessarel
