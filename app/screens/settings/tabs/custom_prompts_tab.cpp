/*
 * Shows the prompts as a searchable grid of cards and starts their editing and deletion. A change
 * of the prompt list, the user's role or the applied query asks for a deferred rebuild, which
 * discards the top bar and the content and builds them again from the current values. Writes go
 * through the editor or the delete question to the CustomPromptsController, whose notices come
 * back here as toasts. The hover preview lives outside the tab, in the window's overlay, so it is
 * taken down before a rebuild, a dialog or the tab's removal.
 */
#include "app/screens/settings/tabs/custom_prompts_tab.h"

#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <chrono>
#include <cmath>
#include <optional>

#include "app/screens/settings/tabs/calibration_step_card.h"
#include "app/screens/settings/tabs/custom_prompt_edit_screen.h"
#include "app/services/providers/calibration_guide.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/custom_prompts_controller.h"
#include "app/services/providers/custom_prompts_listing.h"
#include "app/services/providers/custom_prompts_provider.h"
#include "app/services/rate_book/rate_book_presentation.h"
#include "app/widgets/html_summary_view.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/log_level.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/confirmed_write.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/overlay_pass_through.h"
#include "shared/src/widgets/pango_markup.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {

namespace {

constexpr auto kSearchDelay = std::chrono::milliseconds(300);
constexpr int kSideMargin = 16;

Gtk::Image* promptIcon(const std::string& name, Gtk::IconSize size = Gtk::ICON_SIZE_BUTTON) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, size);
  return image;
}

// A centred column of the content area: an icon, the title ("<name>_title") and a text ("<name>_text").
Gtk::Box* stateColumn(const std::string& name, const std::string& icon, const std::string& title,
                      const std::string& text) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_name(name);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->pack_start(*promptIcon(icon, Gtk::ICON_SIZE_DIALOG), Gtk::PACK_SHRINK);
  // The text goes in last: rebuild() finds it as the column's last child to mark it as an error.
  // Justification centres the lines of a text that has a line break.
  for (Gtk::Label* line :
       {calibrationLabel(title, name + "_title", false, true), calibrationLabel(text, name + "_text")}) {
    line->set_xalign(0.5);
    line->set_justify(Gtk::JUSTIFY_CENTER);
    column->pack_start(*line, Gtk::PACK_SHRINK);
  }
  return column;
}

void tell(Gtk::Widget& context, const ScreenNotice& notice) {
  showToast(context, notice.text, ToastOptions{.severity = notice.severity});
}

}  // namespace

CustomPromptsTab::CustomPromptsTab(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), container_(container) {
  set_name("custom_prompts_tab");
  property_margin() = kSideMargin;
  topBar_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  pack_start(*topBar_, Gtk::PACK_SHRINK);
  search_ = Gtk::make_managed<Gtk::Entry>();
  search_->set_name("custom_prompts_search");
  search_->set_placeholder_text("Search prompts…");
  search_->set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  search_->signal_changed().connect([this] { searchChanged(); });
  search_->signal_icon_release().connect([this](Gtk::EntryIconPosition position, const GdkEventButton*) {
    if (position != Gtk::ENTRY_ICON_SECONDARY) return;
    searchDebounce_.cancel();
    search_->set_text("");
    // set_text() emits "changed", which starts a new debounce timer; without this second cancel it
    // would rebuild the list once more 300 ms later. Clearing query_ directly brings the full list
    // back without that delay.
    searchDebounce_.cancel();
    query_.clear();
    scheduleRebuild();
  });
  pack_start(*search_, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  content_->set_name("custom_prompts_content");
  pack_start(*content_, true, true);
  // The new value is ignored, since rebuild() reads the providers afresh; one callback thus serves
  // both bindings, whatever their types.
  const auto changed = [this](const auto&) { scheduleRebuild(); };
  platform::bindProvider(*this, container_, customPromptsProvider, changed);
  platform::bindProvider(*this, container_, companyRoleProvider, changed);
  platform::bindController(*this, container_, customPromptsControllerProvider, [this](CustomPromptsController& writes) {
    // Only tells the outcome: the cards follow customPromptsProvider, not this controller.
    for (const ScreenNotice& notice : writes.takeNotices()) tell(*this, notice);
  });
  rebuild();
}

// The preview is a child of the window's overlay, not of this tab, so the teardown of the tab's
// own children would not reach it.
CustomPromptsTab::~CustomPromptsTab() { hidePreview(); }

void CustomPromptsTab::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::Box::on_parent_changed(previousParent);
  // A previous parent and no current one means that the tab was taken out of its container; on the
  // first insertion there is no previous parent.
  if (previousParent && !get_parent()) hidePreview();
}

bool CustomPromptsTab::canEdit() const { return RateBookRights::of(container_.read(companyRoleProvider)).canWrite(); }

// Deferred because rebuild() discards the widgets that may have caused it: run at once from
// "Retry", it could destroy the button in the middle of its own click handler.
void CustomPromptsTab::scheduleRebuild() { rebuildLater_.request(); }

// Each change replaces the pending timer, so only the last text is applied: changes at 0, 100 and
// 200 ms give one rebuild at 500 ms. Until then query_ keeps its old value, also for a rebuild in
// between.
void CustomPromptsTab::searchChanged() {
  const std::string text = search_->get_text().raw();
  searchDebounce_ = platform::Clock::current().timer(kSearchDelay, [this, text] {
    query_ = customPromptQuery(text);
    scheduleRebuild();
  });
}

void CustomPromptsTab::rebuildTopBar() {
  const RateBookRights rights = RateBookRights::of(container_.read(companyRoleProvider));
  discardChildren(*topBar_);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->pack_start(*calibrationLabel("Custom Prompts", "custom_prompts_title", false, true), Gtk::PACK_SHRINK);
  auto* subtitle = calibrationLabel(customPromptsSubtitle(rights.hasCompanyRole), "custom_prompts_subtitle", true);
  subtitle->set_lines(2);
  subtitle->set_ellipsize(Pango::ELLIPSIZE_END);
  titles->pack_start(*subtitle, Gtk::PACK_SHRINK);
  topBar_->pack_start(*titles, true, true);
  if (rights.canWrite()) {
    auto* add = calibrationButton("Add prompt", "custom_prompts_add", true);
    add->set_valign(Gtk::ALIGN_CENTER);
    add->signal_clicked().connect([this] { openEditor(nullptr, false); });
    topBar_->pack_start(*add, Gtk::PACK_SHRINK);
  } else {
    auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    chip->set_name("custom_prompts_read_only");
    chip->set_valign(Gtk::ALIGN_CENTER);
    chip->get_style_context()->add_class("dim-label");
    chip->pack_start(*promptIcon("changes-prevent-symbolic"), Gtk::PACK_SHRINK);
    chip->pack_start(*Gtk::make_managed<Gtk::Label>("Read only"), Gtk::PACK_SHRINK);
    topBar_->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  // The tab may already be on screen, and GTK 3 widgets start hidden, so freshly built children
  // need this.
  topBar_->show_all();
}

// The preview goes before its card, and grid_ and cards_ are reset together with the discarded
// children they point to, or layoutGrid() would reach for widgets that are gone. The state is
// tested as error, no value, value, so an error wins even if a value is held too.
void CustomPromptsTab::rebuild() {
  hidePreview();
  rebuildTopBar();
  search_->set_icon_from_icon_name(query_.empty() ? "" : "edit-clear-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  discardChildren(*content_);
  grid_ = nullptr;
  cards_.clear();
  // Makes the next layoutGrid() run even at an unchanged width; its early return would otherwise
  // leave the new cards unattached.
  gridWidth_ = -1;
  const auto& state = container_.read(customPromptsProvider);
  const bool editable = canEdit();
  if (state.hasError()) {
    Gtk::Box* failure = stateColumn("custom_prompts_error", "dialog-error-symbolic", "Failed to load custom prompts",
                                    state.error()->message());
    // The last child is the message label only until "Retry" is packed.
    failure->get_children().back()->get_style_context()->add_class("error");
    auto* retry = calibrationButton("Retry", "custom_prompts_retry", false);
    retry->set_halign(Gtk::ALIGN_CENTER);
    retry->signal_clicked().connect([this] { container_.invalidate(customPromptsProvider); });
    failure->pack_start(*retry, Gtk::PACK_SHRINK);
    content_->pack_start(*failure, true, true);
  } else if (!state.value()) {
    content_->pack_start(*makeCentredProgress("custom_prompts_loading"), true, true);
  } else {
    const auto shown = filterCustomPrompts(*state.value(), query_);
    if (shown.empty() && !query_.empty()) {
      auto* none = Gtk::make_managed<Gtk::Label>("No matches for \"" + query_ + "\"");
      none->set_name("custom_prompts_no_matches");
      content_->pack_start(*none, true, true);
    } else if (shown.empty()) {
      Gtk::Box* empty = stateColumn(
          "custom_prompts_empty", "accessories-text-editor-symbolic", "No custom prompts yet",
          "Create reusable prompts to run assessments with\nyour own instructions instead of the default pipeline.");
      if (editable) {
        auto* add = calibrationButton("Add your first prompt", "custom_prompts_add_first", true);
        add->set_halign(Gtk::ALIGN_CENTER);
        add->signal_clicked().connect([this] { openEditor(nullptr, false); });
        empty->pack_start(*add, Gtk::PACK_SHRINK);
      }
      content_->pack_start(*empty, true, true);
    } else {
      auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
      scroll->set_name("custom_prompts_grid");
      scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
      grid_ = Gtk::make_managed<Gtk::Grid>();
      grid_->set_column_spacing(12);
      grid_->set_row_spacing(12);
      grid_->set_column_homogeneous(true);
      grid_->set_valign(Gtk::ALIGN_START);
      for (std::size_t i = 0; i < shown.size(); ++i) {
        // The index counts the shown cards, so widget names change with the search: the third
        // prompt is card 2, but card 0 as the only match.
        cards_.push_back(buildCard(shown[i], static_cast<int>(i), editable));
      }
      scroll->add(*grid_);
      scroll->signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
        const int width = allocation.get_width();
        if (width == gridWidth_) return;
        // Attaching children during a size allocation would ask for a new layout in the middle of
        // one, so the move waits. By then a rebuild may have dropped the grid, which layoutGrid()
        // checks.
        platform::runLater(scope_, [this, width] { layoutGrid(width); });
      });
      // The scroller has no size yet, so the content box's width, raised to at least 1, serves as
      // a first guess; the allocation handler corrects it.
      layoutGrid(std::max(1, content_->get_allocated_width()));
      content_->pack_start(*scroll, true, true);
    }
  }
  content_->show_all();
}

// Places the cards row by row: with 2 columns and 5 cards, card 3 lands in column 3 % 2 = 1 and
// row 3 / 2 = 1, and card 4 alone in row 2. Needs customPromptColumns() to give at least 1, as
// columns_ is the divisor.
void CustomPromptsTab::layoutGrid(int width) {
  if (!grid_ || width == gridWidth_) return;
  gridWidth_ = width;
  columns_ = customPromptColumns(width);
  // A GTK widget has one parent at a time, so cards already placed must leave the grid before they
  // are attached to new cells.
  for (Gtk::Widget* card : cards_) {
    if (card->get_parent()) grid_->remove(*card);
  }
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    grid_->attach(*cards_[i], static_cast<int>(i) % columns_, static_cast<int>(i) / columns_);
  }
  grid_->show_all();
}

Gtk::Widget* CustomPromptsTab::buildCard(const std::shared_ptr<CustomPrompt>& prompt, int index, bool editable) {
  const std::string name = "custom_prompt_card_" + std::to_string(index);
  auto* card = Gtk::manage(new Gtk::EventBox());
  card->set_name(name);
  // Keeps the event box's window below its children, so that the menu button gets its own clicks.
  card->set_above_child(false);
  card->add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_RELEASE_MASK);
  auto* frame = Gtk::make_managed<Gtk::Frame>();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->property_margin() = 12;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*promptIcon("accessories-text-editor-symbolic"), Gtk::PACK_SHRINK);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name(name + "_name");
  // The name is put inside Pango markup, where an unescaped "&" or angle bracket would make the
  // markup invalid.
  title->set_markup("<b>" + Glib::Markup::escape_text(prompt->name) + "</b>");
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_xalign(0);
  row->pack_start(*title, true, true);
  if (editable) {
    auto* menu = Gtk::make_managed<Gtk::Menu>();
    auto* edit = Gtk::make_managed<Gtk::MenuItem>("Edit");
    edit->set_name("custom_prompt_menu_edit");
    edit->signal_activate().connect([this, prompt] { openEditor(prompt, false); });
    auto* remove = Gtk::make_managed<Gtk::MenuItem>();
    remove->set_name("custom_prompt_menu_delete");
    auto* removeLabel = Gtk::make_managed<Gtk::Label>("Delete");
    removeLabel->get_style_context()->add_class("error");
    removeLabel->set_xalign(0);
    remove->add(*removeLabel);
    remove->signal_activate().connect([this, prompt] { confirmDelete(prompt); });
    menu->append(*edit);
    menu->append(*remove);
    // The menu is a popup, not a child of the card, so the content's show_all() does not reach it.
    menu->show_all();
    auto* actions = Gtk::make_managed<Gtk::MenuButton>();
    actions->set_name(name + "_menu");
    actions->set_tooltip_text("Prompt actions");
    actions->set_relief(Gtk::RELIEF_NONE);
    actions->set_popup(*menu);
    actions->set_image(*promptIcon("view-more-symbolic"));
    row->pack_start(*actions, Gtk::PACK_SHRINK);
  } else {
    auto* locked = promptIcon("changes-prevent-symbolic");
    locked->set_name(name + "_read_only");
    row->pack_start(*locked, Gtk::PACK_SHRINK);
  }
  column->pack_start(*row, Gtk::PACK_SHRINK);
  auto* content = Gtk::make_managed<Gtk::Label>(markdownToPlainText(prompt->content));
  content->set_name(name + "_content");
  content->set_line_wrap(true);
  content->set_lines(5);
  content->set_ellipsize(Pango::ELLIPSIZE_END);
  content->set_xalign(0);
  content->set_yalign(0);
  column->pack_start(*content, Gtk::PACK_SHRINK);
  auto* updated = calibrationLabel("Updated " + calibrationReportTime(prompt->updatedAt), name + "_updated", true);
  updated->set_line_wrap(false);
  updated->set_ellipsize(Pango::ELLIPSIZE_END);
  column->pack_start(*updated, Gtk::PACK_SHRINK);
  frame->add(*column);
  card->add(*frame);
  card->signal_enter_notify_event().connect([this, card, prompt](GdkEventCrossing* event) {
    // An inferior crossing is the pointer moving between the card and a window inside it, such as
    // the menu button's. It still rests on the card, so the preview neither opens nor closes.
    if (event->detail != GDK_NOTIFY_INFERIOR) showPreview(*card, prompt->content);
    return false;
  });
  card->signal_leave_notify_event().connect([this](GdkEventCrossing* event) {
    if (event->detail != GDK_NOTIFY_INFERIOR) hidePreview();
    return false;
  });
  card->signal_button_release_event().connect([this, prompt, editable](GdkEventButton* event) {
    if (event->button != 1) return false;
    // The editor opens after the event has been dealt with, not within it. `editable` can be
    // captured because a role change rebuilds the cards; without edit rights the same click opens
    // the prompt read-only.
    platform::runLater(scope_, [this, prompt, editable] { openEditor(prompt, !editable); });
    return true;
  });
  return card;
}

// Places the preview 4 below the card by margins from the overlay's top left corner: a card at x
// 40, y 100 with height 150 gives a start margin of 40 and a top margin of 254. Returns without
// effect when a preview is already up or the card cannot be located in an overlay.
void CustomPromptsTab::showPreview(Gtk::Widget& card, const std::string& content) {
  if (preview_) return;
  Gtk::Overlay* overlay = detail::outermostOverlay(*this);
  if (!overlay) return;
  int x = 0;
  int y = 0;
  if (!card.translate_coordinates(*overlay, 0, 0, x, y)) return;
  const int width = static_cast<int>(customPromptPreviewWidth(card.get_allocated_width()));
  auto panel = std::make_unique<Gtk::Frame>();
  panel->set_name("custom_prompt_preview");
  // A raised surface of the theme, not a notification bubble.
  panel->get_style_context()->add_class("background");
  panel->set_halign(Gtk::ALIGN_START);
  panel->set_valign(Gtk::ALIGN_START);
  panel->set_margin_start(std::max(0, x));
  panel->set_margin_top(std::max(0, y + card.get_allocated_height() + 4));
  panel->set_size_request(width, -1);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // A short text gives a low panel; a longer one grows to the maximum height and then scrolls.
  scroll->set_propagate_natural_height(true);
  scroll->set_max_content_height(static_cast<int>(kCustomPromptPreviewMaxHeight));
  auto* body = Gtk::make_managed<HtmlSummaryView>(HtmlSummaryInputs{.text = content});
  body->property_margin() = 12;
  scroll->add(*body);
  panel->add(*scroll);
  // Only a picture of the content: the pointer goes on to the cards beneath.
  addPassThroughOverlay(*overlay, *panel);
  panel->show_all();
  preview_ = std::move(panel);
}

// May be called with no preview up. The panel leaves its overlay first and is then destroyed.
void CustomPromptsTab::hidePreview() {
  if (!preview_) return;
  if (Gtk::Container* parent = preview_->get_parent()) parent->remove(*preview_);
  preview_.reset();
}

void CustomPromptsTab::openEditor(std::shared_ptr<CustomPrompt> prompt, bool readOnly) {
  hidePreview();
  // A null prompt leaves this without a value, which the editor's save takes as a new prompt.
  std::optional<std::string> id;
  if (prompt) id = prompt->id;
  platform::spawn(scope_, showCustomPromptEditor(*this, container_,
                                                 customPromptEditorTitle(readOnly, prompt != nullptr), std::move(id),
                                                 prompt ? prompt->name : "", prompt ? prompt->content : "", readOnly));
}

// Unlike openEditor(), this needs a prompt, as it is dereferenced unchecked. The write captures
// just the id and works through the container it is given, so it uses neither the tab nor the
// prompt object.
void CustomPromptsTab::confirmDelete(std::shared_ptr<CustomPrompt> prompt) {
  hidePreview();
  platform::spawn(scope_, confirmThenWrite(*this, container_,
                                           ConfirmOptions{.title = "Delete prompt",
                                                          .message = customPromptDeleteQuestion(prompt->name),
                                                          .confirmLabel = "Delete",
                                                          .filledConfirm = true,
                                                          .name = "custom_prompt_delete"},
                                           [id = prompt->id](platform::ProviderContainer& container) {
                                             container.notifier(customPromptsControllerProvider).remove(id);
                                           }));
}

}  // namespace tessarel
