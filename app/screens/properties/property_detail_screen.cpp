/*
 * Draws the page of one property: a header card, a tab bar and one of five pages, all made anew by
 * `rebuild()`. Two controllers bound to `body_` feed it. The record controller replaces
 * `property_` and reports a delete, while `work_` holds the links, the cost, the search text, the
 * busy flags and the open edit's text, so a redraw does not lose them. User actions go through
 * dialogs, confirmations or `work_`, and the controllers' callbacks then ask `rebuildLater_` for a
 * redraw. Both controllers must be bound before the first rebuild runs.
 */
#include "app/screens/properties/property_detail_screen.h"

#include <gtkmm/bin.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/gestureswipe.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

#include <array>
#include <utility>

#include "app/core/record_permissions.h"
#include "app/core/route_paths.h"
#include "app/router/page_actions_provider.h"
#include "app/screens/properties/property_dialogs.h"
#include "app/services/handlers/assessment_card_rules.h"
#include "app/services/providers/property_assessment_history.h"
#include "app/services/providers/property_contacts.h"
#include "app/services/providers/property_detail_controller.h"
#include "app/services/providers/property_detail_header.h"
#include "app/services/providers/property_detail_row_editing.h"
#include "app/services/providers/property_detail_rows.h"
#include "app/services/providers/property_documents.h"
#include "app/services/providers/property_photos.h"
#include "app/services/providers/property_record_controller.h"
#include "app/services/providers/property_team.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "app/services/shared/assessment_creation_context.h"
#include "app/widgets/shared/address_text_field.h"
#include "app/widgets/shared/assessment_creation_button.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/address.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

struct TabLabels {
  const char* wide;
  const char* narrow;
  const char* icon;
};
// The position is the tab's index everywhere: `page()` maps 0 to the details and 4 to the team,
// and `selectTab()` and the swipe take their limit from the size. A new tab needs an entry here
// and a case in `page()`, whose default takes each index it does not list.
constexpr std::array<TabLabels, 5> kTabs = {{{"Property Details", "Info", "info"},
                                             {"Contacts", "Contacts", "contacts"},
                                             {"Assessment History", "History", "history"},
                                             {"Documents", "Files", "folder"},
                                             {"Team", "Team", "group"}}};

// Colours and styles are picked while widgets are made, so a new theme takes effect only through
// the rebuild that the constructor's theme handler requests.
const ThemeData& theme() { return ThemeStyleProvider::currentTheme(); }

// Long values wrap, so a long address or file name makes its row taller instead of asking for the
// whole text on one line.
Gtk::Label* text(const std::string& value, const TextStyle& style, Color color, const std::string& name = {}) {
  auto* label = makeStyledLabel(value, style, color, name);
  label->set_halign(Gtk::ALIGN_START);
  label->set_xalign(0);
  label->set_line_wrap(true);
  return label;
}

Gtk::Widget* card(Gtk::Widget& child, const std::string& name) {
  auto* framed = Gtk::make_managed<ContentCard>(child, theme(), ContentCardOptions{.padding = EdgeInsets::all(16)});
  framed->set_name(name);
  return framed;
}

// The names of the parts derive from `name`: "property_history_empty" gives
// "property_history_empty_text" and, with a detail, "property_history_empty_detail". Without a
// detail the second label is not made at all, so it leaves no gap in the column.
Gtk::Widget* emptyNote(const std::string& icon, const std::string& message, const std::string& name,
                       const std::string& detail = {}) {
  auto* column = makeCentredColumn(name);
  column->set_spacing(8);
  column->set_margin_top(24);
  column->set_margin_bottom(24);
  column->pack_start(*makeColoredIcon(icon, 40, theme().colorScheme.onSurfaceVariant), false, false);
  column->pack_start(
      *makeStyledLabel(message, theme().textTheme.bodyMedium, theme().colorScheme.onSurfaceVariant, name + "_text"),
      false, false);
  if (!detail.empty()) {
    auto* line =
        makeStyledLabel(detail, theme().textTheme.bodySmall, theme().colorScheme.onSurfaceVariant, name + "_detail");
    line->set_justify(Gtk::JUSTIFY_CENTER);
    line->set_line_wrap(true);
    column->pack_start(*line, false, false);
  }
  return column;
}

Gtk::Widget* spinnerNamed(const std::string& name) {
  auto* spinning = Gtk::make_managed<Gtk::Spinner>();
  spinning->set_name(name);
  spinning->set_size_request(24, 24);
  spinning->start();
  return spinning;
}

// A tile as tall as it is wide: the photo grid's four columns share whatever width the card has, so the grid never
// holds the window wider than a narrow layout.
class SquareTile : public Gtk::Bin {
 public:
  // The child's own size wishes are not asked for. The tile answers with its own numbers, so a
  // large picture cannot widen its column.
  explicit SquareTile(Gtk::Widget& child) { add(child); }

 protected:
  // GTK settles the width first and then asks for the height that fits it. A tile given 120 pixels
  // asks for a height of 120.
  Gtk::SizeRequestMode get_request_mode_vfunc() const override { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    // Four columns with gaps of 16 need at least 4 * 40 + 3 * 16 = 208 pixels and would like 4 *
    // 160 + 48 = 688, before any padding the theme adds.
    minimum = kSmallest;
    natural = kNatural;
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    minimum = kSmallest;
    natural = kNatural;
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    minimum = natural = width;
  }
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override {
    minimum = kSmallest;
    natural = height;
  }
  void on_size_allocate(Gtk::Allocation& allocation) override {
    // The child gets the whole area. A `Gtk::Bin` has no window of its own, so the same
    // coordinates hold for the child, without an offset.
    set_allocation(allocation);
    if (Gtk::Widget* child = get_child()) child->size_allocate(allocation);
  }

 private:
  static constexpr int kSmallest = 40;
  static constexpr int kNatural = 160;
};

// The switch has no default, so a compiler that warns about unhandled enumerators can point to a
// new kind. `genericFile` shares the return at the end with values outside the enumeration.
const char* documentIconName(DocumentIconKind kind) {
  switch (kind) {
    case DocumentIconKind::document:
      return "description";
    case DocumentIconKind::image:
      return "image";
    case DocumentIconKind::spreadsheet:
      return "table_chart";
    case DocumentIconKind::video:
      return "videocam";
    case DocumentIconKind::genericFile:
      break;
  }
  return "insert_drive_file";
}

Gtk::Box* column(int spacing) { return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing); }
Gtk::Box* row(int spacing) { return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, spacing); }

// Binds a row's text editor: a lost focus ends the edit; editing, `editorWidget` shows instead of `shown` and
// `focus` gives the editor the focus with its whole text selected. `work` keeps the open edit's text.
//
// A lost focus is weighed once the turn settled (on `scope`): it ends the edit only when `movedAway`, another widget
// of the window holding the focus now. When the page's own layout took it (as it unparents the row to draw the page
// anew, and no widget holds it) or the window itself lost it (the row is still the window's focus), the edit goes on.
void bindTextEditor(PropertyDetailController& work, const std::shared_ptr<DetailRowEditing>& row,
                    EditableFieldType field, Gtk::Widget& input, Gtk::Widget& editorWidget, Gtk::Widget& shown,
                    std::function<std::string()> text, std::function<void()> focus,
                    std::function<void(std::string, Json)> save, const platform::CancellationScope& scope,
                    std::function<bool(const Gtk::Widget*)> movedAway) {
  // The hooks are installed by assigning a new value to the object that `row` already points to.
  // Its address stays the same, so handlers that the caller connected earlier with a plain pointer
  // work with the new hooks.
  DetailRowEditing& editor = *row;
  // `onChange` is stored inside the very object it asks, so it holds a plain pointer: a shared one
  // would keep the object alive for ever. The focus check runs on a later turn, when the row may
  // be gone, and therefore holds a weak one.
  DetailRowEditing* held = &editor;
  std::weak_ptr<DetailRowEditing> weak = row;
  // Connected ahead of GTK's default handler by the last argument, and returning false so that the
  // default one still runs. The later turn hands `from` to `movedAway` only while the row still
  // exists. `scope` is kept by reference and has to outlive `input`.
  input.signal_focus_out_event().connect(
      [weak, &scope, movedAway = std::move(movedAway), from = &input](GdkEventFocus*) {
        platform::runLater(scope, [weak, movedAway, from] {
          const std::shared_ptr<DetailRowEditing> going = weak.lock();
          if (going && movedAway(from)) going->focusLost();
        });
        return false;
      },
      false);
  PropertyDetailController* kept = &work;
  editor = DetailRowEditing(field, {.text = text,
                                    .onChange =
                                        [held, kept, field, text, &shown, &editorWidget, focus = std::move(focus)] {
                                          // Exactly one of the two widgets is visible. When an
                                          // edit starts, the editor is shown before `focus()` is
                                          // called on it. The draft is recorded at once, so a
                                          // redraw that comes before the first keystroke opens the
                                          // edit again too. When the edit ends, the controller is
                                          // told and nothing else happens.
                                          shown.set_visible(!held->editing());
                                          editorWidget.set_visible(held->editing());
                                          if (!held->editing()) {
                                            kept->endRowEdit(field);
                                            return;
                                          }
                                          focus();
                                          kept->editRow(field, text());
                                        },
                                    .onSave = std::move(save)});
}

}  // namespace

// `property` must not be null, as its id selects both controllers and the page's location. The
// bindings hang on `body_`, which `rebuild()` empties but does not replace.
PropertyDetailScreen::PropertyDetailScreen(platform::ProviderContainer& container, std::shared_ptr<Property> property)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), property_(std::move(property)) {
  set_name("property_detail_screen");
  body_ = column(0);
  pack_start(*body_, true, true);
  followScreenTheme(*body_, [this](const ThemeData&) {
    if (std::exchange(themeFollowed_, true)) rebuildLater_.request();
  });
  // The gesture watches `body_` because the pages inside it are replaced. It counts on a narrow
  // layout only. If `swipedTab` gives the current index or one out of range, `selectTab()` drops
  // it.
  swipe_ = Gtk::GestureSwipe::create(*body_);
  swipe_->signal_swipe().connect([this](double velocityX, double velocityY) {
    if (narrow_) selectTab(swipedTab(selected_, static_cast<int>(kTabs.size()), velocityX, velocityY));
  });
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    if (isMobile(*this) != narrow_) rebuildLater_.request();
  });
  show_all();
  // The record as stored: it follows every change of the property, and a delete leaves it.
  auto& record = platform::bindController(*body_, container_, propertyRecordProvider(property_->id.value_or("")),
                                          [this](PropertyRecordController& shown) {
                                            // If the controller has no property any more, the last
                                            // one stays, since `locationPath()` and the pages
                                            // dereference `property_`.
                                            property_ = shown.property() ? shown.property() : property_;
                                            for (const ScreenNotice& notice : shown.takeNotices())
                                              showNoticeToast(*this, notice);
                                            // A deleted property is not drawn again. Leaving waits
                                            // for a later turn, because it navigates away from the
                                            // widget whose binding is running this callback.
                                            if (shown.removed()) {
                                              platform::runLater(scope_, [this] { leaveRemoved(); });
                                              return;
                                            }
                                            rebuildLater_.request();
                                          });
  // The controller is offered the caller's object, and whatever it holds afterwards replaces it,
  // so the page and the controller start from the same record.
  record.show(property_);
  property_ = record.property();
  // The drawing code uses `work_` without a null check. That works because the callbacks above
  // only request a rebuild and do not draw at once, so `work_` is set before the first drawing.
  work_ = &platform::bindController(*body_, container_, propertyDetailControllerProvider(property_->id.value_or("")),
                                    [this](PropertyDetailController& work) {
                                      for (const ScreenNotice& notice : work.takeNotices())
                                        showNoticeToast(*this, notice);
                                      rebuildLater_.request();
                                    });
  // Started once the binding exists, so that the changes it brings reach the callback.
  work_->start();
  rebuildLater_.request();
}

void PropertyDetailScreen::leaveRemoved() {
  // Only the page on show leaves; one further down a stack goes with it.
  if (container_.read(activeRouteLocationProvider) != locationPath()) return;
  platform::Navigator::of(*this).go(kPropertiesLocation);
}

PropertyDetailScreen::~PropertyDetailScreen() {
  // The shell's header outlives the screen: its buttons must not reach a screen that is gone.
  container_.notifier(pageActionsProvider(locationPath())).setState({});
}

// The answer is false without a window, without a focused widget, and while `from` is still the
// window's focus, and the edit goes on in each of these cases. When another entry of the window
// takes the focus, `holder` is that entry, the answer is true and the edit ends.
bool PropertyDetailScreen::focusMovedAwayFrom(const Gtk::Widget* from) {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  const Gtk::Widget* holder = window ? window->get_focus() : nullptr;
  return holder && holder != from;
}

// Also the key under which the header's buttons are published and cleared, so both must get the
// same answer. It depends on the id alone, so a newer copy of the same record in `property_` does
// not change it.
std::string PropertyDetailScreen::locationPath() const { return propertyLocation(property_->id.value_or("")); }

// The current index and those outside 0 to 4 are ignored, so a swipe past the last tab costs no
// redraw.
void PropertyDetailScreen::selectTab(int index) {
  if (index == selected_ || index < 0 || index >= static_cast<int>(kTabs.size())) return;
  selected_ = index;
  rebuildLater_.request();
}

void PropertyDetailScreen::toast(const std::string& message, bool error) {
  if (message.empty()) return;
  (void)showToast(*this, message,
                  {.severity = error ? UserNotificationSeverity::error : UserNotificationSeverity::info});
}

void PropertyDetailScreen::confirmThen(ConfirmOptions question, std::function<void()> yes) {
  question.filledConfirm = true;
  // The coroutine is a lambda without captures and takes what it needs as arguments. Arguments
  // live in the coroutine's frame, whereas captures would vanish with the lambda object at the end
  // of this statement, before the user has answered. The token is tested after the wait, as `yes`
  // may use a screen that is gone by then.
  platform::spawn(scope_,
                  [](PropertyDetailScreen* self, platform::CancellationToken alive, ConfirmOptions question,
                     std::function<void()> yes) -> platform::Future<void> {
                    platform::Future<bool> asking = confirm(*self, std::move(question));
                    const bool answered = co_await asking;
                    if (answered && !alive.isCancelled()) yes();
                  }(this, scope_.token(), std::move(question), std::move(yes)));
}

// A contact added in the dialog is not among the links in `work_` yet, so they are loaded again. A
// dialog closed without adding reloads nothing. As in `confirmThen()`, the screen is touched after
// the wait only if its token still holds.
void PropertyDetailScreen::addContact() {
  platform::spawn(scope_, [](PropertyDetailScreen* self, platform::CancellationToken alive) -> platform::Future<void> {
    platform::Future<bool> adding =
        showAddContactDialog(*self, self->container_, self->property_, self->work_->links());
    const bool added = co_await adding;
    if (added && !alive.isCancelled()) self->work_->reloadLinks();
  }(this, scope_.token()));
}

// This dialog hands its choice to a callback, and the screen makes the write. `writeLinks` gets a
// function and not a running future, so the request does not start before the controller calls it.
// The chosen user is moved into that function because the callback's own argument ends with the
// call.
void PropertyDetailScreen::addTeamUser() {
  const platform::CancellationToken alive = scope_.token();
  platform::spawn(
      scope_, showAddPropertyUserDialog(*this, container_, work_->links(), [this, alive](User user, Role role) {
        if (alive.isCancelled()) return;
        work_->writeLinks(property_,
                          [this, user = std::move(user), role] { return addTeamMember(*property_, user, role); });
      }));
}

// Without an installed file selector the button does nothing. The same holds for uploading and
// downloading documents.
void PropertyDetailScreen::uploadPhotos() {
  if (platform::FileSelectorClient* selector = InstalledFileSelector::get()) work_->uploadPhotos(*selector, property_);
}

void PropertyDetailScreen::uploadDocument() {
  if (platform::FileSelectorClient* selector = InstalledFileSelector::get())
    work_->uploadDocument(*selector, property_);
}

void PropertyDetailScreen::downloadDocument(std::shared_ptr<S3Object> document) {
  if (platform::FileSelectorClient* selector = InstalledFileSelector::get()) {
    work_->downloadDocument(*selector, std::move(document));
  }
}

// Made when the history page is first drawn and kept in `creation_` from then on. Each drawing of
// that page packs the same button again, which is why `rebuild()` has to take it out of its old
// parent first.
Gtk::Widget& PropertyDetailScreen::creationButton() {
  if (!creation_) {
    // The new assessment reaches the history through the change hub: the create publishes its property's change.
    creation_ =
        std::make_unique<AssessmentCreationButton>(container_, AssessmentCreationContext::forProperty(property_),
                                                   AssessmentCreationButton::Options{.iconSize = 16});
    creation_->show_all();
  }
  return *creation_;
}

// Replaces everything under `body_`, in a fixed order: silence the old rows, detach the creation
// button, discard, build, show, and last reopen an edit. `narrow_` is set first because the parts
// built here read it. It is reached only through `rebuildLater_`, so it does not replace a row's
// hooks while one of them is running.
void PropertyDetailScreen::rebuild() {
  narrow_ = isMobile(*this);
  publishPageActions();
  // The old rows' editors outlive their widgets, which may still report a lost focus as they go: they save nothing
  // then, as an edit open now opens again in the rows drawn next.
  for (const auto& going : rows_) *going = DetailRowEditing(going->field(), {});
  // Held until the method ends, because handlers on the old widgets carry plain pointers to these
  // objects and may still fire while the widgets are discarded. When the vector goes, the weak
  // pointers of focus checks still waiting expire, and those checks do nothing.
  const std::vector<std::shared_ptr<DetailRowEditing>> previous = std::exchange(rows_, {});
  // The creation button outlives the pages: a redraw must not end the flow it runs.
  if (creation_) {
    // The button has a parent only if the page drawn last was the history.
    if (Gtk::Container* parent = creation_->get_parent()) parent->remove(*creation_);
  }
  discardChildren(*body_);
  // Narrow, the header and the page scroll together above a tab bar that stays at the bottom.
  // Wide, the header and the tabs stay in place and only the page scrolls. Neither scrolls
  // sideways, so the minimum width of the content bears on the width of the window.
  if (narrow_) {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* content = column(12);
    content->set_margin_start(12);
    content->set_margin_end(12);
    content->set_margin_top(12);
    content->pack_start(*header(), false, false);
    content->pack_start(*page(selected_), false, false);
    scroller->add(*content);
    body_->pack_start(*scroller, true, true);
    body_->pack_start(*tabBar(), false, false);
  } else {
    auto* content = column(24);
    content->pack_start(*header(), false, false);
    content->pack_start(*tabBar(), false, false);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->add(*page(selected_));
    content->pack_start(*scroller, true, true);
    body_->pack_start(*Gtk::make_managed<ContentLayout>(*content), true, true);
  }
  body_->show_all();
  // Comes after `show_all()`, as the reopened editor is to take the focus in a row that is already
  // on show. The hook is emptied before it is called, so it runs once and is not left pointing to
  // a row that the next rebuild discards.
  if (reopenDraft_) std::exchange(reopenDraft_, {})();
}

void PropertyDetailScreen::publishPageActions() {
  // The body runs on a later turn and reads `narrow_` as it is then. The edit and delete actions
  // read `property_` only at the click, so they work on the newest record without being published
  // again.
  platform::runLater(scope_, [this] {
    const platform::CancellationToken token = scope_.token();
    const auto button = [this, token](const char* name, const char* icon, const char* tooltip,
                                      std::function<void()> action) -> PageAction {
      // Each call makes a new button, as a managed widget belongs to the container it is put in.
      // The click asks the token first, because `action` holds `this` and the button may outlast
      // the screen.
      return [token, name, icon, tooltip, action]() -> Gtk::Widget* {
        auto* made = makeIconButton(name, icon, tooltip);
        made->signal_clicked().connect([token, action] {
          if (!token.isCancelled()) action();
        });
        made->show_all();
        return made;
      };
    };
    std::vector<PageAction> actions = {button("property_edit_action", "edit", "Edit property", [this] {
      platform::spawn(scope_, showEditPropertyDialog(*this, container_, property_));
    })};
    if (!narrow_) {
      actions.push_back(button("property_delete_action", "delete", "Delete property", [this] {
        platform::spawn(scope_, showDeletePropertyDialog(*this, container_, property_));
      }));
    }
    container_.notifier(pageActionsProvider(locationPath())).setState(std::move(actions));
  });
}

Gtk::Widget* PropertyDetailScreen::header() {
  const ThemeData& look = theme();
  const auto& scheme = look.colorScheme;
  auto* typeSection = column(8);
  auto* typeLine = row(12);
  typeLine->pack_start(*makeColoredIcon("home", 24, scheme.primary), false, false);
  typeLine->pack_start(*text(editableFieldShownText(*property_, EditableFieldType::propertyType),
                             look.textTheme.titleMedium, scheme.onSurface, "property_header_type"),
                       false, false);
  typeSection->pack_start(*typeLine, false, false);
  if (hasCompletedAssessment(*property_)) {
    auto* badge = makeTintedPill("check_circle", "Assessment Completed", scheme.primary, look.textTheme.labelSmall,
                                 "property_header_badge");
    badge->set_halign(Gtk::ALIGN_START);
    typeSection->pack_start(*badge, false, false);
  }

  const std::string updated = propertyHeaderDateText(property_->updatedAt);
  auto* lastSection = column(4);
  lastSection->pack_start(*text("Last Assessment", look.textTheme.labelMedium, scheme.onSurfaceVariant), false, false);
  lastSection->pack_start(*text(updated, look.textTheme.bodyMedium, scheme.onSurface, "property_header_last"), false,
                          false);

  auto* valueSection = column(4);
  valueSection->pack_start(*text("Total Assessment Value", look.textTheme.labelMedium, scheme.onSurfaceVariant), false,
                           false);
  // The label is called "property_header_cost" in both states, so it can be found by that name
  // whether or not the cost has arrived.
  if (work_->costLoading()) {
    auto* loading = row(8);
    loading->pack_start(*spinnerNamed("property_header_cost_loading"), false, false);
    loading->pack_start(*text("Loading...", look.textTheme.bodyMedium, scheme.primary, "property_header_cost"), false,
                        false);
    valueSection->pack_start(*loading, false, false);
  } else {
    // A copy, because the theme is shared and constant: the heavier weight is meant for this label
    // alone.
    TextStyle bold = look.textTheme.titleLarge;
    bold.fontWeight = 700;
    valueSection->pack_start(*text(propertyCostText(work_->cost()), bold, scheme.primary, "property_header_cost"),
                             false, false);
  }
  valueSection->pack_start(
      *text("Last updated: " + updated, look.textTheme.bodySmall, scheme.onSurfaceVariant, "property_header_updated"),
      false, false);

  // The same three sections are stacked on a narrow layout and set side by side on a wide one.
  // There the first takes the spare width and pushes the other two to the end.
  Gtk::Box* sections = narrow_ ? column(12) : row(32);
  sections->pack_start(*typeSection, !narrow_, !narrow_);
  sections->pack_start(*lastSection, false, false);
  sections->pack_start(*valueSection, false, false);
  return card(*sections, "property_header");
}

Gtk::Widget* PropertyDetailScreen::tabBar() {
  const ThemeData& look = theme();
  auto* bar = row(narrow_ ? 0 : 4);
  bar->set_name("property_detail_tabs");
  for (int i = 0; i < static_cast<int>(kTabs.size()); ++i) {
    auto* button = Gtk::make_managed<Gtk::ToggleButton>();
    button->set_name("property_detail_tab_" + std::to_string(i));
    button->set_relief(Gtk::RELIEF_NONE);
    // Set before the handler is connected, since `set_active()` emits `clicked` when it changes
    // the state and would call `selectTab()` while the bar is being built.
    button->set_active(i == selected_);
    const Color color = i == selected_ ? look.colorScheme.primary : look.colorScheme.onSurfaceVariant;
    if (narrow_) {
      auto* face = column(2);
      face->pack_start(*makeColoredIcon(kTabs[i].icon, 20, color), false, false);
      face->pack_start(*makeStyledLabel(kTabs[i].narrow, look.textTheme.labelSmall, color), false, false);
      button->add(*face);
      button->set_size_request(-1, 50);
    } else {
      button->add(*makeStyledLabel(kTabs[i].wide, look.textTheme.labelLarge, color));
    }
    button->signal_clicked().connect([this, i] { selectTab(i); });
    bar->pack_start(*button, true, true);
  }
  return narrow_ ? bar : card(*bar, "property_detail_switcher");
}

Gtk::Widget* PropertyDetailScreen::page(int index) {
  Gtk::Widget* shown = nullptr;
  switch (index) {
    case 0:
      shown = detailsPage();
      break;
    case 1:
      shown = contactsPage();
      break;
    case 2:
      shown = historyPage();
      break;
    case 3:
      shown = documentsPage();
      break;
    // `selected_` stays within 0 to 4, so the default stands for index 4, the team.
    default:
      shown = teamPage();
      break;
  }
  shown->set_name("property_detail_page_" + std::to_string(index));
  return shown;
}

// Draws one field as a caption, its text and a hidden editor, and leaves the row's
// `DetailRowEditing` in `rows_`. The editor is a combo box for the type, a text view for the
// description and an entry for the other fields. A double click anywhere on the row asks for the
// edit.
Gtk::Widget* PropertyDetailScreen::detailRow(int index) {
  const auto field = static_cast<EditableFieldType>(index);
  // Follows the order of `EditableFieldType`, to which the index is cast: 0 is "Property Name" and
  // 8 is "Description". `detailsPage()` counts up to 9, so a new field needs a caption here and a
  // higher limit there.
  static constexpr std::array<const char*, 9> captions = {"Property Name",     "Address",       "Property Type",
                                                          "Year Built",        "Square Meters", "Room Height",
                                                          "Construction Type", "Roof Type",     "Description"};
  const ThemeData& look = theme();
  const std::string key = editableFieldKey(field);
  // An event box, because labels have no window of their own and would not receive the button
  // presses.
  auto* holder = Gtk::make_managed<Gtk::EventBox>();
  holder->set_name("property_detail_row_" + key);
  auto* lines = column(4);
  lines->pack_start(
      *text(captions[static_cast<std::size_t>(index)], look.textTheme.labelMedium, look.colorScheme.onSurfaceVariant),
      false, false);
  // Made with empty hooks so that the handlers below can hold its address. The real hooks need
  // widgets that do not exist yet and are assigned further down.
  auto editing = std::make_shared<DetailRowEditing>(field, DetailRowEditing::Hooks{});
  DetailRowEditing* editor = editing.get();
  editor->setPickedType(property_->propertyType);
  // An edit that was open when the page was drawn anew opens again with its text, the cursor at its end.
  const auto& draft = work_->rowDraft();
  // The property type is left out because its picker records no draft. If the draft holds "12
  // Main" for the address, only the address editor starts with that text. Its label still shows
  // the stored value, and the other rows take theirs from the record.
  const bool reopen = draft && draft->field == field && field != EditableFieldType::propertyType;
  auto entryText = std::make_shared<std::string>(reopen ? draft->text : editableFieldEditText(*property_, field));
  // `property_` is read when the save starts and not when the row is drawn, so the save goes to
  // the record the screen holds at that moment.
  const auto saving = [this](std::string savedKey, Json value) {
    work_->write(property_, savePropertyDetail(container_, property_, std::move(savedKey), std::move(value)));
  };
  auto* shown = text(editableFieldShownText(*property_, field), look.textTheme.bodyLarge, look.colorScheme.onSurface,
                     "property_detail_row_" + key + "_text");
  lines->pack_start(*shown, false, false);
  if (field == EditableFieldType::propertyType) {
    auto* picker = Gtk::make_managed<Gtk::ComboBoxText>();
    picker->set_name("property_detail_row_" + key + "_editor");
    for (const auto& [wire, label] : std::array<std::pair<const char*, const char*>, 3>{
             {{"RESIDENTIAL", "Residential"}, {"COMMERCIAL", "Commercial"}, {"INDUSTRIAL", "Industrial"}}}) {
      picker->append(wire, label);
    }
    // Chosen before `changed` is connected. The handler also asks `editing()`, so only a pick made
    // during an edit is taken as the user's.
    picker->set_active_id(std::string(property_->propertyType.toJson()));
    // Keeps `show_all()` on `body_` from revealing the picker next to the text. Only `onChange`
    // shows it, through `set_visible()`.
    picker->set_no_show_all(true);
    lines->pack_start(*picker, false, false);
    picker->signal_changed().connect([editor, picker] {
      if (editor->editing()) editor->typePicked(PropertyType::fromString(picker->get_active_id().raw()));
    });
    *editor = DetailRowEditing(field, {.text = [] { return std::string(); },
                                       .onChange =
                                           [shown, picker, editor] {
                                             shown->set_visible(!editor->editing());
                                             picker->set_visible(editor->editing());
                                           },
                                       .onSave = saving});
  } else if (field == EditableFieldType::description) {
    // Three lines high; Enter breaks the line, only a lost focus ends the edit.
    auto* area = Gtk::make_managed<Gtk::TextView>();
    area->set_name("property_detail_row_" + key + "_editor");
    area->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    area->get_buffer()->set_text(*entryText);
    auto* frame = Gtk::make_managed<Gtk::ScrolledWindow>();
    frame->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    frame->set_shadow_type(Gtk::SHADOW_IN);
    int lineWidth = 0;
    int lineHeight = 0;
    // Measures one line in the area's own font. With a line height of 17 pixels the frame asks for
    // 3 * 17 + 8 = 59, and longer text scrolls inside it.
    area->create_pango_layout("Ag")->get_pixel_size(lineWidth, lineHeight);
    frame->set_size_request(-1, 3 * lineHeight + 8);
    frame->add(*area);
    // `show_all()` passes the frame by together with what it holds, so the area is shown now and
    // appears as soon as the frame does.
    area->show();
    frame->set_no_show_all(true);
    lines->pack_start(*frame, false, false);
    // Each change during an edit is handed on as the draft, which the next drawing of this row
    // starts from. Outside an edit a change must not create one, or the row would open by itself
    // at the next redraw.
    area->get_buffer()->signal_changed().connect([this, editor, area, field] {
      if (editor->editing()) work_->editRow(field, area->get_buffer()->get_text().raw());
    });
    bindTextEditor(
        *work_, editing, field, *area, *frame, *shown, [area] { return area->get_buffer()->get_text().raw(); },
        [area] {
          area->grab_focus();
          const auto buffer = area->get_buffer();
          buffer->select_range(buffer->begin(), buffer->end());
        },
        saving, scope_, [this](const Gtk::Widget* from) { return focusMovedAwayFrom(from); });
    if (reopen) {
      // `doublePressed()` starts the edit, and its `focus` hook selects the whole text. Placing
      // the cursor afterwards drops that selection, as otherwise the next key would replace what
      // was typed before the redraw.
      reopenDraft_ = [editor, area] {
        editor->doublePressed();
        area->get_buffer()->place_cursor(area->get_buffer()->end());
      };
    }
  } else {
    Gtk::Entry* entry = nullptr;
    Gtk::Widget* editorWidget = nullptr;
    if (field == EditableFieldType::address) {
      // The address offers the index's matches; a pick fills what it yields at once and holds the row's own save
      // back for a moment, as the click on it takes the focus away.
      AddressTextField::Options options;
      options.label = "";
      options.hint = "Start typing an address";
      options.onAddressPicked = [this, editor](std::shared_ptr<Address> picked) {
        if (!picked) return;
        editor->addressPicked();
        // The save is given `*picked`, so the coroutine's `held` argument keeps the address alive
        // until the save has ended. Like the one in `confirmThen()`, this lambda has no captures.
        work_->write(property_,
                     [](std::shared_ptr<Address> held,
                        platform::Future<PropertyWriteOutcome> saving) -> platform::Future<PropertyWriteOutcome> {
                       (void)held;
                       co_return co_await saving;
                     }(picked, saveAddressPick(container_, property_, *picked)));
      };
      auto* address = Gtk::make_managed<AddressTextField>(container_, std::move(options));
      address->set_name("property_detail_row_" + key + "_field");
      // Typing concerns the entry inside the address field, while showing and hiding concern the
      // whole field. In the other rows both are the same widget.
      entry = &address->entry();
      editorWidget = address;
    } else {
      entry = Gtk::make_managed<Gtk::Entry>();
      editorWidget = entry;
    }
    entry->set_name("property_detail_row_" + key + "_editor");
    entry->set_text(*entryText);
    // Shown with its parts once the row edits.
    if (auto* parts = dynamic_cast<Gtk::Container*>(editorWidget); parts && editorWidget != entry) {
      for (Gtk::Widget* part : parts->get_children()) part->show_all();
    }
    // From here on `show_all()` passes the editor by. `set_visible()` shows just the widget it is
    // called on, which is why the parts of the address field have already been shown one by one.
    editorWidget->set_no_show_all(true);
    lines->pack_start(*editorWidget, false, false);
    entry->signal_changed().connect([this, editor, entry, field] {
      const std::string typed = entry->get_text().raw();
      const std::string kept = editableFieldInput(field, typed);
      // `set_text()` raises `changed` again. That inner call finds nothing more to change and
      // records the draft, so this one returns. It relies on `editableFieldInput` leaving its own
      // result unchanged, as otherwise the handler would go on calling itself.
      if (kept != typed) {
        entry->set_text(kept);
        return;
      }
      if (editor->editing()) work_->editRow(field, kept);
    });
    entry->signal_activate().connect([editor] {
      if (editor->enterSaves()) editor->submitted();
    });
    bindTextEditor(
        *work_, editing, field, *entry, *editorWidget, *shown, [entry] { return entry->get_text().raw(); },
        [entry] {
          entry->grab_focus();
          entry->select_region(0, -1);
        },
        saving, scope_, [this](const Gtk::Widget* from) { return focusMovedAwayFrom(from); });
    if (reopen) {
      // Position -1 is the end of the entry's text. Setting it after the edit has opened drops the
      // selection of the whole text, as in the description row.
      reopenDraft_ = [editor, entry] {
        editor->doublePressed();
        entry->set_position(-1);
      };
    }
  }
  // The hooks came by assigning a new object over the first one, so the picked type has to be
  // given again.
  editor->setPickedType(property_->propertyType);
  holder->signal_button_press_event().connect([editor](GdkEventButton* event) {
    // GDK reports a double click as ordinary presses followed by `GDK_2BUTTON_PRESS`, and only
    // that event starts the edit. Returning false lets the press go on to other handlers.
    if (event->type == GDK_2BUTTON_PRESS) editor->doublePressed();
    return false;
  });
  holder->add(*lines);
  // The handlers hold plain or weak pointers, so `rows_` is what keeps the object alive until the
  // next rebuild.
  rows_.push_back(std::move(editing));
  return holder;
}

Gtk::Widget* PropertyDetailScreen::detailsPage() {
  const ThemeData& look = theme();
  auto* page = column(16);
  auto* facts = column(16);
  facts->pack_start(*text("Property Information", look.textTheme.titleMedium, look.colorScheme.onSurface), false,
                    false);
  for (int field = 0; field < 9; ++field) facts->pack_start(*detailRow(field), false, false);
  page->pack_start(*card(*facts, "property_details_card"), false, false);

  auto* photos = column(12);
  auto* heading = row(8);
  heading->pack_start(*text("Property Photos", look.textTheme.titleMedium, look.colorScheme.onSurface), true, true);
  auto* upload = makeRaisedButton("property_photos_upload", "Upload Photos");
  upload->signal_clicked().connect([this] { uploadPhotos(); });
  heading->pack_start(*upload, false, false);
  photos->pack_start(*heading, false, false);
  if (property_->images.empty()) {
    photos->pack_start(*emptyNote("image", "No photos available", "property_photos_empty"), false, false);
  } else {
    auto* grid = Gtk::make_managed<Gtk::FlowBox>();
    grid->set_name("property_photos_grid");
    grid->set_min_children_per_line(4);
    grid->set_max_children_per_line(4);
    grid->set_homogeneous(true);
    grid->set_row_spacing(16);
    grid->set_column_spacing(16);
    grid->set_selection_mode(Gtk::SELECTION_NONE);
    for (const auto& image : property_->images) {
      if (!image) continue;
      auto* picture = Gtk::make_managed<CachedS3Image>(CachedS3Image::Options{.s3Object = image, .decodeEdge = 480});
      auto* layers = Gtk::make_managed<Gtk::Overlay>();
      layers->add(*picture);
      const std::string imageId = image->id.value_or("");
      auto* remove = makeIconButton("property_image_" + imageId + "_delete", "delete", "Delete Photo");
      remove->set_halign(Gtk::ALIGN_END);
      remove->set_valign(Gtk::ALIGN_START);
      remove->set_margin_top(8);
      remove->set_margin_end(8);
      // The page may have been drawn anew by the time the user answers. The handler therefore
      // carries the id by value and reads `property_` only when the answer is yes.
      remove->signal_clicked().connect([this, imageId] {
        confirmThen({.title = "Delete Photo",
                     .message = kPhotoDeletePrompt,
                     .confirmLabel = "Delete",
                     .name = "delete_photo_dialog"},
                    [this, imageId] { work_->write(property_, deletePropertyPhoto(container_, property_, imageId)); });
      });
      layers->add_overlay(*remove);
      // The tile goes around the picture and its button together, so the button sits 8 pixels
      // inside the upper corner of the square, whatever the width of the column.
      auto* tile = Gtk::make_managed<SquareTile>(*layers);
      tile->set_name("property_image_" + image->id.value_or(""));
      grid->add(*tile);
    }
    photos->pack_start(*grid, false, false);
  }
  page->pack_start(*card(*photos, "property_photos_card"), false, false);
  return page;
}

Gtk::Widget* PropertyDetailScreen::contactsPage() {
  const ThemeData& look = theme();
  const std::shared_ptr<User> me = container_.read(signedInUserProvider);
  auto* page = column(12);
  auto* heading = row(8);
  heading->pack_start(*text("Property Contacts", look.textTheme.titleMedium, look.colorScheme.onSurface), true, true);
  const auto& links = work_->links();
  const bool linksLoading = work_->linksLoading();
  const std::string& linksError = work_->linksError();
  auto* add = makeRaisedButton("property_contacts_add", "Add Contact");
  // One flag covers each change to the links: while it is set, adding a contact, changing a role
  // and removing a contact are all disabled.
  add->set_sensitive(!work_->linksBusy());
  add->signal_clicked().connect([this] { addContact(); });
  heading->pack_start(*add, false, false);
  page->pack_start(*heading, false, false);
  // The loading spinner and the empty note exclude each other, but neither ends the page. Links
  // that `work_` still holds are listed below a spinner and below an error as well. With no links,
  // the wording of the note tells a failed load from a property without contacts.
  if (linksLoading) {
    page->pack_start(*spinnerNamed("property_contacts_loading"), false, false);
  } else if (links.empty()) {
    page->pack_start(*emptyNote("contacts", linksError.empty() ? "No contacts added yet" : "Error loading contacts",
                                "property_contacts_empty"),
                     false, false);
  }
  if (!linksLoading && !linksError.empty()) {
    auto* error = text(linksError, look.textTheme.bodySmall, look.colorScheme.error, "property_contacts_error");
    error->set_halign(Gtk::ALIGN_CENTER);
    error->set_justify(Gtk::JUSTIFY_CENTER);
    page->pack_start(*error, false, false);
    auto* retry = makeRaisedButton("property_contacts_retry", "Retry");
    retry->set_halign(Gtk::ALIGN_CENTER);
    retry->signal_clicked().connect([this] { work_->reloadLinks(); });
    page->pack_start(*retry, false, false);
  }
  // `link` and its user are dereferenced without a check, so the links that the controller hands
  // out must come with their users.
  for (const auto& link : links) {
    auto* lines = column(4);
    auto* top = row(8);
    const std::string name = contactDisplayName(*link->user);
    top->pack_start(*text(name, look.textTheme.titleSmall, look.colorScheme.onSurface,
                          "property_contact_" + link->id.value_or("") + "_name"),
                    false, false);
    if (isOwnContact(*link, me.get())) {
      top->pack_start(
          *makeTintedPill("", "You", look.colorScheme.primary, look.textTheme.labelSmall, "property_contact_you"),
          false, false);
    }
    // An empty label that takes the spare width and so pushes the role to the end of the row.
    top->pack_start(*Gtk::make_managed<Gtk::Label>(), true, true);
    const std::string cardName = "property_contact_" + link->id.value_or("");
    // The user's own entry shows the role as a plain pill, so one cannot change one's own role or
    // remove oneself here. The other entries get a role menu and a remove button.
    if (isOwnContact(*link, me.get())) {
      top->pack_start(*makeTintedPill("", contactRoleLabel(link->role), look.colorScheme.secondary,
                                      look.textTheme.labelSmall, cardName + "_role"),
                      false, false);
    } else {
      auto* roles = Gtk::make_managed<Gtk::ComboBoxText>();
      roles->set_name(cardName + "_role_menu");
      for (Role role : Role::values()) roles->append(std::string(role.toJson()), contactRoleLabel(role));
      // A link without a role leaves the menu without a choice. The role is set before `changed`
      // is connected, so drawing the page writes nothing.
      if (link->role) roles->set_active_id(std::string(link->role->toJson()));
      roles->set_sensitive(!work_->linksBusy());
      roles->signal_changed().connect([this, roles, link] {
        const std::string picked = roles->get_active_id().raw();
        if (picked.empty()) return;
        work_->writeLinks(property_, [link, picked] { return changeContactRole(link, Role::fromString(picked)); });
      });
      top->pack_start(*roles, false, false);
      auto* remove = makeIconButton(cardName + "_remove", "delete", "Remove Contact");
      remove->set_sensitive(!work_->linksBusy());
      remove->signal_clicked().connect([this, link] {
        // A copy of the user, so the question and the removal concern the same person even if the
        // links are loaded again while the dialog is open.
        const User user = *link->user;
        confirmThen(
            {.title = "Remove Contact",
             .message = contactRemovalPrompt(user),
             .confirmLabel = "Remove",
             .name = "remove_contact_dialog"},
            [this, user] { work_->writeLinks(property_, [this, user] { return removeContact(*property_, user); }); });
      });
      top->pack_start(*remove, false, false);
    }
    lines->pack_start(*top, false, false);
    lines->pack_start(*text(contactEmailText(*link->user), look.textTheme.bodySmall, look.colorScheme.onSurfaceVariant),
                      false, false);
    lines->pack_start(*text(contactPhoneText(*link->user), look.textTheme.bodySmall, look.colorScheme.onSurfaceVariant),
                      false, false);
    page->pack_start(*card(*lines, "property_contact_" + link->id.value_or("")), false, false);
  }
  return page;
}

Gtk::Widget* PropertyDetailScreen::historyPage() {
  const ThemeData& look = theme();
  auto* page = column(12);
  Gtk::Box* heading = narrow_ ? column(12) : row(12);
  auto* titles = column(2);
  TextStyle bold = look.textTheme.titleMedium;
  bold.fontWeight = 700;
  titles->pack_start(*text("Assessment History", bold, look.colorScheme.onSurface), false, false);
  titles->pack_start(
      *text("Previous assessments for this property.", look.textTheme.bodySmall, look.colorScheme.onSurfaceVariant),
      false, false);
  heading->pack_start(*titles, true, true);
  Gtk::Widget& create = creationButton();
  // The button is the same object at each drawing, so its alignment is set every time: the layout
  // may have changed since the last one.
  create.set_halign(narrow_ ? Gtk::ALIGN_FILL : Gtk::ALIGN_END);
  create.set_valign(Gtk::ALIGN_CENTER);
  heading->pack_start(create, false, false);
  page->pack_start(*heading, false, false);
  const auto history = propertyAssessmentHistory(*property_);
  if (history.empty()) {
    page->pack_start(*emptyNote("assignment", "No assessments yet", "property_history_empty",
                                "Create your first assessment to begin tracking property."),
                     false, false);
  }
  for (const auto& assessment : history) {
    // Part of the widget names: an id of "7" gives "property_history_7", "property_history_7_name"
    // and "property_history_7_view".
    const std::string id = assessment->id.value_or("");
    auto* lines = column(6);
    auto* top = row(8);
    top->pack_start(*text(historyAssessmentName(*assessment), look.textTheme.titleSmall, look.colorScheme.onSurface,
                          "property_history_" + id + "_name"),
                    true, true);
    top->pack_start(*makeTintedPill("", historyStatusLabel(assessment->status), look.colorScheme.primary,
                                    look.textTheme.labelSmall, "property_history_" + id + "_status"),
                    false, false);
    lines->pack_start(*top, false, false);
    lines->pack_start(
        *text(historyCardDateText(*assessment) + "  ·  " + historyValueText(*assessment), look.textTheme.bodySmall,
              look.colorScheme.onSurfaceVariant, "property_history_" + id + "_facts"),
        false, false);
    auto* actions = row(8);
    auto* view = makeRaisedButton("property_history_" + id + "_view", "View Details");
    view->signal_clicked().connect([this, assessment] {
      // `push` keeps this page on the stack, so going back from the assessment returns to the
      // property.
      platform::Navigator::of(*this).push(assessmentDetailsLocation(*assessment), assessment);
    });
    auto* report = makeRaisedButton("property_history_" + id + "_report", "View Report");
    report->signal_clicked().connect([this, assessment] { toast(assessmentReportMessage(*assessment), false); });
    actions->pack_start(*view, false, false);
    actions->pack_start(*report, false, false);
    lines->pack_start(*actions, false, false);
    page->pack_start(*card(*lines, "property_history_" + id), false, false);
  }
  return page;
}

Gtk::Widget* PropertyDetailScreen::documentsPage() {
  const ThemeData& look = theme();
  auto* page = column(12);
  auto* heading = row(8);
  heading->pack_start(*text("Property Documents", look.textTheme.titleMedium, look.colorScheme.onSurface), true, true);
  // Disables the upload and each delete button together, while viewing and downloading stay
  // available.
  const bool documentsBusy = work_->documentsBusy();
  auto* upload = makeRaisedButton("property_documents_upload", documentsBusy ? "Uploading..." : "Upload Document");
  upload->set_sensitive(!documentsBusy);
  upload->signal_clicked().connect([this] { uploadDocument(); });
  heading->pack_start(*upload, false, false);
  page->pack_start(*heading, false, false);
  if (property_->documents.empty()) {
    page->pack_start(*emptyNote("description", "No documents uploaded yet", "property_documents_empty"), false, false);
  }
  for (const auto& document : property_->documents) {
    if (!document) continue;
    const std::string id = document->id.value_or("");
    auto* line = row(12);
    line->pack_start(
        *makeColoredIcon(documentIconName(documentIconKind(document->contentType)), 28, look.colorScheme.primary),
        false, false);
    auto* lines = column(2);
    lines->pack_start(*text(documentFileName(*document), look.textTheme.titleSmall, look.colorScheme.onSurface,
                            "property_document_" + id + "_name"),
                      false, false);
    lines->pack_start(*text(documentUploadDateText(document->createdAt), look.textTheme.bodySmall,
                            look.colorScheme.onSurfaceVariant, "property_document_" + id + "_date"),
                      false, false);
    line->pack_start(*lines, true, true);
    auto* view = makeIconButton("property_document_" + id + "_view", "visibility", "View");
    view->signal_clicked().connect([this, document] { toast(documentViewMessage(*document), false); });
    line->pack_start(*view, false, false);
    auto* download = makeIconButton("property_document_" + id + "_download", "download", "Download");
    download->signal_clicked().connect([this, document] { downloadDocument(document); });
    line->pack_start(*download, false, false);
    auto* remove = makeIconButton("property_document_" + id + "_delete", "delete", "Delete");
    remove->set_sensitive(!documentsBusy);
    // The handler and the confirmed action share ownership of `document`, so it stays alive if
    // `property_` is replaced by a newer record while the question is open.
    remove->signal_clicked().connect([this, document] {
      confirmThen({.title = "Delete Document",
                   .message = documentDeletionPrompt(*document),
                   .confirmLabel = "Delete",
                   .name = "delete_document_dialog"},
                  [this, document] { work_->deleteDocument(property_, document); });
    });
    line->pack_start(*remove, false, false);
    page->pack_start(*card(*line, "property_document_" + id), false, false);
  }
  return page;
}

Gtk::Widget* PropertyDetailScreen::teamPage() {
  const ThemeData& look = theme();
  const std::shared_ptr<User> me = container_.read(signedInUserProvider);
  // A listed record may carry its role links without their users: the links just loaded tell as well.
  const auto& links = work_->links();
  const std::string& teamSearch = work_->teamSearch();
  // `canEditProperty` takes a whole property, so the loaded links are put into an otherwise empty
  // one. Either answer is enough: where the record's own links carry no users, the loaded ones can
  // still show that the signed-in user may manage. Until those have arrived, the record decides
  // alone.
  Property loaded;
  loaded.userRoles = links;
  const bool canManage = canEditProperty(*property_, me.get()) || canEditProperty(loaded, me.get());
  auto* page = column(16);
  auto* members = column(12);
  auto* heading = row(8);
  auto* titles = column(2);
  titles->pack_start(*text("Team Members", look.textTheme.titleMedium, look.colorScheme.onSurface), false, false);
  titles->pack_start(*text(canManage ? "Manage users and their access levels for this property."
                                     : "View team members. Only owners and admins can manage users.",
                           look.textTheme.bodySmall, look.colorScheme.onSurfaceVariant, "property_team_subtitle"),
                     false, false);
  heading->pack_start(*titles, true, true);
  if (!canManage) {
    heading->pack_start(*makeTintedPill("visibility", "Read Only", look.colorScheme.onSurfaceVariant,
                                        look.textTheme.labelSmall, "property_team_read_only"),
                        false, false);
  }
  members->pack_start(*heading, false, false);
  Gtk::Box* tools = narrow_ ? column(8) : row(8);
  auto* search = Gtk::make_managed<Gtk::Entry>();
  search->set_name("property_team_search");
  search->set_placeholder_text("Search users...");
  search->set_icon_from_icon_name("edit-find-symbolic");
  // The text lives in the controller because this entry is made anew at each rebuild. It is filled
  // in before `changed` is connected, so it does not count as typing.
  search->set_text(teamSearch);
  search->signal_changed().connect([this, search] { work_->setTeamSearch(search->get_text().raw()); });
  tools->pack_start(*search, true, true);
  auto* add = makeRaisedButton("property_team_add", "Add User");
  add->set_sensitive(canManage && !work_->linksBusy());
  add->signal_clicked().connect([this] { addTeamUser(); });
  tools->pack_start(*add, false, false);
  members->pack_start(*tools, false, false);

  // `filtered` shares ownership of its links and lasts until the method ends, so the plain pointer
  // `selected` stays valid for the role panel. Only members in this list are looked at, so a
  // search that hides the selected member hides the panel as well.
  const auto filtered = filteredTeamMembers(links, teamSearch);
  const UserRole* selected = nullptr;
  if (work_->linksLoading()) {
    members->pack_start(*spinnerNamed("property_team_loading"), false, false);
  } else if (filtered.empty()) {
    members->pack_start(*emptyNote("group", teamSearch.empty() ? "No team members yet" : "No users match your search",
                                   "property_team_empty"),
                        false, false);
  }
  for (const auto& link : filtered) {
    const std::string id = link->id.value_or("");
    // The controller holds the id of the selected link and not the link itself, so the selection
    // still matches after the links have been loaded again as new objects.
    const bool isSelected = work_->selectedLink() == link->id;
    if (isSelected) selected = link.get();
    auto* line = row(12);
    auto* name = row(6);
    name->pack_start(*text(link->user->name().value_or("Unknown"), look.textTheme.bodyMedium,
                           look.colorScheme.onSurface, "property_team_" + id + "_name"),
                     false, false);
    if (isOwnContact(*link, me.get())) {
      name->pack_start(
          *makeTintedPill("", "You", look.colorScheme.primary, look.textTheme.labelSmall, "property_team_you"), false,
          false);
    }
    line->pack_start(*name, true, true);
    if (!narrow_) {
      line->pack_start(
          *text(link->user->email.value_or("Unknown"), look.textTheme.bodyMedium, look.colorScheme.onSurfaceVariant),
          true, true);
    }
    line->pack_start(*makeTintedPill("", teamRoleName(link->role), look.colorScheme.secondary,
                                     look.textTheme.labelSmall, "property_team_" + id + "_role"),
                     false, false);
    // Stays null when `canRemoveTeamMember` refuses. The row then has no button at all, whereas a
    // change under way only disables it.
    Gtk::Widget* menu = nullptr;
    if (canRemoveTeamMember(*link, canManage, me.get())) {
      auto* remove = makeIconButton("property_team_" + id + "_menu", "person_remove", "Remove user");
      remove->set_sensitive(!work_->linksBusy());
      remove->signal_clicked().connect([this, link] {
        const User user = *link->user;
        confirmThen({.title = "Remove User",
                     .message = teamRemovalPrompt(user),
                     .confirmLabel = "Remove",
                     .name = "remove_user_dialog"},
                    [this, user] {
                      work_->writeLinks(property_, [this, user] { return removeTeamMember(*property_, user); });
                    });
      });
      menu = remove;
    }
    auto* tap = Gtk::make_managed<Gtk::Button>();
    tap->set_name("property_team_" + id);
    tap->set_relief(isSelected ? Gtk::RELIEF_NORMAL : Gtk::RELIEF_NONE);
    tap->add(*line);
    tap->signal_clicked().connect([this, linkId = link->id] { work_->toggleLink(linkId); });
    // Beside the row, not inside it: a button takes every click on what it holds.
    auto* entry = row(4);
    entry->pack_start(*tap, true, true);
    if (menu) entry->pack_start(*menu, false, false);
    members->pack_start(*entry, false, false);
  }
  page->pack_start(*card(*members, "property_team_card"), false, false);
  if (selected) page->pack_start(*rolePanel(*selected, canManage), false, false);
  return page;
}

Gtk::Widget* PropertyDetailScreen::rolePanel(const UserRole& selected, bool canManage) {
  const ThemeData& look = theme();
  const std::shared_ptr<User> me = container_.read(signedInUserProvider);
  auto* panel = column(8);
  panel->pack_start(*text("Role Management", look.textTheme.titleMedium, look.colorScheme.onSurface), false, false);
  panel->pack_start(*text(teamRolePanelLine(selected, canManage, me.get()), look.textTheme.bodySmall,
                          look.colorScheme.onSurfaceVariant, "property_team_role_line"),
                    false, false);
  panel->pack_start(*text("Available Roles", look.textTheme.labelLarge, look.colorScheme.onSurface), false, false);
  // `selected` is a plain reference, but the handlers below run later and need to own the link, so
  // its shared pointer is looked up by id. If none matches, `link` stays null and ticking a role
  // writes nothing.
  std::shared_ptr<UserRole> link;
  for (const auto& held : work_->links()) {
    if (held->id == selected.id) link = held;
  }
  // The order written here is the order on the screen. Only the member's current role starts
  // ticked.
  for (Role role : {Role::owner, Role::admin, Role::manager, Role::editor, Role::user, Role::viewer, Role::guest}) {
    auto* check = Gtk::make_managed<Gtk::CheckButton>();
    check->set_name("property_team_role_" + std::string(role.toJson()));
    auto* lines = column(2);
    lines->pack_start(*text(std::string(role.toJson()), look.textTheme.bodyMedium, look.colorScheme.onSurface), false,
                      false);
    lines->pack_start(
        *text(std::string(teamRoleDescription(role)), look.textTheme.bodySmall, look.colorScheme.onSurfaceVariant),
        false, false);
    check->add(*lines);
    check->set_active(selected.role == role);
    // Two conditions have to hold: the rules let this user give this role to this member, and no
    // other change to the links is under way.
    check->set_sensitive(isTeamRoleRowEnabled(selected, role, canManage, me.get()) && !work_->linksBusy());
    check->signal_toggled().connect([this, check, link, role] {
      // Only ticking a role that the member does not hold yet is written. For a member with
      // `Role::editor`, ticking the `Role::manager` box writes the change. Unticking the
      // `Role::editor` box stops at the first test, and ticking it again stops at the last.
      if (!check->get_active() || !link || link->role == role) return;
      work_->write(property_, changeTeamMemberRole(link, role));
    });
    panel->pack_start(*check, false, false);
  }
  return card(*panel, "property_team_role_panel");
}

}  // namespace tessarel
