/*
 * Builds one page of claims, as cards when narrow and as a five-column table when wide, with a
 * pager below, and also supplies the icon note that the claim pages share. All the work happens in
 * the constructor: the page is read there and not kept, and no method here changes the widgets
 * later, so another page or another mode needs a new list. Clicks go out through the callbacks in
 * requests_, which leaves loading and navigation to the owner.
 */
#include "app/screens/claims/paginated_claims_list.h"

#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/grid.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <array>
#include <string>
#include <utility>

#include "app/screens/claims/claim_card_mobile.h"
#include "app/services/providers/claim_view_rules.h"
#include "shared/src/models/event.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {
namespace {

// The table's column shares.
constexpr std::array<int, 5> kShares = {3, 2, 2, 2, 2};

// The header and each claim are separate grids, so their columns line up only because all of them
// get the same margins, spacing and equal column widths from here. A setting changed for one row
// alone would shift its cells against the header.
Gtk::Grid* makeTableRow() {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(12);
  grid->set_margin_start(16);
  grid->set_margin_end(16);
  grid->set_margin_top(10);
  grid->set_margin_bottom(10);
  return grid;
}

// Places a cell by the shares before it: column 3 starts at 3 + 2 + 2 = 7 and spans 2, and column
// 4 starts at 9 and ends the row at 11. The column must be 0 to 4, as the index is not checked. In
// a grid 1220 wide the ten gaps take 120, each share is 100, and the cells become 324 and four
// times 212, with gaps of 12 between them.
void attachCell(Gtk::Grid& grid, Gtk::Widget& cell, int column) {
  int left = 0;
  for (int i = 0; i < column; ++i) left += kShares[static_cast<std::size_t>(i)];
  cell.set_hexpand(true);
  cell.set_valign(Gtk::ALIGN_CENTER);
  grid.attach(cell, left, 0, kShares[static_cast<std::size_t>(column)], 1);
}

Gtk::Button* textButton(const std::string& name, const std::string& label, bool enabled,
                        const std::function<void()>& action) {
  auto* button = Gtk::make_managed<Gtk::Button>(label);
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_sensitive(enabled);
  // An empty action is not connected, so the button then does nothing when clicked.
  if (action) button->signal_clicked().connect(action);
  return button;
}

Gtk::Button* chevronButton(const std::string& name, const std::string& icon, const std::string& tooltip, bool enabled,
                           const std::function<void()>& action) {
  auto* button = makeIconButton(name, icon, tooltip);
  // A disabled button stays visible but emits no click, so the paging callbacks need no check of
  // their own for the first or last page.
  button->set_sensitive(enabled);
  if (action) button->signal_clicked().connect(action);
  return button;
}

// Walks the widget and all it contains. An ellipsized label can shrink far below its text's width,
// which lets the button around it shrink too. Labels of one or two characters are left whole,
// since they gain nothing from it; size() counts characters here, not bytes.
void ellipsizeLabels(Gtk::Widget& widget) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_text().size() > 2) {
    label->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) ellipsizeLabels(*child);
  }
}

// The row's small filled button: little padding and a close icon, so that its words fit the Actions share of a
// window 1280 wide.
void makeSmall(Gtk::Button& button) {
  // The style sheet is parsed at the first call and shared by the buttons of all rows. Being
  // static, it is usable in the lambda below without a capture.
  static const Glib::RefPtr<Gtk::CssProvider> small = [] {
    auto css = Gtk::CssProvider::create();
    css->load_from_data(
        "button { padding: 4px 8px; min-height: 0; min-width: 0; }"
        "label#assessment_creation_button_label { font-size: 12px; }");
    return css;
  }();
  // The lambda calls itself for the children, so it needs a name it can capture; a std::function
  // taken by reference gives it one. That is valid because it is used only before this function
  // returns.
  std::function<void(Gtk::Widget&)> closeUp = [&closeUp](Gtk::Widget& widget) {
    // A widget's own provider styles that widget alone, so the words get it too.
    widget.get_style_context()->add_provider(small, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    if (auto* box = dynamic_cast<Gtk::Box*>(&widget)) box->set_spacing(4);
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) closeUp(*child);
    }
  };
  closeUp(button);
}

}  // namespace

// isError changes the icon's colour only. The detail page passes no text for its not-found note
// and packs a button into the returned box.
Gtk::Box* makeClaimsNote(const std::string& name, const std::string& icon, const std::string& title,
                         const std::string& text, bool isError) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  return makeIconNoteColumn(name, icon, isError ? theme.colorScheme.error : theme.colorScheme.onSurfaceVariant, title,
                            text);
}

// Handlers reach the callbacks through this->requests_, so they work only while the list exists.
// Those for viewing and for the assessment button are called without a test and must be set
// whenever the page has rows; refresh and the two paging ones may be empty.
PaginatedClaimsList::PaginatedClaimsList(const PaginatedEventsResult& page, bool mobile, ClaimsListRequests requests)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), requests_(std::move(requests)) {
  set_name("claims_list");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // An empty page that is still loading does not count as empty: it goes on to the normal layout,
  // where the veil and spinner show that rows may yet come. The note for a truly empty page has
  // neither refresh button nor pager.
  if (page.events.empty() && !page.isLoading) {
    auto* note = makeClaimsNote("claims_list_empty", "assignment", "No claims found",
                                "Claims will appear here when events are created");
    pack_start(*Gtk::make_managed<AppCard>(*note, theme, AppCardOptions{.padding = EdgeInsets::all(32)}), true, true);
    show_all();
    return;
  }
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  if (!mobile) {
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    header->set_margin_start(16);
    header->set_margin_end(8);
    header->set_margin_top(12);
    header->set_margin_bottom(12);
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    titles->pack_start(
        *makeSingleLineLabel("Claims", theme.textTheme.titleLarge, theme.colorScheme.onSurface, "claims_list_title"),
        false, false);
    titles->pack_start(*makeSingleLineLabel("View and manage all your claims in one place.", theme.textTheme.bodyMedium,
                                            theme.colorScheme.onSurfaceVariant),
                       false, false);
    header->pack_start(*titles, true, true);
    auto* refresh = makeIconButton("claims_refresh_button", "refresh", "Refresh");
    refresh->signal_clicked().connect([this] {
      if (requests_.refresh) requests_.refresh();
    });
    refresh->set_valign(Gtk::ALIGN_CENTER);
    header->pack_end(*refresh, false, false);
    column->pack_start(*header, false, false);
    column->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  }

  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  rows->set_name("claims_rows");
  if (mobile) {
    rows->set_spacing(12);
    for (const auto& event : page.events) {
      // The pointer is dereferenced at once, so the callback has to return a button for every
      // event.
      Gtk::Button* create = requests_.createAssessmentButton(event);
      // The handler holds its own shared_ptr to the event, which keeps it alive for a later click
      // even though the page passed in may be gone by then.
      rows->pack_start(
          *Gtk::make_managed<ClaimCardMobile>(event, *create, [this, event] { requests_.viewDetails(event); }), false,
          false);
    }
  } else {
    // The header row goes into the column and not among the rows, so it stays in place while they
    // scroll.
    auto* head = makeTableRow();
    // The order must match both kShares and the column numbers that the cells of each row are
    // attached with below.
    const std::array<const char*, 5> titles = {"Property Address", "Claim Number", "Date of Claim", "Status",
                                               "Actions"};
    for (int i = 0; i < 5; ++i) {
      attachCell(*head,
                 *makeSingleLineLabel(titles[static_cast<std::size_t>(i)], theme.textTheme.labelLarge,
                                      theme.colorScheme.onSurfaceVariant, "claims_column_" + std::to_string(i)),
                 i);
    }
    column->pack_start(*head, false, false);
    column->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
    for (const auto& event : page.events) {
      const std::string id = event->id.value_or("");
      auto* row = makeTableRow();
      row->set_name("claim_row_" + id);
      auto* address = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      address->pack_start(*makeSingleLineLabel(claimAddressText(*event), theme.textTheme.bodyMedium,
                                               theme.colorScheme.onSurface, "claim_row_address"),
                          false, false);
      // The name is a second, smaller line under the address, added only if there is one, so rows
      // may differ in height; attachCell() centres the other cells against it.
      if (event->name && !event->name->empty()) {
        address->pack_start(*makeSingleLineLabel(*event->name, theme.textTheme.bodySmall,
                                                 theme.colorScheme.onSurfaceVariant, "claim_row_name"),
                            false, false);
      }
      attachCell(*row, *address, 0);
      attachCell(*row,
                 *makeSingleLineLabel(claimNumberText(*event), theme.textTheme.bodyMedium, theme.colorScheme.onSurface,
                                      "claim_row_number"),
                 1);
      attachCell(*row,
                 *makeSingleLineLabel(claimDateText(*event), theme.textTheme.bodyMedium, theme.colorScheme.onSurface,
                                      "claim_row_date"),
                 2);
      attachCell(*row,
                 *makeSingleLineLabel(claimStatusText(*event), theme.textTheme.bodyMedium, theme.colorScheme.onSurface,
                                      "claim_row_status"),
                 3);
      auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
      Gtk::Button* create = requests_.createAssessmentButton(event);
      makeSmall(*create);
      // Narrower than 1280 its words give way before the table grows past the page.
      ellipsizeLabels(*create);
      // The create button takes what the view button leaves: of an Actions cell 212 wide, 32 go to
      // the view button and 4 to the gap, so 176 remain for it.
      actions->pack_start(*create, true, true);
      auto* view = makeIconButton("claim_view_details_" + id, "visibility", "View details");
      view->set_size_request(32, 32);
      view->signal_clicked().connect([this, event] { requests_.viewDetails(event); });
      actions->pack_start(*view, false, false);
      attachCell(*row, *actions, 4);
      rows->pack_start(*row, false, false);
      rows->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
    }
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("claims_scroller");
  // The rows' widths never hold the window wider than the user makes it.
  scroller->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
  scroller->add(*rows);
  // The overlay lets the veil cover the rows without moving them: at an opacity of 0.7 the current
  // rows still show through while the next page loads. The pager lies outside and stays uncovered.
  auto* area = Gtk::make_managed<Gtk::Overlay>();
  area->add(*scroller);
  if (page.isLoading) {
    auto* veil = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface.withOpacity(0.7)});
    veil->set_name("claims_veil");
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(32, 32);
    spinner->start();
    veil->pack_start(*spinner, true, true);
    area->add_overlay(*veil);
  }
  column->pack_start(*area, true, true);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);

  // Worked out once for both layouts, from the pagination, the number of rows really shown and the
  // loading state, so the texts and the enabled buttons agree.
  const ClaimsPageControls controls = claimsPageControls(page.pagination, page.events.size(), page.isLoading);
  const auto previous = [this] {
    if (requests_.previousPage) requests_.previousPage();
  };
  const auto next = [this] {
    if (requests_.nextPage) requests_.nextPage();
  };
  auto* pager = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  pager->set_name("claims_pager");
  pager->set_margin_start(16);
  pager->set_margin_end(16);
  pager->set_margin_top(8);
  pager->set_margin_bottom(8);
  // Narrow, the page label stands above a line of chevrons with the range between them. Both
  // layouts use the same widget names for the buttons and the page label, which is why only one of
  // them is ever built.
  if (mobile) {
    auto* pageLabel = makeSingleLineLabel(controls.page, theme.textTheme.labelMedium,
                                          theme.colorScheme.onSurfaceVariant, "claims_page_label");
    pageLabel->set_halign(Gtk::ALIGN_CENTER);
    pager->pack_start(*pageLabel, false, false);
    auto* chevrons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    chevrons->set_halign(Gtk::ALIGN_CENTER);
    chevrons->pack_start(
        *chevronButton("claims_previous", "chevron_left", "Previous", controls.previousEnabled, previous), false,
        false);
    chevrons->pack_start(
        *makeSingleLineLabel(controls.range, theme.textTheme.bodyMedium, theme.colorScheme.onSurface, "claims_range"),
        false, false);
    chevrons->pack_start(*chevronButton("claims_next", "chevron_right", "Next", controls.nextEnabled, next), false,
                         false);
    pager->pack_start(*chevrons, false, false);
  } else {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->pack_start(*makeSingleLineLabel(controls.showing, theme.textTheme.bodyMedium,
                                          theme.colorScheme.onSurfaceVariant, "claims_showing"),
                     true, true);
    // Widgets packed from the end run from right to left, so Next is packed first and Previous
    // last; on screen they read Previous, page, Next.
    line->pack_end(*textButton("claims_next", "Next", controls.nextEnabled, next), false, false);
    auto* pageBox = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.border = BoxBorder{theme.colorScheme.outline, 1}, .radius = BorderRadius::circular(4)});
    auto* pageLabel = makeSingleLineLabel(controls.page, theme.textTheme.bodyMedium, theme.colorScheme.onSurface,
                                          "claims_page_label");
    pageLabel->set_margin_start(12);
    pageLabel->set_margin_end(12);
    pageLabel->set_margin_top(6);
    pageLabel->set_margin_bottom(6);
    pageBox->pack_start(*pageLabel, false, false);
    pageBox->set_valign(Gtk::ALIGN_CENTER);
    line->pack_end(*pageBox, false, false);
    line->pack_end(*textButton("claims_previous", "Previous", controls.previousEnabled, previous), false, false);
    pager->pack_start(*line, false, false);
  }
  column->pack_start(*pager, false, false);
  // No padding here, because the header, rows and pager bring their own margins and the separators
  // are meant to reach the card's edges.
  auto* card = Gtk::make_managed<AppCard>(*column, theme, AppCardOptions{.padding = EdgeInsets::all(0)});
  pack_start(*card, true, true);
  show_all();
}

PaginatedClaimsList::~PaginatedClaimsList() = default;

}  // namespace tessarel
