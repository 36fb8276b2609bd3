/*
 * Lays out one assessment as a grid card or a list row, offers its actions in a menu, and routes
 * each action to a dialog, the controller or the owner's callback. build() draws everything anew
 * from assessment_, the current theme and shapeNow(), so a theme change and a width change both
 * end there. Menu items go through choose(), and the actions that ask first run as coroutines
 * spawned on scope_, testing their token after the wait. State comes back through the controller
 * binding: showController() shows the notices, the menu's sensitivity and the progress dialog from
 * it.
 */
#include "app/screens/assessments/widgets/card/assessment_card.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>

#include <exception>
#include <map>
#include <string>
#include <utility>

#include "app/core/record_permissions.h"
#include "app/screens/assessments/widgets/card/duplicate_assessment_dialog.h"
#include "app/screens/assessments/widgets/card/edit_assessment_dialog.h"
#include "app/services/handlers/assessment_card_controller.h"
#include "app/services/handlers/assessment_card_flows.h"
#include "app/services/handlers/assessment_card_rules.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/clipboard.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// The switch has no default label, so a compiler with switch warnings can point here when a type
// is added. Until it gets a case, such a value drops to the last return and shows the damage
// colour.
Color typeColor(AssessmentType type, const AppSemanticColors& semantic) {
  switch (type) {
    case AssessmentType::basicAssessment:
      return semantic.typeBasic;
    case AssessmentType::damageAssessment:
      return semantic.typeDamage;
    case AssessmentType::generalWorkAssessment:
      return semantic.typeGeneralWork;
    case AssessmentType::tenderAssessment:
      return semantic.typeTender;
    case AssessmentType::projectManagement:
      return semantic.typeProjectManagement;
  }
  return semantic.typeDamage;
}

// `muted` breaks out to the last return, which also serves a value without a case. Error and muted
// come from the theme's colour scheme, the other tones from the semantic colours.
Color toneColor(AssessmentStatusTone tone, const ThemeData& theme) {
  const AppSemanticColors semantic = semanticColors(theme);
  switch (tone) {
    case AssessmentStatusTone::emerald:
      return semantic.emerald;
    case AssessmentStatusTone::violet:
      return semantic.violet;
    case AssessmentStatusTone::blue:
      return semantic.blue;
    case AssessmentStatusTone::amber:
      return semantic.amber;
    case AssessmentStatusTone::error:
      return theme.colorScheme.error;
    case AssessmentStatusTone::muted:
      break;
  }
  return theme.colorScheme.onSurfaceVariant;
}

// With `lines` at 1 the label stays unwrapped and is cut with an ellipsis at the end of its line.
// With another count it wraps first: GTK heeds set_lines only on a label that both wraps and
// ellipsizes. `name` is the widget's name, not a text on screen.
Gtk::Label* textLabel(const std::string& text, const TextStyle& style, Color color, int lines,
                      const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(styledText(text, style, color));
  label->set_halign(Gtk::ALIGN_START);
  label->set_xalign(0);
  if (lines != 1) {
    label->set_line_wrap(true);
    label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    label->set_lines(lines);
  }
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_name(name);
  return label;
}

// The label takes the spare width, so a long text is cut while the icon keeps its size. The widget
// name goes to the label inside, not to the returned row.
Gtk::Widget* iconLine(const std::string& icon, const std::string& text, const ThemeData& theme,
                      const std::string& name) {
  const Color muted = theme.colorScheme.onSurfaceVariant;
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  line->pack_start(*makeColoredIcon(icon, 14, muted), false, false);
  line->pack_start(*textLabel(text, theme.textTheme.bodySmall, muted, 1, name), true, true);
  return line;
}

// The token and the assessment are taken by value, so the coroutine holds its own while the
// question is open. `self` is used only to ask; after the wait the token decides whether
// `controller`, a bare pointer, may be used.
platform::Future<void> runArchive(AssessmentCard* self, platform::CancellationToken token,
                                  std::shared_ptr<Assessment> assessment, AssessmentCardController* controller) {
  platform::Future<bool> asking = confirm(*self, {.title = kArchiveAssessmentTitle,
                                                  .message = archiveAssessmentQuestion(*assessment),
                                                  .icon = "folder-symbolic",
                                                  .confirmLabel = "Archive",
                                                  .destructive = false,
                                                  .name = "archive_assessment"});
  const bool yes = co_await asking;
  // The card may be destroyed while the question is open. Its destructor cancels the scope, and a
  // late "Archive" then does nothing.
  if (yes && !token.isCancelled()) controller->archive(std::move(assessment));
}

// The answer has three outcomes: none for a cancelled question, false for a copy without line
// items, true for one with them.
platform::Future<void> runDuplicate(AssessmentCard* self, platform::CancellationToken token,
                                    std::shared_ptr<Assessment> assessment, AssessmentCardController* controller) {
  platform::Future<std::optional<bool>> asking = showDuplicateAssessmentDialog(*self);
  const std::optional<bool> copyLineItems = co_await asking;
  // The test on the optional asks whether there is an answer, not what it is. "Duplicate" with the
  // box unticked gives an optional holding false: the test passes and duplicate() is called with
  // false.
  if (copyLineItems && !token.isCancelled()) controller->duplicate(std::move(assessment), *copyLineItems);
}

// The callback is the coroutine's own copy, so it does not depend on the card's options during the
// wait.
platform::Future<void> runDelete(AssessmentCard* self, platform::CancellationToken token,
                                 std::shared_ptr<Assessment> assessment,
                                 std::function<void(std::shared_ptr<Assessment>)> onDelete) {
  platform::Future<bool> asking = confirm(*self, {.title = kDeleteAssessmentTitle,
                                                  .message = deleteAssessmentQuestion(*assessment),
                                                  .confirmLabel = "Delete",
                                                  .filledConfirm = true,
                                                  .name = "delete_assessment"});
  const bool yes = co_await asking;
  // An empty std::function throws when it is called, so without an `onDelete` a confirmed delete
  // ends here and changes nothing.
  if (yes && !token.isCancelled() && onDelete) onDelete(std::move(assessment));
}

}  // namespace

AssessmentCard::AssessmentCard(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment,
                               AssessmentCardOptions options)
    : container_(container),
      ref_(container.read(platform::containerRefProvider)),
      assessment_(std::move(assessment)),
      options_(std::move(options)) {
  // A first name until build() sets the one that fits the shape. An unset view mode does not equal
  // `list`, so it starts as "assessment_grid_<id>" even where build() then makes a row and renames
  // the card "assessment_card_<id>".
  set_name((options_.viewMode == AssessmentsViewMode::list ? "assessment_card_" : "assessment_grid_") +
           assessment_->id.value_or(""));
  // Without a visible window the event box paints no background of its own, yet still receives the
  // events added below.
  set_visible_window(false);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::KEY_PRESS_MASK);
  // Reached by Tab and opened by Return or Space, as a button is.
  set_can_focus(true);
  // Only a press that began on the card itself opens it: the menu button's release comes up to the card as well.
  signal_button_press_event().connect([this](GdkEventButton* event) {
    // Each press overwrites the flag. Left down, right down, left up does not open the card: the
    // right press sets it to false, and the left release finds it so. Returning false lets the
    // press travel on.
    pressed_ = event->button == 1;
    return false;
  });
  signal_button_release_event().connect([this](GdkEventButton* event) {
    // A release of another button returns before the exchange and leaves the flag alone. The
    // exchange reads and clears in one step, so a press opens the card at most once.
    if (event->button != 1 || !std::exchange(pressed_, false)) return false;
    open();
    return true;
  });
  // The keypad's Enter counts as Return. Other keys return false and stay free for GTK, such as
  // Tab to move the focus.
  signal_key_press_event().connect([this](GdkEventKey* event) {
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_space) {
      return false;
    }
    open();
    return true;
  });
  // Colours and fonts are written into the markup when the labels are made, so a new theme takes a
  // whole new build.
  followScreenTheme(*this, [this](const ThemeData&) { build(); });
  // The card's writes are its controller's: a card built again finds them running and offers none of them again.
  platform::bindController(*this, container_, assessmentCardControllerProvider(assessment_->id.value_or("")),
                           [this](AssessmentCardController& controller) {
                             // Set before showController(), which uses the pointer without testing
                             // it.
                             controller_ = &controller;
                             showController();
                           });
}

// Runs after each menu build and each controller callback, so neither a new menu nor a new state
// is missed. It returns early while either half is still absent. Copying the id writes nothing and
// stays available while the controller is busy; its item is found by the name buildMenu() gives
// it, so the prefix must match there.
void AssessmentCard::syncMenu() {
  if (!menu_ || !controller_) return;
  for (Gtk::Widget* item : menu_->get_children()) {
    if (!std::string(item->get_name()).starts_with("assessment_menu_copy_id_")) {
      item->set_sensitive(!controller_->busy());
    }
  }
}

// May run many times during one duplicate. The first run that finds it going opens the progress
// dialog, later ones see `progress_` set and leave it, and the first one after its end closes it.
// As the dialog follows the controller's state and not the click, a new card shows it too.
void AssessmentCard::showController() {
  for (const ScreenNotice& notice : controller_->takeNotices()) showNoticeToast(*this, notice);
  syncMenu();
  if (controller_->duplicating() && !progress_) {
    progress_ = std::make_unique<ProgressDialog>(showProgressDialog(*this, {.title = kDuplicatingAssessmentTitle,
                                                                            .message = kDuplicatingAssessmentMessage,
                                                                            .name = "duplicate_assessment_progress"}));
  } else if (!controller_->duplicating()) {
    progress_.reset();
  }
}

// Cancels before the members are destroyed, so that a coroutine resumed later finds its token
// cancelled and leaves the card alone.
AssessmentCard::~AssessmentCard() { scope_.cancel(); }

// The loaded assessment is passed along with its location. Click, key press and outside callers
// share this one way in.
void AssessmentCard::open() {
  platform::Navigator::of(*this).push(assessmentDetailsLocation(*assessment_), assessment_);
}

// A view mode in the options wins over the width. With `list`, a width of 700 gives {grid false,
// wide true} and 699 gives {false, false}. `wide` alters only the row's layout, but it is part of
// the comparison, so a grid card is built again at 700 as well.
AssessmentCard::Shape AssessmentCard::shapeNow() const {
  const double width = screenWidth(*this);
  const bool grid = options_.viewMode ? *options_.viewMode == AssessmentsViewMode::grid : !isMobileWidth(width);
  return {.grid = grid, .wide = width >= kWideWidth};
}

void AssessmentCard::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  // Building inside an allocation would lay out again from within it: the new shape is built at a later turn.
  if (shape_ == shapeNow() || rebuildDue_) return;
  // Further allocations before that turn return early, so a window being dragged has at most one
  // rebuild waiting.
  rebuildDue_ = true;
  platform::runLater(scope_, [this] {
    // Lowered before the build, so that an allocation the build causes can ask for another turn.
    rebuildDue_ = false;
    // Compared again because things may have moved on: a width that went from 690 to 710 and back
    // needs no build, nor does a shape that a theme change has built meanwhile.
    if (shape_ != shapeNow()) build();
  });
}

// Replaces the card's whole content. The order matters: the old content with its menu button goes
// first, then buildMenu() replaces the menu, and only then does a new button take it.
void AssessmentCard::build() {
  const Shape shape = shapeNow();
  // Recorded at the start, so on_size_allocate() compares with the shape being built.
  shape_ = shape;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  const Assessment& assessment = *assessment_;
  const std::string id = assessment.id.value_or("");
  set_name((shape.grid ? "assessment_grid_" : "assessment_card_") + id);
  // An event box holds a single child, so the old frame has to leave before the new one is added.
  // On the first build there is none.
  if (content_) {
    remove();
    content_ = nullptr;
  }
  // Asked afresh at each build; the menu shows the answer of the latest one.
  const bool mayEdit = canEditAssessment(assessment, ref_);
  buildMenu(mayEdit);
  const AssessmentType type = assessmentCardType(assessment);
  const Color typeTone = typeColor(type, semanticColors(theme));
  const AssessmentStatusPillLook status = assessmentStatusPill(assessment.status);
  const std::string name = assessmentDisplayName(assessment);
  const std::string description = assessmentCardDescription(assessment);
  // Stays empty without an update time, and both layouts then leave the date out. The text is
  // formatted against the time of this build and does not change until the next.
  const std::optional<std::string> date =
      assessment.updatedAt ? std::optional(formatAssessmentCardDate(*assessment.updatedAt, localNow())) : std::nullopt;

  auto* frame = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = colors.surfaceContainerLowest,
                                                              .border = BoxBorder{colors.outlineVariant, 1},
                                                              .radius = BorderRadius::circular(12)});
  frame->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  frame->set_spacing(12);
  auto* menuButton = Gtk::make_managed<Gtk::MenuButton>();
  menuButton->set_name("assessment_menu_" + id);
  nameIconControl(*menuButton, "Assessment actions");
  menuButton->add(*makeMaterialIcon("more_vert", 20));
  // The menu stays owned by `menu_`; the button only pops it up. buildMenu() must have run, as
  // `menu_` is dereferenced here.
  menuButton->set_popup(*menu_);
  menuButton->set_relief(Gtk::RELIEF_NONE);
  // The pills, the owner line and the menu button appear in both layouts, so they are made before
  // the branch. Each branch has to pack all of them, as a managed widget that is never packed has
  // no parent to free it.
  auto* typePill = makeTintedPill("", std::string(assessmentTypePillLabel(type)), typeTone, theme.textTheme.labelSmall,
                                  "assessment_type_pill_" + id);
  auto* statusPill = makeTintedPill(status.icon, status.label, toneColor(status.tone, theme),
                                    theme.textTheme.labelSmall, "assessment_status_pill_" + id);
  auto* owner = iconLine("person", "Owner: " + getOwnerDisplayName(assessment), theme, "assessment_owner_" + id);

  if (shape.grid) {
    frame->pack_start(*makeAccentStripe(typeTone, -1), false, false);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    column->set_margin_top(12);
    column->set_margin_bottom(12);
    column->set_margin_end(8);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    // A copy, so that the heavier weight stays out of the shared theme.
    TextStyle titleStyle = theme.textTheme.titleMedium;
    titleStyle.fontWeight = 700;
    auto* title = textLabel(name, titleStyle, colors.onSurface, 2, "assessment_title_" + id);
    title->set_valign(Gtk::ALIGN_START);
    top->pack_start(*title, true, true);
    if (date) {
      auto* when = textLabel(*date, theme.textTheme.labelSmall, colors.onSurfaceVariant, 1, "assessment_date_" + id);
      when->set_valign(Gtk::ALIGN_START);
      when->set_margin_top(3);
      top->pack_start(*when, false, false);
    }
    menuButton->set_valign(Gtk::ALIGN_START);
    top->pack_start(*menuButton, false, false);
    column->pack_start(*top, false, false);
    column->pack_start(*owner, false, false);
    // The grid card keeps a line for a missing description, whereas the row below drops it.
    if (description.empty()) {
      auto* none = textLabel("", theme.textTheme.bodySmall, colors.onSurfaceVariant, 1, "assessment_description_" + id);
      // The italic tag is markup, so the text goes in through styledSpan once the empty label is
      // made.
      none->set_markup(
          styledSpan("<i>No description</i>", theme.textTheme.bodySmall, colors.onSurfaceVariant.withOpacity(0.7)));
      column->pack_start(*none, false, false);
    } else {
      column->pack_start(*textLabel(description, theme.textTheme.bodySmall, colors.onSurfaceVariant, 3,
                                    "assessment_description_" + id),
                         false, false);
    }
    auto* bottom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    bottom->pack_start(*typePill, false, false);
    bottom->pack_end(*statusPill, false, false);
    // Packed from the end, so the pills stay at the bottom edge when the card is given more height
    // than it needs.
    column->pack_end(*bottom, false, false);
    frame->pack_start(*column, true, true);
  } else {
    frame->set_border_width(0);
    auto* bar = makeAccentStripe(typeTone, shape.wide ? 48 : 40);
    bar->set_margin_start(12);
    frame->pack_start(*bar, false, false);
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
    text->set_margin_top(10);
    text->set_margin_bottom(10);
    TextStyle titleStyle = theme.textTheme.titleSmall;
    titleStyle.fontWeight = 600;
    text->pack_start(*textLabel(name, titleStyle, colors.onSurface, 1, "assessment_title_" + id), false, false);
    if (!description.empty()) {
      text->pack_start(*textLabel(description, theme.textTheme.bodySmall, colors.onSurfaceVariant, shape.wide ? 4 : 2,
                                  "assessment_description_" + id),
                       false, false);
    }
    text->pack_start(*owner, false, false);
    // The date has one of two places, never both: under the owner with "Updated " in a narrow row,
    // in a slot of its own in a wide one. The two conditions exclude each other, so the shared
    // widget name stays unique within the card.
    if (!shape.wide && date) {
      text->pack_start(*iconLine("schedule", "Updated " + *date, theme, "assessment_date_" + id), false, false);
    }
    frame->pack_start(*text, true, true);
    if (shape.wide && date) {
      auto* slot = iconLine("schedule", *date, theme, "assessment_date_" + id);
      // A size request is a minimum in GTK: shorter dates still take 110 px, and -1 leaves the
      // height to the content.
      slot->set_size_request(110, -1);
      slot->set_halign(Gtk::ALIGN_END);
      slot->set_valign(Gtk::ALIGN_CENTER);
      frame->pack_start(*slot, false, false);
    }
    frame->pack_start(*typePill, false, false);
    frame->pack_start(*statusPill, false, false);
    menuButton->set_valign(Gtk::ALIGN_CENTER);
    menuButton->set_margin_end(4);
    frame->pack_start(*menuButton, false, false);
  }
  set_hexpand(true);
  add(*frame);
  // Only a note of the current child, which the event box holds; build() clears it on removal.
  content_ = frame;
  show_all();
}

// Makes a new menu for each build, since the entries depend on `mayEdit` and the colours on the
// theme. The former menu and its items are destroyed by the assignment.
void AssessmentCard::buildMenu(bool mayEdit) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  menu_ = std::make_unique<Gtk::Menu>();
  const std::string id = assessment_->id.value_or("");
  // Needs a key for each value assessmentMenuEntries() can give: at() throws std::out_of_range for
  // a missing one. A new entry therefore takes an icon here and a branch in choose().
  static const std::map<std::string, std::string> kIcons{{"copy_id", "content_copy"},
                                                         {"edit", "edit"},
                                                         {"duplicate", "file_copy"},
                                                         {"archive", "archive"},
                                                         {"delete", "delete"}};
  for (const AssessmentMenuEntry& entry : assessmentMenuEntries(*assessment_, mayEdit)) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>();
    item->set_name("assessment_menu_" + entry.value + "_" + id);
    const Color color = entry.value == "delete" ? theme.colorScheme.error : theme.colorScheme.onSurface;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->pack_start(*makeColoredIcon(kIcons.at(entry.value), 18, color), false, false);
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_markup(styledText(entry.label, theme.textTheme.bodyMedium, color));
    label->set_halign(Gtk::ALIGN_START);
    row->pack_start(*label, true, true);
    item->add(*row);
    // The value is copied into the handler because `entry` ends with its loop turn, long before a
    // click.
    item->signal_activate().connect([this, value = entry.value] { choose(value); });
    menu_->append(*item);
  }
  menu_->show_all();
  // New items start out sensitive, so a menu built while a write is running has to be brought in
  // line at once.
  syncMenu();
}

// A value without a branch does nothing.
void AssessmentCard::choose(const std::string& value) {
  if (value == "copy_id") {
    // The copy is made as the argument of tellCopied(), so nothing reaches the clipboard before a
    // controller is bound.
    if (controller_) controller_->tellCopied(copyToClipboard(assessment_->id.value_or("")));
  } else if (value == "edit") {
    platform::spawn(scope_, EditAssessmentDialog::show(*this, container_, assessment_));
  } else if (value == "duplicate") {
    duplicate();
  } else if (value == "archive") {
    archive();
  } else if (value == "delete") {
    confirmDelete();
  }
}

// The token and the shared pointer are handed over here, so the coroutine needs neither from the
// card after its wait.
void AssessmentCard::archive() { platform::spawn(scope_, runArchive(this, scope_.token(), assessment_, controller_)); }

void AssessmentCard::confirmDelete() {
  platform::spawn(scope_, runDelete(this, scope_.token(), assessment_, options_.onDelete));
}

void AssessmentCard::duplicate() {
  platform::spawn(scope_, runDuplicate(this, scope_.token(), assessment_, controller_));
}

}  // namespace tessarel
