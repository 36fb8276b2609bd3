/*
 * Shows an assessment's snapshots in a dialog, or in a full page on a narrow window, and lets the
 * user create, rename, restore, delete, open and page through them. The list, the counts and the
 * running work live in a controller bound to the dialog; the widgets are a drawing of that state,
 * thrown away and made again after a change. User actions go to the controller, some after a
 * question, and its notification comes back through the bound callback, which shows notices, tells
 * the owner and schedules the next drawing. Questions are awaited in coroutines tied to the
 * dialog's scope, so an answer that comes after its destruction is dropped.
 */
#include "app/screens/assessments/widgets/snapshots/snapshots_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "app/core/route_paths.h"
#include "app/services/providers/assessment_snapshots_controller.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/router/route.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// The width and height limits also stand in for the overlay's size when no overlay is found.
constexpr int kDialogMaxWidth = 500;
constexpr int kDialogMaxHeight = 600;
// Kept free on each side, so it counts twice when the width is worked out.
constexpr int kDialogMargin = 24;
// What the header, the create button, the paging controls and the footer take of the dialog's height.
constexpr int kDialogChrome = 250;

// A missing name becomes an empty one here, which suits the rename field; the row's title has its
// own fallback.
std::string snapshotNameOf(const Assessment& snapshot) { return snapshot.name.value_or(""); }

std::string snapshotTitleOf(const Assessment& snapshot) {
  const std::string name = snapshotNameOf(snapshot);
  return name.empty() ? std::string("Snapshot") : name;
}

// A missing time and a time that formats to nothing read the same, so the row's second line is
// never blank.
std::string snapshotTimeOf(const Assessment& snapshot) {
  if (!snapshot.createdAt) return "Unknown date";
  const std::string text = formatDatePattern(*snapshot.createdAt, "MMM d, yyyy h:mm a");
  return text.empty() ? std::string("Unknown date") : text;
}

Gtk::Widget* snapshotSpinner(const std::string& name, int size) {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name(name);
  spinner->set_size_request(size, size);
  spinner->start();
  return spinner;
}

// An empty action is how a caller disables an entry: the entry is still listed, but it is
// insensitive and has nothing connected.
Gtk::MenuItem* snapshotMenuEntry(const std::string& name, const std::string& text, Color color,
                                 const std::function<void()>& action) {
  auto* item = Gtk::make_managed<Gtk::MenuItem>();
  item->set_name(name);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(styledText(text, ThemeStyleProvider::currentTheme().textTheme.bodyMedium, color));
  label->set_halign(Gtk::ALIGN_START);
  item->add(*label);
  // Three entries of one height, whichever are enabled.
  item->set_size_request(-1, 36);
  item->set_sensitive(static_cast<bool>(action));
  if (action) item->signal_activate().connect(action);
  return item;
}

}  // namespace

// The order matters here: the controller is bound first, then the content is drawn from it, and
// only then is the controller told that the dialog opened. The callbacks may be empty and are
// tested before each call.
SnapshotsDialog::SnapshotsDialog(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment,
                                 std::function<void()> onRestored, std::function<void()> onSnapshotCreated,
                                 platform::Navigator navigator, std::function<void()> close)
    : DecoratedBox(
          BoxDecoration{.color = ThemeStyleProvider::currentTheme().colorScheme.surface, .radius = AppShape::lgBorder}),
      container_(container),
      assessment_(std::move(assessment)),
      onRestored_(std::move(onRestored)),
      onSnapshotCreated_(std::move(onSnapshotCreated)),
      navigator_(std::move(navigator)),
      close_(std::move(close)) {
  set_name("snapshots_dialog");
  set_orientation(Gtk::ORIENTATION_VERTICAL);
  // The box's own decoration can be replaced in place, but the children took their colours when
  // they were made, so they have to be built again.
  followScreenTheme(*this, [this](const ThemeData& theme) {
    setDecoration(BoxDecoration{.color = theme.colorScheme.surface, .radius = AppShape::lgBorder});
    scheduleRebuild();
  });
  // The layout follows the window's width class as it changes.
  signal_size_allocate().connect([this, mobile = isMobile(*this)](Gtk::Allocation&) mutable {
    // The lambda keeps the last width class in its own captured flag. Allocations that leave the
    // class as it was end here; without this test each allocation would schedule a rebuild, and
    // the rebuild would bring on further allocations.
    if (isMobile(*this) == mobile) return;
    mobile = !mobile;
    scheduleRebuild();
  });
  // The dialog's work is its controller's: a dialog opened again finds it running and offers none of it twice.
  controller_ =
      &platform::bindController(*this, container_, assessmentSnapshotsControllerProvider(assessment_->id.value_or("")),
                                [this](AssessmentSnapshotsController& controller) {
                                  // The first call comes as the dialog binds: what ended before it opened is not
                                  // its to act on.
                                  if (!controller_) {
                                    // The controller's counts at binding time become the baseline.
                                    // If it had already created 2 snapshots, the callback below is
                                    // skipped until the count reaches 3.
                                    createdBefore_ = controller.created();
                                    restoredBefore_ = controller.restored();
                                  }
                                  // Notices come before the restored check, because that branch
                                  // closes the dialog and the toast needs it as its context.
                                  for (const ScreenNotice& notice : controller.takeNotices())
                                    showNoticeToast(*this, notice);
                                  // The count is compared rather than a flag, so other
                                  // notifications do not repeat the callback. Two creations seen
                                  // in one notification still make one call. The baseline moves
                                  // before the call, so a notification arriving during it does not
                                  // count the same creation again.
                                  if (controller.created() > createdBefore_) {
                                    createdBefore_ = controller.created();
                                    if (onSnapshotCreated_) onSnapshotCreated_();
                                  }
                                  if (controller.restored() > restoredBefore_) {
                                    restoredBefore_ = controller.restored();
                                    if (onRestored_) onRestored_();
                                    // The toast went up while the dialog is still in the window; the close takes it out
                                    // in a later turn.
                                    if (close_) close_();
                                    // A closing dialog is not drawn again, so the restored case
                                    // leaves before the rebuild is scheduled.
                                    return;
                                  }
                                  // Scheduled rather than done at once, since during the first
                                  // call controller_ is not yet set and rebuild() reads it.
                                  scheduleRebuild();
                                });
  // The first drawing is made directly, so the dialog has its content when the constructor ends.
  // It must stay below the binding, because the header, the button and the body all read
  // controller_.
  rebuild();
  // Comes last, so that the baselines and the first drawing are in place before the controller
  // reacts to the opening; what it changes then arrives through the bound callback.
  controller_->opened();
}

// The coroutines below hold a plain pointer to the dialog. They look at the token after each wait
// and before using that pointer, so this cancellation is what keeps them from touching a destroyed
// dialog.
SnapshotsDialog::~SnapshotsDialog() { scope_.cancel(); }

// These read straight from the controller. The dialog keeps no copy of the list or the page, so
// there is nothing here to bring up to date.
const std::vector<std::shared_ptr<Assessment>>& SnapshotsDialog::snapshots() const { return controller_->snapshots(); }
int SnapshotsDialog::currentPage() const { return controller_->currentPage(); }
bool SnapshotsDialog::isLoading() const { return controller_->loading(); }
int SnapshotsDialog::pageCount() const { return controller_->pageCount(); }

// Loading is tested before the total, so a total of zero is not announced while the list is still
// being fetched. With several pages the text gives the range shown: were the page size 10, page
// index 2 with 4 snapshots out of 24 would give first = 20 and read "21–24 of 24 snapshots".
std::string SnapshotsDialog::headerCountText() const {
  const std::int64_t totalCount_ = controller_->totalCount();
  const int currentPage_ = controller_->currentPage();
  const std::vector<std::shared_ptr<Assessment>>& snapshots_ = controller_->snapshots();
  if (controller_->loading()) return "Loading...";
  if (totalCount_ == 0) return "0 snapshots";
  if (pageCount() > 1) {
    // Widened before the multiplication, so the product is computed in 64 bits like the total.
    const std::int64_t first = static_cast<std::int64_t>(currentPage_) * AssessmentSnapshotsController::kPageSize;
    return std::to_string(first + 1) + "\u2013" + std::to_string(first + static_cast<std::int64_t>(snapshots_.size())) +
           " of " + std::to_string(totalCount_) + " snapshots";
  }
  return std::to_string(totalCount_) + (totalCount_ == 1 ? " snapshot" : " snapshots");
}

// Collects requests: while one rebuild is pending, further calls do nothing, so a theme change and
// a controller change close together cost one drawing. Deferring it also means that a button is
// not destroyed inside its own click handler.
void SnapshotsDialog::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  platform::runLater(scope_, [this] {
    // Cleared before the drawing, so a request made during rebuild() is scheduled instead of being
    // swallowed.
    rebuildPending_ = false;
    rebuild();
  });
}

// Makes the whole content again from the controller's present state and the present width class.
// Nothing held by a child widget survives this, so state that must last belongs in the controller
// or in the dialog's fields.
void SnapshotsDialog::rebuild() {
  discardChildren(*this);
  const bool mobile = isMobile(*this);
  const bool paged = pageCount() > 1;
  pack_start(*makeHeader(mobile), Gtk::PACK_SHRINK);
  if (!mobile) pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  pack_start(*makeCreateButton(), Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("snapshots_dialog_body");
  // There is no sideways scrolling, so the rows have to fit the dialog's width; only the height
  // scrolls.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  if (!mobile) {
    // The body shrinks to its rows, up to what the dialog's height leaves it.
    scroller->set_propagate_natural_height(true);
    // This gives 600 - 250 = 350 px. A list shorter than that keeps its own height, and a longer
    // one scrolls inside it.
    scroller->set_max_content_height(kDialogMaxHeight - kDialogChrome);
  }
  scroller->add(*makeBody());
  // On a page the body takes all the height left over, which keeps the paging controls at the
  // bottom edge. In a dialog it keeps the height worked out above.
  pack_start(*scroller, mobile ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  if (paged) {
    pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    pack_start(*makePaging(), Gtk::PACK_SHRINK);
  }
  // The page form has no footer; the close button in its header does that work.
  if (!mobile) {
    pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    footer->property_margin() = 12;
    auto* close = Gtk::make_managed<Gtk::Button>("Close");
    close->set_name("snapshots_dialog_footer_close");
    close->set_relief(Gtk::RELIEF_NONE);
    close->signal_clicked().connect([this] {
      if (close_) close_();
    });
    footer->pack_end(*close, Gtk::PACK_SHRINK);
    pack_start(*footer, Gtk::PACK_SHRINK);
  }
  // The children were all made just now and GTK 3 widgets start hidden, so they must be shown
  // after every rebuild.
  show_all();
}

// One close button serves both forms and only its place differs: first in the row on a page, like
// a back button, and last in a dialog, where the start of the row holds the icon tile.
Gtk::Widget* SnapshotsDialog::makeHeader(bool mobile) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->set_name(mobile ? "snapshots_dialog_app_bar" : "snapshots_dialog_header");
  header->property_margin() = mobile ? 8 : 16;
  auto* close = makeIconButton("snapshots_dialog_close", "close", "Close");
  close->signal_clicked().connect([this] {
    if (close_) close_();
  });
  close->set_valign(Gtk::ALIGN_CENTER);
  if (mobile) {
    header->pack_start(*close, Gtk::PACK_SHRINK);
  } else {
    auto* tile = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = scheme.primary.withOpacity(0.12), .radius = AppShape::mdBorder});
    tile->set_size_request(40, 40);
    tile->set_valign(Gtk::ALIGN_CENTER);
    Gtk::Label* icon = makeColoredIcon("history", 22, scheme.primary);
    icon->set_halign(Gtk::ALIGN_CENTER);
    tile->pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
    header->pack_start(*tile, Gtk::PACK_SHRINK);
  }
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->set_valign(Gtk::ALIGN_CENTER);
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.fontWeight = 700;
  titles->pack_start(*makeSingleLineLabel("Snapshots", titleStyle, scheme.onSurface, "snapshots_dialog_title"),
                     Gtk::PACK_SHRINK);
  titles->pack_start(*makeSingleLineLabel(headerCountText(), theme.textTheme.bodySmall, scheme.onSurfaceVariant,
                                          "snapshots_dialog_count"),
                     Gtk::PACK_SHRINK);
  header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  if (!mobile) header->pack_start(*close, Gtk::PACK_SHRINK);
  return header;
}

// While a creation runs, the face is a spinner and the button is insensitive. Both follow
// creating(), so a dialog opened during a creation shows it as well.
Gtk::Widget* SnapshotsDialog::makeCreateButton() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* create = Gtk::make_managed<Gtk::Button>();
  create->set_name("snapshots_dialog_create");
  create->get_style_context()->add_class("suggested-action");
  create->property_margin() = 16;
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  face->set_halign(Gtk::ALIGN_CENTER);
  if (controller_->creating()) {
    face->pack_start(*snapshotSpinner("snapshots_dialog_create_spinner", 16), Gtk::PACK_SHRINK);
  } else {
    face->pack_start(*makeColoredIcon("add_a_photo", 18, theme.colorScheme.onPrimary), Gtk::PACK_SHRINK);
    face->pack_start(*Gtk::make_managed<Gtk::Label>("Create Snapshot"), Gtk::PACK_SHRINK);
  }
  create->add(*face);
  // Named explicitly because the spinner face has no text that could name the button.
  nameControl(*create, "Create Snapshot");
  create->set_sensitive(!controller_->creating());
  create->signal_clicked().connect([this] { createSnapshot(); });
  return create;
}

// Draws one of three states, and their order counts: loading is tested first, so a list that is
// empty only because it is still being fetched does not show "No snapshots yet".
Gtk::Widget* SnapshotsDialog::makeBody() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  if (controller_->loading()) {
    Gtk::Widget* spinner = snapshotSpinner("snapshots_dialog_loading", 32);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->property_margin() = 32;
    body->pack_start(*spinner, Gtk::PACK_SHRINK);
    return body;
  }
  if (controller_->snapshots().empty()) {
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    empty->set_name("snapshots_dialog_empty");
    empty->property_margin() = 32;
    empty->pack_start(*makeColoredIcon("history", 48, scheme.outline), Gtk::PACK_SHRINK);
    TextStyle strong = theme.textTheme.titleMedium;
    strong.fontWeight = 600;
    Gtk::Label* title = makeStyledLabel("No snapshots yet", strong, scheme.onSurface, "snapshots_dialog_empty_title");
    empty->pack_start(*title, Gtk::PACK_SHRINK);
    Gtk::Label* hint =
        makeStyledLabel("Create a snapshot to save the current state of this assessment.", theme.textTheme.bodyMedium,
                        scheme.onSurfaceVariant, "snapshots_dialog_empty_hint");
    hint->set_line_wrap(true);
    hint->set_justify(Gtk::JUSTIFY_CENTER);
    empty->pack_start(*hint, Gtk::PACK_SHRINK);
    body->pack_start(*empty, Gtk::PACK_SHRINK);
    return body;
  }
  int index = 0;
  // A copy: a row's action may change the list while it is drawn.
  const std::vector<std::shared_ptr<Assessment>> listed = controller_->snapshots();
  for (const std::shared_ptr<Assessment>& snapshot : listed) {
    if (index > 0) body->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    // The index counts from 0 and goes into the row's widget names; the test above it keeps a
    // separator from being placed over the first row.
    body->pack_start(*makeRow(snapshot, index++), Gtk::PACK_SHRINK);
  }
  return body;
}

// Lays the row out as a line of separate parts: a tap area with icon and texts, then either a
// spinner or the menu button, then a chevron in a tap area of its own. The lambdas hold the
// snapshot's shared pointer, so they stay valid when the controller replaces its list.
Gtk::Widget* SnapshotsDialog::makeRow(const std::shared_ptr<Assessment>& snapshot, int index) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  const std::string name = "snapshots_dialog_row_" + std::to_string(index);
  const std::string id = snapshot->id.value_or("");
  const std::string& busy = controller_->busySnapshotId();
  const bool anyBusy = !busy.empty();
  // An empty busy id means that nothing is running. Without the anyBusy test, a snapshot with no
  // id would equal it and show a spinner for work that does not exist.
  const bool isBusy = anyBusy && busy == id;
  std::function<void()> onRename;
  std::function<void()> onRestore;
  std::function<void()> onDelete;
  // Work on one snapshot disables the entries of all rows, not just its own. A running restore is
  // tested separately and takes away "Restore" alone, so rename and delete can remain enabled
  // then.
  if (!anyBusy) {
    onRename = [this, snapshot] { renameSnapshot(snapshot); };
    onDelete = [this, snapshot] { confirmDelete(snapshot); };
    if (!controller_->restoring()) onRestore = [this, snapshot] { confirmRestore(snapshot); };
  }

  // A tap on the row opens the snapshot, also while it is busy. Its menu button stands beside the tapped parts, not
  // inside them: the click that opens the menu must not also open the snapshot and take the dialog away from under
  // the menu, which would keep the pointer and the keyboard.
  const auto opening = [this, snapshot](GdkEventButton* event) {
    // Only the primary button opens the snapshot; for the others, false lets the event travel on
    // to further handlers.
    if (event->button != 1) return false;
    openSnapshot(snapshot);
    return true;
  };
  const auto tapArea = [&opening](Gtk::Widget& content) {
    auto* area = Gtk::make_managed<Gtk::EventBox>();
    // An event box receives only the events in its mask, so button releases are asked for
    // explicitly.
    area->add_events(Gdk::BUTTON_RELEASE_MASK);
    // The false connects the handler ahead of the default one, which gtkmm needs for the returned
    // value to decide whether the event stops here.
    area->signal_button_release_event().connect(opening, false);
    area->add(content);
    return area;
  };
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_margin_start(16);
  row->set_margin_top(8);
  row->set_margin_bottom(8);
  row->pack_start(*makeColoredIcon("history", 22, scheme.primary), Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  TextStyle strong = theme.textTheme.bodyLarge;
  strong.fontWeight = 600;
  texts->pack_start(*makeSingleLineLabel(snapshotTitleOf(*snapshot), strong, scheme.onSurface, name + "_name"),
                    Gtk::PACK_SHRINK);
  texts->pack_start(*makeSingleLineLabel(snapshotTimeOf(*snapshot), theme.textTheme.bodySmall, scheme.onSurfaceVariant,
                                         name + "_time"),
                    Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  Gtk::EventBox* tap = tapArea(*row);
  tap->set_name(name);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  line->pack_start(*tap, Gtk::PACK_EXPAND_WIDGET);
  if (isBusy) {
    Gtk::Widget* spinner = snapshotSpinner(name + "_spinner", 20);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->set_margin_start(12);
    // The spinner is wrapped as well, so a tap on it opens the busy snapshot just like a tap on
    // the texts.
    line->pack_start(*tapArea(*spinner), Gtk::PACK_SHRINK);
  } else {
    auto* menu = Gtk::make_managed<Gtk::Menu>();
    menu->append(*snapshotMenuEntry(name + "_rename", "Rename", scheme.onSurface, onRename));
    menu->append(*snapshotMenuEntry(name + "_restore", "Restore", scheme.onSurface, onRestore));
    menu->append(*snapshotMenuEntry(name + "_delete", "Delete", scheme.error, onDelete));
    // The menu is a popup and not a child of the row, so the show_all() that ends rebuild() does
    // not reach its entries.
    menu->show_all();
    auto* actions = Gtk::make_managed<Gtk::MenuButton>();
    actions->set_name(name + "_actions");
    nameIconControl(*actions, "Snapshot actions");
    actions->set_relief(Gtk::RELIEF_NONE);
    actions->set_valign(Gtk::ALIGN_CENTER);
    actions->set_margin_start(12);
    Gtk::Label* glyph = makeColoredIcon("more_vert", 20, scheme.onSurfaceVariant);
    hideIconGlyph(*glyph);
    actions->add(*glyph);
    // The button opens the menu by itself from here on, so no click handler is connected.
    actions->set_popup(*menu);
    line->pack_start(*actions, Gtk::PACK_SHRINK);
  }
  Gtk::Label* chevron = makeColoredIcon("chevron_right", 20, scheme.onSurfaceVariant);
  chevron->set_valign(Gtk::ALIGN_CENTER);
  chevron->set_margin_start(12);
  chevron->set_margin_end(8);
  line->pack_start(*tapArea(*chevron), Gtk::PACK_SHRINK);
  return line;
}

// Page numbers count from 0 inside and from 1 in the text. With 3 pages, index 0 reads "Page 1 of
// 3" and has "Previous page" disabled; index 2 reads "Page 3 of 3" and has "Next page" disabled,
// since 2 < 3 - 1 is false.
Gtk::Widget* SnapshotsDialog::makePaging() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* paging = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  paging->set_name("snapshots_dialog_paging");
  paging->set_halign(Gtk::ALIGN_CENTER);
  paging->property_margin() = 8;
  auto* previous = makeIconButton("snapshots_dialog_previous", "chevron_left", "Previous page");
  const int currentPage_ = controller_->currentPage();
  previous->set_sensitive(currentPage_ >= 1);
  // The page is read when the button is clicked, not when it is made, so the step starts from the
  // controller's page at that moment.
  previous->signal_clicked().connect([this] { loadPage(controller_->currentPage() - 1); });
  auto* next = makeIconButton("snapshots_dialog_next", "chevron_right", "Next page");
  next->set_sensitive(currentPage_ < pageCount() - 1);
  next->signal_clicked().connect([this] { loadPage(controller_->currentPage() + 1); });
  paging->pack_start(*previous, Gtk::PACK_SHRINK);
  Gtk::Label* text =
      makeStyledLabel("Page " + std::to_string(currentPage_ + 1) + " of " + std::to_string(pageCount()),
                      theme.textTheme.bodyMedium, theme.colorScheme.onSurface, "snapshots_dialog_page_text");
  text->set_valign(Gtk::ALIGN_CENTER);
  paging->pack_start(*text, Gtk::PACK_SHRINK);
  paging->pack_start(*next, Gtk::PACK_SHRINK);
  return paging;
}

void SnapshotsDialog::loadPage(int page) { controller_->loadPage(page); }

// The whole assessment is handed over, not just its id, and the dialog keeps its own share of it.
void SnapshotsDialog::createSnapshot() { controller_->create(assessment_); }

// The busy test is repeated here although the menu entries already follow it: they show the state
// of the last drawing, and work may have started since.
void SnapshotsDialog::renameSnapshot(std::shared_ptr<Assessment> snapshot) {
  if (!snapshot || !controller_->busySnapshotId().empty()) return;
  // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in the
  // coroutine's frame, while captures would belong to the temporary lambda, which is gone before
  // the answer arrives.
  platform::spawn(scope_,
                  [](SnapshotsDialog* self, platform::CancellationToken token,
                     std::shared_ptr<Assessment> snapshot) -> platform::Future<void> {
                    platform::Future<std::optional<std::string>> asking =
                        showRenameSnapshotDialog(*self, snapshotNameOf(*snapshot));
                    const std::optional<std::string> answer = co_await asking;
                    // The token is tested before self is used. No answer means that the question
                    // was given up; an empty text is still an answer and goes on to the
                    // controller.
                    if (token.isCancelled() || !answer) co_return;
                    self->controller_->rename(std::move(snapshot), *answer);
                  }(this, scope_.token(), std::move(snapshot)));
}

// Asks first and removes only after a yes. The question names the snapshot, or says "this
// snapshot" when it has no name.
void SnapshotsDialog::confirmDelete(std::shared_ptr<Assessment> snapshot) {
  if (!snapshot || !controller_->busySnapshotId().empty()) return;
  const std::string name = snapshotNameOf(*snapshot);
  const std::string subject = name.empty() ? std::string("this snapshot") : name;
  platform::Future<bool> asking = confirm(
      *this, ConfirmOptions{.title = "Delete Snapshot",
                            .message = "Delete \"" + subject +
                                       "\"? The assessment itself is not affected, but this snapshot can no longer be "
                                       "restored from.",
                            .confirmLabel = "Delete",
                            .destructive = true,
                            .filledConfirm = true,
                            .name = "snapshots_dialog_delete_question"});
  // The coroutine gets the id as a string of its own, taken before the wait, so it does not depend
  // on what happens to the snapshot while the question is open.
  platform::spawn(scope_,
                  [](SnapshotsDialog* self, platform::CancellationToken token, platform::Future<bool> asked,
                     std::string id) -> platform::Future<void> {
                    const bool yes = co_await asked;
                    if (token.isCancelled() || !yes) co_return;
                    self->controller_->remove(std::move(id));
                  }(this, scope_.token(), std::move(asking), snapshot->id.value_or("")));
}

// Has one condition more than rename and delete: a second restore is refused while one is running,
// even when no snapshot is marked busy.
void SnapshotsDialog::confirmRestore(std::shared_ptr<Assessment> snapshot) {
  if (!snapshot || controller_->restoring() || !controller_->busySnapshotId().empty()) return;
  platform::Future<bool> asking =
      confirm(*this, ConfirmOptions{.title = "Restore from Snapshot",
                                    .message = "Restore assessment to this snapshot? A backup of the current state "
                                               "will be created automatically.",
                                    .icon = "document-revert-symbolic",
                                    .confirmLabel = "Restore",
                                    .destructive = false,
                                    .name = "snapshots_dialog_restore_question"});
  platform::spawn(scope_,
                  [](SnapshotsDialog* self, platform::CancellationToken token, platform::Future<bool> asked,
                     std::string id) -> platform::Future<void> {
                    const bool yes = co_await asked;
                    if (token.isCancelled() || !yes) co_return;
                    // Success is not handled here. The controller's restored() count rises, and
                    // the bound callback then tells the owner and closes the dialog.
                    self->controller_->restore(self->assessment_, std::move(id));
                  }(this, scope_.token(), std::move(asking), snapshot->id.value_or("")));
}

// Collects everything the navigation needs, closes the dialog and then pushes the route, so the
// new screen does not open beneath the dialog.
void SnapshotsDialog::openSnapshot(std::shared_ptr<Assessment> snapshot) {
  if (!snapshot) return;
  // A snapshot without a category takes its assessment's, since the category picks the route. This
  // writes to the shared object, so the other holders of the snapshot see it too.
  if (!snapshot->category) snapshot->category = assessment_->category;
  const std::string id = snapshot->id.value_or("");
  // Any other category, or none on either object, leads to the general assessment route.
  const std::string path =
      snapshot->category == "TENDERASSESSMENT" ? tenderAssessmentLocation(id) : assessmentLocation(id);
  // A local copy, because close_ may bring down the dialog that owns navigator_. After that call
  // only local values are used.
  const platform::Navigator navigator = navigator_;
  platform::RoutePayloadMap payload;
  // The screen receives the same object and not a copy, together with a flag that marks it as a
  // snapshot.
  payload["assessment"] = snapshot;
  payload["isSnapshot"] = true;
  if (close_) close_();
  navigator.push(path, payload);
}

// The future completes when the dialog is gone, however it was closed. The container is captured
// by reference and must outlive the dialog; the assessment, the callbacks and the navigator are
// copied into the builder.
platform::Future<void> SnapshotsDialog::show(Gtk::Widget& context, platform::ProviderContainer& container,
                                             std::shared_ptr<Assessment> assessment, std::function<void()> onRestored,
                                             std::function<void()> onSnapshotCreated) {
  Gtk::Overlay* overlay = detail::outermostOverlay(context);
  const int overlayWidth = overlay ? overlay->get_allocated_width() : kDialogMaxWidth;
  const int overlayHeight = overlay ? overlay->get_allocated_height() : kDialogMaxHeight;
  // The kind of container is chosen once: a page over the whole window on a narrow one, else a dialog.
  const bool page = isMobile(context);
  // An overlay 1000 px wide gives min(500, 952) = 500, one of 400 px gives 400 - 48 = 352, and one
  // of 30 px would give -18, which becomes 0 because a size request must not be that negative.
  const int width = page ? overlayWidth : std::max(0, std::min(kDialogMaxWidth, overlayWidth - 2 * kDialogMargin));
  const platform::Navigator navigator = platform::Navigator::of(context);
  OverlayDialogBuilder<bool> builder =
      [&container, assessment, onRestored, onSnapshotCreated, navigator, width, page,
       overlayHeight](OverlayDialogComplete<bool> complete) -> std::unique_ptr<Gtk::Widget> {
    auto dialog = std::make_unique<SnapshotsDialog>(container, assessment, onRestored, onSnapshotCreated, navigator,
                                                    [complete] { complete(true); });
    // A page fills the overlay's height as measured at opening; for a dialog, -1 leaves the height
    // to its content.
    dialog->set_size_request(width, page ? overlayHeight : -1);
    if (!page) dialog->set_valign(Gtk::ALIGN_CENTER);
    return dialog;
  };
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(overlay ? static_cast<Gtk::Widget&>(*overlay) : context, std::move(builder));
  // The answer is dropped, because the true passed on closing carries no meaning beyond the end of
  // the dialog.
  co_await shown;
}

// Gives the text as it stands in the field, untrimmed and possibly empty, or no value when the
// user cancels. It does no renaming itself; the caller passes the answer on. The old name is
// copied into the builder, so the caller's string need not last.
platform::Future<std::optional<std::string>> showRenameSnapshotDialog(Gtk::Widget& context, std::string name) {
  OverlayDialogBuilder<std::string> builder = [name](OverlayDialogComplete<std::string> complete) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    const ColorScheme& scheme = theme.colorScheme;
    auto card = std::make_unique<DecoratedBox>(BoxDecoration{.color = scheme.surface, .radius = AppShape::lgBorder});
    card->set_name("rename_snapshot_dialog");
    card->set_orientation(Gtk::ORIENTATION_VERTICAL);
    card->set_spacing(16);
    card->set_halign(Gtk::ALIGN_CENTER);
    card->set_valign(Gtk::ALIGN_CENTER);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    column->property_margin() = 24;
    TextStyle titleStyle = theme.textTheme.titleLarge;
    titleStyle.fontWeight = 700;
    column->pack_start(
        *makeSingleLineLabel("Rename Snapshot", titleStyle, scheme.onSurface, "rename_snapshot_dialog_title"),
        Gtk::PACK_SHRINK);
    auto* field = Gtk::make_managed<Gtk::Entry>();
    field->set_name("rename_snapshot_field");
    field->set_placeholder_text("Snapshot name");
    field->set_size_request(320, -1);
    field->set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
    field->set_text(name);
    // Enter in the field does the same as "Save".
    field->signal_activate().connect([field, complete] { complete(std::string(field->get_text())); });
    column->pack_start(*field, Gtk::PACK_SHRINK);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name("rename_snapshot_cancel");
    cancel->set_relief(Gtk::RELIEF_NONE);
    cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
    auto* save = Gtk::make_managed<Gtk::Button>("Save");
    save->set_name("rename_snapshot_save");
    save->get_style_context()->add_class("suggested-action");
    save->signal_clicked().connect([field, complete] { complete(std::string(field->get_text())); });
    // pack_end() fills from the end inwards, so "Save", packed first, stands outermost and
    // "Cancel" before it.
    actions->pack_end(*save, Gtk::PACK_SHRINK);
    actions->pack_end(*cancel, Gtk::PACK_SHRINK);
    column->pack_start(*actions, Gtk::PACK_SHRINK);
    card->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    // The card has no parent yet, so showing it does not map the field, and the handler connected
    // afterwards still catches the first mapping.
    card->show_all();
    // The field takes the keyboard once it is in the window.
    field->signal_map().connect([field] { field->grab_focus(); });
    return card;
  };
  return showOverlayDialog<std::string>(context, std::move(builder));
}

}  // namespace tessarel
