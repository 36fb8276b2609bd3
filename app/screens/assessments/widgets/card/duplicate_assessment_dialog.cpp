/*
 * Builds the question asked before an assessment is copied and shows it as an overlay.
 * buildQuestion() arranges the widgets without their label texts; the theme callback writes those
 * and the card's decoration, so a theme change restyles an open dialog. The two buttons answer
 * through `complete`, and their value becomes the result of the returned future.
 */
#include "app/screens/assessments/widgets/card/duplicate_assessment_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>

#include <memory>

#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// The card's own widget name and the prefix of its parts, such as
// "duplicate_assessment_dialog_cancel".
constexpr const char* kName = "duplicate_assessment_dialog";
constexpr int kWidth = 420;

// Hands ownership of the card to the caller. The widgets inside are managed and go with it.
std::unique_ptr<Gtk::Widget> buildQuestion(const OverlayDialogComplete<bool>& complete) {
  auto card = std::make_unique<DecoratedBox>(BoxDecoration{});
  card->set_name(kName);
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  // A minimum width; -1 leaves the height to the content.
  card->set_size_request(kWidth, -1);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->property_margin() = 24;
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name(std::string(kName) + "_title");
  title->set_halign(Gtk::ALIGN_START);
  auto* note = Gtk::make_managed<Gtk::Label>();
  note->set_halign(Gtk::ALIGN_START);
  note->set_xalign(0);
  note->set_line_wrap(true);
  auto* box = Gtk::make_managed<Gtk::CheckButton>();
  box->set_name(std::string(kName) + "_copy_line_items");
  auto* boxText = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* boxTitle = Gtk::make_managed<Gtk::Label>();
  boxTitle->set_halign(Gtk::ALIGN_START);
  auto* boxSubtitle = Gtk::make_managed<Gtk::Label>();
  boxSubtitle->set_halign(Gtk::ALIGN_START);
  boxSubtitle->set_xalign(0);
  boxSubtitle->set_line_wrap(true);
  // Limits the natural width, so the long subtitle wraps and does not stretch the card.
  boxSubtitle->set_max_width_chars(40);
  boxText->pack_start(*boxTitle, Gtk::PACK_SHRINK);
  boxText->pack_start(*boxSubtitle, Gtk::PACK_SHRINK);
  box->add(*boxText);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_top(12);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name(std::string(kName) + "_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  // Each handler keeps its own copy of `complete`, as the reference passed in ends with the
  // builder's call.
  cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
  auto* confirm = Gtk::make_managed<Gtk::Button>("Duplicate");
  confirm->set_name(std::string(kName) + "_confirm");
  confirm->get_style_context()->add_class("suggested-action");
  // The box is read at the click, not when the dialog is built: unticked completes with false,
  // ticked with true, and both differ from the none of "Cancel". The box pointer stays valid
  // because box and button belong to the same card.
  confirm->signal_clicked().connect([complete, box] { complete(box->get_active()); });
  actions->pack_start(*cancel, Gtk::PACK_SHRINK);
  actions->pack_start(*confirm, Gtk::PACK_SHRINK);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  column->pack_start(*note, Gtk::PACK_SHRINK);
  column->pack_start(*box, Gtk::PACK_SHRINK);
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  card->pack_start(*column, Gtk::PACK_SHRINK);
  // The callback takes a bare pointer to the card because the owning one is returned below. The
  // labels it captures are children of that card.
  followScreenTheme(*card, [shown = card.get(), title, note, boxTitle, boxSubtitle](const ThemeData& theme) {
    const ColorScheme& scheme = theme.colorScheme;
    shown->setDecoration(BoxDecoration{.color = scheme.surface, .radius = BorderRadius::circular(16)});
    title->set_markup(styledText("Duplicate Assessment", theme.textTheme.titleLarge, scheme.onSurface));
    note->set_markup(styledText("The assessment summary and documents are always copied.", theme.textTheme.bodyMedium,
                                scheme.onSurfaceVariant));
    boxTitle->set_markup(styledText("Copy line items and damage items", theme.textTheme.bodyLarge, scheme.onSurface));
    boxSubtitle->set_markup(styledText("Also copy the priced line items and damage items from the original assessment.",
                                       theme.textTheme.bodySmall, scheme.onSurfaceVariant));
  });
  // GTK 3 widgets start hidden, so the whole tree is shown before it is handed over.
  card->show_all();
  return card;
}

}  // namespace

// The builder runs with the overlay's `complete`; an answer given through it completes the future.
platform::Future<std::optional<bool>> showDuplicateAssessmentDialog(Gtk::Widget& context) {
  return showOverlayDialog<bool>(context, [](OverlayDialogComplete<bool> complete) { return buildQuestion(complete); });
}

}  // namespace tessarel
