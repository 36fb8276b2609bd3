/*
 * Shows line items as a grid of recycled rows whose cells can be edited in place. setRows stores
 * the rows, hands them to state_ and calls rebuild, which has rowList_ lay them out; create and
 * bind supply the widgets, and a Row then paints from the item, its draft and widths_. Pointer,
 * key and text events go the other way, from a Row or the grid into state_, which holds the
 * selection and the open editor for the whole table. Work put off to a later frame or awaited runs
 * in scope_, which the destructor cancels.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_table.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include "app/screens/assessments/widgets/line_item_views/line_item_evidence_chips.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_controls.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_table_cell.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_unit_autocomplete_field.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/screens/assessments/widgets/line_item_views/line_items_component_builders.h"
#include "app/services/line_items/line_item_citations.h"
#include "app/services/line_items/line_item_grounding.h"
#include "app/services/line_items/line_item_list_totals.h"
#include "app/services/line_items/line_items_components.h"
#include "app/services/providers/line_item_tree_helpers.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

enum Kind { kItemRow = 0, kBannerRow = 1 };

// The one height for item rows and banners alike, in whole pixels. revealCell works out a row's
// top from kLineItemTableRowHeight itself, so the two must stay equal for scrolling to land on the
// row.
constexpr int kRowHeight = static_cast<int>(kLineItemTableRowHeight);
constexpr int kCellInset = 6;  // each side of a value cell, and after the name
constexpr int kTextInset = 4;  // around a cell's text, inside its selection frame
constexpr platform::Clock::Duration kSelectionFade{80};
constexpr platform::Clock::Duration kScrollDuration{120};

// A missing id becomes an empty string, so names and comparisons need no second case; two items
// without an id then count as the same one.
std::string idOf(const LineItem& item) { return item.id.value_or(""); }

std::string cellName(const std::string& id, LineItemTableField field) {
  return "line_item_table_" + id + "_" + std::string(lineItemTableFieldName(field));
}

int widthOf(const LineItemTableColumnWidths& widths, LineItemTableColumn column) {
  return static_cast<int>(widths[static_cast<std::size_t>(column)]);
}

// Packing order from left to right, with the sources column put in after the unit price. The
// header takes its order from lineItemTableColumnAt, so both orders have to match for labels to
// stand over their cells.
constexpr LineItemTableField kValueFields[] = {LineItemTableField::quantity, LineItemTableField::unit,
                                               LineItemTableField::unitPrice, LineItemTableField::margin,
                                               LineItemTableField::cost};

}  // namespace

// One item row: the name cell, the five value cells, the sources and the actions, made once and rebound.
class LineItemTable::Row : public Gtk::EventBox {
 public:
  // Builds the widgets and connects their signals once; bind later changes their values. The row
  // reads the table's options_, state_ and widths_ through a reference, so the table has to
  // outlive it. An environment change before the first bind paints nothing, because rebindLook
  // returns while item_ is null.
  explicit Row(LineItemTable& table)
      : table_(table),
        environment_(*this, [this] { rebindLook(); }),
        context_(*this, table.options_.onRegisterRowContext, table.options_.onUnregisterRowContext),
        selectionFade_(*this, kSelectionFade, [this](double) { showSelection(); }),
        box_(BoxDecoration{}) {
    add(box_);
    box_.set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    box_.set_margin_bottom(dividerThickness());  // the divider below is drawn, not a widget
    // Name cell: check box, expand button (or a blank), link icon, the name.
    nameBox_.pack_start(selection_, Gtk::PACK_SHRINK);
    nameBox_.pack_start(expand_, Gtk::PACK_SHRINK);
    nameBox_.pack_start(expandBlank_, Gtk::PACK_SHRINK);
    expandBlank_.set_size_request(32, -1);
    link_ = makeMaterialIcon("link", 13);
    nameBox_.pack_start(*link_, Gtk::PACK_SHRINK);
    link_->set_margin_end(4);
    cellFor(LineItemTableField::name).slot = &cellFor(LineItemTableField::name).box;
    nameBox_.pack_start(cellFor(LineItemTableField::name).box, Gtk::PACK_EXPAND_WIDGET);
    nameBox_.pack_start(grounding_, Gtk::PACK_SHRINK);
    grounding_.set_valign(Gtk::ALIGN_CENTER);
    grounding_.set_margin_start(4);
    nameBox_.pack_start(warningSlot_, Gtk::PACK_SHRINK);
    warningSlot_.set_valign(Gtk::ALIGN_CENTER);
    box_.pack_start(nameBox_, Gtk::PACK_SHRINK);
    // Handlers look up item_ when they run instead of capturing an item, because a recycled row
    // serves many items with the same connections.
    expand_.signal_clicked().connect([this] {
      if (item_ && table_.options_.onToggleExpansion) table_.options_.onToggleExpansion(idOf(*item_));
    });
    for (const LineItemTableField field : kValueFields) {
      Cell& cell = cellFor(field);
      cell.box.set_margin_start(kCellInset);
      cell.box.set_margin_end(kCellInset);
      cell.slot = &cell.box;
      box_.pack_start(cell.box, Gtk::PACK_SHRINK);
      if (field == LineItemTableField::unitPrice) box_.pack_start(sources_, Gtk::PACK_SHRINK);
    }
    for (Cell& cell : cells_) {
      cell.box.pack_start(cell.label, Gtk::PACK_EXPAND_WIDGET);
      cell.label.set_valign(Gtk::ALIGN_CENTER);
      cell.label.set_ellipsize(Pango::ELLIPSIZE_END);
      cell.label.set_margin_start(kTextInset);
      cell.label.set_margin_end(kTextInset);
      cell.label.set_margin_top(kTextInset);
      cell.label.set_margin_bottom(kTextInset);
    }
    sources_.pack_start(sourcesButton_, Gtk::PACK_EXPAND_PADDING);
    sourcesButton_.set_relief(Gtk::RELIEF_NONE);
    sourcesButton_.set_valign(Gtk::ALIGN_CENTER);
    nameIconControl(sourcesButton_, "Show citations and measurements");
    sourcesButton_.signal_clicked().connect([this] { openSources(); });
    box_.pack_start(actions_, Gtk::PACK_SHRINK);
    actions_.set_hexpand(true);  // to the row's end, past its column when the row is wider
    spinner_.set_size_request(14, 14);
    spinner_.set_margin_start(8);
    spinner_.set_margin_end(8);
    review_.set_valign(Gtk::ALIGN_CENTER);
    // Right-aligned in their column, the last first.
    for (Gtk::Widget* action :
         std::initializer_list<Gtk::Widget*>{&delete_, &edit_, &details_, &retry_, &spinner_, &review_})
      actions_.pack_end(*action, Gtk::PACK_SHRINK);
    retry_.signal_clicked().connect([this] {
      if (item_) table_.state_.retrySave(idOf(*item_));
    });
    details_.signal_clicked().connect([this] { run(table_.options_.onOpenDetails); });
    edit_.signal_clicked().connect([this] { run(table_.options_.onEditInDialog); });
    delete_.signal_clicked().connect([this] { run(table_.options_.onDelete); });
    hookPointer();
    set_size_request(-1, kRowHeight);
    show_all();
    // Shown by bind alone: a show_all over the window must not bring them back. Hidden until then, so that the
    // list realizes and maps only what the row's first bind shows.
    for (Gtk::Widget* optional :
         std::initializer_list<Gtk::Widget*>{&selection_, &expand_, &expandBlank_, link_, &grounding_, &warningSlot_,
                                             &sourcesButton_, &review_, &spinner_, &retry_, &edit_, &delete_}) {
      optional->set_no_show_all(true);
      optional->hide();
    }
    // placeEditor decides whether a label shows: a show_all from outside must not uncover the
    // label that an open editor stands in for.
    for (Cell& cell : cells_) cell.label.set_no_show_all(true);
  }

  // Points a new or recycled row at the item of the given index. The item must not be null, since
  // its id is read right after it is stored. The fade check runs first because it compares the old
  // item's id with the new one, while rebindLook and placeEditor run last because they read what
  // is stored here.
  void bind(const LineItemTableRowData& data, std::size_t index) {
    // A recycled row shows its new item's selection at once; only a move within the same item fades.
    if (!item_ || !data.row.lineItem || idOf(*item_) != idOf(*data.row.lineItem)) {
      selectionFade_.stop();
      shownSelection_ = selectedHere(data.row.lineItem);
      fadingSelection_.reset();
    }
    item_ = data.row.lineItem;
    data_ = data;
    index_ = index;
    const std::string id = idOf(*item_);
    set_name("line_item_table_row_" + id);
    context_.bind(id);
    const LineItemTableColumnWidths& widths = table_.widths_;
    // A cell's insets lie outside its size request: together they fill the column.
    const int indent = 20 * data.row.level + 4;
    nameBox_.set_margin_start(indent);
    nameBox_.set_margin_end(kCellInset);
    // Worked through for level 2: the indent is 44, so a 300 px column leaves 300 - 44 - 6 = 250
    // for the box, and margins plus box fill the column again. A deep level in a narrow column
    // would go below zero, which max stops at 0.
    nameBox_.set_size_request(std::max(0, widthOf(widths, LineItemTableColumn::name) - indent - kCellInset),
                              kRowHeight - 1);
    for (const LineItemTableField field : kValueFields)
      cellFor(field).box.set_size_request(std::max(0, widthOf(widths, lineItemTableColumnOf(field)) - 2 * kCellInset),
                                          kRowHeight - 1);
    sources_.set_size_request(widthOf(widths, LineItemTableColumn::sources), kRowHeight - 1);
    actions_.set_size_request(widthOf(widths, LineItemTableColumn::actions), kRowHeight - 1);

    selection_.set_visible(data.onSelectionChanged != nullptr);
    if (data.onSelectionChanged) selection_.bind(data.selectionState, data.hasChildren, false, data.onSelectionChanged);
    nameControl(selection_, "Select " + lineItemDisplayName(*item_));
    const bool expandable =
        !data.row.isDependency && (!item_->childLineItems.empty() || !item_->dependencyLineItems.empty());
    // One of the button and the 32 px blank is visible at a time; the blank stands in for the
    // button so that names at one level line up. A dependency row gets the blank even when its
    // item has children.
    expand_.set_visible(expandable);
    expandBlank_.set_visible(!expandable);
    link_->set_visible(data.row.isDependency);

    const std::vector<LineItemCitation> citations = lineItemCitationsForDisplay(*item_);
    // Hiding the button leaves the sources_ box and its width request in place, so the columns
    // after it do not shift.
    sourcesButton_.set_visible(!citations.empty());
    sourcesButton_.set_name("line_item_table_" + id + "_sources");
    // A new label is a new child of the button, so only a changed count sets one, and a hidden button keeps its own.
    if (const std::string count = std::to_string(citations.size());
        !citations.empty() && sourcesButton_.get_label() != count)
      sourcesButton_.set_label(count);

    review_.set_visible(data.reviewAction.has_value());
    if (data.reviewAction) {
      ReviewApprovalButtonInputs review = *data.reviewAction;
      review.compact = true;
      review_.bind(std::move(review));
    }
    const bool saving = table_.state_.isSaving(id);
    spinner_.set_visible(saving);
    if (saving) spinner_.start();
    // A save in progress outranks an earlier failure, so the spinner and the retry button never
    // show together.
    retry_.set_visible(!saving && table_.state_.hasFailedSave(id));
    retry_.set_name("line_item_table_" + id + "_retry");
    details_.set_name("line_item_table_" + id + "_details");
    edit_.set_visible(table_.options_.onEditInDialog != nullptr);
    edit_.set_name("line_item_table_" + id + "_edit");
    delete_.set_visible(table_.options_.onDelete != nullptr);
    delete_.set_name("line_item_table_" + id + "_delete");
    for (const LineItemTableField field : kLineItemTableFields) {
      Cell& cell = cellFor(field);
      cell.label.set_name(cellName(id, field));
      cell.label.set_xalign(lineItemTableColumnSpec(lineItemTableColumnOf(field)).rightAligned ? 1 : 0);
    }
    rebindLook();
    placeEditor();
  }

  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // The children paint first and the divider goes over the bottom edge: in a row 40 px high with
    // a 1 px divider it fills y 39 to 40, the strip that box_'s bottom margin leaves free.
    const bool drawn = Gtk::EventBox::on_draw(cr);
    const int thickness = dividerThickness();
    setColorSource(cr, environment_.theme().dividerTheme.color);
    cr->rectangle(0, get_allocated_height() - thickness, get_allocated_width(), thickness);
    cr->fill();
    return drawn;
  }

  // The open editor of this row, or null.
  Gtk::Entry* openEntry() {
    // Null also while the cell is being edited but placeEditor has not yet made the entry. The
    // unit field and the plain entry are two objects, and the edited field tells which one is in
    // use.
    const auto& editor = table_.state_.editor();
    if (!item_ || !editor || editor->cell.itemId != idOf(*item_)) return nullptr;
    return editor->cell.field == LineItemTableField::unit ? static_cast<Gtk::Entry*>(unitEditor_.get())
                                                          : textEditor_.get();
  }

  void showEditorText(bool selectAll) {
    Gtk::Entry* entry = openEntry();
    if (!entry) return;
    // Goes through setEntryText so the new text is not reported back as typing. Position -1 below
    // is the end of the text, so further typing carries on after it.
    setEntryText(*entry, table_.state_.editor()->text);
    if (selectAll) {
      entry->select_region(0, -1);
    } else {
      entry->set_position(-1);
    }
  }

 private:
  // The cells draw in the row's window and the row finds the cell under the pointer: a window per cell would cost
  // its realize and map on every row the grid shows.
  struct Cell {
    Gtk::Label label;
    LineItemTableCell box{label, kTextInset};
    // Where placeEditor puts the entry; the constructor sets it to the cell's own box, and the
    // label there is hidden while the entry is in.
    Gtk::Box* slot = nullptr;
  };

  // The enum value is the index, so the values have to stay within the six places of cells_.
  Cell& cellFor(LineItemTableField field) { return cells_[static_cast<std::size_t>(field)]; }

  // One 48 px entry per citation: an icon by its type, its label and up to two lines of details.
  void openSources() {
    if (!item_) return;
    const std::string id = idOf(*item_);
    // Built anew at each opening, so it shows the item's citations of that moment. The member
    // keeps the menu alive after this method returns, and the assignment destroys the one from
    // last time.
    sourcesMenu_ = std::make_unique<Gtk::Menu>();
    sourcesMenu_->set_name("line_item_table_" + id + "_sources_menu");
    const std::vector<LineItemCitation> citations = lineItemCitationsForDisplay(*item_);
    for (std::size_t i = 0; i < citations.size(); ++i) {
      const LineItemCitation& citation = citations[i];
      const std::string type = citation.type.value_or("");
      const char* icon = type == "measurement"                      ? "straighten"
                         : type == "web_url" || type == "user_rate" ? "link"
                         : type == "assessment_image"               ? "image"
                                                                    : "description";
      auto* entry = Gtk::make_managed<Gtk::MenuItem>();
      entry->set_name("line_item_table_" + id + "_source_" + std::to_string(i));
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->set_size_request(-1, 48);
      row->pack_start(*makeMaterialIcon(icon, 16), Gtk::PACK_SHRINK);
      auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      texts->set_valign(Gtk::ALIGN_CENTER);
      const std::string label = labelForLineItemCitation(citation);
      auto* title = Gtk::make_managed<Gtk::Label>(label);
      nameControl(*entry, label);
      title->set_xalign(0);
      title->set_ellipsize(Pango::ELLIPSIZE_END);
      texts->pack_start(*title, Gtk::PACK_SHRINK);
      std::string details;
      // The separator goes in front of each part but the first: "A" and "B" become "A · B", and no
      // parts leave the details empty and the second label out.
      for (const std::string& part : detailPartsForLineItemCitation(citation, label))
        details += (details.empty() ? "" : " · ") + part;
      if (!details.empty()) {
        auto* detail = Gtk::make_managed<Gtk::Label>(details);
        detail->set_xalign(0);
        detail->set_line_wrap(true);
        detail->set_lines(2);
        detail->set_ellipsize(Pango::ELLIPSIZE_END);
        detail->set_max_width_chars(48);
        texts->pack_start(*detail, Gtk::PACK_SHRINK);
      }
      row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
      entry->add(*row);
      const bool target = citation.hasDocumentTarget() || citation.hasImageTarget() || citation.hasAnnotationTarget() ||
                          citation.hasExternalTarget() || citation.hasLineItemTarget();
      entry->set_sensitive(target && table_.options_.onOpenCitation != nullptr);
      // Captures the table and a copy of the citation, not the row, which may show another item by
      // then; the task belongs to the table's scope for the same reason.
      entry->signal_activate().connect([&table = table_, citation] {
        if (table.options_.onOpenCitation) platform::spawn(table.scope_, table.options_.onOpenCitation(citation));
      });
      sourcesMenu_->append(*entry);
    }
    sourcesMenu_->show_all();
    popupLineItemMenu(*sourcesMenu_, sourcesButton_);
  }

  void run(const LineItemAction& action) {
    if (action && item_) action(item_);
  }

  // A press or release on a cell, else a tap on the row outside its cells.
  void hookPointer() {
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
    signal_button_press_event().connect([this](GdkEventButton* event) {
      // A double click's extra GDK_2BUTTON_PRESS is ignored, as the plain presses have been
      // handled already. Without a field under the pointer, or when the state is not editable, the
      // press travels on.
      if (event->button != 1 || event->type != GDK_BUTTON_PRESS || !item_ || !table_.state_.editable()) return false;
      const std::optional<LineItemTableField> field = fieldAt(*event);
      if (!field) return false;
      table_.state_.beginCellPointer(item_, *field);
      return true;
    });
    signal_button_release_event().connect([this](GdkEventButton* event) {
      if (event->button != 1 || !item_) return false;
      if (const std::optional<LineItemTableField> field = fieldAt(*event); field && table_.state_.editable()) {
        // The id is copied into the deferred call below, since by the next frame the row may be
        // bound to another item.
        table_.state_.endCellPointer(item_, *field);
        // The row's own tap comes after the release and must still see the press.
        platform::runAfterFrame(table_.scope_,
                                [&table = table_, id = idOf(*item_)] { table.state_.releaseCellPointer(id); });
        return true;
      }
      // Reached for a release outside the cells, or anywhere in the row when nothing can be
      // edited. A pressed id equal to this row's means the press began on one of its cells, so
      // this release is no tap.
      if (!table_.options_.onItemTap || table_.state_.pressedRowId() == idOf(*item_)) return false;
      table_.options_.onItemTap(item_);
      return true;
    });
  }

  // The cell under the event's point: the cells have no window of their own, so their allocations are in the
  // row's window, which an event from a child's window (a button's) is first brought into.
  std::optional<LineItemTableField> fieldAt(const GdkEventButton& event) {
    double x = event.x;
    double y = event.y;
    GdkWindow* own = get_window() ? get_window()->gobj() : nullptr;
    // Climbs from the window the event came from to the row's own, shifting x and y into the
    // parent at each step. Reaching a window without a parent means the event came from outside
    // the row's window, and no field is returned.
    for (GdkWindow* window = event.window; window && window != own; window = gdk_window_get_parent(window)) {
      if (!gdk_window_get_parent(window)) return std::nullopt;
      gdk_window_coords_to_parent(window, x, y, &x, &y);
    }
    for (const LineItemTableField field : kLineItemTableFields) {
      Gtk::Widget& area = field == LineItemTableField::name ? static_cast<Gtk::Widget&>(nameBox_) : cellFor(field).box;
      const Gtk::Allocation place = area.get_allocation();
      // Margins belong to the cell, so the gaps beside the text can be hit too: a box at x 106, 88
      // wide with 6 px margins, takes 100 up to but not including 200. The name field answers for
      // its whole box, indent included.
      const int left = place.get_x() - area.get_margin_start();
      const int right = place.get_x() + place.get_width() + area.get_margin_end();
      if (x >= left && x < right && y >= place.get_y() && y < place.get_y() + place.get_height()) return field;
    }
    return std::nullopt;
  }

  // Repaints what depends on the theme, the currency or the draft, without touching sizes or the
  // editor's place. bind calls it for new data and environment_ for a changed look.
  void rebindLook() {
    if (!item_) return;
    const ThemeData& theme = environment_.theme();
    const ColorScheme& scheme = theme.colorScheme;
    const std::string& symbol = environment_.currencySymbol();
    const std::string id = idOf(*item_);
    LineItemTableEditState& state = table_.state_;
    // Name, quantity, unit and margin come from the draft rather than the item, so unsaved edits
    // show in the cells; unit price and cost are computed with the state's pricing values.
    const LineItemRowDraft& draft = state.draftOf(*item_);
    const LineItemPricingValuesOf values = state.pricingValues();
    // Stripes follow the row's place in the list, odd indexes taking the lowest container colour.
    // A dependency tint replaces the stripe and wins over the group tint when both would apply.
    Color background = (index_ % 2 == 1) ? scheme.surfaceContainerLowest : scheme.surface;
    if (data_.row.isDependency) {
      background = scheme.secondaryContainer.withOpacity(0.12);
    } else if (item_->isGroupItem()) {
      background = scheme.primaryContainer.withOpacity(0.12);
    }
    const std::optional<LineItemGroundingSummary> grounding = resolveLineItemGroundingRecursive(*item_);
    // Grounding is laid over whatever was chosen so far: the translucent tint is first flattened
    // onto the surface colour, then 7 percent of the grounding colour goes on top, so a group
    // keeps its tint underneath.
    if (grounding) {
      background = lineItemGroundingColor(scheme.brightness, grounding->band())
                       .withOpacity(0.07)
                       .over(background.over(scheme.surface));
    }
    box_.setDecoration(BoxDecoration{.color = background});
    grounding_.set_visible(grounding.has_value());
    if (grounding) {
      grounding_.bind(*grounding, true, theme);
      grounding_.set_name("line_item_table_" + id + "_grounding");
    }
    const bool editable = state.editable();
    const Color text = editable ? scheme.onSurface : scheme.onSurfaceVariant;
    const TextStyle& small = theme.textTheme.bodySmall;
    const auto show = [&](LineItemTableField field, const std::string& value) {
      Cell& cell = cellFor(field);
      setLineItemMarkup(cell.label, styledText(value, small, text));
    };
    show(LineItemTableField::name, draft.name.empty() ? "Unnamed line item" : draft.name);
    show(LineItemTableField::quantity, lineItemTableEditorNumber(draft.quantity.value_or(1)));
    show(LineItemTableField::unit, draft.unit);
    show(LineItemTableField::unitPrice,
         LineItemsComponents::formatMoney(symbol, lineItemDisplayUnitPrice(*item_, values)));
    show(LineItemTableField::margin, lineItemTableMarginText(draft.margin, table_.options_.showMarkup));
    show(LineItemTableField::cost, LineItemsComponents::formatMoney(symbol, lineItemAmounts(*item_, values).cost));
    link_->override_color(Gdk::RGBA(scheme.secondary.css()));
    const std::string warning = item_->warningMessage ? std::string(trimText(*item_->warningMessage)) : "";
    // The tag is coloured when made: a new theme makes it again.
    const std::string warningKey = warning + "|" + scheme.error.css() + scheme.surface.css();
    // warning_ starts out empty while a key holds at least the bar, so the first bind runs this
    // block even without a warning. After that the tag is rebuilt when its text or colours change;
    // a blank warning trims to nothing and hides the slot.
    if (warningKey != warning_) {
      discardChildren(warningSlot_);
      warningSlot_.set_visible(!warning.empty());
      if (!warning.empty()) {
        LineItemChip* tag = LineItemsComponents::buildWarningTag(theme, warning, true);
        tag->set_name("line_item_table_" + id + "_warning");
        warningSlot_.pack_start(*tag, Gtk::PACK_SHRINK);
        tag->show_all();
      }
      warning_ = warningKey;
    }
    expand_.bind(id, data_.isExpanded, theme);
    expand_.set_name("line_item_table_" + id + "_expand");
    expand_.set_tooltip_text("Expand or collapse");
    retry_.bind("refresh", scheme.error, 1, "Retry update");
    details_.bind("info_outline", scheme.onSurfaceVariant, 1, "Details");
    edit_.bind("edit", scheme.onSurfaceVariant, 1, "Edit in dialog");
    delete_.bind("delete_outline", scheme.error, 1, "Delete");
    // followSelection returns without painting when the selection has not moved, so showSelection
    // follows to apply new theme colours.
    followSelection();
    showSelection();
    styleEditors(scheme);
  }

 public:
  // Fades to the table's selected cell when it moved into, out of or within this row.
  void followSelection() {
    const std::optional<LineItemTableField> now = selectedHere(item_);
    if (now == shownSelection_) return;
    // The cell shown until now becomes the one fading out. Moving from name to unit sets fading to
    // name and shown to unit; a move during a running fade drops the older fading cell at once.
    fadingSelection_ = shownSelection_;
    shownSelection_ = now;
    selectionFade_.start();
    showSelection();
  }

 private:
  [[nodiscard]] int dividerThickness() {
    return static_cast<int>(std::ceil(environment_.theme().dividerTheme.thickness));
  }

  // The selected field of `item` when the selected cell is in its row.
  std::optional<LineItemTableField> selectedHere(const std::shared_ptr<LineItem>& item) const {
    const std::optional<LineItemTableCellAddress>& selected = table_.state_.selectedCell();
    if (!item || !selected || selected->itemId != idOf(*item)) return std::nullopt;
    return selected->field;
  }

  // The selection's fill and frame, fading in on the cell that has it and out on the one that had it.
  void showSelection() {
    if (!item_) return;
    const ColorScheme& scheme = environment_.theme().colorScheme;
    // With no fade running the progress counts as 1: the shown cell is at full strength and the
    // fading one at 0. At 0.25 the new cell has a quarter of the frame's opacity and a fill of
    // 0.35 * 0.25 = 0.0875, and the old one three quarters.
    const double shown = selectionFade_.running() ? selectionFade_.progress() : 1;
    for (const LineItemTableField field : kLineItemTableFields) {
      const double strength = shownSelection_ == field ? shown : fadingSelection_ == field ? 1 - shown : 0;
      cellFor(field).box.setDecoration(
          strength <= 0
              ? BoxDecoration{}
              : BoxDecoration{.color = scheme.primaryContainer.withOpacity(0.35 * strength),
                              .border = BoxBorder{.color = scheme.primary.withOpacity(strength), .width = 1.5},
                              .radius = BorderRadius::circular(4)});
    }
  }

  // A focused editor is framed 2 px wide in the primary colour, or in the error colour while it shows an error (the
  // theme frames an unfocused one in error itself).
  void styleEditors(const ColorScheme& scheme) {
    const std::string css = "entry.line-item-table-editor:focus { border: 2px solid " + scheme.primary.css() +
                            "; }\nentry.line-item-table-editor.error:focus { border: 2px solid " + scheme.error.css() +
                            "; }\n";
    if (css == editorCss_) return;
    editorCss_ = css;
    editorStyle_->load_from_data(css);
  }

  // Moves this row's editor into the edited cell, or takes it out.
  void placeEditor() {
    const auto& editor = table_.state_.editor();
    const bool here = item_ && editor && editor->cell.itemId == idOf(*item_);
    // Without an editor here all labels show. Otherwise the label in the editor's slot gives way
    // and the rest stay; the test on here comes first because editor may be empty.
    for (Cell& cell : cells_) cell.label.set_visible(!here || cell.slot != cellFor(editor->cell.field).slot);
    Gtk::Entry* entry = here ? ensureEditor(editor->cell.field) : nullptr;
    // Takes out the entry that is not in use, such as the text entry when the edit moves on to the
    // unit cell. The unique_ptr keeps it for the next edit.
    for (Gtk::Entry* held :
         {static_cast<Gtk::Entry*>(unitEditor_.get()), static_cast<Gtk::Entry*>(textEditor_.get())}) {
      if (held && held != entry && held->get_parent()) held->get_parent()->remove(*held);
    }
    if (!entry) return;
    Gtk::Box* slot = cellFor(editor->cell.field).slot;
    // An entry already in its slot is left alone: taking it out and packing it again would lose
    // the keyboard focus on each rebind while the user types.
    if (entry->get_parent() != slot) {
      if (entry->get_parent()) entry->get_parent()->remove(*entry);
      slot->pack_start(*entry, Gtk::PACK_EXPAND_WIDGET);
      entry->show();
    }
    entry->set_name("line_item_table_editor_" + editor->cell.itemId + "_" +
                    std::string(lineItemTableFieldName(editor->cell.field)));
    entry->set_alignment(lineItemTableColumnSpec(lineItemTableColumnOf(editor->cell.field)).rightAligned ? 1 : 0);
    entry->set_tooltip_text(editor->error.value_or(""));
    if (editor->error) {
      entry->get_style_context()->add_class("error");
    } else {
      entry->get_style_context()->remove_class("error");
    }
    // Skipped when the texts agree, because set_text would throw the cursor and selection away in
    // the middle of typing.
    if (entry->get_text() != editor->text) setEntryText(*entry, editor->text);
  }

  // Makes an editor on its first use and keeps it for the row's lifetime, so a row that is never
  // edited has none. Units have their own field with a list to choose from; the other fields share
  // one plain entry.
  Gtk::Entry* ensureEditor(LineItemTableField field) {
    if (field == LineItemTableField::unit) {
      if (!unitEditor_) {
        unitEditor_ = std::make_unique<LineItemUnitAutocompleteField>(
            table_.options_.unitSystem,
            LineItemUnitAutocompleteField::Callbacks{
                .onChanged = [this](const std::string& text) { onEditorChanged(text); },
                .onSubmitted =
                    [this](const std::string&) {
                      platform::spawn(table_.scope_, table_.state_.commitAndMove(false, false));
                    },
                .onSelected =
                    [this](const std::string& unit) {
                      // Text first, then the commit: the state must know the chosen unit before it
                      // is asked to commit. The commit takes the same arguments as a plain Tab.
                      onEditorChanged(unit);
                      platform::spawn(table_.scope_, table_.state_.commitAndMove(false, false));
                    },
            });
        unitEditor_->set_width_chars(1);
        unitEditor_->get_style_context()->add_class("line-item-table-editor");
        unitEditor_->get_style_context()->add_provider(editorStyle_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
        unitEditor_->set_valign(Gtk::ALIGN_CENTER);
        hookEditorKeys(*unitEditor_, true);
      }
      return unitEditor_.get();
    }
    if (!textEditor_) {
      textEditor_ = std::make_unique<Gtk::Entry>();
      textEditor_->set_valign(Gtk::ALIGN_CENTER);
      textEditor_->get_style_context()->add_class("line-item-table-editor");
      textEditor_->get_style_context()->add_provider(editorStyle_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
      // As narrow as its column: the entry's own minimum would widen the row.
      textEditor_->set_width_chars(1);
      textEditor_->signal_changed().connect([this] { onEditorChanged(textEditor_->get_text()); });
      hookEditorKeys(*textEditor_, false);
    }
    return textEditor_.get();
  }

  void onEditorChanged(const std::string& text) {
    // GTK emits changed for set_text as well as for typing; text that setEntryText put in came
    // from the state and is not sent back to it.
    if (settingText_) return;
    table_.state_.previewText(text);
  }

  // Runs before the entry's own handling, so Tab does not move the focus and Enter does not activate.
  void hookEditorKeys(Gtk::Entry& entry, bool unit) {
    entry.signal_key_press_event().connect(
        [this, unit](GdkEventKey* event) {
          LineItemTableEditState& state = table_.state_;
          const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
          switch (event->keyval) {
            case GDK_KEY_Escape:
              state.cancelActive();
              return true;
            case GDK_KEY_Tab:
            // Shift and Tab together can arrive as this key, so it passes true for the first
            // argument whatever the modifier bits say.
            case GDK_KEY_ISO_Left_Tab:
              platform::spawn(table_.scope_,
                              state.commitAndMove(shift || event->keyval == GDK_KEY_ISO_Left_Tab, false));
              return true;
            case GDK_KEY_Return:
            case GDK_KEY_KP_Enter:
              // Enter is left to the unit field, which commits through its onSubmitted or
              // onSelected callback; committing here as well would do it twice.
              if (unit) return false;
              platform::spawn(table_.scope_, state.commitAndMove(shift, true));
              return true;
            default:
              return false;
          }
        },
        false);
  }

  void setEntryText(Gtk::Entry& entry, const std::string& text) {
    settingText_ = true;
    entry.set_text(text);
    settingText_ = false;
  }

  LineItemTable& table_;
  LineItemViewEnvironment environment_;
  LineItemRowContextScope context_;
  FrameAnimation selectionFade_;
  std::optional<LineItemTableField> shownSelection_;
  std::optional<LineItemTableField> fadingSelection_;
  std::shared_ptr<LineItem> item_;
  LineItemTableRowData data_;
  std::size_t index_ = 0;
  DecoratedBox box_;
  Gtk::Box nameBox_{Gtk::ORIENTATION_HORIZONTAL};
  LineItemSelectionBox selection_;
  LineItemExpandToggle expand_;
  Gtk::Box expandBlank_;
  Gtk::Label* link_ = nullptr;
  LineItemGroundingBadge grounding_;
  Gtk::Box warningSlot_;
  std::string warning_;
  Cell cells_[6];
  Gtk::Box sources_;
  Gtk::Button sourcesButton_;
  Gtk::Box actions_;
  ReviewApprovalButton review_;
  Gtk::Spinner spinner_;
  LineItemIconButton retry_{"refresh", 15, 32};
  LineItemIconButton details_{"info_outline", 15, 32};
  LineItemIconButton edit_{"edit", 15, 32};
  LineItemIconButton delete_{"delete_outline", 15, 32};
  std::unique_ptr<Gtk::Menu> sourcesMenu_;
  // Held here rather than by a container, since an editor not in use has no parent. Declared after
  // cells_, the two editors are destroyed before the boxes that may contain them.
  std::unique_ptr<Gtk::Entry> textEditor_;
  std::unique_ptr<LineItemUnitAutocompleteField> unitEditor_;
  Glib::RefPtr<Gtk::CssProvider> editorStyle_ = Gtk::CssProvider::create();
  std::string editorCss_;
  bool settingText_ = false;
};

namespace {

// An item row inside the owner's draggable row, its handle leading the row.
class WrappedRow : public LineItemDraggableRow {
 public:
  explicit WrappedRow(std::unique_ptr<LineItemTable::Row> row) : row_(std::move(row)) { setChild(*row_); }

  [[nodiscard]] LineItemTable::Row& row() { return *row_; }

 private:
  std::unique_ptr<LineItemTable::Row> row_;
};

// The "Dependencies (n)" row over a parent's dependency rows: no cells, never selected.
class BannerRow : public DecoratedBox {
 public:
  BannerRow() : DecoratedBox(BoxDecoration{}), environment_(*this, [this] { rebindLook(); }) {
    icon_ = makeMaterialIcon("link", 14);
    inner_.pack_start(*icon_, Gtk::PACK_SHRINK);
    inner_.pack_start(label_, Gtk::PACK_SHRINK);
    inner_.set_spacing(6);
    pack_start(inner_, Gtk::PACK_EXPAND_WIDGET);
    set_size_request(-1, kRowHeight);
    show_all();
  }

  void bind(const LineItemVisibleRow& row) {
    // At level 1 the banner starts at 32, 8 px further in than the 24 of an item row at that
    // level.
    inner_.set_margin_start(row.level * 20 + 12);
    count_ = static_cast<int>(row.lineItem->dependencyLineItems.size());
    set_name("line_item_table_banner_" + idOf(*row.lineItem));
    rebindLook();
  }

 private:
  void rebindLook() {
    const ThemeData& theme = environment_.theme();
    const ColorScheme& scheme = theme.colorScheme;
    setDecoration(BoxDecoration{.color = scheme.secondaryContainer.withOpacity(0.2)});
    TextStyle style = theme.textTheme.labelSmall;
    style.fontWeight = 600;
    setLineItemMarkup(label_, styledText("Dependencies (" + std::to_string(count_) + ")", style, scheme.secondary));
    icon_->override_color(Gdk::RGBA(scheme.secondary.css()));
  }

  LineItemViewEnvironment environment_;
  Gtk::Box inner_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label* icon_ = nullptr;
  Gtk::Label label_;
  int count_ = 0;
};

}  // namespace

// Builds two nested scrollers: scroller_ moves header and rows sideways together, while
// rowsScroller_ moves the rows up and down below a header that stays put. applyWidths comes after
// buildHeader, since it sizes the cells made there.
LineItemTable::LineItemTable(LineItemTableOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      options_(std::move(options)),
      state_(*this),
      widths_(defaultLineItemTableColumnWidths()),
      rowList_(*this),
      scrollAnimation_(*this, kScrollDuration, [this](double progress) { stepScroll(progress); }),
      environment_(*this, [this] { rebuild(); }) {
  set_name("line_item_table");
  scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller_.set_overlay_scrolling(false);
  scroller_.set_vexpand(true);
  scroller_.add(content_);
  headerFrame_.set_orientation(Gtk::ORIENTATION_VERTICAL);
  headerFrame_.pack_start(header_, Gtk::PACK_SHRINK);
  headerFrame_.pack_start(headerDivider_, Gtk::PACK_SHRINK);
  if (options_.leadingHeader) content_.pack_start(*options_.leadingHeader, Gtk::PACK_SHRINK);
  content_.pack_start(headerFrame_, Gtk::PACK_SHRINK);
  grid_.set_name("line_item_table_grid");
  grid_.set_can_focus(true);
  grid_.add(rowsScroller_);
  grid_.signal_key_press_event().connect([this](GdkEventKey* event) { return onGridKey(event); }, false);
  // Any release clears the held key, so the next press of the same key counts as new in onGridKey.
  grid_.signal_key_release_event().connect([this](GdkEventKey*) {
    heldKey_ = 0;
    return false;
  });
  content_.pack_start(grid_, Gtk::PACK_EXPAND_WIDGET);
  rowsScroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // An embedded table drops its own vertical scroller and puts the list straight into the grid;
  // embedInOwner then ties the list to the scrolled window around the table.
  if (options_.embedded) {
    grid_.remove();
    grid_.add(rowList_);
  } else {
    rowsScroller_.add(rowList_);
  }
  rowList_.setFixedRowHeight(kRowHeight);
  sidewaysBar_.set_name("line_item_table_sideways_bar");
  if (options_.embedded) {
    // EXTERNAL hides the scroller's own bar but keeps it scrollable; sidewaysBar_, packed above
    // it, shares its adjustment, so moving either moves both.
    scroller_.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
    sidewaysBar_.set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    sidewaysBar_.set_adjustment(scroller_.get_hadjustment());
    scroller_.get_hadjustment()->signal_changed().connect([this] {
      const Glib::RefPtr<Gtk::Adjustment> sideways = scroller_.get_hadjustment();
      sidewaysBar_.set_visible(sideways->get_upper() - sideways->get_page_size() >= 1);
      // The bar is measured and laid out before the scroller that changes the adjustment: a request made inside that
      // pass is dropped, and the slider would keep the old width's proportion (narrowed on another tab). Asked after.
      platform::runLater(scope_, [this] { sidewaysBar_.queue_resize(); });
    });
    pack_start(sidewaysBar_, Gtk::PACK_SHRINK);
  }
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(totalBar_, Gtk::PACK_SHRINK);
  buildHeader();
  show_all();
  totalBar_.set_visible(false);
  sidewaysBar_.set_no_show_all(true);
  sidewaysBar_.set_visible(false);
  applyWidths();
  // Runs when the table is put into another window or taken out of one. The old guard and window
  // handlers go first, or they would pile up with each move and leave the former window calling
  // into this table.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    if (options_.embedded) embedInOwner();
    navigator_.clearPopGuard();
    navigator_ = platform::Navigator::of(*this);
    navigator_.setPopGuard([this] { return allowLeave(); });
    tapOutside_.disconnect();
    focusMoved_.disconnect();
    if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
      window->add_events(Gdk::BUTTON_PRESS_MASK);
      tapOutside_ = window->signal_button_press_event().connect(
          [this](GdkEventButton* event) { return onTapOutside(event); }, false);
      focusMoved_ = window->signal_set_focus().connect([this](Gtk::Widget* focus) { onWindowFocusMoved(focus); }, true);
    }
  });
  // Passes table and token as parameters because a coroutine copies those into its frame, whereas
  // captures would die with the temporary lambda at the first suspension.
  platform::spawn(scope_, [](LineItemTable* table, platform::CancellationToken owner) -> platform::Future<void> {
    platform::Future<std::optional<LineItemTableColumnWidths>> loading = loadLineItemTableColumnWidths();
    const std::optional<LineItemTableColumnWidths> stored = co_await loading;
    // The token is tested before table is touched, as the table may be gone once the load ends.
    // Without stored widths the defaults stay.
    if (owner.isCancelled() || !stored) co_return;
    table->widths_ = *stored;
    table->applyWidths();
  }(this, scope_.token()));
}

// The navigator and window may outlive the table, so their callbacks are cut first; then the state
// is disposed, and cancelling the scope stops the waiting work.
LineItemTable::~LineItemTable() {
  navigator_.clearPopGuard();
  tapOutside_.disconnect();
  focusMoved_.disconnect();
  state_.dispose();
  scope_.cancel();
}

// Takes the item tree for totals and lookups, and the flat list of visible rows for display.
// inputs.rows is filled in the order of rows_ because boundRowOf and revealCell look up an index
// in the one and use it on the other. The state gets its inputs before rebuild, whose rows read
// drafts and selection from it.
void LineItemTable::setRows(std::vector<std::shared_ptr<LineItem>> items, std::vector<LineItemTableRowData> rows) {
  items_ = std::move(items);
  rows_ = std::move(rows);
  itemCount_ = countAllLineItems(items_);
  rowsChanged_ = true;
  LineItemTableInputs inputs;
  inputs.items = items_;
  for (const LineItemTableRowData& row : rows_) inputs.rows.push_back(row.row);
  inputs.saves = options_.saves;
  // Without saves there is nowhere to store an edit, so the table is read-only whatever the option
  // says.
  inputs.readOnly = options_.readOnly || !options_.saves;
  inputs.showMarkup = options_.showMarkup;
  state_.setInputs(std::move(inputs));
  rebuild();
}

// Answers the navigator's guard. True lets the page go now; false holds it, and leaveOnceSaved
// pops it later if attemptLeave succeeds.
bool LineItemTable::allowLeave() {
  if (state_.canLeaveAtOnce()) return true;
  platform::spawn(scope_, leaveOnceSaved(this, scope_.token()));
  return false;
}

platform::Future<void> LineItemTable::leaveOnceSaved(LineItemTable* table, platform::CancellationToken owner) {
  platform::Future<bool> leaving = table->state_.attemptLeave();
  const bool saved = co_await leaving;
  // A failed save keeps the page open. The cancel test has to come before table is used again,
  // since the table may have been destroyed during the wait.
  if (!saved || owner.isCancelled()) co_return;
  platform::runAfterFrame(table->scope_, [table] { table->navigator_.pop(); });
}

// Finds the nearest scrolled window around the table and binds the list to its vertical
// adjustment. An unchanged owner ends early; no owner, or one without content, releases the list.
void LineItemTable::embedInOwner() {
  auto* owner = dynamic_cast<Gtk::ScrolledWindow*>(get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
  if (owner == owner_) return;
  owner_ = owner;
  Gtk::Widget* content = owner ? owner->get_child() : nullptr;
  // GTK wraps a child that cannot scroll by itself in a viewport, so the real content is one level
  // further down.
  if (auto* viewport = dynamic_cast<Gtk::Viewport*>(content); viewport && viewport->get_child())
    content = viewport->get_child();
  if (content) {
    rowList_.embedIn(owner->get_vadjustment(), *content);
  } else {
    rowList_.leaveOwner();
  }
}

// Joins the visible rows with the list's expansion and selection state, one entry per row in the
// same order. Banners keep the defaults, and dependency rows get no selection callback, which
// makes Row hide their check box.
std::vector<LineItemTableRowData> lineItemTableRowsOf(HierarchicalLineItemsListState& state,
                                                      const std::vector<LineItemVisibleRow>& rows) {
  std::vector<LineItemTableRowData> data;
  data.reserve(rows.size());
  for (const LineItemVisibleRow& row : rows) {
    LineItemTableRowData entry{.row = row};
    if (!row.isDependencyBanner && row.lineItem) {
      const std::string id = idOf(*row.lineItem);
      entry.isExpanded = state.isExpanded(id) || state.isDependencyExpanded(id);
      entry.hasChildren = !row.lineItem->childLineItems.empty();
      if (state.selectionEnabled() && !row.isDependency) {
        entry.selectionState = state.selectionStateFor(*row.lineItem);
        // Holds state by reference, so the list state has to outlive the rows; the id is copied.
        entry.onSelectionChanged = [&state, id](bool value) { state.onCheckboxChanged(id, value); };
      }
    }
    data.push_back(std::move(entry));
  }
  return data;
}

double LineItemTable::tableWidth() const { return lineItemTableWidth(widths_, dragLane()); }

// Creates one cell per column, with a label and a 12 px resize handle. headerCells_ and
// headerLabels_ are filled in column order, and applyWidths and rebuild index them by column
// number.
void LineItemTable::buildHeader() {
  header_.set_name("line_item_table_header");
  header_.set_size_request(-1, static_cast<int>(kLineItemTableHeaderHeight));
  auto* lane = Gtk::make_managed<Gtk::Box>();
  lane->set_size_request(static_cast<int>(kLineItemTableDragLaneWidth), -1);
  header_.pack_start(*lane, Gtk::PACK_SHRINK);
  headerLane_ = lane;
  lane->set_no_show_all(true);
  for (std::size_t i = 0; i < kLineItemTableColumnCount; ++i) {
    const LineItemTableColumn column = lineItemTableColumnAt(i);
    const LineItemTableColumnSpec& spec = lineItemTableColumnSpec(column);
    auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    cell->set_name("line_item_table_header_" + std::string(spec.name));
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_xalign(spec.rightAligned ? 1 : 0);
    label->set_margin_start(10);
    label->set_margin_end(4);
    cell->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    auto* handle = Gtk::make_managed<Gtk::EventBox>();
    handle->set_name("line_item_table_resize_" + std::string(spec.name));
    handle->set_size_request(12, -1);
    handle->set_above_child(true);
    auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL);
    divider->set_halign(Gtk::ALIGN_CENTER);
    divider->set_margin_top(10);
    divider->set_margin_bottom(10);
    handle->add(*divider);
    handle->set_visible_window(false);
    handle->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
    // The cursor belongs to the GDK window, which does not exist before the handle is realized.
    handle->signal_realize().connect(
        [handle] { handle->get_window()->set_cursor(Gdk::Cursor::create(handle->get_display(), "col-resize")); });
    // The last pointer position of a drag, shared by the three handlers of one handle and empty
    // when no drag runs.
    auto dragFrom = std::make_shared<std::optional<double>>();
    handle->signal_button_press_event().connect([this, column, dragFrom](GdkEventButton* event) {
      if (event->button != 1) return false;
      if (event->type == GDK_2BUTTON_PRESS) {
        // GTK sends a plain press before the double one; dropping the drag it began keeps the
        // release that follows from saving the widths again.
        dragFrom->reset();
        resetColumnWidth(column);
      } else if (event->type == GDK_BUTTON_PRESS) {
        *dragFrom = event->x_root;
      }
      return true;
    });
    handle->signal_motion_notify_event().connect([this, column, dragFrom](GdkEventMotion* event) {
      if (!*dragFrom) return false;
      // Screen coordinates, because the handle moves along with the column it resizes. The step is
      // taken from the last event: 300, 312, 309 gives +12, then -3.
      resizeColumn(column, event->x_root - **dragFrom);
      *dragFrom = event->x_root;
      return true;
    });
    handle->signal_button_release_event().connect([this, dragFrom](GdkEventButton* event) {
      if (event->button != 1 || !*dragFrom) return false;
      dragFrom->reset();
      finishColumnResize();
      return true;
    });
    cell->pack_start(*handle, Gtk::PACK_SHRINK);
    header_.pack_start(*cell, Gtk::PACK_SHRINK);
    headerCells_.push_back(cell);
    headerLabels_.push_back(label);
  }
}

// Header, content and rows take their widths from widths_: the rebuild at the end binds the shown
// rows again, which is where their cells are resized.
void LineItemTable::applyWidths() {
  headerLane_->set_visible(dragLane());
  for (std::size_t i = 0; i < kLineItemTableColumnCount; ++i)
    headerCells_[i]->set_size_request(static_cast<int>(widths_[i]), static_cast<int>(kLineItemTableHeaderHeight));
  content_.set_size_request(static_cast<int>(tableWidth()), -1);
  rebuild();
}

void LineItemTable::resizeColumn(LineItemTableColumn column, double delta) {
  double& width = widths_[static_cast<std::size_t>(column)];
  // Clamped at each step, so the pointer's way past a limit is not stored up: a column at its
  // minimum widens as soon as the pointer turns back.
  width = clampLineItemTableColumnWidth(column, width + delta);
  applyWidths();
}

void LineItemTable::finishColumnResize() { platform::spawn(scope_, persistLineItemTableColumnWidths(widths_)); }

void LineItemTable::resetColumnWidth(LineItemTableColumn column) {
  widths_[static_cast<std::size_t>(column)] = lineItemTableColumnSpec(column).defaultWidth;
  applyWidths();
  platform::spawn(scope_, persistLineItemTableColumnWidths(widths_));
}

int LineItemTable::kindOf(std::size_t index) const {
  return rows_[index].row.isDependencyBanner ? kBannerRow : kItemRow;
}

// A parent row and its banner carry the same item, so the prefix tells them apart. With the index
// in the key, an item listed twice still has two keys, such as "row:a@2" and "row:a@5".
std::string LineItemTable::keyOf(std::size_t index) const {
  const LineItemVisibleRow& row = rows_[index].row;
  return (row.isDependencyBanner ? "banner:" : "row:") + idOf(*row.lineItem) + "@" + std::to_string(index);
}

std::unique_ptr<Gtk::Widget> LineItemTable::create(int kind) {
  if (kind == kBannerRow) return std::make_unique<BannerRow>();
  if (options_.rowWrapper) return std::make_unique<WrappedRow>(std::make_unique<Row>(*this));
  return std::make_unique<Row>(*this);
}

// Null for a banner or a null widget, so callers pass in boundWidget's result unchecked.
LineItemTable::Row* LineItemTable::rowIn(Gtk::Widget* widget) {
  if (auto* wrapped = dynamic_cast<WrappedRow*>(widget)) return &wrapped->row();
  return dynamic_cast<Row*>(widget);
}

void LineItemTable::bind(Gtk::Widget& widget, std::size_t index) {
  if (auto* banner = dynamic_cast<BannerRow*>(&widget)) {
    banner->bind(rows_[index].row);
  } else if (Row* row = rowIn(&widget)) {
    if (auto* wrapped = dynamic_cast<WrappedRow*>(&widget)) options_.rowWrapper(*wrapped, rows_[index]);
    row->bind(rows_[index], index);
  }
}

int LineItemTable::estimateHeight(std::size_t, int) const { return kRowHeight; }

// Repaints header, shown rows and totals. The guard makes a nested call return at once, so a step
// below that leads back here cannot recurse.
void LineItemTable::rebuild() {
  if (inRebuild_) return;
  inRebuild_ = true;
  const ThemeData& current = environment_.theme();
  headerFrame_.setDecoration(BoxDecoration{.color = current.colorScheme.surfaceContainerLow});
  for (std::size_t i = 0; i < kLineItemTableColumnCount; ++i) {
    const ThemeData& theme = current;
    TextStyle style = theme.textTheme.labelSmall;
    style.fontWeight = 700;
    setLineItemMarkup(*headerLabels_[i],
                      styledText(std::string(lineItemTableHeaderLabel(lineItemTableColumnAt(i), options_.showMarkup)),
                                 style, theme.colorScheme.secondary));
  }
  // Bound rows are bound again in place rather than through the list's content check, which would hide and
  // re-show the row and so take the focus from an open editor while the user types. The list measures every row
  // when told of them, so only new rows are told.
  if (rowsChanged_) {
    rowsChanged_ = false;
    rowList_.setRowCount(rows_.size());
    rowList_.layoutNow();
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Rows without a widget are skipped; they pick up the current state when they are next bound.
    if (Gtk::Widget* widget = rowList_.boundWidget(i)) bind(*widget, i);
  }
  bindTotals();
  inRebuild_ = false;
}

// A moved selection needs no full bind: shown rows fade to it here, and a row bound later reads it
// in bind.
void LineItemTable::selectionMoved() {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (Row* row = rowIn(rowList_.boundWidget(i))) row->followSelection();
  }
}

void LineItemTable::bindTotals() {
  totalBar_.set_visible(options_.showTotals);
  if (!options_.showTotals) return;
  // Uses the state's pricing values, as the cost cells do, so the bar and the rows are worked out
  // from the same figures while an edit is open.
  const LineItemAmounts totals = lineItemTotals(items_, state_.pricingValues());
  totalBar_.bind(
      {.itemCount = itemCount_,
       .total = totals.cost,
       .totalUnavailable = !std::isfinite(totals.cost),
       .taxRate = options_.taxRate,
       .taxName = options_.taxName.value_or("GST"),
       .beforeMarginTotal = options_.showCostBeforeMargin ? std::optional(totals.costBeforeMargin) : std::nullopt,
       .showMarkup = options_.showMarkup,
       .style = LineItemTotalBarStyle::full});
}

// Null when the id is not listed or its row has no widget at the moment, for instance after
// scrolling away.
LineItemTable::Row* LineItemTable::boundRowOf(const std::string& id) {
  const std::optional<std::size_t> index = lineItemTableRowIndexOf(state_.inputs().rows, id);
  return index ? rowIn(rowList_.boundWidget(*index)) : nullptr;
}

Gtk::Entry* LineItemTable::openEntry() {
  const auto& editor = state_.editor();
  Row* row = editor ? boundRowOf(editor->cell.itemId) : nullptr;
  return row ? row->openEntry() : nullptr;
}

void LineItemTable::focusEditor(std::uint64_t serial, bool selectAll) {
  platform::runAfterFrame(scope_, [this, serial, selectAll] {
    const auto& editor = state_.editor();
    // The editor is looked up again because the call was put off by a frame: a request made for
    // serial 4 does nothing if the open editor's serial is 5 by then.
    if (!editor || editor->serial != serial) return;
    if (Gtk::Entry* entry = openEntry()) {
      entry->grab_focus();
      if (selectAll) entry->select_region(0, -1);
    }
  });
}

void LineItemTable::focusGrid() { grid_.grab_focus(); }

// Scrolls the cell into view after the next frame, when the adjustments reflect the new layout.
// Sideways and vertical targets are worked out apart, and either may turn out empty.
void LineItemTable::revealCell(const LineItemTableCellAddress& cell) {
  platform::runAfterFrame(scope_, [this, cell] {
    const LineItemTableColumn column = lineItemTableColumnOf(cell.field);
    const double start = lineItemTableColumnStart(widths_, column, dragLane());
    const double end = start + widths_[static_cast<std::size_t>(column)];
    Glib::RefPtr<Gtk::Adjustment> sideways = scroller_.get_hadjustment();
    const std::optional<double> across =
        lineItemTableScrollTarget(start, end, sideways->get_value(), sideways->get_page_size(),
                                  sideways->get_upper() - sideways->get_page_size());
    std::optional<double> down;
    const std::optional<std::size_t> index = lineItemTableRowIndexOf(state_.inputs().rows, cell.itemId);
    Glib::RefPtr<Gtk::Adjustment> rows = rowsScroller_.get_vadjustment();
    // Embedded rows scroll in the owner's window, so just the sideways axis is handled for them.
    // Otherwise the fixed height gives the top: with 40 px rows, index 10 spans 400 to 440.
    if (index && !options_.embedded) {
      const double top = static_cast<double>(*index) * kLineItemTableRowHeight;
      down = lineItemTableScrollTarget(top, top + kLineItemTableRowHeight, rows->get_value(), rows->get_page_size(),
                                       rows->get_upper() - rows->get_page_size());
    }
    if (!across && !down) return;
    // Starts from the current positions, so a reveal during a running scroll continues from there.
    // An axis without a target has equal ends and does not move.
    scrollFrom_ = {sideways->get_value(), rows->get_value()};
    scrollTo_ = {across.value_or(scrollFrom_[0]), down.value_or(scrollFrom_[1])};
    scrollAnimation_.start();
  });
}

void LineItemTable::stepScroll(double progress) {
  const double eased = easeOutCubic(progress);
  // Linear between the ends: from 100 to 300 an eased value of 0.5 gives 200.
  scroller_.get_hadjustment()->set_value(scrollFrom_[0] + (scrollTo_[0] - scrollFrom_[0]) * eased);
  if (!options_.embedded)
    rowsScroller_.get_vadjustment()->set_value(scrollFrom_[1] + (scrollTo_[1] - scrollFrom_[1]) * eased);
}

// Does nothing when the edited row has no widget; placeEditor puts the state's text in when that
// row is bound again.
void LineItemTable::editorTextReplaced(bool selectAll) {
  const auto& editor = state_.editor();
  if (Row* row = editor ? boundRowOf(editor->cell.itemId) : nullptr) row->showEditorText(selectAll);
}

void LineItemTable::saveEnded(const std::exception_ptr& failure) {
  if (failure) {
    showErrorToast(*this, options_.saveToasts.failurePrefix + describeException(failure).text);
  } else if (options_.saveToasts.success) {
    showInfoToast(*this, *options_.saveToasts.success);
  }
}

// Translates a GTK key into a LineItemTableKeyPress, lets lineItemTableGridKey decide, and carries
// out its answer. While an editor is open the keys are passed on. Returning true keeps GTK from
// using the key itself, for example to move the focus with an arrow.
bool LineItemTable::onGridKey(GdkEventKey* event) {
  if (state_.editor()) return false;
  using Key = LineItemTableKeyPress::Key;
  LineItemTableKeyPress press;
  switch (event->keyval) {
    case GDK_KEY_F2:
      press.key = Key::f2;
      break;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      press.key = Key::enter;
      break;
    case GDK_KEY_Left:
      press.key = Key::left;
      break;
    case GDK_KEY_Right:
      press.key = Key::right;
      break;
    case GDK_KEY_Up:
      press.key = Key::up;
      break;
    case GDK_KEY_Down:
      press.key = Key::down;
      break;
    default:
      // Control characters below 0x20 and delete (0x7f) are left out, and a key without a
      // character gives 0, so those leave the default key in press. The letter a arrives as the
      // text "a".
      if (const gunichar character = gdk_keyval_to_unicode(event->keyval); character >= 0x20 && character != 0x7f) {
        press.key = Key::character;
        press.character = Glib::ustring(1, character);
      }
      break;
  }
  // Control, Meta and Alt count alike here, so a shortcut can be told from typed text.
  press.control = (event->state & (GDK_CONTROL_MASK | GDK_META_MASK | GDK_MOD1_MASK)) != 0;
  // GTK 3 marks no repeats: a second press of a key not released since is one.
  press.repeat = heldKey_ == event->keyval;
  heldKey_ = event->keyval;
  const LineItemTableKeyOutcome outcome =
      lineItemTableGridKey(press, state_.selectedCell(), state_.inputs().rows, state_.inputs().readOnly);
  using Action = LineItemTableKeyOutcome::Action;
  // An outcome names its cell by id; the item itself comes from the tree in items_. The activate,
  // type and select cases read the target unchecked, so the outcome has to carry one.
  const auto itemOf = [this](const LineItemTableCellAddress& cell) {
    return LineItemsComponents::findLineItemByUid(items_, cell.itemId);
  };
  switch (outcome.action) {
    case Action::pass:
      return false;
    case Action::swallow:
      return true;
    case Action::activate:
      platform::spawn(scope_, state_.activateCell(itemOf(*outcome.target), outcome.target->field));
      return true;
    case Action::type:
      platform::spawn(scope_, state_.typeIntoCell(itemOf(*outcome.target), outcome.target->field, outcome.character));
      return true;
    case Action::select:
      state_.selectCell(*outcome.target);
      return true;
  }
  return false;
}

// Watches presses on the window while an editor is open and commits when one outside the table
// takes the focus away. It returns false in all cases, so the press still reaches its target.
bool LineItemTable::onTapOutside(GdkEventButton* event) {
  const auto& editor = state_.editor();
  if (!editor || event->type != GDK_BUTTON_PRESS) return false;
  int x = 0;
  int y = 0;
  Gtk::Widget* window = get_toplevel();
  if (window && window->translate_coordinates(*this, static_cast<int>(event->x), static_cast<int>(event->y), x, y) &&
      x >= 0 && y >= 0 && x < get_allocated_width() && y < get_allocated_height())
    return false;
  // After the frame the press handed the focus on: an editor that lost it commits; one that kept it does not.
  platform::runAfterFrame(scope_, [this, cell = editor->cell, serial = editor->serial] {
    const auto& open = state_.editor();
    // By the next frame the editor may have closed or another opened, and that one must not be
    // committed in its place.
    if (!open || open->cell != cell || open->serial != serial) return;
    Gtk::Entry* entry = openEntry();
    if (entry && !entry->has_focus()) (void)state_.commitActive();
  });
  return false;
}

// A control that takes the press for itself (a page's Refresh, a tab) never lets the press reach the window, but
// takes the focus: the editor commits as soon as the focus goes to a widget outside the grid, before that control
// acts. A row hidden under the focus hands it to no widget, and a switch to another window keeps the focus widget:
// neither commits.
void LineItemTable::onWindowFocusMoved(Gtk::Widget* focus) {
  // Header, bars and rows all count as inside, so moving the focus among the table's own widgets
  // leaves the editor open.
  if (!focus || focus == this || focus->is_ancestor(*this) || !state_.editor()) return;
  (void)state_.commitActive(false, false);
}

}  // namespace tessarel
