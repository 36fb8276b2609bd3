/*
 * Builds the two views that ask for a location name and returns the answer as a future. Each show
 * function hands a builder to an overlay helper; the builder lays out the widgets and connects
 * them to a completion callback, which takes a name or nullopt. The builder also passes its entry
 * field back through a shared cell, so the show function can focus it afterwards. Typed names go
 * through acceptedLocationName first, while names picked from the list are returned as they are.
 */
#include "app/screens/assessments/widgets/image_views/image_location_dialogs.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <utility>

#include "app/services/images/image_location_groups.h"
#include "app/services/images/image_location_name.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/modal_bottom_sheet.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kDialogWidth = 340;
constexpr int kSheetListHeight = 320;

// The label is managed, so the container it is packed into owns it and callers must not delete it.
// Long text wraps instead of widening the view.
Gtk::Label* locationTextLabel(const std::string& name, const std::string& text, const TextStyle& style, Color color) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_markup(styledText(text, style, color));
  return label;
}

// The field's name trimmed, or the empty-name toast over the field and none.
std::optional<std::string> submittedName(Gtk::Entry& field) {
  std::optional<std::string> name = acceptedLocationName(field.get_text().raw());
  if (!name) showErrorToast(field, kLocationNameEmptyMessage);
  return name;
}

// Returns the card to the caller and writes its entry to `focus`; the entry belongs to the card,
// so that pointer is good only while the card exists. The handlers capture `complete` by copy
// because the reference is tied to the builder's call, while the buttons live on after it.
std::unique_ptr<Gtk::Widget> buildEditDialog(const std::string& currentLocation, std::size_t imageCount,
                                             Gtk::Entry*& focus, const OverlayDialogComplete<std::string>& complete) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto card = std::make_unique<DecoratedBox>(dec(theme).cardElevated());
  card->set_name("edit_location_dialog");
  // The lambda takes a raw pointer because the unique_ptr is moved out on return; the widget
  // itself stays at the same address.
  followScreenTheme(*card,
                    [shown = card.get()](const ThemeData& now) { shown->setDecoration(dec(now).cardElevated()); });
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  const int shadow = shadowExtent(dec(theme).cardElevated());
  // The width is a minimum and GTK counts margins on top of it. With a shadow extent of 10 the
  // side margins are 34 each, so the card asks for at least 340 + 34 + 34 = 408; the top margin is
  // then 30 and the bottom one 26.
  column->set_size_request(kDialogWidth, -1);
  column->set_margin_start(shadow + 24);
  column->set_margin_end(shadow + 24);
  column->set_margin_top(shadow + 20);
  column->set_margin_bottom(shadow + 16);
  column->pack_start(*locationTextLabel("edit_location_dialog_title", "Edit Location Name", theme.textTheme.titleLarge,
                                        scheme.onSurface),
                     Gtk::PACK_SHRINK);
  column->pack_start(*locationTextLabel("edit_location_dialog_prompt", editLocationPrompt(imageCount),
                                        theme.textTheme.bodyMedium, scheme.onSurfaceVariant),
                     Gtk::PACK_SHRINK);
  Gtk::Label* fieldLabel = locationTextLabel("edit_location_dialog_field_label", "Location Name",
                                             theme.textTheme.labelMedium, scheme.onSurfaceVariant);
  fieldLabel->set_margin_top(8);
  column->pack_start(*fieldLabel, Gtk::PACK_SHRINK);
  auto* field = Gtk::make_managed<Gtk::Entry>();
  field->set_name("edit_location_dialog_field");
  field->set_placeholder_text("Enter new location name");
  field->set_text(initialLocationFieldText(currentLocation));
  // Enter closes only with a name; a blank field stays without a word.
  field->signal_activate().connect([field, complete] {
    if (std::optional<std::string> name = acceptedLocationName(field->get_text().raw())) complete(std::move(name));
  });
  column->pack_start(*field, Gtk::PACK_SHRINK);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_top(16);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("edit_location_dialog_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  // nullopt tells the caller that no name was chosen, which differs from a blank field: that never
  // completes the dialog.
  cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
  auto* update = Gtk::make_managed<Gtk::Button>("Update");
  update->set_name("edit_location_dialog_update");
  update->get_style_context()->add_class("suggested-action");
  // Goes through submittedName, so a blank field is answered with a toast here, unlike Enter
  // above.
  update->signal_clicked().connect([field, complete] {
    if (std::optional<std::string> name = submittedName(*field)) complete(std::move(name));
  });
  actions->pack_start(*cancel, Gtk::PACK_SHRINK);
  actions->pack_start(*update, Gtk::PACK_SHRINK);
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  card->pack_start(*column, Gtk::PACK_SHRINK);
  card->show_all();
  // Set last, when the field is already part of the finished card that will own it.
  focus = field;
  return card;
}

// Lays out the sheet in two parts: a field with a button for a new name, then the existing names
// as rows. Either part may complete the sheet. As in the edit dialog, `focus` receives an entry
// owned by the returned widget, and each handler keeps its own copy of `complete`.
std::unique_ptr<Gtk::Widget> buildMoveSheet(const std::vector<std::string>& existingLocations, std::size_t imageCount,
                                            Gtk::Entry*& focus, const OverlayDialogComplete<std::string>& complete) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto column = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_name("move_images_sheet_content");
  column->set_margin_start(20);
  column->set_margin_end(20);
  column->set_margin_bottom(16);
  column->pack_start(*locationTextLabel("move_images_sheet_title", moveImagesSheetTitle(imageCount),
                                        theme.textTheme.titleLarge, scheme.onSurface),
                     Gtk::PACK_SHRINK);
  column->pack_start(*locationTextLabel("move_images_sheet_field_label", "New location", theme.textTheme.labelMedium,
                                        scheme.onSurfaceVariant),
                     Gtk::PACK_SHRINK);
  auto* field = Gtk::make_managed<Gtk::Entry>();
  field->set_name("move_images_sheet_field");
  field->set_placeholder_text("Enter location name");
  // Enter and the button share this handler, so a blank name shows the toast either way and the
  // sheet stays open.
  const auto submit = [field, complete] {
    if (std::optional<std::string> name = submittedName(*field)) complete(std::move(name));
  };
  field->signal_activate().connect(submit);
  column->pack_start(*field, Gtk::PACK_SHRINK);
  auto* create = Gtk::make_managed<Gtk::Button>();
  create->set_name("move_images_sheet_create");
  create->set_halign(Gtk::ALIGN_END);
  create->get_style_context()->add_class("suggested-action");
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* plus = Gtk::make_managed<Gtk::Label>();
  plus->set_markup(materialIconMarkup("add", 18, scheme.onPrimary));
  face->pack_start(*plus, Gtk::PACK_SHRINK);
  face->pack_start(*Gtk::make_managed<Gtk::Label>("Create and Move"), Gtk::PACK_SHRINK);
  create->add(*face);
  create->signal_clicked().connect(submit);
  column->pack_start(*create, Gtk::PACK_SHRINK);
  // With no existing locations the caption and the list are left out together, and the sheet ends
  // at the button.
  if (!existingLocations.empty()) {
    Gtk::Label* caption = locationTextLabel("move_images_sheet_existing_caption", "Existing locations",
                                            theme.textTheme.labelMedium, scheme.onSurfaceVariant);
    caption->set_margin_top(8);
    column->pack_start(*caption, Gtk::PACK_SHRINK);
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    for (const std::string& location : existingLocations) {
      auto* row = Gtk::make_managed<Gtk::Button>();
      row->set_name("move_images_sheet_location_" + location);
      row->set_relief(Gtk::RELIEF_NONE);
      auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      auto* icon = Gtk::make_managed<Gtk::Label>();
      // The comparison picks the icon and nothing else: the row for kNoLocationGroup still
      // completes with that very text, so the caller receives it like any other name.
      icon->set_markup(
          materialIconMarkup(location == kNoLocationGroup ? "location_off" : "location_on", 18, scheme.primary));
      line->pack_start(*icon, Gtk::PACK_SHRINK);
      // Built from plain text, not markup, so a location containing an ampersand or angle bracket
      // shows as typed. Ellipsizing keeps a long name from pushing the chevron out of the row.
      auto* name = Gtk::make_managed<Gtk::Label>(location);
      name->set_xalign(0);
      name->set_ellipsize(Pango::ELLIPSIZE_END);
      line->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
      auto* chevron = Gtk::make_managed<Gtk::Label>();
      chevron->set_markup(materialIconMarkup("chevron_right", 18, scheme.onSurfaceVariant));
      line->pack_end(*chevron, Gtk::PACK_SHRINK);
      row->add(*line);
      // The location is copied into the handler, since `location` refers into a vector that the
      // button does not own. It skips acceptedLocationName, so no trimming changes a listed name.
      row->signal_clicked().connect([complete, location] { complete(location); });
      rows->pack_start(*row, Gtk::PACK_SHRINK);
    }
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // The list asks for the height of its rows up to kSheetListHeight and scrolls beyond that:
    // rows totalling 200 ask for 200, rows totalling 500 ask for 320. It has no horizontal
    // scrolling, which is why the names must be able to shrink.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_height(true);
    scroller->set_max_content_height(kSheetListHeight);
    scroller->add(*rows);
    column->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  }
  column->show_all();
  focus = field;
  return column;
}

}  // namespace

platform::Future<std::optional<std::string>> showEditLocationDialog(Gtk::Widget& context,
                                                                    const std::string& currentLocation,
                                                                    std::size_t imageCount) {
  // The builder runs inside the overlay helper and cannot return the field directly, so both sides
  // share this cell. Shared ownership keeps it valid for as long as the builder closure exists,
  // even past the end of this function.
  auto field = std::make_shared<Gtk::Entry*>(nullptr);
  platform::Future<std::optional<std::string>> shown = showOverlayDialog<std::string>(
      context, [currentLocation, imageCount, field](OverlayDialogComplete<std::string> complete) {
        return buildEditDialog(currentLocation, imageCount, *field, complete);
      });
  // Focus is requested after the helper returns because a GTK widget can take it only once it sits
  // in a window. If the builder did not run, the cell still holds null and the step is skipped.
  if (*field) (*field)->grab_focus();
  return shown;
}

platform::Future<std::optional<std::string>> showMoveImagesLocationSheet(Gtk::Widget& context,
                                                                         std::vector<std::string> existingLocations,
                                                                         std::size_t imageCount) {
  // Serves the same purpose as the cell in showEditLocationDialog: null until the builder has
  // stored its entry there.
  auto field = std::make_shared<Gtk::Entry*>(nullptr);
  platform::Future<std::optional<std::string>> shown = showModalBottomSheet<std::string>(
      context,
      [existingLocations = std::move(existingLocations), imageCount,
       field](OverlayDialogComplete<std::string> complete) {
        return buildMoveSheet(existingLocations, imageCount, *field, complete);
      },
      ModalBottomSheetOptions{
          .initialFraction = 0.6, .minFraction = 0.3, .maxFraction = 0.9, .name = "move_images_sheet"});
  if (*field) (*field)->grab_focus();
  return shown;
}

}  // namespace tessarel
