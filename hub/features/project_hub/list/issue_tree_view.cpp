#include "hub/features/project_hub/list/issue_tree_view.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <utility>

#include "hub/providers/issue_list_view_state.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_row_views.h"
#include "hub/widgets/issue_tree_views.h"
#include "hub/widgets/issue_type_style.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace cadix {
namespace {

using tessarel::BorderRadius;
using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::ThemeData;

constexpr int kCardGap = 12;
constexpr int kIndent = 20;
constexpr double kCornerRadius = 12;

const ThemeData& rowTheme() { return tessarel::ThemeStyleProvider::currentTheme(); }

bool darkTheme(const ThemeData& theme) { return theme.brightness == tessarel::Brightness::dark; }

Color depthAccent(const ThemeData& theme, int depth) {
  switch (depth % 3) {
    case 1:
      return theme.colorScheme.tertiary;
    case 2:
      return theme.colorScheme.secondary;
    default:
      return theme.colorScheme.primary;
  }
}

BorderRadius pieceCorners(IssueCardPiece piece) {
  const double r = kCornerRadius;
  switch (piece) {
    case IssueCardPiece::top:
      return {r, r, 0, 0};
    case IssueCardPiece::bottom:
      return {0, 0, r, r};
    case IssueCardPiece::middle:
      return {};
    case IssueCardPiece::single:
      break;
  }
  return BorderRadius::circular(r);
}

// The read-only card of a row until the editing card replaces it: a tap opens the issue, the chevron toggles the
// children.
class IssueRowCard : public Gtk::EventBox {
 public:
  IssueRowCard(const IssueTreeRow& row, bool active, std::function<void()> onToggle, std::function<void()> onOpen,
               std::shared_ptr<bool> longPressed)
      : onOpen_(std::move(onOpen)), longPressed_(std::move(longPressed)) {
    set_name("issue_row_card");
    set_visible_window(false);
    const tessarel::LineItem& issue = *row.issue;
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->set_margin_top(8);
    line->set_margin_bottom(8);
    line->set_margin_end(10);
    auto* chevron = Gtk::make_managed<Gtk::EventBox>();
    chevron->set_visible_window(false);
    chevron->set_size_request(22, 22);
    chevron->set_valign(Gtk::ALIGN_CENTER);
    if (row.hasChildren) {
      chevron->set_name("issue_row_chevron");
      auto* glyph = Gtk::make_managed<Gtk::Label>();
      glyph->set_markup(tessarel::materialIconMarkup(row.expanded ? "expand_more" : "chevron_right", 18,
                                                     rowTheme().colorScheme.onSurfaceVariant));
      tessarel::hideIconGlyph(*glyph);
      chevron->add(*glyph);
      tessarel::nameIconControl(*chevron, row.expanded ? "Collapse" : "Expand");
      chevron->signal_button_release_event().connect([onToggle = std::move(onToggle)](GdkEventButton* event) {
        if (event->button != 1 || !onToggle) return false;
        onToggle();
        return true;
      });
    }
    line->pack_start(*chevron, Gtk::PACK_SHRINK);
    line->pack_start(*Gtk::make_managed<TypeIconTile>(tessarel::LineItemType::fromString(issue.lineItemType),
                                                      std::function<void()>{}),
                     Gtk::PACK_SHRINK);
    auto* name = Gtk::make_managed<IssueNameBlock>(issue);
    name->set_valign(Gtk::ALIGN_CENTER);
    line->pack_start(*name, true, true);
    auto* pill = Gtk::make_managed<StatusPill>(issue.status, StatusPill::colorFor(rowTheme(), issue.status));
    pill->set_valign(Gtk::ALIGN_CENTER);
    line->pack_end(*pill, Gtk::PACK_SHRINK);
    add(*line);
    if (active) set_state_flags(Gtk::STATE_FLAG_SELECTED, false);
  }

 protected:
  bool on_button_press_event(GdkEventButton* event) override {
    if (event->button == 1) *longPressed_ = false;
    return false;
  }
  bool on_button_release_event(GdkEventButton* event) override {
    if (event->button != 1) return false;
    // The press that turned into a long press started selection mode; its release opens nothing.
    if (*longPressed_ || !onOpen_) return true;
    onOpen_();
    return true;
  }

 private:
  std::function<void()> onOpen_;
  std::shared_ptr<bool> longPressed_;
};

}  // namespace

IssueTreeRowView::IssueTreeRowView() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {}

void IssueTreeRowView::show(const IssueTreeRow& row, bool selectionMode, bool selected, bool active, Actions actions) {
  tessarel::discardChildren(*this);
  const ThemeData& theme = rowTheme();
  const std::string id = row.issue->id.value_or("");
  set_name("issue_" + id);
  set_margin_top(row.gapAbove ? kCardGap : 0);
  const bool dark = darkTheme(theme);
  Color face = theme.colorScheme.surfaceContainerLow;
  if (row.hasChildren) face = withAlpha(depthAccent(theme, row.depth), dark ? 34 : 16).over(face);
  if (active) face = withAlpha(theme.colorScheme.primary, 24).over(face);
  auto* piece =
      Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{.color = face, .radius = pieceCorners(row.piece)});
  piece->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  piece->set_name("issue_card_piece");
  auto* bar = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{
      .color = withAlpha(IssueTypeStyle::colorFor(row.root->lineItemType.value_or("TASK")), 170),
      .radius = pieceCorners(row.piece) == BorderRadius{} ? BorderRadius{} : BorderRadius::circular(1.5)});
  bar->set_name("issue_card_bar");
  bar->set_size_request(3, -1);
  piece->pack_start(*bar, Gtk::PACK_SHRINK);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  if (row.piece == IssueCardPiece::middle || row.piece == IssueCardPiece::bottom) {
    auto* divider = Gtk::make_managed<tessarel::DecoratedBox>(
        BoxDecoration{.color = withAlpha(theme.colorScheme.outlineVariant, 150)});
    divider->set_size_request(-1, 1);
    body->pack_start(*divider, Gtk::PACK_SHRINK);
  }
  auto longPressed = std::make_shared<bool>(false);
  auto* card = Gtk::make_managed<IssueRowCard>(row, active, actions.onToggleExpand, actions.onOpen, longPressed);
  auto* tile = Gtk::make_managed<SelectableIssueTile>(
      *card, SelectableIssueTile::Options{.selectionMode = selectionMode,
                                          .selected = selected,
                                          .onToggle = actions.onToggleSelection,
                                          .onLongPress = [longPressed, enter = actions.onEnterSelection] {
                                            *longPressed = true;
                                            if (enter) enter();
                                          }});
  tile->set_margin_start(4 + row.depth * kIndent);
  body->pack_start(*tile, Gtk::PACK_SHRINK);
  piece->pack_start(*body, true, true);
  pack_start(*piece, Gtk::PACK_SHRINK);
  show_all();
}

IssueTreeView::IssueTreeView(IssueListViewState& state,
                             std::function<std::string(const tessarel::LineItem&)> projectIdFor,
                             std::function<void()> changed)
    : state_(state), projectIdFor_(std::move(projectIdFor)), changed_(std::move(changed)), list_(*this) {
  set_name("issue_tree");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  list_.set_margin_start(12);
  list_.set_margin_end(12);
  add(list_);
  list_.setRowCount(state_.tree().rows().size());
}

IssueTreeView::~IssueTreeView() = default;

void IssueTreeView::refresh(IssueTreeNavigation navigation) {
  navigation_ = std::move(navigation);
  list_.setRowCount(state_.tree().rows().size());
  list_.rebindChangedKeys();
}

int IssueTreeView::kindOf(std::size_t) const { return 0; }

std::string IssueTreeView::keyOf(std::size_t index) const {
  const IssueTreeRow& row = state_.tree().rows()[index];
  return "issue_" + row.issue->id.value_or("");
}

std::string IssueTreeView::contentOf(std::size_t index) const {
  const IssueTreeRow& row = state_.tree().rows()[index];
  const std::string id = row.issue->id.value_or("");
  const tessarel::LineItem& issue = *row.issue;
  return std::to_string(row.depth) + "|" + std::to_string(static_cast<int>(row.piece)) + "|" +
         (row.gapAbove ? "g" : "-") + (row.hasChildren ? "c" : "-") + (row.expanded ? "e" : "-") +
         (state_.selectionMode() ? "m" : "-") + (state_.isSelected(id) ? "s" : "-") +
         (navigation_.activeIssueId == id ? "a" : "-") + "|" + row.root->lineItemType.value_or("") + "|" +
         std::string(issue.status ? issue.status->toJson() : "") + "|" + issue.name.value_or("") + "|" +
         issue.description.value_or("") + "|" + issue.lineItemType.value_or("");
}

std::unique_ptr<Gtk::Widget> IssueTreeView::create(int) { return std::make_unique<IssueTreeRowView>(); }

void IssueTreeView::bind(Gtk::Widget& widget, std::size_t index) {
  const IssueTreeRow row = state_.tree().rows()[index];
  const std::string id = row.issue->id.value_or("");
  std::weak_ptr<tessarel::LineItem> issue = row.issue;
  static_cast<IssueTreeRowView&>(widget).show(row, state_.selectionMode(), state_.isSelected(id),
                                              navigation_.activeIssueId == id,
                                              IssueTreeRowView::Actions{.onToggleExpand =
                                                                            [this, id] {
                                                                              state_.tree().toggleExpanded(id);
                                                                              changed_();
                                                                            },
                                                                        .onToggleSelection =
                                                                            [this, id] {
                                                                              state_.toggleSelection(id);
                                                                              changed_();
                                                                            },
                                                                        .onEnterSelection =
                                                                            [this, id] {
                                                                              state_.enterSelection(id);
                                                                              changed_();
                                                                            },
                                                                        .onOpen =
                                                                            [this, issue] {
                                                                              if (auto held = issue.lock()) open(*held);
                                                                            }});
}

int IssueTreeView::estimateHeight(std::size_t index, int) const {
  return 54 + (state_.tree().rows()[index].gapAbove ? kCardGap : 0);
}

void IssueTreeView::open(const tessarel::LineItem& issue) {
  const std::string id = issue.id.value_or("");
  const std::string projectId = projectIdFor_ ? projectIdFor_(issue) : std::string();
  if (navigation_.onOpenIssue) {
    navigation_.onOpenIssue(id, projectId);
    return;
  }
  tessarel::platform::Navigator::of(*this).push(
      CadixConfigScope::of(*this).resolve("/projects/" + tessarel::platform::encodePathSegment(projectId) + "/issues/" +
                                          tessarel::platform::encodePathSegment(id)));
}

}  // namespace cadix
