/*
 * Draws the CRM page from what its controller holds: a toolbar, funnel figures, tag chips, contact
 * and suggestion rows, and an inspector beside the list or in a bottom sheet. Filters, selection
 * and writes go to the controller, whose binding callback takes the new lists and requests a
 * rebuild. rebuild() remakes the content but keeps the toolbar and the row list, which are taken
 * out first and put back. ListRows presents the two lists as one run of rows, calling back into
 * the view to build each. Work that waits for a dialog checks a cancellation token before it
 * touches the view.
 */
#include "app/screens/contacts/crm_view.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

#include <string>
#include <utility>

#include "app/screens/contacts/contact_action_dialogs.h"
#include "platform/state/widget_binding.h"
#include "shared/src/mailbox/widgets/sender_avatar.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/modal_bottom_sheet.h"
#include "shared/src/widgets/recycling_row_list.h"
#include "shared/src/widgets/text_length_cap.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace tessarel {
namespace {

// The first two stages share blue. `other` leaves the switch and gets the theme's neutral variant
// colour.
Color stageColor(const ThemeData& theme, ContactStage stage) {
  const AppSemanticColors palette = semanticColors(theme);
  switch (stage) {
    case ContactStage::lead:
    case ContactStage::marketingQualified:
      return palette.blue;
    case ContactStage::salesQualified:
      return palette.violet;
    case ContactStage::opportunity:
      return palette.amber;
    case ContactStage::customer:
      return palette.emerald;
    case ContactStage::evangelist:
      return palette.red;
    case ContactStage::other:
      break;
  }
  return theme.colorScheme.onSurfaceVariant;
}

// figure.stage is read only for the stage tone, so a figure of another tone need not carry a
// meaningful one.
Color figureColor(const ThemeData& theme, const CrmKpiFigure& figure) {
  switch (figure.tone) {
    case CrmKpiTone::primary:
      return theme.colorScheme.primary;
    case CrmKpiTone::stage:
      return stageColor(theme, figure.stage);
    case CrmKpiTone::overdue:
      return semanticColors(theme).red;
  }
  return theme.colorScheme.primary;
}

Gtk::Widget* stagePill(const ThemeData& theme, ContactStage stage, const std::string& name) {
  return makeTintedPill("", std::string(crmStageLabel(stage)), stageColor(theme, stage), theme.textTheme.labelSmall,
                        name);
}

enum RowKind { contactRow, suggestionsHeaderRow, suggestionRow };

}  // namespace

// Lays two lists over one index range: contacts, then a header and the suggestions if there are
// any. With 3 contacts and 2 suggestions, rows 0 to 2 are contacts, 3 is the header, 4 and 5 are
// suggestions, and count() is 3 + 1 + 2 = 6. It holds no data, so the view's lists and the row
// count must change together.
class CrmView::ListRows final : public RecyclingRowSource {
 public:
  explicit ListRows(CrmView& view) : view_(view) {}

  [[nodiscard]] std::size_t count() const {
    return view_.listed_.size() + (view_.suggestions_.empty() ? 0 : 1 + view_.suggestions_.size());
  }
  // Expects an index below count(): whatever lies past the header's place is reported as a
  // suggestion, with no range check.
  [[nodiscard]] int kindOf(std::size_t index) const override {
    if (index < view_.listed_.size()) return contactRow;
    return index == view_.listed_.size() ? suggestionsHeaderRow : suggestionRow;
  }
  // The prefix keeps the kinds apart, so a contact uid equal to a suggestion key still gives two
  // different row keys.
  [[nodiscard]] std::string keyOf(std::size_t index) const override {
    switch (kindOf(index)) {
      case contactRow:
        return "c|" + view_.listed_[index]->uid;
      case suggestionsHeaderRow:
        // The count is part of the key because the header's subtitle shows it: going from 2 to 3
        // suggestions turns "h|2" into "h|3". That is why contentOf() needs only the theme round
        // for this row.
        return "h|" + std::to_string(view_.suggestions_.size());
      default:
        return "s|" + suggestionAt(index).key;
    }
  }
  // A row shows again when what it shows changed, whether it is the picked one or a write runs, or the theme.
  [[nodiscard]] std::string contentOf(std::size_t index) const override {
    // In theme round 3 a picked contact's content starts "3s|" and an unpicked one's "3|", so a
    // new theme or a new pick changes the string. Anything buildContactRow() or
    // buildSuggestionRow() newly shows has to be added here too, or a row could keep its old look.
    std::string content = std::to_string(view_.themeRound_);
    switch (kindOf(index)) {
      case contactRow: {
        const Contact& contact = *view_.listed_[index];
        return content + (view_.controller_->selectedId() == contact.uid ? "s|" : "|") +
               capShownText(contact.email.value_or("")) + "|" + std::string(contact.stage.toJson()) +
               (contact.doNotContact ? "|x|" : "|") + capShownText(contact.displayName) + "|" +
               capShownText(crmContactRowSubtitle(contact));
      }
      case suggestionsHeaderRow:
        return content;
      default: {
        const CrmContact& suggestion = suggestionAt(index);
        // The busy mark is here because the "Add" button is built enabled or disabled and does not
        // follow the controller by itself.
        return content + (view_.controller_->busy() ? "b|" : "|") + capShownText(suggestion.displayName) + "|" +
               capShownText(crmSuggestionSubtitle(suggestion));
      }
    }
  }
  // Every kind gets the same empty box, which bind() fills, so the kind is not needed. The bottom
  // margin is the gap between rows.
  [[nodiscard]] std::unique_ptr<Gtk::Widget> create(int /*kind*/) override {
    auto slot = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    slot->set_margin_bottom(6);
    return slot;
  }
  // A slot may still hold another row's widgets, so it is emptied first. The cast relies on
  // create() returning a Gtk::Box.
  void bind(Gtk::Widget& widget, std::size_t index) override {
    auto& slot = static_cast<Gtk::Box&>(widget);
    discardChildren(slot);
    switch (kindOf(index)) {
      case contactRow:
        slot.pack_start(*view_.buildContactRow(*view_.listed_[index]), false, false);
        break;
      case suggestionsHeaderRow:
        slot.pack_start(*view_.buildSuggestionsHeader(), false, false);
        break;
      default:
        slot.pack_start(*view_.buildSuggestionRow(suggestionAt(index)), false, false);
    }
    slot.show_all();
  }
  // A slot whose row left holds nothing: its contact may be gone from the list.
  void unbind(Gtk::Widget& widget, std::size_t /*index*/) override { discardChildren(static_cast<Gtk::Box&>(widget)); }
  [[nodiscard]] int estimateHeight(std::size_t index, int /*width*/) const override {
    return kindOf(index) == suggestionsHeaderRow ? 40 : 70;
  }

 private:
  // Skips the contacts and the header: with 3 contacts, index 4 gives 4 - 3 - 1 = 0. Call it only
  // for suggestion rows, since the unsigned subtraction wraps round for a contact or the header.
  [[nodiscard]] const CrmContact& suggestionAt(std::size_t index) const {
    return view_.suggestions_[index - view_.listed_.size() - 1];
  }

  CrmView& view_;
};

CrmView::CrmView(platform::ProviderContainer& container, CrmCallbacks callbacks, CrmCreateActionSink sink)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      container_(container),
      callbacks_(std::move(callbacks)),
      sink_(std::move(sink)) {
  set_name("crm_view");
  // The callback stores the controller it is given before takeListed() reads through controller_.
  // The lists are taken at once while the widgets wait for the rebuild, so a row bound in between
  // reads current data.
  controller_ = &platform::bindController(*this, container_, crmControllerProvider, [this](CrmController& bound) {
    controller_ = &bound;
    takeListed();
    rebuildLater_.request();
  });
  // Comes after the binding because the toolbar takes its starting text and choices from the
  // controller's filters.
  buildToolbar();
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  content_->set_name("crm_content");
  pack_start(*content_, true, true);
  // The first call only counts the round: exchange() returns the old false, and the constructor
  // requests the first rebuild itself. Later calls are real theme changes, and the raised round
  // makes the kept rows differ from what they showed.
  followScreenTheme(*content_, [this](const ThemeData&) {
    ++themeRound_;
    if (std::exchange(themeFollowed_, true)) rebuildLater_.request();
  });
  // Requests a rebuild only when the width crosses the wide layout's limit, not on each
  // allocation.
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    if (crmIsWideLayout(allocation.get_width()) != wide_) {
      wide_ = !wide_;
      rebuildLater_.request();
    }
  });
  show_all();
  rebuildLater_.request();
}

// The bindings go first, so that no controller change calls into a view being torn down. The last
// line gives back the reference taken in buildToolbar(), so toolbar_ must not be used after it.
CrmView::~CrmView() {
  platform::unbindProviders(*this);
  if (toolbar_->get_parent()) toolbar_->get_parent()->remove(*toolbar_);
  toolbar_->unreference();
}

// The view keeps no copy of the data; rebuild() reads it back from the controller.
void CrmView::setData(platform::AsyncValue<CrmData> data) { controller_->setData(std::move(data)); }

// Without a contact the form creates one; with a contact it edits that one.
void CrmView::openForm(std::optional<Contact> existing) {
  platform::spawn(scope_, openContactFormPage(*this, container_, crmKnownTags(controller_->loaded()),
                                              callbacks_.onMessage, std::move(existing)));
}

void CrmView::logFollowUp(const Contact& contact) {
  // The coroutine takes its view, token and contact as parameters because those are copied into
  // its frame. Captures would live in the lambda object, a temporary that is gone while the dialog
  // is still open.
  platform::spawn(scope_,
                  [](CrmView* self, platform::CancellationToken token, Contact contact) -> platform::Future<void> {
                    platform::Future<std::optional<CrmFollowUpResult>> asking = showLogFollowUpDialog(*self);
                    std::optional<CrmFollowUpResult> result = co_await asking;
                    // The view may have been destroyed while the dialog was open, so the token is
                    // tested before `self` is used. A missing result means that nothing is logged.
                    if (token.isCancelled() || !result) co_return;
                    self->controller_->logFollowUp(std::move(contact), *result);
                  }(this, scope_.token(), contact));
}

void CrmView::remove(const Contact& contact) {
  platform::spawn(scope_,
                  [](CrmView* self, platform::CancellationToken token, Contact contact) -> platform::Future<void> {
                    // The dialog is given the frame's own copy of the contact, which stays in
                    // place until the answer is in; only then is it moved to the controller.
                    platform::Future<bool> asking = showDeleteContactConfirm(*self, contact);
                    const bool confirmed = co_await asking;
                    if (token.isCancelled() || !confirmed) co_return;
                    self->controller_->remove(std::move(contact));
                  }(this, scope_.token(), contact));
}

// Runs on each rebuild but tells the host only about changes in whether data is loaded or a write
// is running. When a write starts, the pair goes from (true, false) to (true, true) and is sent
// once; further rebuilds during that write send nothing.
void CrmView::reportCreateAction() {
  if (!sink_) return;
  const bool hasData = controller_->loaded() != nullptr;
  const bool busy = controller_->busy();
  if (hostedHasData_ == hasData && hostedBusy_ == busy) return;
  // Recorded before the delayed send, so a second rebuild ahead of that frame does not queue the
  // same report again.
  hostedHasData_ = hasData;
  hostedBusy_ = busy;
  // Never during the build: the host rebuilds its chrome from what it receives.
  platform::runAfterFrame(scope_, [this, hasData, busy] {
    // An empty action tells the host to withdraw its button, since there is no loaded data to
    // create a contact in.
    if (!hasData) {
      (*sink_)(std::nullopt);
      return;
    }
    // The host may keep the action past this view.
    const auto onPressed = [this, token = scope_.token()] {
      if (!token.isCancelled()) openForm(std::nullopt);
    };
    (*sink_)(CrmCreateContactAction{.onPressed = onPressed, .busy = busy});
  });
}

void CrmView::buildToolbar() {
  // Wraps on narrow windows, so that the menus never hold the window wider than it is.
  toolbar_ = Gtk::make_managed<WrapBox>(8, 8);
  toolbar_->set_name("crm_toolbar");
  // Held by the view across rebuilds, which take it out and put it back (its field keeps the focus and the text).
  toolbar_->reference();
  search_ = Gtk::make_managed<Gtk::Entry>();
  search_->set_name("crm-search-field");
  search_->set_placeholder_text("Search contacts");
  search_->set_icon_from_icon_name("system-search-symbolic");
  search_->set_text(controller_->filters().query);
  // Connected after the starting text is set, so that setting it does not come back as a query
  // change. The two filter boxes below follow the same order.
  search_->signal_changed().connect([this] { controller_->setQuery(search_->get_text()); });
  search_->set_width_chars(32);
  toolbar_->add(*search_);

  stageFilter_ = Gtk::make_managed<Gtk::ComboBoxText>();
  stageFilter_->set_name("crm-stage-filter");
  stageFilter_->set_tooltip_text("Filter by stage");
  stageFilter_->append("", "All stages");
  for (const ContactStage stage : ContactStage::values()) {
    stageFilter_->append(std::string(stage.toJson()), std::string(crmStageLabel(stage)));
  }
  const auto& filters = controller_->filters();
  stageFilter_->set_active_id(filters.stage ? std::string(filters.stage->toJson()) : std::string());
  stageFilter_->signal_changed().connect([this] {
    const std::string id = stageFilter_->get_active_id();
    // An empty id clears the stage filter. Other ids are the toJson() texts given to the entries
    // above, which fromWire() turns back into a stage.
    controller_->setStage(id.empty() ? std::nullopt : ContactStage::fromWire(id));
  });
  toolbar_->add(*stageFilter_);

  statusFilter_ = Gtk::make_managed<Gtk::ComboBoxText>();
  statusFilter_->set_name("crm-status-filter");
  statusFilter_->set_tooltip_text("Filter by status");
  statusFilter_->append("", "All statuses");
  for (const ContactStatus status : ContactStatus::values()) {
    statusFilter_->append(std::string(status.toJson()), std::string(crmStatusLabel(status)));
  }
  statusFilter_->set_active_id(filters.status ? std::string(filters.status->toJson()) : std::string());
  statusFilter_->signal_changed().connect([this] {
    const std::string id = statusFilter_->get_active_id();
    controller_->setStatus(id.empty() ? std::nullopt : ContactStatus::fromWire(id));
  });
  toolbar_->add(*statusFilter_);

  create_ = makeIconTextButton("crm-create-btn", "add", "New");
  create_->get_style_context()->add_class("suggested-action");
  create_->signal_clicked().connect([this] { openForm(std::nullopt); });
  // rebuild() ends with show_all() on the content, which would otherwise reveal this button even
  // where the host shows its own.
  create_->set_no_show_all(true);
  toolbar_->add(*create_);
}

void CrmView::rebuild() {
  // Notices go out before any widget is remade. Without an onMessage callback they are still
  // taken, and dropped.
  for (const ScreenNotice& notice : controller_->takeNotices()) {
    if (callbacks_.onMessage) callbacks_.onMessage(notice.text, notice.severity == UserNotificationSeverity::error);
  }
  reportCreateAction();
  // With a sink the host offers the create action, so the toolbar's button stays hidden.
  create_->set_visible(!sink_);
  create_->set_sensitive(!controller_->busy());
  // Taking the toolbar out drops the window's focus: a control of it that held the focus takes it back once the
  // toolbar is in again, so that typing into the search goes on into it.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focused = window ? window->get_focus() : nullptr;
  // Only focus on the toolbar or inside it is kept; focus elsewhere, such as in a row, is not
  // restored.
  if (focused && focused != toolbar_ && !focused->is_ancestor(*toolbar_)) focused = nullptr;
  // The cursor is read before the toolbar is taken out. The -1 is a filler that is never applied,
  // since the position is set only when the search field had the focus.
  const int cursor = focused == search_ ? search_->get_position() : -1;
  // Has to leave its parent before discardChildren() clears the content. The reference taken in
  // buildToolbar() keeps it alive meanwhile.
  if (toolbar_->get_parent()) toolbar_->get_parent()->remove(*toolbar_);
  // The rows' list lives as long as the view, keeping its rows and their heights.
  if (rowList_ && rowList_->get_parent()) {
    // buildList() embeds the list in a new scroller on each rebuild, so its tie to the old one is
    // ended here, before that scroller is discarded.
    rowList_->get_parent()->remove(*rowList_);
    rowList_->leaveOwner();
  }
  discardChildren(*content_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const auto& data = controller_->data();
  Gtk::Widget* body = nullptr;
  // The loading and error bodies have no toolbar; only buildLoaded() puts it back.
  if (data.isLoading()) {
    body = makeCentredProgress("crm_loading");
  } else if (data.hasError()) {
    body = makeIconNoteColumn("crm_error", "error", theme.colorScheme.error, "Could not load contacts",
                              data.error()->message());
  } else {
    body = buildLoaded(*data.value());
  }
  content_->pack_start(*body, true, true);
  content_->show_all();
  // The toolbar has no parent after a loading or error body, and then there is nothing on screen
  // to focus.
  if (focused && toolbar_->get_parent()) {
    if (focused == search_) {
      // A plain grab_focus() selects the whole text of an entry, so the next key typed would
      // replace the query. The cursor then returns to where it was.
      search_->grab_focus_without_selecting();
      search_->set_position(cursor);
    } else {
      focused->grab_focus();
    }
  }
}

Gtk::Widget* CrmView::buildLoaded(const CrmData& data) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  // The funnel is optional: without it the strip is left out and the contacts show as usual.
  if (data.funnel) {
    auto* strip = Gtk::make_managed<WrapBox>(8, 8);
    strip->set_name("crm_kpi_strip");
    for (const CrmKpiFigure& figure : crmKpiFigures(data.funnel->summary)) {
      strip->add(*makeTintedPill("", std::to_string(figure.value) + "  " + figure.label, figureColor(theme, figure),
                                 theme.textTheme.labelMedium, "crm_kpi_" + figure.label));
    }
    column->pack_start(*strip, false, false);
  }
  column->pack_start(*toolbar_, false, false);
  // The bar appears only if at least one contact in the data has a tag, whatever the current
  // filters let through.
  if (crmAnyContactTagged(data.contacts)) {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_name("crm-tag-filter-bar");
    scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    for (const std::string& tag : crmFilterBarTags(&data)) {
      auto* chip = Gtk::make_managed<Gtk::ToggleButton>(contactTagDisplayLabel(tag));
      chip->set_name("crm-tag-filter-" + tag);
      // Set before the handler is connected. The other way round, restoring an active chip would
      // call toggleTag() and switch its filter off again.
      chip->set_active(controller_->filters().tags.contains(tag));
      chip->signal_toggled().connect([this, tag] { controller_->toggleTag(tag); });
      row->pack_start(*chip, false, false);
    }
    scroller->add(*row);
    column->pack_start(*scroller, false, false);
  }
  column->pack_start(*buildList(data), true, true);

  const Contact* selected = controller_->selectedContact();
  // A narrow window never gets the side inspector; there the selected contact is shown in the
  // sheet that a tap opens.
  if (!wide_ || !selected) return column;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*column, true, true);
  // The side panel has no sheet to close, so closeSheet is empty and its controls act directly.
  Gtk::Widget* inspector = buildInspector(*selected, false, {});
  inspector->set_size_request(kCrmInspectorWidth, -1);
  row->pack_start(*inspector, false, false);
  return row;
}

// Both lists are replaced together because ListRows computes indexes from their sizes. The row
// count is updated here, not in the rebuild, so that a shortened list is not read past its end.
// Before the first buildList() there is no row list to update.
void CrmView::takeListed() {
  listed_ = controller_->filteredContacts();
  suggestions_ = controller_->suggestions();
  if (rowList_) rowList_->setRowCount(rowSource_->count());
}

Gtk::Widget* CrmView::buildList(const CrmData& data) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("crm_list");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  // Tells two cases apart: no contacts at all, or contacts that the filters all hide. The rows are
  // still added below, because suggestions can follow an empty contact list.
  if (listed_.empty()) {
    const CrmEmptyTexts texts = crmEmptyTexts(!data.contacts.empty(), !suggestions_.empty());
    list->pack_start(*makeIconNoteColumn("crm_empty", data.contacts.empty() ? "contacts" : "search_off",
                                         theme.colorScheme.onSurfaceVariant, texts.title, texts.detail),
                     false, false);
  }
  // Made once and kept for later rebuilds. The source comes first because the row list is
  // constructed on it.
  if (!rowList_) {
    rowSource_ = std::make_unique<ListRows>(*this);
    rowList_ = std::make_unique<RecyclingRowList>(*rowSource_);
    rowList_->set_name("crm_contact_rows");
  }
  list->pack_start(*rowList_, false, false);
  rowList_->embedIn(scroller->get_vadjustment(), *list);
  rowList_->setRowCount(rowSource_->count());
  // An equal count does not mean equal rows: one contact may have replaced another, so the count
  // alone would not show the change.
  rowList_->rebindChangedKeys();
  scroller->add(*list);
  return scroller;
}

Gtk::Widget* CrmView::buildContactRow(const Contact& contact) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // The avatar falls back to the display name when the contact has no email.
  face->pack_start(
      *Gtk::make_managed<SenderAvatar>(contact.displayName, contact.email.value_or(contact.displayName), 40), false,
      false);
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  names->pack_start(*makeSingleLineLabel(contact.displayName, theme.textTheme.titleSmall, theme.colorScheme.onSurface,
                                         "crm_contact_name_" + contact.uid),
                    false, false);
  if (const std::string subtitle = crmContactRowSubtitle(contact); !subtitle.empty()) {
    names->pack_start(*makeSingleLineLabel(subtitle, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant),
                      false, false);
  }
  face->pack_start(*names, true, true);
  face->pack_start(*stagePill(theme, contact.stage, "crm_stage_" + contact.uid), false, false);
  if (contact.doNotContact) face->pack_start(*makeColoredIcon("block", 16, semanticColors(theme).red), false, false);
  auto* card =
      Gtk::make_managed<AppCard>(*face, theme,
                                 AppCardOptions{.onTap =
                                                    [this, id = contact.uid] {
                                                      // The handler keeps the uid instead of a reference,
                                                      // since the contact may have left the list by the
                                                      // time of the tap. wide_ is likewise read at the
                                                      // tap, not when the row was built. The sheet opens
                                                      // only if select() returns true and the selected
                                                      // contact can still be found.
                                                      if (controller_->select(id, wide_)) {
                                                        if (const Contact* picked = controller_->selectedContact())
                                                          openContactSheet(*picked);
                                                      }
                                                    },
                                                .isSelected = controller_->selectedId() == contact.uid});
  card->set_name("crm-contact-row-" + contact.uid);
  return card;
}

Gtk::Widget* CrmView::buildSuggestionsHeader() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_margin_top(12);
  header->pack_start(*makeStyledLabel("Suggested from projects", theme.textTheme.titleSmall,
                                      theme.colorScheme.onSurface, "crm_suggestions_title"),
                     false, false);
  header->pack_start(*makeStyledLabel(crmSuggestionsHeaderSubtitle(suggestions_.size()), theme.textTheme.bodySmall,
                                      theme.colorScheme.onSurfaceVariant, "crm_suggestions_subtitle"),
                     false, false);
  return header;
}

Gtk::Widget* CrmView::buildSuggestionRow(const CrmContact& suggestion) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name("crm-suggestion-" + suggestion.key);
  row->pack_start(*makeColoredIcon(std::string(suggestion.kind.icon()), 20, theme.colorScheme.onSurfaceVariant), false,
                  false);
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  names->pack_start(
      *makeSingleLineLabel(suggestion.displayName, theme.textTheme.titleSmall, theme.colorScheme.onSurface), false,
      false);
  names->pack_start(*makeSingleLineLabel(crmSuggestionSubtitle(suggestion), theme.textTheme.bodySmall,
                                         theme.colorScheme.onSurfaceVariant),
                    false, false);
  row->pack_start(*names, true, true);
  auto* add = makeIconTextButton("crm-promote-" + suggestion.key, "person_add", "Add");
  add->set_relief(Gtk::RELIEF_NONE);
  // Fixed when the row is built; the busy mark in contentOf() is what gets the row built again
  // when a write starts or ends.
  add->set_sensitive(!controller_->busy());
  // The handler owns a copy of the suggestion, because its place in suggestions_ may change before
  // the click.
  add->signal_clicked().connect([this, suggestion] { controller_->promote(suggestion); });
  row->pack_start(*add, false, false);
  return row;
}

// Builds the same panel for both places. With inSheet the bare card is returned, as
// openContactSheet() has its own scroller around it; otherwise the card comes back inside a
// scroller.
Gtk::Widget* CrmView::buildInspector(const Contact& contact, bool inSheet, std::function<void()> closeSheet) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool busy = controller_->busy();
  // In the sheet a control first closes the sheet, then acts.
  const auto then = [closeSheet](std::function<void()> action) {
    return [closeSheet, action] {
      if (closeSheet) closeSheet();
      action();
    };
  };
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->pack_start(
      *Gtk::make_managed<SenderAvatar>(contact.displayName, contact.email.value_or(contact.displayName), 44), false,
      false);
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  names->pack_start(*makeStyledLabel(contact.displayName, theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                     "crm_inspector_name"),
                    false, false);
  if (contact.companyName && !contact.companyName->empty()) {
    names->pack_start(
        *makeStyledLabel(*contact.companyName, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant), false,
        false);
  }
  // Done in one pass after the labels are in, because the company line is there only for a contact
  // with a company name.
  for (Gtk::Widget* name : names->get_children()) name->set_halign(Gtk::ALIGN_START);
  names->set_valign(Gtk::ALIGN_CENTER);
  header->pack_start(*names, true, true);
  auto* close = makeIconButton("crm-inspector-close-btn", "close", "Close");
  close->signal_clicked().connect(then([this] { controller_->clearSelection(); }));
  header->pack_start(*close, false, false);
  column->pack_start(*header, false, false);

  auto* pills = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  pills->pack_start(*stagePill(theme, contact.stage, "crm_inspector_stage"), false, false);
  pills->pack_start(*makeTintedPill("", std::string(crmStatusLabel(contact.status)), theme.colorScheme.onSurfaceVariant,
                                    theme.textTheme.labelSmall, "crm_inspector_status"),
                    false, false);
  column->pack_start(*pills, false, false);

  // Numbers the rows in display order, so the first one is named "crm_inspector_row_0".
  int index = 0;
  for (const CrmDetailRow& row : crmInspectorRows(contact)) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->pack_start(*makeColoredIcon(row.icon, 16, theme.colorScheme.onSurfaceVariant), false, false);
    auto* text = makeStyledLabel(row.text, theme.textTheme.bodySmall, theme.colorScheme.onSurface,
                                 "crm_inspector_row_" + std::to_string(index++));
    text->set_line_wrap(true);
    // Both settings are needed: xalign places the text within the label's width, while justify
    // lines up the wrapped lines with each other.
    text->set_xalign(0);
    text->set_justify(Gtk::JUSTIFY_LEFT);
    line->pack_start(*text, true, true);
    column->pack_start(*line, false, false);
  }
  if (contact.ownerNotes && !contact.ownerNotes->empty()) {
    auto* notes = makeStyledLabel(*contact.ownerNotes, theme.textTheme.bodySmall, theme.colorScheme.onSurface,
                                  "crm_inspector_notes");
    notes->set_line_wrap(true);
    notes->set_xalign(0);
    column->pack_start(*notes, false, false);
  }
  if (!contact.tags.empty()) {
    auto* tags = Gtk::make_managed<WrapBox>(6, 6);
    for (const std::string& tag : contact.tags) {
      tags->add(*makeTintedPill("", tag, theme.colorScheme.onSurface, theme.textTheme.labelSmall, "crm_tag_" + tag));
    }
    column->pack_start(*tags, false, false);
  }

  auto* actions = Gtk::make_managed<WrapBox>(8, 8);
  // Capturing by reference is fine only because this helper is used within the call; the handlers
  // it connects hold copies made by `then`. It returns the button so that the caller can style it,
  // as for Delete.
  const auto action = [&](const char* name, const char* icon, const char* text, std::function<void()> onClick) {
    auto* button = makeIconTextButton(name, icon, text);
    button->set_sensitive(!busy);
    button->signal_clicked().connect(then(std::move(onClick)));
    actions->add(*button);
    return button;
  };
  // Each handler carries its own copy of the contact. In the sheet the control closes the sheet
  // first, which leads to the selection being cleared, so the action must not depend on it.
  action("crm-inspector-edit-btn", "edit", "Edit", [this, contact] { openForm(contact); });
  action("crm-inspector-followup-btn", "history", "Log follow-up", [this, contact] { logFollowUp(contact); });
  // `this->` is required: the local variable `remove` hides the method of that name inside its own
  // initializer.
  auto* remove = action("crm-inspector-delete-btn", "delete", "Delete", [this, contact] { this->remove(contact); });
  remove->get_style_context()->add_class("destructive-action");
  column->pack_start(*actions, false, false);

  const CrmCallbacks& callbacks = callbacks_;
  // A link is built only if the host gave its callback. The links do not go through `action`, so
  // they stay enabled while a write runs.
  if (callbacks.onOpenQuoteHistory || callbacks.onOpenRates) {
    auto* links = Gtk::make_managed<WrapBox>(8, 8);
    if (callbacks.onOpenQuoteHistory) {
      auto* button = makeIconTextButton("crm-inspector-quote-history-btn", "receipt", "Quote history");
      button->signal_clicked().connect(then([this, contact] { callbacks_.onOpenQuoteHistory(contact); }));
      links->add(*button);
    }
    if (callbacks.onOpenRates) {
      auto* button = makeIconTextButton("crm-inspector-supplier-rates-btn", "sell", "Rates");
      button->signal_clicked().connect(then([this, contact] { callbacks_.onOpenRates(contact); }));
      links->add(*button);
    }
    column->pack_start(*links, false, false);
  }
  auto* card = Gtk::make_managed<AppCard>(*column, theme, AppCardOptions{.padding = EdgeInsets::all(16)});
  card->set_name(inSheet ? "crm_inspector_sheet_panel" : "crm_inspector");
  if (inSheet) return card;
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*card);
  return scroller;
}

void CrmView::openContactSheet(const Contact& contact) {
  // The builder is handed over and may run after this method returns, so it captures the contact
  // by value.
  OverlayDialogBuilder<bool> builder = [this, contact](OverlayDialogComplete<bool> complete) {
    auto scroller = std::make_unique<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // Completing with true is how the panel's controls close the sheet; the value itself is not
    // read below.
    scroller->add(*buildInspector(contact, true, [complete] { complete(true); }));
    scroller->show_all();
    return scroller;
  };
  platform::Future<std::optional<bool>> sheet = showModalBottomSheet<bool>(
      *this, std::move(builder),
      {.initialFraction = 0.7, .minFraction = 0.4, .maxFraction = 0.95, .name = "crm_inspector_sheet"});
  // The result is ignored, so the selection is cleared whether a control or a dismissal ended the
  // sheet. Otherwise the row would stay marked, and widening the window would bring up the side
  // inspector. The token covers a view destroyed while its sheet was open.
  sheet.onComplete([this, token = scope_.token()](const platform::Future<std::optional<bool>>&) {
    if (!token.isCancelled()) controller_->clearSelection();
  });
}

}  // namespace tessarel
