/*
 * Draws one report's workspace from the state of a controller that is bound first, because the
 * drawing methods read that state. A change in the controller goes through scheduleRefresh to
 * refresh, which picks a lane and shows a loading page, a status page, or the workspace with its
 * header and pages. A change of width takes a second path through applyWidth, which shows or hides
 * parts and moves the one title widget between the desktop and the mobile header. What the user
 * does is handed back to the controller as tasks tied to scope_, and the actions that ask for
 * confirmation check a cancellation token before they touch the screen again.
 */
#include "app/screens/reports/report_detail_screen.h"

#include <gtkmm/image.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separator.h>
#include <gtkmm/separatormenuitem.h>

#include <initializer_list>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/core/rbac_controller.h"
#include "app/core/record_permissions.h"
#include "app/core/route_paths.h"
#include "app/screens/assessments/tender/widgets/documents/overview_file_panel.h"
#include "app/screens/reports/report_empty_start_view.h"
#include "app/screens/reports/report_html_body.h"
#include "app/screens/reports/report_share.h"
#include "app/screens/reports/report_view_parts.h"
#include "app/screens/reports/report_workspace_header_rules.h"
#include "app/screens/reports/report_workspace_palette.h"
#include "app/screens/reports/widgets/report_settings_tab.h"
#include "app/services/report_controllers/report_files_lane_rules.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "app/widgets/files/existing_file_source_actions.h"
#include "app/widgets/files/files_tab_view.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "app/widgets/layouts/split_view.h"
#include "app/widgets/share/share_dialog.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/subtree_theme.h"
#include "shared/src/widgets/tab_bar.h"
#include "shared/src/widgets/tab_controller.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// Shared by the desktop header and the bar of the status page, so the back button's row keeps its
// height when one replaces the other.
constexpr int kHeaderHeight = 64;
// The tab bar and the pages follow each other: a tab shows its page (named in tab order), and a page shown otherwise
// marks its tab. The returned connection is the controller's, which may outlive the pages.
sigc::connection linkTabsToPages(const std::shared_ptr<TabController>& tabs, Gtk::Stack& pages,
                                 std::vector<std::string> names) {
  // A page whose name is not in the list leaves the index as it is. With the names report and
  // settings, showing settings sets index 1, while showing files changes nothing.
  pages.property_visible_child_name().signal_changed().connect([tabs, &pages, names] {
    const Glib::ustring page = pages.get_visible_child_name();
    for (std::size_t index = 0; index < names.size(); ++index) {
      if (page == names[index]) tabs->setIndex(static_cast<int>(index));
    }
  });
  // The index is checked against the list before it is used, so an index below zero or past the
  // end shows no page. Asking a Gtk::Stack for the child it already shows has no effect, which
  // stops the two handlers from driving each other in a circle.
  return tabs->signalChanged().connect([tabs, &pages, names] {
    const int index = tabs->index();
    if (index >= 0 && index < static_cast<int>(names.size())) pages.set_visible_child(names[index]);
  });
}
// Pango markup takes points, and at 96 dpi 11 px come to 11 * 72 / 96 = 8.25 points.
constexpr double kChipTextPoints = 8.25;  // 11 px
constexpr int kChipTextWeight = 600;

// Gives the child name under which root_ knows its loading and status pages; the remaining lanes
// are drawn inside the workspace page. The switch has no default, so a compiler that warns about
// unhandled enumerators points here when a lane is added.
const char* laneName(ReportLane lane) {
  switch (lane) {
    case ReportLane::loading:
      return "loading";
    case ReportLane::status:
      return "status";
    case ReportLane::startView:
      return "start";
    case ReportLane::body:
      return "body";
    case ReportLane::conversionPending:
      return "pending";
    case ReportLane::conversionFailed:
      return "failed";
  }
  return "";
}

// The button is managed: the caller has to pack it into a container, which then owns it.
Gtk::Button* makeIconButton(const std::string& name, const std::string& icon, const std::string& tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  nameIconControl(*button, tooltip);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

// Wraps a label that the caller owns. The chip starts without a colour or text, and paintChip
// supplies both once a report is there.
DecoratedBox* makeChip(const std::string& name, Gtk::Label& text) {
  auto* chip = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  chip->set_name(name);
  chip->set_valign(Gtk::ALIGN_CENTER);
  text.set_margin_start(8);
  text.set_margin_end(8);
  text.set_margin_top(3);
  text.set_margin_bottom(3);
  chip->pack_start(text, Gtk::PACK_SHRINK);
  return chip;
}

// A radius of 999 is far more than half the height of a chip, so the ends come out fully round
// whatever the font size. The ink colour is written into the markup, which is why the chip must be
// painted again after a theme change.
void paintChip(DecoratedBox& chip, Gtk::Label& text, const std::string& label, Color ink, Color fill) {
  chip.setDecoration({.color = fill, .radius = BorderRadius::circular(999)});
  text.set_markup(textSpan(label, {.color = ink, .points = kChipTextPoints, .weight = kChipTextWeight}));
}

// Reads platform::Clock and not the system time directly, so the saved chip follows whichever
// clock is current. The clock gives milliseconds and DateTime takes microseconds: 1500 becomes
// 1500000.
DateTime reportDetailNowLocal() {
  return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
}

}  // namespace

// The split starts with a fifth of the width for the files and four fifths for the report. The
// steps in the body depend on their order: the controller is bound before anything is drawn, the
// widgets exist before applyWidth touches them, and the work of the controller starts last.
ReportDetailScreen::ReportDetailScreen(platform::ProviderContainer& container, std::string reportId,
                                       std::shared_ptr<Report> initial)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      filesSplitController_(std::make_shared<SplitViewController>(
          std::vector<SplitArea>{{.flex = 0.2, .minimum = 0}, {.flex = 0.8, .minimum = 0.25}})),
      chatHost_(container) {
  set_name("report_detail_screen");
  // The workspace's work is its report's controller's: a screen built again for the report finds it as it was.
  controller_ = &platform::bindController(*this, container_, reportDetailControllerProvider(reportId),
                                          [this](ReportDetailController& work) {
                                            // Notices are shown at once, while the redraw waits
                                            // for scheduleRefresh, so several changes in a row end
                                            // in a single refresh.
                                            for (const ScreenNotice& notice : work.takeNotices())
                                              showNoticeToast(*this, notice);
                                            scheduleRefresh();
                                          });
  // Comes before the first refresh at the end of the constructor, which draws from the
  // controller's state.
  controller_->showHandedOver(std::move(initial));
  // Takes the present count as already seen. Without this, a reveal from before this screen was
  // built would switch a narrow window to the chat on the first refresh.
  shownChatReveals_ = controller_->chatReveals();
  root_.add(*makeCentredProgress("report_detail_loading"), laneName(ReportLane::loading));
  statusPage_.set_name("report_detail_status");
  root_.add(statusPage_, laneName(ReportLane::status));
  // Links the desktop tabs to pages_ while that stack is still empty. This works because the link
  // looks pages up by name when something changes, not when it is set up.
  buildHeader();
  desktopHeader_ = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  desktopHeader_->set_orientation(Gtk::ORIENTATION_VERTICAL);
  desktopHeader_->pack_start(header_, Gtk::PACK_SHRINK);
  desktopHeader_->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), Gtk::PACK_SHRINK);
  workspace_.pack_start(*desktopHeader_, Gtk::PACK_SHRINK);
  buildMobileHeader();
  workspace_.pack_start(*mobileHeader_, Gtk::PACK_SHRINK);
  reportPage_.set_name("report_workspace_report_page");
  pages_.add(reportPage_, "report", "Report");
  filesPage_.set_name("report_files_tab");
  filesTab_ = Gtk::make_managed<FilesTabView>(container_);
  filesPage_.pack_start(*filesTab_, true, true);
  pages_.add(filesPage_, "files", "Files");
  settingsPage_.set_name("report_settings_page");
  pages_.add(settingsPage_, "settings", "Settings");
  chatPage_.set_name("report_chat_tab");
  pages_.add(chatPage_, "chat", "Chat");
  workspace_.pack_start(pages_, true, true);
  mobileTabs_ = Gtk::make_managed<TabBar>(
      mobileTabController_,
      std::vector<TabBarItem>{
          {"Report", "description"}, {"Files", "folder_open"}, {"Settings", "settings"}, {"Chat", "chat"}},
      TabBarForm::iconAboveLabel, ThemeStyleProvider::currentTheme(), "report_mobile_tab_");
  mobileTabs_->set_name("report_mobile_tabs");
  workspace_.pack_start(*mobileTabs_, Gtk::PACK_SHRINK);
  // The names must stay in the order of the four tab items above, as the index is all that joins
  // them: index 2 is Settings in both lists.
  mobileTabChanged_ = linkTabsToPages(mobileTabController_, pages_, {"report", "files", "settings", "chat"});
  root_.add(workspace_, "workspace");
  pack_start(root_, true, true);
  show_all();
  // A Gtk::Stack shows a child by name only if that child is itself visible, so the choice has to
  // follow show_all.
  pages_.set_visible_child("report");
  // The width decides what of these shows, also after a show_all of a window around the screen; until the first
  // allocation the narrowest chrome, so that the header asks for no more than any layout shows.
  for (Gtk::Widget* byWidth : std::initializer_list<Gtk::Widget*>{
           tabs_, &navigationMenu_, statusChip_, savedChip_, desktopHeader_, mobileHeader_, mobileTabs_, &filesPage_,
           &chatPage_, &titleSpinner_, &titleEditIcon_}) {
    // Set after the show_all above, because show_all skips a widget with this flag together with
    // its contents, and the children inside would have stayed hidden.
    byWidth->set_no_show_all(true);
  }
  applyWidth(0);

  // The desktop header wears the workspace's own palette, derived from the screen's theme and following it.
  followScreenTheme(header_, [this](const ThemeData& theme) {
    // Colours come from the palette here, while the rest of the screen keeps its own theme. The
    // title, breadcrumb and chips carry colours in their markup, so applying the theme to the
    // subtree is not enough and refreshHeader writes them again.
    const ThemeData palette = ReportWorkspacePalette::theme(theme);
    desktopHeader_->setDecoration({.color = palette.colorScheme.surface});
    headerTheme_.apply(*desktopHeader_, palette);
    refreshHeader();
  });
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    // A change of height alone needs no new layout. For a new width the work is put off, since
    // showing, hiding and moving widgets asks for another resize and should not happen inside the
    // allocation that is being handled. The delayed step reads width_ when it runs, so after two
    // quick resizes both steps use the later width.
    if (allocation.get_width() == width_) return;
    width_ = allocation.get_width();
    platform::runLater(scope_, [this] {
      applyWidth(width_);
      if (controller_->state().report) {
        // The report page depends on the width too: the files panel stands beside the report or
        // not, and the body is given a way to open the chat page or not.
        refreshLane();
        refreshMobilePages(isMobileReportLayout(width_));
      }
      // Crossing between narrow and wide changes which panel should hold the conversation, so the
      // global chat has to be told as well.
      scheduleChatSync();
    });
  });
  // Draws what the controller already holds, perhaps a report from an earlier screen, before start
  // is called.
  refresh();
  controller_->start();
}

// Each slot on a tab controller holds a shared pointer to that same controller, so a connected
// slot would keep the controller alive, along with a reference to pages_. Disconnecting ends both
// before the members go.
ReportDetailScreen::~ReportDetailScreen() {
  desktopTabChanged_.disconnect();
  mobileTabChanged_.disconnect();
  chatHost_.deactivate();
}

// Gives up the chat as soon as the screen is taken out of its parent, even if the object itself
// lives on. Being added for the first time has no previous parent and does nothing here.
void ReportDetailScreen::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::Box::on_parent_changed(previousParent);
  if (previousParent && !get_parent()) chatHost_.deactivate();
}

// The generation is read when the sync is requested and the rest when it runs. The host thus
// receives the latest report, adapter and width, together with the generation the request came
// from.
void ReportDetailScreen::scheduleChatSync() {
  const std::int64_t generation = chatHost_.generation();
  platform::runAfterFrame(scope_, [this, generation] {
    // While no report is loaded the id is empty and the session key is built from that empty id.
    const std::string id = controller_->state().report ? controller_->state().report->id.value_or("") : std::string();
    chatHost_.syncGlobalChat(adapter_, isMobileReportLayout(width_),
                             {.sessionKey = reportSessionKey(id), .mode = ChatPanelMode::document}, generation);
  });
}

// Builds the tabs as well as the navigation menu, and both chips, whatever the width; applyWidth
// then picks what shows. Texts that depend on the report stay empty until refreshHeader runs.
void ReportDetailScreen::buildHeader() {
  header_.set_name("report_desktop_header");
  header_.set_size_request(-1, kHeaderHeight);
  header_.set_margin_start(12);
  header_.set_margin_end(12);
  auto* back = makeIconButton("report_back_button", "go-previous-symbolic", "Back");
  back->signal_clicked().connect([this] { handleBack(); });
  header_.pack_start(*back, Gtk::PACK_SHRINK);

  tabs_ = Gtk::make_managed<TabBar>(desktopTabController_, std::vector<TabBarItem>{{"Report", ""}, {"Settings", ""}},
                                    TabBarForm::text, ReportWorkspacePalette::theme(ThemeStyleProvider::currentTheme()),
                                    "report_header_tab_");
  tabs_->set_name("report_header_tabs");
  tabs_->set_valign(Gtk::ALIGN_FILL);
  header_.pack_start(*tabs_, Gtk::PACK_SHRINK);
  // Two of the four pages have a tab here. While files or chat is shown this bar keeps its last
  // index, and the mobile bar marks the page.
  desktopTabChanged_ = linkTabsToPages(desktopTabController_, pages_, {"report", "settings"});
  navigationMenu_.set_name("report_navigation_menu");
  navigationMenu_.set_tooltip_text("Report navigation");
  navigationMenu_.set_valign(Gtk::ALIGN_CENTER);
  navigationMenu_.set_relief(Gtk::RELIEF_NONE);
  // The menu is a popup and is not packed into a container, so the screen owns it through a unique
  // pointer. Its items are managed and belong to the menu.
  navigationItems_ = std::make_unique<Gtk::Menu>();
  for (const auto& [label, page] : {std::pair{"Report", "report"}, std::pair{"Settings", "settings"}}) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>(label);
    item->set_name(std::string("report_navigation_") + page);
    // The slot outlives the loop and therefore keeps its own copy of the name. It can go to pages_
    // without showPage, since report and settings exist at every width, and the tab bars follow
    // through linkTabsToPages.
    item->signal_activate().connect([this, page = std::string(page)] { pages_.set_visible_child(page); });
    navigationItems_->append(*item);
  }
  navigationItems_->show_all();
  navigationMenu_.set_popup(*navigationItems_);
  header_.pack_start(navigationMenu_, Gtk::PACK_SHRINK);

  auto* titleColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titleColumn->set_valign(Gtk::ALIGN_CENTER);
  auto* titleRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  titleText_.set_name("report_title_text");
  titleText_.set_ellipsize(Pango::ELLIPSIZE_END);
  titleText_.set_xalign(0);
  titleRow->pack_start(titleText_, Gtk::PACK_SHRINK);
  titleSpinner_.set_name("report_title_saving");
  titleSpinner_.set_size_request(13, 13);
  titleRow->pack_start(titleSpinner_, Gtk::PACK_SHRINK);
  titleEditIcon_.set_from_icon_name("document-edit-symbolic", Gtk::ICON_SIZE_MENU);
  titleEditIcon_.set_name("report_title_edit_icon");
  titleRow->pack_start(titleEditIcon_, Gtk::PACK_SHRINK);
  titleButton_.set_name("report_title_button");
  titleButton_.set_relief(Gtk::RELIEF_NONE);
  titleButton_.add(*titleRow);
  titleButton_.signal_clicked().connect([this] { startEditingName(); });
  titleField_.set_name("report_title_field");
  titleField_.set_placeholder_text("Report name…");
  titleField_.set_size_request(-1, 28);
  // This signal also fires when code calls set_text, so a write from refreshHeader comes back to
  // the controller as if it had been typed. refreshHeader therefore writes only a text that
  // differs.
  titleField_.signal_changed().connect([this] { controller_->setNameText(titleField_.get_text()); });
  titleField_.signal_activate().connect([this] { platform::spawn(scope_, controller_->submitName()); });
  // Leaving the field is merely reported, and the controller decides what becomes of the name.
  // Returning false lets the event go on to other handlers.
  titleField_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    controller_->nameFocusLost();
    return false;
  });
  titleStack_.add(titleButton_, "view");
  titleStack_.add(titleField_, "edit");
  titleStack_.set_halign(Gtk::ALIGN_START);
  // A box of its own for the title, so that placeTitle can take the title to the mobile strip and
  // later bring it back to its place above the breadcrumb.
  desktopTitleSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  desktopTitleSlot_->pack_start(titleStack_, Gtk::PACK_SHRINK);
  titleColumn->pack_start(*desktopTitleSlot_, Gtk::PACK_SHRINK);
  breadcrumb_.set_name("report_breadcrumb");
  breadcrumb_.set_ellipsize(Pango::ELLIPSIZE_END);
  breadcrumb_.set_xalign(0);
  breadcrumb_.set_margin_start(12);
  titleColumn->pack_start(breadcrumb_, Gtk::PACK_SHRINK);
  header_.pack_start(*titleColumn, true, true);

  statusChipText_.set_name("report_status_chip_text");
  statusChip_ = makeChip("report_status_chip", statusChipText_);
  header_.pack_start(*statusChip_, Gtk::PACK_SHRINK);
  savedChipText_.set_name("report_saved_chip_text");
  savedChip_ = makeChip("report_saved_chip", savedChipText_);
  header_.pack_start(*savedChip_, Gtk::PACK_SHRINK);
  refreshButton_.set_name("report_refresh_button");
  refreshButton_.set_image_from_icon_name("view-refresh-symbolic", Gtk::ICON_SIZE_BUTTON);
  nameIconControl(refreshButton_, "Refresh");
  refreshButton_.set_relief(Gtk::RELIEF_NONE);
  refreshButton_.set_valign(Gtk::ALIGN_CENTER);
  refreshButton_.signal_clicked().connect([this] { platform::spawn(scope_, controller_->loadReport()); });
  header_.pack_start(refreshButton_, Gtk::PACK_SHRINK);

  moreActions_.set_name("report_more_actions");
  nameIconControl(moreActions_, "More actions");
  moreActions_.set_relief(Gtk::RELIEF_NONE);
  moreActions_.set_valign(Gtk::ALIGN_CENTER);
  moreActions_.set_image_from_icon_name("view-more-symbolic", Gtk::ICON_SIZE_BUTTON);
  moreActionsItems_ = std::make_unique<Gtk::Menu>();
  auto* share = Gtk::make_managed<Gtk::MenuItem>("Share");
  share->set_name("report_action_share");
  share->signal_activate().connect([this] { showShareDialog(); });
  moreActionsItems_->append(*share);
  downloadPdfItem_ = Gtk::make_managed<Gtk::MenuItem>("Download PDF");
  downloadPdfItem_->set_name("report_action_download_pdf");
  downloadPdfItem_->signal_activate().connect([this] { downloadPdf(); });
  moreActionsItems_->append(*downloadPdfItem_);
  moreActionsItems_->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
  auto* remove = Gtk::make_managed<Gtk::MenuItem>();
  // Kept so that refreshHeader can disable the item while a deletion is running.
  deleteItem_ = remove;
  remove->set_name("report_action_delete");
  auto* removeText = Gtk::make_managed<Gtk::Label>();
  removeText->set_xalign(0);
  // The error colour sits in the label's markup and has to be written again whenever the theme
  // changes.
  followScreenTheme(*removeText, [removeText](const ThemeData& theme) {
    removeText->set_markup(textSpan("Delete", {.color = theme.colorScheme.error}));
  });
  remove->add(*removeText);
  remove->signal_activate().connect([this] { deleteReport(); });
  moreActionsItems_->append(*remove);
  moreActionsItems_->show_all();
  moreActions_.set_popup(*moreActionsItems_);
  header_.pack_start(moreActions_, Gtk::PACK_SHRINK);
}

// The strip begins with nothing but its separator; placeTitle brings the title in when the window
// is narrow. The callbacks lead to the same methods as the desktop buttons, so both headers act
// alike.
void ReportDetailScreen::buildMobileHeader() {
  mobileTitleStrip_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  mobileTitleStrip_->set_name("report_mobile_title_strip");
  mobileTitleStrip_->set_margin_start(12);
  mobileTitleStrip_->set_margin_end(12);
  // Packed from the end, so the title that placeTitle later adds with pack_start lands above the
  // line.
  mobileTitleStrip_->pack_end(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), Gtk::PACK_SHRINK);
  AssessmentHeaderChromeOptions options;
  options.onBack = [this] { handleBack(); };
  options.backTooltip = "Back";
  options.mobileMenuBuilder = [this] { return mobileMenuEntries(); };
  options.onMobileMenuSelected = [this](const std::string& value) { selectMobileMenuEntry(value); };
  options.bottom = mobileTitleStrip_;
  options.mobile = true;
  mobileHeader_ = Gtk::make_managed<AssessmentHeaderChrome>(std::move(options));
}

// Reads the flags at the moment it is called, so a menu built during a download shows the disabled
// "Preparing PDF…" entry. The values are the keys that selectMobileMenuEntry compares, and the two
// must change together.
std::vector<HeaderMenuEntry> ReportDetailScreen::mobileMenuEntries() const {
  const bool downloading = controller_->state().isDownloadingPdf;
  return {{"refresh", "Refresh", "refresh"},
          {"share", "Share", "share"},
          {.value = "download-pdf",
           .label = downloading ? "Preparing PDF…" : "Download PDF",
           .icon = "picture_as_pdf",
           .enabled = !downloading,
           .dividerAfter = true},
          {.value = "delete",
           .label = "Delete",
           .icon = "delete",
           .enabled = !controller_->state().isDeleting,
           .iconColor = ThemeStyleProvider::currentTheme().colorScheme.error}};
}

// A value that matches none of the four keys does nothing.
void ReportDetailScreen::selectMobileMenuEntry(const std::string& value) {
  if (value == "refresh") {
    platform::spawn(scope_, controller_->loadReport());
  } else if (value == "share") {
    showShareDialog();
  } else if (value == "download-pdf") {
    downloadPdf();
  } else if (value == "delete") {
    deleteReport();
  }
}

// There is a single title stack for both headers, because the name field holds text, cursor and
// focus that two copies would have to share. A GTK widget has one parent at most, so it must leave
// the old box before it enters the new one. It is a member and not a managed widget, so removing
// it does not destroy it.
void ReportDetailScreen::placeTitle(bool mobile) {
  Gtk::Box* target = mobile ? mobileTitleStrip_ : desktopTitleSlot_;
  // applyWidth runs on each header refresh, mostly without a change of layout. Moving the title
  // anyway would take the keyboard focus from the name field while the user types.
  if (titleStack_.get_parent() == target) return;
  if (Gtk::Container* parent = titleStack_.get_parent()) parent->remove(titleStack_);
  target->pack_start(titleStack_, Gtk::PACK_SHRINK);
  titleStack_.show();
}

// A wide window has no files or chat page to show, so a request for either is dropped there and
// the current page stays.
void ReportDetailScreen::showPage(const std::string& page) {
  if ((page == "files" || page == "chat") && !isMobileReportLayout(width_)) return;
  pages_.set_visible_child(page);
}

// Merges requests: while one refresh is waiting, further calls return at once, and the waiting
// refresh reads the state as it is when it runs.
void ReportDetailScreen::scheduleRefresh() {
  if (refreshDue_) return;
  refreshDue_ = true;
  platform::runLater(scope_, [this] {
    // Cleared before refresh and not after it, so a change that arrives during the refresh can
    // schedule another one.
    refreshDue_ = false;
    refresh();
  });
}

// Brings the whole screen in line with the controller's state. It may run at any time and as often
// as needed, because the methods it calls compare with what is shown and keep the parts that hold
// the user's work.
void ReportDetailScreen::refresh() {
  const ReportDetailState& state = controller_->state();
  // The exchange stores the new count and returns the old one. With 2 seen and 3 in the controller
  // it compares 2 with 3 and opens the chat; on the next refresh it compares 3 with 3. The width
  // is tested afterwards, so a reveal on a wide window also counts as seen and does not switch the
  // page when the window is narrowed later.
  if (std::exchange(shownChatReveals_, controller_->chatReveals()) != controller_->chatReveals() &&
      isMobileReportLayout(width_)) {
    showPage("chat");
  }
  const ReportLane lane = reportLaneFor(state);
  if (lane == ReportLane::loading || lane == ReportLane::status) {
    // Without an adapter the sync that follows no longer offers this report's conversation while
    // the workspace is out of view.
    adapter_.reset();
    scheduleChatSync();
    if (lane == ReportLane::status) {
      // Built anew each time, because its text comes from the state and may differ from one status
      // to the next.
      discardChildren(statusPage_);
      statusPage_.pack_start(*buildStatusPage(), true, true);
      statusPage_.show_all();
    }
    root_.set_visible_child(laneName(lane));
    // The workspace is hidden and not taken apart, so the settings tab is still there with its
    // choices when the same report comes back.
    return;
  }
  root_.set_visible_child("workspace");
  // From here on state.report must be set: reportLaneFor has to answer loading or status as long
  // as there is none.
  const std::string id = state.report->id.value_or("");
  // One adapter serves a report as long as its id stays the same, so a reload in place does not
  // replace it. It has to be settled before refreshMobilePages and the chat sync, which both pass
  // it on.
  if (!adapter_ || adapterReportId_ != id) {
    adapter_ = std::make_shared<const ReportChatAdapter>(state.report);
    adapterReportId_ = id;
  }
  refreshHeader();
  refreshLane();
  refreshSettings();
  refreshMobilePages(isMobileReportLayout(width_));
  scheduleChatSync();
}

// Expects a report to be loaded and is therefore called from refresh after the lane has been
// checked.
void ReportDetailScreen::refreshSettings() {
  const std::shared_ptr<Report>& report = controller_->state().report;
  const std::string id = report->id.value_or("");
  // The tab keeps its staged choices while the report reloads; another report gets a tab of its own.
  if (settingsTab_ && settingsReportId_ == id) {
    settingsTab_->setReport(report);
    return;
  }
  // Removes the old tab before the new one is made, so the page holds one tab at a time and
  // settingsTab_ ends up pointing at the live one.
  discardChildren(settingsPage_);
  settingsReportId_ = id;
  settingsTab_ = Gtk::make_managed<ReportSettingsTab>(container_, report, [this] {
    if (isMobileReportLayout(width_)) showPage("chat");
  });
  settingsPage_.pack_start(*settingsTab_, true, true);
  settingsTab_->show();
}

// Returns early without a report, and otherwise binds the files tab at every width, so its content
// is current when a narrowed window makes it visible.
void ReportDetailScreen::refreshMobilePages(bool mobile) {
  const std::shared_ptr<const Report>& report = controller_->state().report;
  if (!report) return;
  filesTab_->bind(report->assessment);
  // Only one panel holds the conversation: the embedded one while narrow, else the global one.
  const std::string key = mobile ? reportSessionKey(report->id.value_or("")) : std::string();
  // An unchanged key leaves the panel alone, so an ordinary refresh does not set the conversation
  // again.
  if (key == chatPanelKey_) return;
  // Created once, when it is first needed, and then kept; that is also why its size handler is
  // connected just once.
  if (!chatPanel_) {
    chatPanel_ = Gtk::make_managed<FloatingChatPanel>(
        container_,
        FloatingChatPanelOptions{.embedded = true, .assetsDir = bundleAssetPath(""), .name = "report_chat_panel"});
    chatPage_.pack_start(*chatPanel_, true, true);
    // The embedded panel is told its room explicitly, so the allocation of the page is passed on
    // whenever it changes.
    chatPage_.signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
      chatPanel_->setAvailableSize(
          {static_cast<double>(allocation.get_width()), static_cast<double>(allocation.get_height())});
    });
    chatPanel_->show_all();
  }
  chatPanelKey_ = key;
  // Turning wide passes an empty key and no adapter, which takes the conversation away from this
  // panel; turning narrow again passes both back.
  chatPanel_->setConversation(key, mobile ? adapter_ : nullptr);
}

// Carries a back button of its own, because both headers belong to the workspace and are out of
// view while this page shows.
Gtk::Widget* ReportDetailScreen::buildStatusPage() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->set_size_request(-1, kHeaderHeight);
  bar->set_margin_start(12);
  auto* back = makeIconButton("report_detail_back", "go-previous-symbolic", "Back");
  back->signal_clicked().connect([this] { handleBack(); });
  bar->pack_start(*back, Gtk::PACK_SHRINK);
  bar->pack_start(*makeReportLabel("Report", theme.textTheme.titleLarge, theme.colorScheme.onSurface,
                                   {.name = "report_detail_status_title"}),
                  Gtk::PACK_SHRINK);
  page->pack_start(*bar, Gtk::PACK_SHRINK);
  page->pack_start(*makeCentredText("report_detail_status_text", reportStatusText(controller_->state())), true, true);
  return page;
}

// Also runs from the theme follower, which may call it before a report has arrived, hence the
// early return.
void ReportDetailScreen::refreshHeader() {
  const ReportDetailState& state = controller_->state();
  if (!state.report) return;
  // The header wears the workspace palette, so its markup must take colours from that palette and
  // not from the screen's theme.
  const ThemeData theme = ReportWorkspacePalette::theme(ThemeStyleProvider::currentTheme());
  const Report& report = *state.report;
  titleText_.set_markup(
      styledText(reportDisplayName(&report), theme.textTheme.titleMedium, theme.colorScheme.onSurface));
  breadcrumb_.set_markup(
      styledText(reportBreadcrumb(report), theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant));
  // Writing an equal text would move the cursor and fire the changed signal while the user is
  // typing.
  if (titleField_.get_text() != state.nameText) titleField_.set_text(state.nameText);
  titleStack_.set_visible_child(state.isEditingName ? "edit" : "view");
  // The spinner and the edit icon take turns in the same row. The button is disabled while a name
  // is being saved, so a second edit cannot begin from it.
  titleSpinner_.set_visible(state.isSavingName);
  if (state.isSavingName) titleSpinner_.start();
  titleEditIcon_.set_visible(!state.isSavingName);
  titleButton_.set_sensitive(!state.isSavingName);
  downloadPdfItem_->set_label(state.isDownloadingPdf ? "Preparing PDF…" : "Download PDF");
  downloadPdfItem_->set_sensitive(!state.isDownloadingPdf);
  deleteItem_->set_sensitive(!state.isDeleting);
  const AppSemanticColors colors = semanticColors(theme);
  // The fill is the ink colour at 12 percent opacity, which ties the two together in light and
  // dark themes alike.
  paintChip(*statusChip_, statusChipText_, reportStatusLabel(report), colors.indigo, colors.indigo.withOpacity(0.12));
  paintChip(*savedChip_, savedChipText_,
            reportSavedLabel(report.updatedAt, reportDetailNowLocal().microsecondsSinceEpoch()), colors.emerald,
            colors.emerald.withOpacity(0.12));
  applyWidth(width_);
}

void ReportDetailScreen::applyWidth(int width) {
  // On a narrow window the header keeps back, the title and the menu, which offers the refresh too, and the pages
  // are chosen from the tab bar at the bottom.
  const bool mobile = isMobileReportLayout(width);
  // The rules turn the width into what the desktop header may show. Tabs and navigation menu
  // exclude each other, so the header offers exactly one way to change pages.
  const ReportHeaderChrome chrome = reportHeaderChromeFor(width);
  desktopHeader_->set_visible(!mobile);
  mobileHeader_->set_visible(mobile);
  placeTitle(mobile);
  tabs_->set_visible(chrome.tabs);
  navigationMenu_.set_visible(!chrome.tabs);
  statusChip_->set_visible(chrome.statusChip);
  savedChip_->set_visible(chrome.savedChip);
  filesPage_.set_visible(mobile);
  chatPage_.set_visible(mobile);
  mobileTabs_->set_visible(mobile);
  // Widening the window while files or chat is open would leave a page that has no place in the
  // wide layout, so the report page takes over.
  const Glib::ustring page = pages_.get_visible_child_name();
  if (!mobile && (page == "files" || page == "chat")) pages_.set_visible_child("report");
}

// Rebuilds the report page only if the lane, the report or the presence of the files panel has
// changed. Otherwise the widgets stay and the panel and the start view just receive fresh inputs,
// so a refresh does not undo what the user has done in them.
void ReportDetailScreen::refreshLane() {
  const ReportDetailState& state = controller_->state();
  const ReportLane lane = reportLaneFor(state);
  const std::string reportId = state.report ? state.report->id.value_or("") : std::string();
  // The files lane stands beside the report only in the wide layout; the narrow one has its Files tab.
  const bool withFiles = width_ > 0 && !isMobileReportLayout(width_);
  if (shownLane_ == lane && shownLaneReportId_ == reportId && shownWithFiles_ == withFiles) {
    if (filesPanel_) filesPanel_->update(filesPanelInputs());
    if (startView_) startView_->update(startViewInputs());
    return;
  }
  shownLane_ = lane;
  shownLaneReportId_ = reportId;
  shownWithFiles_ = withFiles;
  // These widgets are destroyed here, so the raw pointers to them are cleared straight away. Later
  // code tests the pointers before use, and startView_ has to be cleared before buildLane, which
  // may set it again.
  discardChildren(reportPage_);
  filesSplit_ = nullptr;
  filesPanel_ = nullptr;
  startView_ = nullptr;
  lane_ = buildLane(lane);
  if (!withFiles) {
    reportPage_.pack_start(*lane_, true, true);
    lane_->show_all();
    return;
  }
  filesPanel_ = Gtk::make_managed<OverviewFilePanel>(filesPanelInputs());
  filesPanel_->set_name("report_files_panel");
  // The split widget is new but its controller is a member, so the shares the user has dragged
  // survive a rebuild of the lane.
  filesSplit_ = Gtk::make_managed<SplitView>(filesSplitController_, std::vector<Gtk::Widget*>{filesPanel_, lane_},
                                             ThemeStyleProvider::currentTheme().colorScheme);
  filesSplit_->setDividerName(0, "report_files_resize_divider");
  // Remembers that the user has chosen a width; sizeFilesSplit passes this memory to the sizing
  // rules along with the width.
  filesSplit_->signalDragBegin().connect([this](std::size_t) { filesSplitMemory_.userResized = true; });
  filesSplit_->signal_size_allocate().connect(
      [this](Gtk::Allocation& allocation) { sizeFilesSplit(allocation.get_width()); });
  reportPage_.pack_start(*filesSplit_, true, true);
  filesSplit_->show_all();
}

// Gathers what the files panel shows and may do. Everyone gets the list, opening a file and the
// busy flag; the callbacks for deleting, uploading, dropping and attaching stay empty unless the
// user may manage the report's files.
OverviewFilePanelInputs ReportDetailScreen::filesPanelInputs() {
  const ReportDetailState& state = controller_->state();
  OverviewFilePanelInputs inputs;
  if (!state.report) return inputs;
  // Copies the shared pointer, so canManage judges files by the same report that supplied the
  // list, even if the controller has loaded a newer one since.
  const std::shared_ptr<const Report> report = state.report;
  inputs.files = visibleReportFiles(*report);
  inputs.onFileTap = [this](std::shared_ptr<AssessmentFile> file) { openReportFile(file); };
  inputs.canManage = [report](const AssessmentFile& file) -> std::optional<bool> {
    return isRemovableReportFile(*report, file);
  };
  inputs.busy = state.fileActionBusy;
  const platform::AsyncValue<std::shared_ptr<User>>& auth = container_.read(authControllerProvider);
  // There may be no signed-in user yet, in which case the permission check receives null.
  const std::shared_ptr<User>* user = auth.value();
  if (!canManageReportFiles(*report, user ? user->get() : nullptr)) return inputs;
  inputs.onDelete = [this](std::shared_ptr<AssessmentFile> file) { detachReportFile(std::move(file)); };
  inputs.onUpload = [this] { pickAndUploadReportFiles(); };
  inputs.onDropFiles = [this](std::vector<std::string> paths) { uploadDroppedReportFiles(std::move(paths)); };
  inputs.extraActions = existingFileActions();
  return inputs;
}

// Derived from the panel's inputs, so the start view follows the same permission check: a user who
// may not manage files gets empty callbacks and no source actions here too.
ReportEmptyStartInputs ReportDetailScreen::startViewInputs() {
  const ReportDetailState& state = controller_->state();
  const OverviewFilePanelInputs files = filesPanelInputs();
  ReportEmptyStartInputs inputs{
      .report = state.report,
      .onPickFiles = files.onUpload,
      .onDropFiles = files.onDropFiles,
      .isUploading = state.fileActionBusy,
  };
  for (const FilesSourceAction& action : files.extraActions) inputs.sourceActions.push_back(action);
  return inputs;
}

// Passes the ids the report already holds to the picker. The callback reduces the picked files to
// ids, as attaching needs no more than those.
std::vector<FilesSourceAction> ReportDetailScreen::existingFileActions() {
  const std::shared_ptr<const Report>& report = controller_->state().report;
  return existingFileSourceActions(
      report ? reportFileIds(*report) : std::set<std::string>{},
      [this](PickableFiles files) {
        std::vector<std::string> ids;
        for (const auto& file : files) ids.push_back(file->id.value_or(""));
        // Nothing for an empty list or while another file action runs.
        platform::spawn(scope_, controller_->attachExistingFiles(std::move(ids)));
      },
      container_, scope_);
}

// Starts the first of the existing-file actions as if it had been chosen from a menu, so that list
// must hold at least one entry.
void ReportDetailScreen::attachFromAssessments() {
  if (!controller_->state().report || controller_->state().fileActionBusy) return;
  existingFileActions().front().onSelected(*this);
}

// The divider takes its part of the width first, and the rest is what the two shares divide. No
// result from the rules means the split stays as it is.
void ReportDetailScreen::sizeFilesSplit(int width) {
  const ReportDetailState& state = controller_->state();
  const bool hasFiles = state.report && !visibleReportFiles(*state.report).empty();
  const std::optional<ReportFilesSplitSizing> sizing =
      reportFilesSplitSizing(filesSplitMemory_, hasFiles, width - SplitView::kDividerThickness);
  if (!sizing) return;
  // Never inside the layout pass that measured the split.
  platform::runAfterFrame(scope_, [this, sizing = *sizing] {
    // The lane may have been rebuilt without a split between the layout pass and this step, which
    // leaves the pointer null.
    if (!filesSplit_) return;
    filesSplitController_->setMinimum(0, sizing.minimum);
    if (sizing.share) {
      // The two shares must add up to 1: a share of 0.3 for the files gives 0.3 and 0.7. Without a
      // share just the minimum has changed, and a new layout pass is enough to apply it.
      filesSplitController_->setFlexes({*sizing.share, 1 - *sizing.share});
      filesSplit_->applyControllerShares();
    } else {
      filesSplit_->queue_resize();
    }
  });
}

void ReportDetailScreen::openReportFile(const std::shared_ptr<AssessmentFile>& file) {
  const std::shared_ptr<const Report>& report = controller_->state().report;
  if (!file || !report) return;
  platform::RoutePayloadMap payload{
      {"item", std::make_shared<FileViewerItem>(FileViewerItem::fromAssessmentFile(file))}};
  // The assessment id goes along only if it is known, so the preview must expect the key to be
  // absent.
  if (report->assessment && report->assessment->id) payload.emplace("assessmentId", *report->assessment->id);
  platform::Navigator::of(*this).push(kFilePreviewLocation, std::move(payload));
}

Gtk::Widget* ReportDetailScreen::buildLane(ReportLane lane) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  if (lane == ReportLane::body) {
    std::function<void()> openChat;
    // On a wide window the function stays empty, as there is no chat page to open. Crossing
    // between the layouts changes withFiles in refreshLane and so rebuilds the body, which keeps
    // this choice in step with the width.
    if (isMobileReportLayout(width_)) openChat = [this] { showPage("chat"); };
    return Gtk::make_managed<ReportHtmlBody>(container_, controller_->state().report, std::move(openChat));
  }
  if (lane == ReportLane::startView) {
    // Remembered in startView_ so that refreshLane can update the view in place.
    startView_ = Gtk::make_managed<ReportEmptyStartView>(container_, startViewInputs());
    return startView_;
  }
  auto* view = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  view->set_valign(Gtk::ALIGN_CENTER);
  view->set_halign(Gtk::ALIGN_CENTER);
  const auto addLine = [view](Gtk::Widget* line) { view->pack_start(*line, Gtk::PACK_SHRINK); };
  if (lane == ReportLane::conversionPending) {
    view->set_name("report_conversion_pending");
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(20, 20);
    spinner->start();
    addLine(spinner);
    addLine(
        makeReportLabel("Preparing this report…", theme.textTheme.titleMedium, scheme.onSurface, {.centred = true}));
    addLine(
        makeReportLabel("It was written in an older format and is being rebuilt in the current one. Nothing is "
                        "rewritten or removed.",
                        theme.textTheme.bodyMedium, scheme.onSurfaceVariant, {.centred = true, .maxWidthChars = 60}));
    return view;
  }
  // This last case has no test of its own: a lane that is not body, start view or pending ends
  // here, so a new lane needs its branch above.
  view->set_name("report_conversion_failed");
  addLine(makeSymbolicIcon("dialog-warning-symbolic", 32, scheme.error));
  addLine(makeReportLabel("Could not prepare this report.", theme.textTheme.titleMedium, scheme.onSurface,
                          {.centred = true}));
  addLine(
      makeReportLabel("Its content is untouched. Try again, or come back in a moment if the report is still "
                      "being updated.",
                      theme.textTheme.bodyMedium, scheme.onSurfaceVariant, {.centred = true, .maxWidthChars = 60}));
  auto* retry = makeRefreshButton("report_conversion_retry", "Try again", [this] { controller_->retryConversion(); });
  retry->set_halign(Gtk::ALIGN_CENTER);
  addLine(retry);
  return view;
}

// The controller may decline, for which the state is checked right after the call. The field is
// then filled and shown at once and not with the scheduled refresh, because it must be on display
// before it can take the focus.
void ReportDetailScreen::startEditingName() {
  controller_->startEditingName();
  if (!controller_->state().isEditingName) return;
  titleField_.set_text(controller_->state().nameText);
  titleStack_.set_visible_child("edit");
  platform::runAfterFrame(scope_, [this] {
    titleField_.grab_focus();
    // Selects the whole name, since -1 stands for the end of the text, so typing replaces it.
    titleField_.select_region(0, -1);
  });
}

// With no file selector installed there is nowhere to ask for a target, so the user gets an error
// toast and no work is started.
void ReportDetailScreen::downloadPdf() {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector) {
    showErrorToast(*this, "Could not download the report PDF.");
    return;
  }
  platform::spawn(scope_, controller_->downloadPdf(*selector));
}

void ReportDetailScreen::pickAndUploadReportFiles() {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector) {
    showErrorToast(*this, "Could not add files to the report.");
    return;
  }
  platform::spawn(scope_, controller_->pickAndUploadReportFiles(*selector));
}

void ReportDetailScreen::uploadDroppedReportFiles(std::vector<std::string> paths) {
  platform::spawn(scope_, controller_->uploadDroppedReportFiles(std::move(paths)));
}

// Refuses before the question is asked, so the user does not confirm a removal while another file
// action is running.
void ReportDetailScreen::detachReportFile(std::shared_ptr<const AssessmentFile> file) {
  if (!file || controller_->state().fileActionBusy) return;
  platform::spawn(scope_, runDetach(this, std::move(file), scope_.token()));
}

// Takes the screen as a plain pointer and the file as a shared one. The file stays alive through
// the wait for the answer, but the screen may not, and the token tells which it is.
platform::Future<void> ReportDetailScreen::runDetach(ReportDetailScreen* self,
                                                     std::shared_ptr<const AssessmentFile> file,
                                                     platform::CancellationToken token) {
  platform::Future<bool> asking = confirm(*self, {.title = "Remove file",
                                                  .message = removeReportFileQuestion(file->name),
                                                  .confirmLabel = "Remove",
                                                  .name = "remove_report_file_confirmation"});
  const bool confirmed = co_await asking;
  // The token is checked before self is used again: once it is cancelled, the screen may already
  // be destroyed. A declined question ends here as well.
  if (token.isCancelled() || !confirmed) co_return;
  platform::Future<void> removing = self->controller_->detachFile(file->id.value_or(""));
  co_await removing;
}

void ReportDetailScreen::showShareDialog() {
  if (!controller_->state().report) return;
  platform::spawn(scope_, runShare(this, scope_.token()));
}

platform::Future<void> ReportDetailScreen::runShare(ReportDetailScreen* self, platform::CancellationToken token) {
  // Holds its own pointer to the report, so the dialog keeps sharing the one it was opened for
  // even if the controller reloads meanwhile.
  const std::shared_ptr<const Report> report = self->controller_->state().report;
  const bool canManage = self->container_.read(canEditAssessmentsProvider);
  (void)token;
  platform::Future<void> shown = ShareDialog::show(*self, reportShareConfig(self->container_, report, canManage));
  // Nothing after this wait uses self, so the dialog may outlast the screen without a check of the
  // token.
  co_await shown;
}

// Without a report there is nothing to delete, and a deletion in progress must not open a second
// question.
void ReportDetailScreen::deleteReport() {
  if (!controller_->state().report || controller_->state().isDeleting) return;
  platform::spawn(scope_, runDelete(this, scope_.token()));
}

platform::Future<void> ReportDetailScreen::runDelete(ReportDetailScreen* self, platform::CancellationToken token) {
  platform::Future<bool> asking =
      confirm(*self, {.title = "Delete report",
                      .message = "Are you sure you want to delete this report? This action cannot be undone.",
                      .confirmLabel = "Delete",
                      .name = "delete_report_confirmation"});
  const bool confirmed = co_await asking;
  // The navigator below is looked up through the screen, so the token has to rule out a destroyed
  // screen first.
  if (token.isCancelled() || !confirmed) co_return;
  // The controller leaves the workspace once the report is gone, also when this view was rebuilt meanwhile.
  platform::spawn(self->scope_, self->controller_->deleteReport(platform::Navigator::of(*self)));
}

// Serves the back buttons of the desktop header, the mobile header and the status page, so they
// behave alike.
void ReportDetailScreen::handleBack() { navigateBack(*this, kReportsLocation); }

}  // namespace tessarel
