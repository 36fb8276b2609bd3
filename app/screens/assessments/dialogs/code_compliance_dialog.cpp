/*
 * Shows the code compliances of damage items and line items in an overlay dialog with three tabs.
 * groupCompliances first folds the records into groups of one code and one status; the dialog
 * keeps those groups and rebuilds all its children from them in `fill`, which also serves theme
 * changes. Each page sorts its groups just before it makes their cards. showCodeComplianceDialog
 * measures the window, chooses between full screen and a centred card, and finishes once the
 * overlay has completed.
 */
#include "app/screens/assessments/dialogs/code_compliance_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <set>
#include <utility>

#include "app/screens/assessments/dialogs/workspace_dialog_parts.h"
#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kMaxWidth = 900;
constexpr int kMaxHeight = 700;

// A record without a status gets the same key part as a required one, so both land in one group.
// ComplianceGroup::status makes the same choice.
const char* statusKey(const std::optional<ComplianceStatus>& status) {
  if (status == ComplianceStatus::compliant) return "compliant";
  if (status == ComplianceStatus::nonCompliant) return "non_compliant";
  return "required";
}

// The sort order within one code: non-compliant first, then required, then compliant. A value
// outside the enumerators ranks as required.
int statusRank(ComplianceStatus status) {
  switch (status) {
    case ComplianceStatus::nonCompliant:
      return 0;
    case ComplianceStatus::required:
      return 1;
    case ComplianceStatus::compliant:
      return 2;
  }
  return 1;
}

// The key joins code and status, as in "R301|non_compliant", so one code with two statuses makes
// two groups. The search is linear and new groups go to the end, which keeps the order of first
// appearance.
void addTo(std::vector<ComplianceGroup>& groups, const CodeCompliance& compliance) {
  const std::string key = compliance.code + "|" + statusKey(compliance.status);
  for (ComplianceGroup& group : groups) {
    if (group.key == key) {
      group.compliances.push_back(compliance);
      return;
    }
  }
  groups.push_back({.key = key, .compliances = {compliance}});
}

// A template because damage items and line items are different types that both carry
// `codeCompliances`. Only the items in the vector are read, not items nested below them, and null
// items or items without a list are skipped.
template <class Item>
void collect(std::vector<ComplianceGroup>& groups, const std::vector<std::shared_ptr<Item>>& items,
             ComplianceCategory category) {
  for (const auto& item : items) {
    if (!item || !item->codeCompliances) continue;
    for (const CodeCompliance& compliance : *item->codeCompliances) {
      if (compliance.category == category) addTo(groups, compliance);
    }
  }
}

struct StatusLook {
  const char* label;
  const char* icon;
  Color color;
};

StatusLook lookOf(ComplianceStatus status, const ThemeData& theme) {
  const AppSemanticColors semantic = semanticColors(theme);
  switch (status) {
    case ComplianceStatus::compliant:
      return {"Compliant", "check_circle", semantic.success};
    case ComplianceStatus::nonCompliant:
      return {"Non-Compliant", "cancel", theme.colorScheme.error};
    // Leaves the switch for the return below it, so required and any value outside the enumerators
    // share one look, as they share one rank in statusRank.
    case ComplianceStatus::required:
      break;
  }
  return {"Required", "warning", semantic.warning};
}

// `name` is the prefix of the names of all labels in the card, so it must be unique in the dialog;
// tabPage builds it from the tab and the card's position.
Gtk::Widget* groupCard(const ComplianceGroup& group, const std::string& name, const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  const StatusLook look = lookOf(group.status(), theme);
  const DialogPanel card = makeDialogPanel(BoxDecoration{.color = scheme.surfaceContainerLow,
                                                         .border = BoxBorder{.color = scheme.outlineVariant},
                                                         .radius = AppShape::mdBorder},
                                           Gtk::ORIENTATION_VERTICAL, 8, 16);
  card.outer->set_name(name);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*makeDialogIcon(look.icon, 20, look.color), Gtk::PACK_SHRINK);
  header->pack_start(
      *makeDialogLabel(group.title(), withWeight(theme.textTheme.titleSmall, 600), scheme.onSurface, name + "_title"),
      Gtk::PACK_EXPAND_WIDGET);
  const DialogPanel badge =
      makeDialogPanel(BoxDecoration{.color = look.color.withOpacity(0.12), .radius = AppShape::mdBorder},
                      Gtk::ORIENTATION_HORIZONTAL, 0, 4);
  auto* status = makeDialogLabel(look.label, withWeight(theme.textTheme.labelSmall, 600), look.color, name + "_status");
  // Keeps the badge on one line; the title beside it takes the remaining width.
  status->set_line_wrap(false);
  badge.inner->pack_start(*status, Gtk::PACK_SHRINK);
  badge.outer->set_valign(Gtk::ALIGN_CENTER);
  header->pack_end(*badge.outer, Gtk::PACK_SHRINK);
  card.inner->pack_start(*header, Gtk::PACK_SHRINK);
  // Counts the records, not the descriptions: three records of which two share a description show
  // "3 instances" above two texts.
  if (group.compliances.size() > 1) {
    const DialogPanel count =
        makeDialogPanel(BoxDecoration{.color = scheme.surfaceContainerHighest, .radius = AppShape::mdBorder},
                        Gtk::ORIENTATION_HORIZONTAL, 0, 4);
    auto* text = makeDialogLabel(std::to_string(group.compliances.size()) + " instances", theme.textTheme.labelSmall,
                                 scheme.onSurfaceVariant, name + "_count");
    text->set_line_wrap(false);
    count.inner->pack_start(*text, Gtk::PACK_SHRINK);
    count.outer->set_halign(Gtk::ALIGN_START);
    card.inner->pack_start(*count.outer, Gtk::PACK_SHRINK);
  }
  const std::vector<std::string> descriptions = group.descriptions();
  for (std::size_t i = 0; i < descriptions.size(); ++i) {
    card.inner->pack_start(*makeDialogLabel(descriptions[i], theme.textTheme.bodyMedium, scheme.onSurfaceVariant,
                                            name + "_description_" + std::to_string(i)),
                           Gtk::PACK_SHRINK);
  }
  return card.outer;
}

Gtk::Widget* tabPage(const std::vector<ComplianceGroup>& groups, int tab, const std::string& empty,
                     const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  if (groups.empty()) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    column->set_valign(Gtk::ALIGN_CENTER);
    column->set_halign(Gtk::ALIGN_CENTER);
    column->set_margin_start(24);
    column->set_margin_end(24);
    column->pack_start(*makeDialogIcon("gavel", 48, scheme.onSurface.withOpacity(0.3)), Gtk::PACK_SHRINK);
    auto* text = makeDialogLabel(empty, theme.textTheme.bodyMedium, scheme.onSurface.withOpacity(0.5),
                                 "code_compliance_empty_" + std::to_string(tab));
    text->set_justify(Gtk::JUSTIFY_CENTER);
    text->set_xalign(0.5);
    column->pack_start(*text, Gtk::PACK_SHRINK);
    return column;
  }
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  list->set_margin_start(16);
  list->set_margin_end(16);
  list->set_margin_top(16);
  list->set_margin_bottom(16);
  // The card's number in its widget name is its place after sorting, not its place in `groups`.
  const std::vector<ComplianceGroup> sorted = sortedComplianceGroups(groups);
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    list->pack_start(
        *groupCard(sorted[i], "code_compliance_card_" + std::to_string(tab) + "_" + std::to_string(i), theme),
        Gtk::PACK_SHRINK);
  }
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Scrolls only vertically: without a horizontal scrollbar the cards have to fit the page's
  // width, and long texts wrap.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The box cannot scroll by itself, so GTK puts a viewport between it and the scrolled window.
  scroll->add(*list);
  return scroll;
}

struct Tab {
  const char* caption;
  const char* icon;
  const char* empty;
};

// The order is shared with the `groups` array in `fill`, and the loops there run to 3. A tab added
// or moved here must be added or moved there as well.
constexpr Tab kTabs[] = {
    {"General", "public", "No general code compliances found for this assessment image."},
    {"Damage Items", "report_problem", "No specific code compliances found for damage items in this assessment image."},
    {"Scope Items", "list", "No specific code compliances found for scope items in this assessment image."}};

class ComplianceDialog : public DecoratedBox {
 public:
  ComplianceDialog(CodeComplianceDialogInputs inputs, bool fullScreen, std::function<void()> close)
      : DecoratedBox(BoxDecoration{}),
        tabs_(groupCompliances(inputs)),
        fullScreen_(fullScreen),
        close_(std::move(close)) {
    set_name("code_compliance_dialog");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    followScreenTheme(*this, [this](const ThemeData& theme) { fill(theme); });
  }
  // The notebook switches pages while it is taken apart, after the tab labels went.
  ~ComplianceDialog() override { switched_.disconnect(); }

 private:
  void fill(const ThemeData& theme) {
    // The selected tab stays across a theme change.
    const int page = notebook_ ? notebook_->get_current_page() : 0;
    // Must come before the children are discarded: the old handler holds plain pointers to the old
    // tab labels, and a page switch during the teardown would paint into them. On the first run
    // the connection is empty and this does nothing.
    switched_.disconnect();
    discardChildren(*this);
    const ColorScheme& scheme = theme.colorScheme;
    BoxDecoration decoration = dialogCardDecoration(theme);
    // Full screen fills the window with the plain surface colour instead of the card's look.
    if (fullScreen_) decoration = BoxDecoration{.color = scheme.surface};
    setDecoration(decoration);

    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    header->set_margin_start(16);
    header->set_margin_end(16);
    header->set_margin_top(12);
    header->set_margin_bottom(12);
    auto* closeButton = makeDialogCloseButton("code_compliance_close", scheme.onSurface);
    closeButton->set_valign(Gtk::ALIGN_CENTER);
    closeButton->signal_clicked().connect(close_);
    // The one close button goes to exactly one of two places: in front of the icon in full screen,
    // at the far end of the header on a card.
    if (fullScreen_) header->pack_start(*closeButton, Gtk::PACK_SHRINK);
    header->pack_start(*makeDialogIcon("gavel", 24, scheme.primary), Gtk::PACK_SHRINK);
    auto* title =
        makeDialogLabel("Code Compliance Details",
                        withWeight(fullScreen_ ? theme.textTheme.titleLarge : theme.textTheme.headlineSmall, 600),
                        scheme.onSurface, "code_compliance_title");
    title->set_line_wrap(false);
    title->set_ellipsize(Pango::ELLIPSIZE_END);
    title->set_valign(Gtk::ALIGN_CENTER);
    header->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
    if (!fullScreen_) header->pack_end(*closeButton, Gtk::PACK_SHRINK);
    pack_start(*header, Gtk::PACK_SHRINK);
    auto* rule = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.outlineVariant});
    rule->set_size_request(-1, 1);
    pack_start(*rule, Gtk::PACK_SHRINK);

    notebook_ = Gtk::make_managed<Gtk::Notebook>();
    notebook_->set_name("code_compliance_tabs");
    notebook_->set_scrollable(true);
    notebook_->set_show_border(false);
    // Points into `tabs_`, which does not change after construction, so the pointers stay good for
    // as long as the dialog lives.
    const std::vector<ComplianceGroup>* groups[] = {&tabs_.general, &tabs_.damageItems, &tabs_.scopeItems};
    std::vector<Gtk::Box*> labels;
    for (int tab = 0; tab < 3; ++tab) {
      auto* label = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      labels.push_back(label);
      notebook_->append_page(*tabPage(*groups[tab], tab, kTabs[tab].empty, theme), *label);
      // Each tab keeps its natural width instead of taking a share of the strip's spare room.
      notebook_->child_property_tab_expand(*notebook_->get_nth_page(tab)) = false;
    }
    // Colours the tab labels for the selected page by making their contents anew. The theme is
    // captured by copy because the handler runs long after `fill` has returned. The number in the
    // caption is that of groups, not of records.
    const auto paintTabs = [labels, theme, groups](int current) {
      for (int tab = 0; tab < 3; ++tab) {
        discardChildren(*labels[tab]);
        const Color color = tab == current ? theme.colorScheme.primary : theme.colorScheme.onSurface.withOpacity(0.7);
        labels[tab]->pack_start(*makeDialogIcon(kTabs[tab].icon, 16, color), Gtk::PACK_SHRINK);
        auto* text = makeDialogLabel(std::string(kTabs[tab].caption) + " (" + std::to_string(groups[tab]->size()) + ")",
                                     withWeight(theme.textTheme.labelLarge, 600), color,
                                     "code_compliance_tab_" + std::to_string(tab));
        text->set_line_wrap(false);
        labels[tab]->pack_start(*text, Gtk::PACK_SHRINK);
        // The new children are hidden until shown, and the dialog's own show_all does not cover a
        // later repaint.
        labels[tab]->show_all();
      }
    };
    pack_start(*notebook_, Gtk::PACK_EXPAND_WIDGET);
    // Has to come before the page is set, since a GTK notebook refuses to switch to a page whose
    // child is not visible.
    show_all();
    notebook_->set_current_page(page);
    // Painted by hand because the handler is connected only afterwards; that way restoring the
    // page does not paint the labels a second time.
    paintTabs(page);
    // The handler uses the page number it is passed, so it does not depend on when the notebook
    // updates its current page.
    switched_ = notebook_->signal_switch_page().connect(
        [paintTabs](Gtk::Widget*, guint current) { paintTabs(static_cast<int>(current)); }, true);
  }

  ComplianceTabs tabs_;
  bool fullScreen_;
  std::function<void()> close_;
  // Owned by the dialog as its child and replaced on each `fill`; null only before the first one,
  // which then starts on page 0.
  Gtk::Notebook* notebook_ = nullptr;
  // Belongs to the current notebook only.
  sigc::connection switched_;
};

}  // namespace

// Reads the code back from the key that addTo built: the text before the first '|', or the whole
// key when there is none.
std::string ComplianceGroup::title() const { return key.substr(0, key.find('|')); }

// The first record speaks for the group, since addTo only joins records with the same status key.
// No record or no status gives required.
ComplianceStatus ComplianceGroup::status() const {
  if (compliances.empty() || !compliances.front().status) return ComplianceStatus::required;
  return *compliances.front().status;
}

std::vector<std::string> ComplianceGroup::descriptions() const {
  std::vector<std::string> shown;
  std::set<std::string> seen;
  for (const CodeCompliance& compliance : compliances) {
    if (!compliance.description || compliance.description->empty()) continue;
    // The insertion reports whether the text is new, so repeats are dropped while the order of
    // first appearance stays: A, B, A gives A, B.
    if (seen.insert(*compliance.description).second) shown.push_back(*compliance.description);
  }
  return shown;
}

// The general tab takes damage items first and then line items into the same list, so equal code
// and status from both merge: one record from each gives one card with "2 instances" and the
// caption "General (1)". Specific records stay apart in their two tabs, and a record of neither
// category appears in none.
ComplianceTabs groupCompliances(const CodeComplianceDialogInputs& inputs) {
  ComplianceTabs tabs;
  collect(tabs.general, inputs.damageItems, ComplianceCategory::general);
  collect(tabs.general, inputs.lineItems, ComplianceCategory::general);
  collect(tabs.damageItems, inputs.damageItems, ComplianceCategory::specific);
  collect(tabs.scopeItems, inputs.lineItems, ComplianceCategory::specific);
  return tabs;
}

// Sorts its own copy, so the caller's groups keep their order. The code comes first and the status
// only breaks ties: B non-compliant, A compliant, A non-compliant become A non-compliant, A
// compliant, B non-compliant. Codes compare as text, so "10.2" stands before "9.1".
std::vector<ComplianceGroup> sortedComplianceGroups(std::vector<ComplianceGroup> groups) {
  std::stable_sort(groups.begin(), groups.end(), [](const ComplianceGroup& a, const ComplianceGroup& b) {
    // std::string compares by unsigned bytes through char_traits, not by the locale's collation.
    const std::string codeA = a.title();
    const std::string codeB = b.title();
    if (codeA != codeB) return codeA < codeB;
    return statusRank(a.status()) < statusRank(b.status());
  });
  return groups;
}

// The caller owns the widget returned. The dialog does not remove itself: its close button only
// runs `close`, which has to end the overlay.
std::unique_ptr<Gtk::Widget> buildCodeComplianceDialog(CodeComplianceDialogInputs inputs, int width, int height,
                                                       bool fullScreen, std::function<void()> close) {
  auto dialog = std::make_unique<ComplianceDialog>(std::move(inputs), fullScreen, std::move(close));
  requestDrawnSize(*dialog, width, height);
  if (fullScreen) {
    dialog->set_halign(Gtk::ALIGN_FILL);
    dialog->set_valign(Gtk::ALIGN_FILL);
  } else {
    dialog->set_halign(Gtk::ALIGN_CENTER);
    dialog->set_valign(Gtk::ALIGN_CENTER);
  }
  return dialog;
}

// The window is measured once, at opening, so neither the size nor the choice of full screen
// follows a later resize. `context` is used only before the wait.
platform::Future<void> showCodeComplianceDialog(Gtk::Widget& context, CodeComplianceDialogInputs inputs) {
  Gtk::Widget* top = context.get_toplevel();
  const int windowWidth = top ? top->get_allocated_width() : 0;
  const int windowHeight = top ? top->get_allocated_height() : 0;
  const bool fullScreen = isMobileWidth(windowWidth);
  // Four fifths of the window up to the cap: 1000 wide gives 800, while 1200 gives 960 and is cut
  // to 900. The multiplication has to come first, as 8 / 10 alone is 0 in integers.
  const int width = fullScreen ? windowWidth : std::min(kMaxWidth, windowWidth * 8 / 10);
  const int height = fullScreen ? windowHeight : std::min(kMaxHeight, windowHeight * 8 / 10);
  OverlayDialogBuilder<bool> builder = [inputs = std::move(inputs), width, height,
                                        fullScreen](OverlayDialogComplete<bool> complete) {
    // The dialog gets a copy of the captured inputs. Closing completes without a value, so the
    // bool is only a type for the overlay to carry.
    return buildCodeComplianceDialog(inputs, width, height, fullScreen, [complete] { complete(std::nullopt); });
  };
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(context, std::move(builder));
  // The result is dropped; a caller learns only that the dialog has ended.
  co_await shown;
}

}  // namespace tessarel
