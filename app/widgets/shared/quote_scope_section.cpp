/*
 * Builds the attachments row of a quote form and, beneath it, either a fixed summary of
 * preselected line items or a list to tick. The constructor lays the widgets out without counts or
 * decorations; applyTheme supplies these and ends in showCounts, which a toggled row and a
 * finished pick also call. Ticks edit selectedIds_ and a pick replaces chosen_, and the counts are
 * drawn from these two. The section needs applyTheme once before it reads properly.
 */
#include "app/widgets/shared/quote_scope_section.h"

#include <gtkmm/checkbutton.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <utility>

#include "app/widgets/shared/customer_quote_form.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

constexpr int kTickListMaxHeight = 220;

// The decorated box keeps its own border for its shadows, so the padding goes on a row inside it.
Gtk::Box* paddedRow(DecoratedBox& box, int padding) {
  // The row is managed, so `box` owns it once packed and callers only keep the pointer to fill it.
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->property_margin() = padding;
  box.pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

}  // namespace

// The members initialise in their declared order, so preselection_ reads preselectedIds before
// selectedIds_ moves it away. Declaring preselection_ after selectedIds_ would test a moved-from
// vector.
QuoteScopeSection::QuoteScopeSection(platform::ProviderContainer& container, std::string assessmentId,
                                     std::vector<std::shared_ptr<LineItem>> lineItems,
                                     std::vector<std::string> preselectedIds, const std::string& prefix)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      lineItems_(std::move(lineItems)),
      preselection_(!preselectedIds.empty()),
      selectedIds_(std::move(preselectedIds)),
      theme_(ThemeStyleProvider::currentTheme()) {
  auto* attachmentsRow = paddedRow(attachmentsBox_, 10);
  attachmentsIcon_ = makeMaterialIcon("attach_file", 18);
  attachmentsText_.set_name(prefix + "_attachments_text");
  attachmentsText_.set_xalign(0);
  attach_.set_name(prefix + "_attach_files");
  attach_.set_label("Attach files");
  attach_.set_relief(Gtk::RELIEF_NONE);
  // The pick runs in scope_ and carries that scope's token, so cancelling the scope in the
  // destructor is what a waiting pick later notices.
  attach_.signal_clicked().connect([this] { platform::spawn(scope_, pickAttachments(this, scope_.token())); });
  attachmentsRow->pack_start(*attachmentsIcon_, Gtk::PACK_SHRINK);
  attachmentsRow->pack_start(attachmentsText_, Gtk::PACK_EXPAND_WIDGET);
  attachmentsRow->pack_start(attach_, Gtk::PACK_SHRINK);
  pack_start(attachmentsBox_, Gtk::PACK_SHRINK);
  buildLineItems(prefix);
}

// Cancels before any member is destroyed, so that a pick resuming afterwards finds its token
// cancelled.
QuoteScopeSection::~QuoteScopeSection() { scope_.cancel(); }

void QuoteScopeSection::buildLineItems(const std::string& prefix) {
  // The mode is fixed at construction and not read from selectedIds_, which changes with the
  // ticks: unticking the last row leaves the tick list in place.
  if (preselection_) {
    preselected_.set_name(prefix + "_preselected");
    auto* preselectedRow = paddedRow(preselected_, 12);
    preselectedIcon_ = makeMaterialIcon("checklist", 18);
    preselectedText_.set_name(prefix + "_preselected_text");
    preselectedText_.set_xalign(0);
    preselectedRow->pack_start(*preselectedIcon_, Gtk::PACK_SHRINK);
    preselectedRow->pack_start(preselectedText_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(preselected_, Gtk::PACK_SHRINK);
    return;
  }
  // With neither preselected ids nor line items the section ends at the attachments row, and
  // applyTheme and showCounts skip the item widgets by the same test.
  if (lineItems_.empty()) return;
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  itemsLabel_.set_name(prefix + "_line_items_label");
  itemsLabel_.set_xalign(0);
  badge_.set_name(prefix + "_badge");
  badgeText_.set_name(prefix + "_badge_text");
  badgeText_.set_margin_start(8);
  badgeText_.set_margin_end(8);
  badgeText_.set_margin_top(2);
  badgeText_.set_margin_bottom(2);
  badge_.pack_start(badgeText_, Gtk::PACK_SHRINK);
  heading->pack_start(itemsLabel_, Gtk::PACK_SHRINK);
  heading->pack_start(badge_, Gtk::PACK_SHRINK);
  pack_start(*heading, Gtk::PACK_SHRINK);
  auto* ticks = Gtk::make_managed<Gtk::ScrolledWindow>();
  ticks->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  ticks->set_propagate_natural_height(true);
  // The list takes its natural height up to this cap and scrolls beyond it. With rows 30 high and
  // the border of 6 on both sides, three rows ask for 102 and show whole, while eight ask for 252
  // and are held to 220.
  ticks->set_max_content_height(kTickListMaxHeight);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  rows->set_border_width(6);
  for (std::size_t i = 0; i < lineItems_.size(); ++i) {
    const std::shared_ptr<LineItem>& item = lineItems_[i];
    auto* row = Gtk::make_managed<Gtk::CheckButton>();
    row->set_name(prefix + "_line_item_" + std::to_string(i));
    // A missing name and an empty one both get the fallback text. The label is a child of its own
    // so that it can be ellipsized, as the list does not scroll sideways.
    auto* text = Gtk::make_managed<Gtk::Label>(item->name && !item->name->empty() ? *item->name : "Unnamed item");
    text->set_xalign(0);
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    text->set_single_line_mode(true);
    row->add(*text);
    const std::string id = item->id.value_or("");
    // Set before the handler below is connected, so building the rows triggers no showCounts.
    row->set_active(std::find(selectedIds_.begin(), selectedIds_.end(), id) != selectedIds_.end());
    // The id is captured by value and looked up at each toggle, as positions shift when other ids
    // are erased. The search also keeps an id from being added twice. Ticking a, b and c, then
    // unticking and re-ticking a, leaves b, c, a.
    row->signal_toggled().connect([this, row, id] {
      const auto found = std::find(selectedIds_.begin(), selectedIds_.end(), id);
      if (row->get_active() && found == selectedIds_.end()) selectedIds_.push_back(id);
      if (!row->get_active() && found != selectedIds_.end()) selectedIds_.erase(found);
      showCounts();
    });
    rows->pack_start(*row, Gtk::PACK_SHRINK);
  }
  tickList_.set_name(prefix + "_line_items");
  ticks->add(*rows);
  tickList_.pack_start(*ticks, Gtk::PACK_EXPAND_WIDGET);
  pack_start(tickList_, Gtk::PACK_SHRINK);
}

void QuoteScopeSection::applyTheme(const ThemeData& theme) {
  // Kept because showCounts reads theme_, and toggles and picks call it with no theme at hand.
  theme_ = theme;
  const ColorScheme& scheme = theme.colorScheme;
  const AppDecorations decorations = dec(theme);
  attachmentsBox_.setDecoration(decorations.card());
  attachmentsIcon_->override_color(Gdk::RGBA(scheme.onSurfaceVariant.css()));
  // These branches must match those of buildLineItems: preselectedIcon_ is made only for a
  // preselection and is null otherwise.
  if (preselection_) {
    preselected_.setDecoration(
        decorations.tintedSurface(scheme.primaryContainer, {.borderAlpha = 0.5, .fillAlpha = 0.35}));
    preselectedIcon_->override_color(Gdk::RGBA(scheme.primary.css()));
  } else if (!lineItems_.empty()) {
    itemsLabel_.set_markup(styledText("Line items to include", theme.textTheme.labelLarge, scheme.onSurface));
    badge_.setDecoration(decorations.solidSurface(scheme.primaryContainer, BorderRadius::circular(8)));
    tickList_.setDecoration(decorations.card());
  }
  showCounts();
}

void QuoteScopeSection::showCounts() {
  const ColorScheme& scheme = theme_.colorScheme;
  // Files and images count together: two files and one image give 3.
  attachmentsText_.set_markup(styledText(customerQuoteAttachmentsText(chosen_.fileIds.size() + chosen_.imageIds.size()),
                                         theme_.textTheme.bodyMedium, scheme.onSurface));
  if (preselection_) {
    preselectedText_.set_markup(
        styledText(customerQuoteSelectionText(selectedIds_.size()), theme_.textTheme.bodyMedium, scheme.onSurface));
  } else if (!lineItems_.empty()) {
    // The badge gets both numbers, so two ticked rows out of five pass 2 and 5.
    badgeText_.set_markup(styledText(customerQuoteSelectionBadge(selectedIds_.size(), lineItems_.size()),
                                     theme_.textTheme.labelSmall, scheme.onPrimaryContainer));
  }
}

platform::Future<void> QuoteScopeSection::pickAttachments(QuoteScopeSection* self, platform::CancellationToken token) {
  platform::Future<std::optional<QuoteAttachmentSelection>> picking =
      QuoteAttachmentPickerDialog::show(*self, self->container_, self->assessmentId_, self->chosen_);
  // The section can be destroyed while the dialog is open, so the token, held by value in the
  // coroutine, is checked before `self` is touched again. An empty result leaves the earlier
  // choice standing.
  const std::optional<QuoteAttachmentSelection> picked = co_await picking;
  if (token.isCancelled() || !picked) co_return;
  // The result replaces the earlier choice whole and is not merged into it, the picker having been
  // given that choice when it opened.
  self->chosen_ = *picked;
  self->showCounts();
}

}  // namespace tessarel
