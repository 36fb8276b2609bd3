/*
 * Lists the companies that have invited the user and lets each invite be accepted or declined. The
 * list comes from one provider and the answers go through a separate controller, which reports
 * back with notices shown as toasts. rebuild() repaints the body from the provider's state, as a
 * table or as cards depending on what layout_ says of the width. Both forms share makeButtons(),
 * so an answer takes the same path in either.
 */
#include "app/screens/settings/tabs/pending_invites.h"

#include <gtkmm/button.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <utility>

#include "app/services/providers/company_invites.h"
#include "app/services/providers/pending_invites_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/settings_tab_labels.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

using Value = platform::AsyncValue<std::vector<std::shared_ptr<UserRole>>>;

// An invite without an entity, one whose entity has no name and one whose name is empty all give
// the same placeholder, so the company column and the card title are never blank.
std::string companyNameOf(const UserRole& invite) {
  const std::optional<std::string> name = invite.entity ? invite.entity->name() : std::nullopt;
  return name && !name->empty() ? *name : "Unknown Company";
}

}  // namespace

// Builds the header and an empty body, then binds. body_ and refresh_ have to be set before the
// list is bound, because rebuild() uses both.
PendingInvites::PendingInvites(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("PendingInvites");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->property_margin() = 16;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  titles->pack_start(*settingsTabLabel("Pending Invites", {.namedSize = "large", .weight = 700}), false, false);
  auto* lead = settingsTabLabel("Companies that have invited you to join their workspace.", {});
  lead->set_opacity(0.7);
  titles->pack_start(*lead, false, false);
  header->pack_start(*titles, true, true);
  auto* refresh = Gtk::make_managed<Gtk::Button>();
  refresh->set_image_from_icon_name("view-refresh-symbolic");
  refresh->set_tooltip_text("Refresh");
  refresh->set_name("pending_invites_refresh");
  refresh->set_valign(Gtk::ALIGN_START);
  // The click only marks the list as out of date; the new state arrives through the binding below,
  // which also turns this button off while the list loads.
  refresh->signal_clicked().connect([this] { container_.invalidate(pendingInvitesProvider); });
  refresh_ = refresh;
  header->pack_end(*refresh, false, false);
  column->pack_start(*header, false, false);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(*body_, true, true);
  auto* card = Gtk::make_managed<ContentCard>(*column, ThemeStyleProvider::currentTheme());
  card->property_margin() = 16;
  card->set_valign(Gtk::ALIGN_START);
  scroller->add(*card);
  pack_start(*scroller, true, true);
  platform::bindProvider(*this, container_, pendingInvitesProvider, [this](const Value&) { rebuild(); });
  // The pointer comes from the binding's return value and not from its callback. Rows built by the
  // list binding just above do not need it yet, since their buttons read controller_ only when
  // clicked.
  controller_ = &platform::bindController(*this, container_, pendingInvitesControllerProvider,
                                          [this](PendingInvitesController& answers) {
                                            for (const ScreenNotice& notice : answers.takeNotices()) {
                                              showNoticeToast(*this, notice);
                                            }
                                          });
  show_all();
}

// Lets the base class place the children first, then gives the width to layout_. Ordinary resizing
// creates no widgets: a rebuild is queued only when layout_ reports a crossing, and it then picks
// the form by layout_.narrow().
void PendingInvites::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // Not from inside the allocation itself.
  if (layout_.crossed(allocation.get_width())) platform::runLater(scope_, [this] { rebuild(); });
}

void PendingInvites::rebuild() {
  // A rebuild may be queued and run later, so the container may have been disposed of in the
  // meantime, and reading a provider from it would then be wrong.
  if (container_.isDisposed() || !body_) return;
  const Value& state = container_.read(pendingInvitesProvider);
  discardChildren(*body_);
  refresh_->set_sensitive(!state.isLoading());
  Gtk::Widget* shown = nullptr;
  if (state.isLoading()) {
    shown = makeCentredProgress("pending_invites_loading");
  } else if (const auto* invites = state.value(); !invites || invites->empty()) {
    // A state without a value lands here together with an empty list, so the last branch can
    // dereference `invites` freely.
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    empty->set_name("pending_invites_empty");
    empty->property_margin() = 32;
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("mail-unread-symbolic", Gtk::ICON_SIZE_DIALOG);
    icon->set_opacity(0.3);
    empty->pack_start(*icon, false, false);
    for (const auto& [text, opacity] :
         {std::pair{"No pending invites", 0.5}, std::pair{"When a company invites you, it will appear here.", 0.4}}) {
      auto* line = Gtk::make_managed<Gtk::Label>(text);
      line->set_opacity(opacity);
      line->set_justify(Gtk::JUSTIFY_CENTER);
      empty->pack_start(*line, false, false);
    }
    shown = empty;
  } else {
    shown = layout_.narrow() ? makeCards(*invites) : makeTable(*invites);
  }
  // Each of the three branches above sets `shown`, so it is not null here. A new branch has to do
  // the same.
  body_->pack_start(*shown, true, true);
  body_->show_all();
}

// Lays out the wide form in one grid, so that columns align across all invites without fixed
// widths.
Gtk::Widget* PendingInvites::makeTable(const Invites& invites) {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_name("pending_invites_table");
  grid->set_column_spacing(16);
  grid->set_row_spacing(8);
  int row = 0;
  const char* headings[] = {"Company", "Legal Name", "Role", ""};
  for (int column = 0; column < 4; ++column) {
    Gtk::Label* heading = settingsTabLabel(headings[column], {.weight = 700});
    // In a grid one expanding child makes its whole column expand. The three text columns thus
    // share the spare width, and the button column keeps to its own size.
    heading->set_hexpand(column < 3);
    grid->attach(*heading, column, row);
  }
  for (const auto& invite : invites) {
    // Each invite uses two grid rows, a separator over all four columns and then its cells. The
    // heading is in row 0, so the first invite has its separator in row 1 and its cells in row 2,
    // and the second has them in rows 3 and 4.
    grid->attach(*Gtk::make_managed<Gtk::Separator>(), 0, ++row, 4, 1);
    ++row;
    const std::string id = invite->id.value_or("");
    grid->attach(*settingsTabLabel(companyNameOf(*invite), {.weight = 500}, "pending_invite_company_" + id), 0, row);
    const std::optional<std::string> legal = invite->entity ? invite->entity->legalName : std::nullopt;
    grid->attach(*settingsTabLabel(legal.value_or("—"), {}, "pending_invite_legal_" + id), 1, row);
    grid->attach(*settingsTabLabel(membershipRoleText(*invite), {}, "pending_invite_role_" + id), 2, row);
    Gtk::Widget* buttons = makeButtons(invite, false);
    // A minimum of 180 pixels for the pair of buttons; the height of -1 stays natural.
    buttons->set_size_request(180, -1);
    grid->attach(*buttons, 3, row);
  }
  return grid;
}

// The narrow form stacks what the table sets side by side. The company, legal name and role labels
// keep the widget names they have in the table, so a lookup by name works in both forms.
Gtk::Widget* PendingInvites::makeCards(const Invites& invites) {
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  list->set_name("pending_invites_cards");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  for (const auto& invite : invites) {
    const std::string id = invite->id.value_or("");
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("mail-unread-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
    top->pack_start(*icon, false, false);
    auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    names->pack_start(*settingsTabLabel(companyNameOf(*invite), {.weight = 600}, "pending_invite_company_" + id), false,
                      false);
    const std::optional<std::string> legal = invite->entity ? invite->entity->legalName : std::nullopt;
    // The card leaves this line out when there is no legal name, whereas the table has a column to
    // fill and shows a dash for an absent one.
    if (legal && !legal->empty()) {
      Gtk::Label* line = settingsTabLabel(*legal, {.namedSize = "small"}, "pending_invite_legal_" + id);
      line->set_opacity(0.6);
      names->pack_start(*line, false, false);
    }
    top->pack_start(*names, true, true);
    Gtk::Label* chip = settingsTabLabel(membershipRoleText(*invite), {.namedSize = "small", .weight = 600},
                                        "pending_invite_role_" + id);
    chip->get_style_context()->add_class("chip");
    chip->set_valign(Gtk::ALIGN_START);
    top->pack_end(*chip, false, false);
    content->pack_start(*top, false, false);
    content->pack_start(*makeButtons(invite, true), false, false);
    auto* card = Gtk::make_managed<AppCard>(*content, theme, AppCardOptions{.padding = EdgeInsets::all(12)});
    card->set_name("pending_invite_card_" + id);
    list->pack_start(*card, false, false);
  }
  return list;
}

// `equalWidths` does two things that belong together: it makes the row homogeneous and lets the
// buttons expand. In a card they split the full width in half; in the table they keep their
// natural widths.
Gtk::Widget* PendingInvites::makeButtons(const std::shared_ptr<UserRole>& invite, bool equalWidths) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_homogeneous(equalWidths);
  // The handlers below capture this copy of the id and not the invite, so an answer does not
  // depend on the list the row was built from.
  const std::string id = invite->id.value_or("");
  for (const bool accept : {true, false}) {
    auto* button = Gtk::make_managed<Gtk::Button>(accept ? "Accept" : "Decline");
    button->set_name(std::string(accept ? "pending_invite_accept_" : "pending_invite_decline_") + id);
    button->get_style_context()->add_class(accept ? "suggested-action" : "destructive-action");
    // Never off while its answer runs; the controller sends the answer once.
    button->signal_clicked().connect([this, id, accept] { controller_->respond(id, accept); });
    row->pack_start(*button, equalWidths, true);
  }
  return row;
}

}  // namespace tessarel
