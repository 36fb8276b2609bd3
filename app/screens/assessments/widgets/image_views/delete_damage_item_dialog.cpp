/*
 * Asks whether a damage item should be deleted and reports the answer. The constructor lays out
 * the card and leaves theme colours and text styles to a function that runs again on each theme
 * change. confirm() and cancel() are reached from the buttons and from the keyboard, and both ask
 * state_ first, so it decides which answer still counts. showDeleteDamageItemDialog puts the card
 * in an overlay, starts its entry animation and turns the answer into a future of bool.
 */
#include "app/screens/assessments/widgets/image_views/delete_damage_item_dialog.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/separator.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/services/images/damage_item_input_form.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kDeleteDamageItemDialogCardWidth = 420;
constexpr const char* kDeleteDamageItemDialogName = "delete_damage_item_dialog";

std::string deleteDamageItemDialogPart(const char* suffix) {
  return std::string(kDeleteDamageItemDialogName) + "_" + suffix;
}

Gtk::Label* deleteDamageItemDialogTextLabel(const std::string& name, std::string_view text) {
  auto* label = Gtk::make_managed<Gtk::Label>(std::string(text));
  label->set_name(name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  // Wrapped at the card's width rather than widening it.
  label->set_max_width_chars(1);
  return label;
}

// get_text returns the text without its markup, so a label can be restyled any number of times
// without old markup piling up.
void restyle(Gtk::Label& label, const TextStyle& style, Color color) {
  label.set_markup(styledText(label.get_text(), style, color));
}

}  // namespace

// The tag is read only while the constructor runs: its name, summary and colour go into the
// widgets, and nothing keeps the reference. Its colour is set on the item's box and bar once, as
// it does not depend on the theme.
DeleteDamageItemDialog::DeleteDamageItemDialog(const DamageTag& tag, std::function<void(bool)> close)
    : DialogEntryCard(DialogEntryKind::deleteDamageItem), close_(std::move(close)) {
  set_name(kDeleteDamageItemDialogName);
  // on_key_press_event needs this and the next line: the card has to be able to hold the focus,
  // and to ask for key presses, before Enter and Escape can reach it.
  set_can_focus(true);
  add_events(Gdk::KEY_PRESS_MASK);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = Gtk::make_managed<DecoratedBox>(dec(theme).cardElevated());
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  const int shadow = shadowExtent(dec(theme).cardElevated());
  // The content is 420 - 2 * 20 = 380 wide; the margins of 20 on each side bring the card back to
  // 420, and the shadow's extent is added outside that.
  column->set_size_request(kDeleteDamageItemDialogCardWidth - 2 * 20, -1);
  column->set_margin_start(shadow + 20);
  column->set_margin_end(shadow + 20);
  column->set_margin_top(shadow + 20);
  column->set_margin_bottom(shadow + 16);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  Gtk::Label* trash = makeMaterialIcon("delete", 24);
  header->pack_start(*trash, Gtk::PACK_SHRINK);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  Gtk::Label* title = deleteDamageItemDialogTextLabel(deleteDamageItemDialogPart("title"), kDeleteDamageItemTitle);
  Gtk::Label* subtitle =
      deleteDamageItemDialogTextLabel(deleteDamageItemDialogPart("subtitle"), kDeleteDamageItemSubtitle);
  titles->pack_start(*title, Gtk::PACK_SHRINK);
  titles->pack_start(*subtitle, Gtk::PACK_SHRINK);
  header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*header, Gtk::PACK_SHRINK);

  const Color damage{tag.color};
  auto* item = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = damage.withOpacity(0.1),
                                                             .border = BoxBorder{damage.withOpacity(0.3), 1},
                                                             .radius = BorderRadius::circular(8)});
  auto* itemRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  itemRow->set_border_width(12);
  auto* bar = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = damage, .radius = BorderRadius::circular(2)});
  bar->set_size_request(4, 48);
  itemRow->pack_start(*bar, Gtk::PACK_SHRINK);
  auto* itemTexts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  itemTexts->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Label* itemName = deleteDamageItemDialogTextLabel(deleteDamageItemDialogPart("name"), tag.name);
  Gtk::Label* summary =
      deleteDamageItemDialogTextLabel(deleteDamageItemDialogPart("summary"), deleteDamageItemSummary(tag));
  itemTexts->pack_start(*itemName, Gtk::PACK_SHRINK);
  itemTexts->pack_start(*summary, Gtk::PACK_SHRINK);
  itemRow->pack_start(*itemTexts, Gtk::PACK_EXPAND_WIDGET);
  item->pack_start(*itemRow, Gtk::PACK_SHRINK);
  column->pack_start(*item, Gtk::PACK_SHRINK);

  Gtk::Label* question =
      deleteDamageItemDialogTextLabel(deleteDamageItemDialogPart("question"), kDeleteDamageItemQuestion);
  column->pack_start(*question, Gtk::PACK_SHRINK);
  // Kept as pairs so that the theme function can recolour each icon together with its line.
  std::vector<std::pair<Gtk::Label*, Gtk::Label*>> consequences;
  int index = 0;
  for (std::string_view consequence : kDeleteDamageItemConsequences) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    Gtk::Label* icon = makeMaterialIcon("remove_circle_outline", 16);
    // Names run from consequence_0 upwards. The temporary string behind c_str() lives until the
    // end of this statement, which is long enough for the call.
    Gtk::Label* text = deleteDamageItemDialogTextLabel(
        deleteDamageItemDialogPart(("consequence_" + std::to_string(index++)).c_str()), consequence);
    line->pack_start(*icon, Gtk::PACK_SHRINK);
    line->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    column->pack_start(*line, Gtk::PACK_SHRINK);
    consequences.emplace_back(icon, text);
  }

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // Gives both buttons the same width, whichever text is longer.
  actions->set_homogeneous(true);
  actions->set_margin_top(8);
  cancelButton_ = Gtk::make_managed<Gtk::Button>();
  cancelButton_->set_name(deleteDamageItemDialogPart("cancel"));
  auto* cancelFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  cancelFace->set_halign(Gtk::ALIGN_CENTER);
  cancelFace->pack_start(*makeMaterialIcon("close", 18), Gtk::PACK_SHRINK);
  cancelFace->pack_start(*Gtk::make_managed<Gtk::Label>("Cancel"), Gtk::PACK_SHRINK);
  cancelButton_->add(*cancelFace);
  cancelButton_->signal_clicked().connect([this] { cancel(); });
  deleteButton_ = Gtk::make_managed<Gtk::Button>();
  deleteButton_->set_name(deleteDamageItemDialogPart("delete"));
  auto css = Gtk::CssProvider::create();
  // One step above the application's own style sheets, so that the delete button's colours win
  // over them.
  deleteButton_->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  auto* deleteFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  deleteFace->set_halign(Gtk::ALIGN_CENTER);
  deleteIcon_ = makeMaterialIcon("delete", 18);
  spinner_ = Gtk::make_managed<Gtk::Spinner>();
  spinner_->set_name(deleteDamageItemDialogPart("spinner"));
  spinner_->set_size_request(18, 18);
  // Keeps the show_all() at the end from showing the spinner; confirm() shows it explicitly.
  spinner_->set_no_show_all(true);
  deleteLabel_ = Gtk::make_managed<Gtk::Label>(std::string(state_.deleteLabel()));
  deleteLabel_->set_name(deleteDamageItemDialogPart("delete_label"));
  deleteFace->pack_start(*deleteIcon_, Gtk::PACK_SHRINK);
  deleteFace->pack_start(*spinner_, Gtk::PACK_SHRINK);
  deleteFace->pack_start(*deleteLabel_, Gtk::PACK_SHRINK);
  deleteButton_->add(*deleteFace);
  deleteButton_->signal_clicked().connect([this] { confirm(); });
  actions->pack_start(*cancelButton_, Gtk::PACK_EXPAND_WIDGET);
  actions->pack_start(*deleteButton_, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  card->pack_start(*column, Gtk::PACK_SHRINK);
  add(*card);

  // Every colour comes from the screen's theme, now and after each change; the children named here live as long
  // as the dialog that tracks the connection.
  followScreenTheme(*this, [=](const ThemeData& now) {
    const ColorScheme& scheme = now.colorScheme;
    card->setDecoration(dec(now).cardElevated());
    trash->set_markup(materialIconMarkup("delete", 24, scheme.error));
    TextStyle titleStyle = now.textTheme.titleMedium;
    titleStyle.fontWeight = 700;
    restyle(*title, titleStyle, scheme.error);
    restyle(*subtitle, now.textTheme.bodySmall, scheme.onSurfaceVariant);
    TextStyle nameStyle = now.textTheme.bodyLarge;
    nameStyle.fontWeight = 600;
    restyle(*itemName, nameStyle, scheme.onSurface);
    restyle(*summary, now.textTheme.bodySmall, scheme.onSurface.withOpacity(0.6));
    restyle(*question, now.textTheme.bodyMedium, scheme.onSurface);
    for (const auto& [icon, text] : consequences) {
      icon->set_markup(materialIconMarkup("remove_circle_outline", 16, scheme.error));
      restyle(*text, now.textTheme.bodySmall, scheme.onSurfaceVariant);
    }
    // Loading replaces what the provider held before, so the rules do not add up over theme
    // changes.
    css->load_from_data("button { background: " + scheme.error.css() + "; color: " + scheme.onError.css() +
                        "; border-color: " + scheme.error.css() + "; }");
  });
  show_all();
}

// Goes on only if the state accepts the confirm, so a second click or a repeated Enter stops at
// the first line. The spinner replaces the icon and both buttons go insensitive before the answer
// is given. close_ comes last because it takes the dialog away, and no member is used after it.
void DeleteDamageItemDialog::confirm() {
  if (!state_.confirm()) return;
  deleteIcon_->hide();
  spinner_->show();
  spinner_->start();
  deleteLabel_->set_text(std::string(state_.deleteLabel()));
  cancelButton_->set_sensitive(false);
  deleteButton_->set_sensitive(false);
  close_(true);
}

// Answers false only after the entry has run back, so the state is asked twice. A confirm may
// arrive while the card is still on its way back: the second check then finds the cancel no longer
// allowed, and the true already sent stands. A second cancel in that time is dropped by runBack.
void DeleteDamageItemDialog::cancel() {
  if (!state_.mayCancel()) return;
  runBack([this] {
    if (state_.mayCancel()) close_(false);
  });
}

// There is no multi-line editor here, so Enter always counts as a confirm. Keys without an answer
// go to the base class.
bool DeleteDamageItemDialog::on_key_press_event(GdkEventKey* event) {
  // The state ignores a second confirm, and a cancel under way.
  if (answerDialogKey(
          *event, false, [this] { confirm(); }, [this] { cancel(); }))
    return true;
  return DialogEntryCard::on_key_press_event(event);
}

platform::Future<bool> showDeleteDamageItemDialog(Gtk::Widget& context, const DamageTag& tag) {
  DeleteDamageItemDialog* shown = nullptr;
  platform::Future<std::optional<bool>> closing = showOverlayDialog<bool>(
      context,
      [&tag, &shown](OverlayDialogComplete<bool> complete) {
        auto dialog =
            std::make_unique<DeleteDamageItemDialog>(tag, [complete](bool confirmed) { complete(confirmed); });
        // Taken before the unique_ptr gives up the dialog, as this pointer only borrows it from
        // then on.
        shown = dialog.get();
        return std::unique_ptr<Gtk::Widget>(std::move(dialog));
      },
      OverlayDialogOptions{.barrierColor = Color{0x8A000000}, .barrierDismissible = false});
  // The pointer stays null if the builder has not run, and a ready future means the dialog is
  // already over. Only a dialog still open is animated and given the focus that its keys need.
  if (shown != nullptr && !closing.isReady()) {
    shown->start();
    shown->grab_focus();
  }
  std::optional<bool> answer = co_await closing;
  // An empty answer, as when the window goes, counts as a cancel.
  co_return answer.value_or(false);
}

}  // namespace tessarel
