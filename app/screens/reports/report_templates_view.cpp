/*
 * Shows the report template screen by rebuilding its widget tree from fields: clicks, provider
 * changes and finished work alter state and call scheduleRebuild(), which folds requests into one
 * later rebuild(). The open editor and the chat panel are owned by the view and carried over from
 * build to build, because they hold state that the fields do not. Longer work runs in static
 * coroutines spawned on scope_, which check their token after each await before they touch the
 * view again. A new editorGeneration_ is what replaces the editor, and reconcileOpenEditor()
 * decides whether a record that changed underneath it is loaded or announced.
 */
#include "app/screens/reports/report_templates_view.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/togglebutton.h>

#include <string>
#include <utility>

#include "app/screens/reports/report_snippet_library_section.h"
#include "app/screens/reports/report_template_editor.h"
#include "app/screens/reports/report_view_parts.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/report_library_providers.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "app/widgets/layouts/owner_scope_badge.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/uploaded_files_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/company_brand_logos_section.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

// Pixel widths. The desktop and header thresholds are compared with the view's own width, whereas
// the phone layout depends on the window's, so a narrow view in a wide window gets the compact
// library but no bottom tabs.
constexpr int kDesktopWidth = 900;
constexpr int kNavigationWidth = 232;
constexpr int kHeaderRowWidth = 640;

Gtk::Image* icon(const std::string& name, int size = 16) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  // The pixel size takes precedence over the icon size given above, which lets one helper draw 16,
  // 20 and 32 pixel icons.
  image->set_pixel_size(size);
  return image;
}

Gtk::Spinner* smallSpinner(const std::string& name = "") {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(16, 16);
  if (!name.empty()) spinner->set_name(name);
  spinner->start();
  return spinner;
}

std::string libraryIcon(ReportLibraryView view) {
  switch (view) {
    case ReportLibraryView::templates:
      return "view-list-symbolic";
    case ReportLibraryView::logos:
      return "image-x-generic-symbolic";
    case ReportLibraryView::snippets:
      return "text-x-generic-symbolic";
  }
  return "";
}

// A muted box with one or two lines, for the empty and failed list.
Gtk::Widget* noticeBox(const ThemeData& theme, const std::string& name, const std::string& title,
                       const std::string& line, Color titleColor) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  box->set_name(name);
  box->set_margin_top(8);
  box->pack_start(*makeReportLabel(title, theme.textTheme.titleSmall, titleColor, {.name = name + "_title"}),
                  Gtk::PACK_SHRINK);
  // The failed list passes no second line, and then no empty label takes up space under the title.
  if (!line.empty()) {
    box->pack_start(
        *makeReportLabel(line, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant, {.name = name + "_line"}),
        Gtk::PACK_SHRINK);
  }
  return box;
}

// Changes a copy, so the theme's own style keeps its weight.
TextStyle semibold(TextStyle style) {
  style.fontWeight = 600;
  return style;
}

// Packs the three layout decisions into one number, so that two widths compare equal exactly when
// they call for the same layout. In a window that is not mobile, an own width of 1000 gives 2 + 4
// = 6, 700 gives 4 and 600 gives 0; going from 700 to 800 changes nothing.
int widthClassOf(int windowWidth, int ownWidth) {
  return (isMobileWidth(windowWidth) ? 1 : 0) + (ownWidth >= kDesktopWidth ? 2 : 0) +
         (ownWidth >= kHeaderRowWidth ? 4 : 0);
}

}  // namespace

// Staged files, uploads and their deletes live in `extraction_` and not in a provider bound here,
// so it gets its own callback to have them redrawn.
ReportTemplatesView::ReportTemplatesView(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      chatHost_(container),
      extraction_(container, [this] { scheduleRebuild(); }) {
  set_name("report_templates_view");
  // The library's writes are its controller's: rows built again find a delete that runs.
  controller_ = &platform::bindController(*this, container_, reportTemplatesControllerProvider,
                                          [this](ReportTemplatesController& work) {
                                            // runDelete() does not look at how the delete it
                                            // starts ends, so what the controller has to report
                                            // about its work is shown from here.
                                            for (const ScreenNotice& notice : work.takeNotices())
                                              showNoticeToast(*this, notice);
                                            scheduleRebuild();
                                          });
  const auto due = [this](const auto&) { scheduleRebuild(); };
  platform::bindProvider(*this, container_, companyRoleProvider, due);
  platform::bindProvider(*this, container_, companyProvider, due);
  // A new list can concern the open editor as well as the library's rows. Both calls may ask for a
  // rebuild, and scheduleRebuild() makes one of them.
  platform::bindProvider(*this, container_, reportTemplatesProvider, [this](const auto&) {
    reconcileOpenEditor();
    scheduleRebuild();
  });
  // A rebuild leads to a new allocation, which comes back here. Comparing width classes instead of
  // widths ends that circle, and it spares a rebuild for each pixel while the window is dragged.
  // The rebuild is scheduled and not run, so the tree does not change in the middle of an
  // allocation.
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const Gtk::Widget* window = get_toplevel();
    const int windowWidth = window ? window->get_allocated_width() : allocation.get_width();
    const int widthClass = widthClassOf(windowWidth, allocation.get_width());
    if (widthClass == lastWidthClass_) return;
    lastWidthClass_ = widthClass;
    scheduleRebuild();
  });
  scheduleRebuild();
}

// The bindings go first, so that no provider change can ask for a rebuild while the view is being
// taken down.
ReportTemplatesView::~ReportTemplatesView() {
  platform::unbindProviders(*this);
  chatHost_.releaseNow();
}

const std::optional<ReportTemplate>& ReportTemplatesView::editingTemplate() const { return editingTemplate_; }

// The editor's adapter wins while a stored template is open. The library and the editor for a new
// template, which has no id yet, share the default one; it is made on first use and then kept, so
// successive rebuilds pass on the same object.
std::shared_ptr<const TemplateChatAdapter> ReportTemplatesView::activeAdapter() {
  if (editorChatAdapter_) return editorChatAdapter_;
  if (!defaultChatAdapter_) defaultChatAdapter_ = std::make_shared<TemplateChatAdapter>(std::nullopt);
  return defaultChatAdapter_;
}

void ReportTemplatesView::selectLibrary(ReportLibraryView view) {
  if (view == selectedLibrary_) return;
  selectedLibrary_ = view;
  scheduleRebuild();
}

// Most callers are click handlers of buttons that rebuild() destroys, so the work has to wait
// until the handler has returned. The flag turns several requests into one build: selecting a
// library while a provider reports a change rebuilds once. Being tied to scope_, a pending rebuild
// does not outlive the view's work.
void ReportTemplatesView::scheduleRebuild() {
  if (rebuildDue_) return;
  rebuildDue_ = true;
  platform::runLater(scope_, [this] {
    // Cleared before the build, so that a request made while it runs schedules another one instead
    // of being swallowed.
    rebuildDue_ = false;
    rebuild();
  });
}

void ReportTemplatesView::rebuild() {
  // Both are owned by unique_ptr members and have to leave the old tree before it is discarded, or
  // they would be torn down with it. Lifting them out keeps typed text, scroll positions and the
  // conversation across rebuilds.
  for (Gtk::Widget* kept : {static_cast<Gtk::Widget*>(editor_.get()), static_cast<Gtk::Widget*>(chatPanel_.get())}) {
    if (kept && kept->get_parent()) kept->get_parent()->remove(*kept);
  }
  // The editor itself calls onClose, so closeTemplateEditor() only clears the flag, and the widget
  // is destroyed here, once that call has returned. It must also happen after the editor was taken
  // from its parent above.
  if (!editorOpen_) editor_.reset();
  discardChildren(*this);
  const ReportTemplateRights rights = ReportTemplateRights::of(container_.read(companyRoleProvider));
  const Gtk::Widget* window = get_toplevel();
  // GTK reports a width of 1 for a widget that has had no layout yet. The first build therefore
  // assumes a 1280 pixel window and, on the next line, gives the view the same width; when the
  // real sizes arrive, the size handler asks for another build if their class differs from the
  // last one seen.
  const int windowWidth = window && window->get_allocated_width() > 1 ? window->get_allocated_width() : 1280;
  const int ownWidth = get_allocated_width() > 1 ? get_allocated_width() : windowWidth;
  const bool mobile = isMobileWidth(windowWidth);
  Gtk::Widget* content = editorOpen_ ? buildEditorArea() : buildLibrary(rights, !mobile && ownWidth >= kDesktopWidth);
  if (!mobile) {
    pack_start(*content, true, true);
  } else {
    // The phone's two tabs: the content and the chat, switched by the bar at the bottom.
    auto* tabs = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    tabs->set_name("report_templates_mobile_tabs");
    tabs->pack_start(mobileTab_ == 0 ? *content : *buildChatTab(rights), true, true);
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    bar->set_homogeneous(true);
    const std::pair<const char*, const char*> entries[] = {{"Templates", "report_templates_tab_templates"},
                                                           {"Chat", "report_templates_tab_chat"}};
    for (int index = 0; index < 2; ++index) {
      auto* tab = Gtk::make_managed<Gtk::ToggleButton>(entries[index].first);
      tab->set_name(entries[index].second);
      // Has to come before the handler is connected: in GTK 3 set_active() emits "clicked" when it
      // changes the state, and a connected handler would then schedule a new rebuild from within
      // each rebuild.
      tab->set_active(index == mobileTab_);
      tab->signal_clicked().connect([this, index] {
        // A click on the current tab has already switched its toggle off, so a rebuild is needed
        // to show it pressed again.
        if (mobileTab_ == index) return scheduleRebuild();
        mobileTab_ = index;
        scheduleRebuild();
      });
      bar->pack_start(*tab, true, true);
    }
    tabs->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    tabs->pack_start(*bar, Gtk::PACK_SHRINK);
    pack_start(*tabs, true, true);
  }
  // GTK 3 widgets start out hidden, and each build makes new ones.
  show_all();
  // The chat follows each rebuild, so a changed role, a newly opened editor or a closed one
  // reaches it without a call of its own.
  platform::runAfterFrame(scope_, [this] { syncGlobalChat(); });
}

// Reads the role anew instead of taking the rights from rebuild(), because it runs after the frame
// and the role may have moved on by then. Without the write right the adapter is null, and the key
// falls back to the library's "template" session.
void ReportTemplatesView::syncGlobalChat() {
  const ReportTemplateRights rights = ReportTemplateRights::of(container_.read(companyRoleProvider));
  std::shared_ptr<const TemplateChatAdapter> adapter = rights.canWrite() ? activeAdapter() : nullptr;
  const std::string key = adapter ? adapter->sessionKey() : "template";
  // The app shell draws the panel over the hub's content.
  chatHost_.syncGlobalChat(adapter, isMobile(*this),
                           {.sessionKey = key, .mode = ChatPanelMode::primary, .shellHosted = true});
}

// On the desktop the navigation stays put and only the body beside it scrolls. In the compact form
// navigation and body share one column that scrolls as a whole, because stacked navigation would
// otherwise take height from the body for good.
Gtk::Widget* ReportTemplatesView::buildLibrary(const ReportTemplateRights& rights, bool desktop) {
  const std::shared_ptr<User>* company = container_.read(companyProvider).value();
  // A company that is still loading, failed to load or does not exist counts as none, so the logos
  // entry appears with the rebuild that follows once companyProvider has a value.
  const std::vector<ReportLibraryView> views = availableLibraryViews(company && *company);
  if (desktop) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    row->set_name("report_templates_desktop");
    Gtk::Widget* navigation = buildNavigation(views, false);
    navigation->set_size_request(kNavigationWidth, -1);
    row->pack_start(*navigation, Gtk::PACK_SHRINK);
    row->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), Gtk::PACK_SHRINK);
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->add(*buildLibraryBody(rights));
    row->pack_start(*scroll, true, true);
    return row;
  }
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name("report_templates_compact");
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(*buildNavigation(views, true), Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  column->pack_start(*buildLibraryBody(rights), Gtk::PACK_SHRINK);
  scroll->add(*column);
  return scroll;
}

Gtk::Widget* ReportTemplatesView::buildNavigation(const std::vector<ReportLibraryView>& views, bool compact) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* navigation = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  navigation->set_name("report_libraries_navigation");
  navigation->set_margin_start(16);
  navigation->set_margin_end(16);
  navigation->set_margin_top(16);
  navigation->set_margin_bottom(compact ? 12 : 16);
  auto* heading = Gtk::make_managed<Gtk::Box>(compact ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, 8);
  heading->pack_start(*makeReportLabel("Report libraries", theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                       {.name = "report_libraries_title"}),
                      compact ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  auto* badge = Gtk::make_managed<OwnerScopeBadge>(container_);
  badge->set_halign(compact ? Gtk::ALIGN_END : Gtk::ALIGN_START);
  heading->pack_start(*badge, Gtk::PACK_SHRINK);
  navigation->pack_start(*heading, Gtk::PACK_SHRINK);

  // A row of toggles stands in for a segmented control; the desktop's entries are a column of the same.
  auto* entries =
      Gtk::make_managed<Gtk::Box>(compact ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, compact ? 0 : 4);
  entries->set_homogeneous(compact);
  if (compact) entries->get_style_context()->add_class("linked");
  for (const ReportLibraryView view : views) {
    auto* entry = Gtk::make_managed<Gtk::ToggleButton>();
    entry->set_name("report_library_" + libraryKey(view));
    const bool selected = view == selectedLibrary_;
    // Set before the handler below is connected, for the same reason as on the phone's tabs:
    // set_active() itself emits "clicked".
    entry->set_active(selected);
    if (!compact) entry->set_relief(selected ? Gtk::RELIEF_NORMAL : Gtk::RELIEF_NONE);
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    face->pack_start(*icon(libraryIcon(view)), Gtk::PACK_SHRINK);
    auto* label = makeReportLabel(libraryLabel(view, compact),
                                  selected ? semibold(theme.textTheme.labelLarge) : theme.textTheme.labelLarge,
                                  theme.colorScheme.onSurface, {.name = "report_library_label_" + libraryKey(view)});
    face->pack_start(*label, Gtk::PACK_SHRINK);
    if (compact) face->set_halign(Gtk::ALIGN_CENTER);
    entry->add(*face);
    entry->signal_clicked().connect([this, view] {
      // The toggle flips itself; the selection is what the next build shows.
      if (view == selectedLibrary_) return scheduleRebuild();
      selectLibrary(view);
    });
    entries->pack_start(*entry, compact ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  }
  navigation->pack_start(*entries, Gtk::PACK_SHRINK);
  return navigation;
}

// Only the selected library is built, and the others cost nothing until they are chosen. The name
// carries the library's key, for example "report_library_body_logos".
Gtk::Widget* ReportTemplatesView::buildLibraryBody(const ReportTemplateRights& rights) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  body->set_name("report_library_body_" + libraryKey(selectedLibrary_));
  body->set_margin_start(24);
  body->set_margin_end(24);
  body->set_margin_top(20);
  body->set_margin_bottom(24);
  switch (selectedLibrary_) {
    case ReportLibraryView::templates:
      body->pack_start(*buildTemplatesHeader(rights), Gtk::PACK_SHRINK);
      body->pack_start(*buildUploadSection(rights), Gtk::PACK_SHRINK);
      body->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
      body->pack_start(*buildSavedTemplates(rights), Gtk::PACK_SHRINK);
      break;
    case ReportLibraryView::logos: {
      const std::shared_ptr<User>* company = container_.read(companyProvider).value();
      // The logos belong to a company, so without a loaded one the body stays empty.
      if (!company || !*company) break;
      CompanyBrandLogosSectionOptions options;
      options.companyId = (*company)->id.value_or("");
      // Stricter than canWrite(), which also holds for an account without a company role; such an
      // account sees the logos without being able to edit them.
      options.canEdit = rights.isCompanyAdmin;
      options.onToast = [this](BrandLogoToastLevel level, const std::string& message) {
        if (level == BrandLogoToastLevel::success) {
          showSuccessToast(*this, message);
        } else {
          showErrorToast(*this, message);
        }
      };
      body->pack_start(*Gtk::make_managed<CompanyBrandLogosSection>(container_, std::move(options),
                                                                    ThemeStyleProvider::currentTheme()),
                       Gtk::PACK_SHRINK);
      break;
    }
    case ReportLibraryView::snippets:
      // The section receives the write right as a plain flag, so a changed role reaches it through
      // the rebuild that companyRoleProvider triggers.
      body->pack_start(*Gtk::make_managed<ReportSnippetLibrarySection>(container_, rights.canWrite()),
                       Gtk::PACK_SHRINK);
      break;
  }
  return body;
}

Gtk::Widget* ReportTemplatesView::buildTemplatesHeader(const ReportTemplateRights& rights) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // Unlike rebuild(), this has no fallback for a width not known yet: before the first layout the
  // width is 1 and the header stacks. The step at 640 has its own bit in widthClassOf(), without
  // which crossing that width would not bring the header up to date.
  const bool row = !isMobile(*this) && get_allocated_width() >= kHeaderRowWidth;
  auto* header = Gtk::make_managed<Gtk::Box>(row ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, 12);
  header->set_name("report_templates_header");
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  text->pack_start(*makeReportLabel("Templates", theme.textTheme.titleLarge, theme.colorScheme.onSurface,
                                    {.name = "report_templates_title"}),
                   Gtk::PACK_SHRINK);
  text->pack_start(*makeReportLabel("Reusable report structures and appearance presets.", theme.textTheme.bodyMedium,
                                    theme.colorScheme.onSurfaceVariant, {.name = "report_templates_subtitle"}),
                   Gtk::PACK_SHRINK);
  header->pack_start(*text, row ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  if (rights.canWrite()) {
    auto* create = Gtk::make_managed<Gtk::Button>("New template");
    create->set_name("report_template_new");
    // While the layouts for an editor are loading, the button is disabled and shows a spinner.
    // openTemplateEditor() checks the same flag, because a second click can come before the
    // rebuild that disables the button.
    create->set_sensitive(!openingEditor_);
    if (openingEditor_) {
      create->set_image(*smallSpinner());
    } else {
      create->set_image(*icon("list-add-symbolic"));
    }
    create->set_always_show_image(true);
    create->set_halign(row ? Gtk::ALIGN_END : Gtk::ALIGN_START);
    create->set_valign(Gtk::ALIGN_CENTER);
    create->signal_clicked().connect([this] { openTemplateEditor(std::nullopt); });
    header->pack_start(*create, Gtk::PACK_SHRINK);
  }
  return header;
}

Gtk::Widget* ReportTemplatesView::buildSavedTemplates(const ReportTemplateRights& rights) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  section->set_name("report_templates_saved");
  section->pack_start(*makeReportLabel("Saved templates", theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                       {.name = "report_templates_saved_title"}),
                      Gtk::PACK_SHRINK);
  const auto& state = container_.read(reportTemplatesProvider);
  // The section's title is already in place, so it stays visible whether the list is loaded,
  // failed or still loading. The callbacks capture local variables by reference and may only be
  // used during this call.
  state.when(
      [&](const std::vector<std::shared_ptr<ReportTemplate>>& templates) {
        if (templates.empty()) {
          section->pack_start(
              *noticeBox(theme, "report_templates_empty", "No saved templates",
                         "Extract one from a source file above or create one manually.", theme.colorScheme.onSurface),
              Gtk::PACK_SHRINK);
          return;
        }
        for (std::size_t index = 0; index < templates.size(); ++index) {
          // Separators stand between rows only: three templates get two of them.
          if (index > 0) section->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
          section->pack_start(*buildTemplateRow(*templates[index], rights.canWrite()), Gtk::PACK_SHRINK);
        }
      },
      [&](const platform::AsyncError& error) {
        section->pack_start(*noticeBox(theme, "report_templates_error", "Failed to load templates: " + error.message(),
                                       "", theme.colorScheme.error),
                            Gtk::PACK_SHRINK);
      },
      [&] {
        auto* spinner = smallSpinner("report_templates_loading");
        spinner->set_halign(Gtk::ALIGN_CENTER);
        section->pack_start(*spinner, Gtk::PACK_SHRINK);
      });
  return section;
}

// Has three outcomes: a system template ends with a lock, a row without the write right ends after
// its text, and the rest get the edit and delete buttons. The system check comes first, so owners
// and admins see the lock too.
Gtk::Widget* ReportTemplatesView::buildTemplateRow(const ReportTemplate& value, bool canWrite) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool system = isSystemTemplate(value);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name("report_template_row_" + value.id);
  row->set_margin_top(6);
  row->set_margin_bottom(6);
  auto* kind = icon(system ? "emblem-system-symbolic" : "x-office-document-symbolic", 20);
  kind->set_valign(Gtk::ALIGN_START);
  row->pack_start(*kind, Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  text->pack_start(
      *makeReportLabel(templateDisplayName(value), semibold(theme.textTheme.titleSmall), theme.colorScheme.onSurface,
                       {.lines = 1, .name = "report_template_name_" + value.id}),
      Gtk::PACK_SHRINK);
  if (!value.description.empty()) {
    text->pack_start(*makeReportLabel(value.description, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                                      {.lines = 2, .name = "report_template_description_" + value.id}),
                     Gtk::PACK_SHRINK);
  }
  row->pack_start(*text, true, true);
  if (system) {
    auto* lock = icon("changes-prevent-symbolic");
    lock->set_name("report_template_lock_" + value.id);
    lock->set_tooltip_text("System template (read only)");
    row->pack_start(*lock, Gtk::PACK_SHRINK);
    return row;
  }
  if (!canWrite) return row;
  auto* edit = Gtk::make_managed<Gtk::Button>();
  edit->set_name("report_template_edit_" + value.id);
  edit->set_tooltip_text("Edit");
  edit->set_image(*icon("document-edit-symbolic"));
  edit->set_relief(Gtk::RELIEF_NONE);
  edit->set_valign(Gtk::ALIGN_CENTER);
  edit->set_sensitive(!openingEditor_);
  // The handler holds its own copy of the record, because the provider may replace the list this
  // row was built from before the button is clicked.
  edit->signal_clicked().connect([this, value] { openTemplateEditor(value); });
  row->pack_start(*edit, Gtk::PACK_SHRINK);
  auto* remove = Gtk::make_managed<Gtk::Button>();
  remove->set_name("report_template_delete_" + value.id);
  remove->set_tooltip_text("Delete");
  remove->set_image(*icon("user-trash-symbolic"));
  remove->set_relief(Gtk::RELIEF_NONE);
  remove->set_valign(Gtk::ALIGN_CENTER);
  remove->get_style_context()->add_class("destructive-action");
  remove->set_sensitive(!controller_->isDeleting(value.id));
  remove->signal_clicked().connect([this, value] { deleteTemplate(value); });
  row->pack_start(*remove, Gtk::PACK_SHRINK);
  return row;
}

// The checks go from least to most known. A role still loading shows a spinner; a role that failed
// to load is resolved but gives no write right, so it ends at the read-only text instead of
// waiting for good; only a user who may write gets the panel.
Gtk::Widget* ReportTemplatesView::buildChatTab(const ReportTemplateRights& rights) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* tab = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  tab->set_name("report_templates_chat_tab");
  tab->set_valign(Gtk::ALIGN_CENTER);
  tab->set_halign(Gtk::ALIGN_CENTER);
  if (!rights.roleResolved) {
    tab->pack_start(*smallSpinner("report_templates_chat_loading"), Gtk::PACK_SHRINK);
    return tab;
  }
  if (!rights.canWrite()) {
    tab->set_name("report_templates_chat_read_only");
    tab->set_margin_start(24);
    tab->set_margin_end(24);
    tab->pack_start(*icon("changes-prevent-symbolic", 32), Gtk::PACK_SHRINK);
    tab->pack_start(
        *makeReportLabel("Company templates are read only", theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                         {.centred = true, .name = "report_templates_read_only_title"}),
        Gtk::PACK_SHRINK);
    tab->pack_start(*makeReportLabel("Only company owners and admins can extract or edit company templates.",
                                     theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant,
                                     {.centred = true, .name = "report_templates_read_only_line"}),
                    Gtk::PACK_SHRINK);
    return tab;
  }
  const std::shared_ptr<const TemplateChatAdapter> adapter = activeAdapter();
  // While the session key stays the same, the panel of the last build is returned with its
  // conversation intact. Opening the editor of a stored template changes the key and makes a new
  // panel. The one it replaces was taken out of the tree at the start of rebuild(), so no parent
  // still holds it when it is destroyed.
  if (!chatPanel_ || chatPanelKey_ != adapter->sessionKey()) {
    // One panel per session: "template" and "template:<id>" are different conversations.
    chatPanel_ = std::make_unique<FloatingChatPanel>(
        container_, FloatingChatPanelOptions{
                        .embedded = true, .assetsDir = bundleAssetPath(""), .name = "report_templates_chat_panel"});
    // The embedded panel fills its tab, so the size it may use is its own allocation. The raw
    // pointer is sound because the signal belongs to the panel and its handler goes away with it.
    chatPanel_->signal_size_allocate().connect([panel = chatPanel_.get()](Gtk::Allocation& allocation) {
      panel->setAvailableSize(
          {static_cast<double>(allocation.get_width()), static_cast<double>(allocation.get_height())});
    });
    chatPanelKey_ = adapter->sessionKey();
    chatPanel_->setConversation(chatPanelKey_, adapter);
  }
  return chatPanel_.get();
}

// Returns the same editor for as long as the generation stands, which is what keeps unsaved input
// through rebuilds. With editorGeneration_ at 2 and editorBuiltFor_ at 1 a new editor is made and
// both become 2; later rebuilds find them equal.
Gtk::Widget* ReportTemplatesView::buildEditor() {
  if (editor_ && editorBuiltFor_ == editorGeneration_) return editor_.get();
  // The previous generation's editor goes first, with its controllers and its work.
  editor_.reset();
  // The record and the layouts are copied into the editor, but `editorTab_` is passed by
  // reference. An editor that replaces this one after a save therefore opens on the tab the user
  // was on.
  editor_ = std::make_unique<ReportTemplateEditor>(
      container_, editingTemplate_, renderTemplates_, editorTab_,
      ReportTemplateEditorCallbacks{.onClose = [this] { closeTemplateEditor(); },
                                    .onSaved = [this](ReportTemplate saved) { handleTemplateSaved(std::move(saved)); },
                                    .onShowChat =
                                        [this] {
                                          // Only the phone layout reads mobileTab_, so on wider
                                          // windows this changes nothing that is drawn.
                                          mobileTab_ = 1;
                                          scheduleRebuild();
                                        }});
  editor_->set_name("report_template_editor_" + std::to_string(editorGeneration_));
  editorBuiltFor_ = editorGeneration_;
  return editor_.get();
}

// Without the write right the whole guide is still built, with its buttons disabled and a note at
// the end that says why. What it draws comes from `extraction_`, whose callback schedules a
// rebuild.
Gtk::Widget* ReportTemplatesView::buildUploadSection(const ReportTemplateRights& rights) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  const bool canWrite = rights.canWrite();
  const std::vector<StagedTemplateFile>& staged = extraction_.pendingFiles();
  auto* guide = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  guide->set_name("report_template_extraction");
  guide->pack_start(*makeReportLabel("Extract from file", theme.textTheme.titleMedium, scheme.onSurface),
                    Gtk::PACK_SHRINK);
  guide->pack_start(*makeReportLabel("Use a finished report as the source. The agent will identify its structure, "
                                     "writing guidance, and visual treatment.",
                                     theme.textTheme.bodySmall, scheme.onSurfaceVariant),
                    Gtk::PACK_SHRINK);
  // Adds a numbered row to the guide and returns its text column, so that the caller can put the
  // step's own controls below the text.
  const auto step = [&](const std::string& marker, const std::string& title, const std::string& line,
                        const std::string& name) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_name(name);
    auto* markerLabel =
        makeReportLabel(marker, semibold(theme.textTheme.titleSmall), scheme.primary, {.name = name + "_marker"});
    markerLabel->set_valign(Gtk::ALIGN_START);
    row->pack_start(*markerLabel, Gtk::PACK_SHRINK);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    column->pack_start(*makeReportLabel(title, theme.textTheme.titleSmall, scheme.onSurface), Gtk::PACK_SHRINK);
    column->pack_start(
        *makeReportLabel(line, theme.textTheme.bodySmall, scheme.onSurfaceVariant, {.name = name + "_line"}),
        Gtk::PACK_SHRINK);
    row->pack_start(*column, true, true);
    guide->pack_start(*row, Gtk::PACK_SHRINK);
    return column;
  };
  // One staged file is enough to turn the marker into a check mark and the button below into "Add
  // more files"; deleting the last one turns both back.
  Gtk::Box* first = step(staged.empty() ? "1" : "✓", "Add source files", "PDF, DOCX, XLSX, XLS or CSV files.",
                         "report_template_extraction_step_1");
  auto* pick = Gtk::make_managed<Gtk::Button>(staged.empty() ? "Choose files" : "Add more files");
  pick->set_name("report_template_extraction_pick");
  pick->set_halign(Gtk::ALIGN_START);
  // A second selection cannot start from this button while an upload runs; the spinner in place of
  // the icon shows why.
  pick->set_sensitive(canWrite && !extraction_.uploading());
  if (extraction_.uploading()) {
    pick->set_image(*smallSpinner("report_template_extraction_uploading"));
  } else {
    pick->set_image(*icon("document-open-symbolic"));
  }
  pick->set_always_show_image(true);
  pick->signal_clicked().connect([this] { pickFiles(); });
  first->pack_start(*pick, Gtk::PACK_SHRINK);
  for (const StagedTemplateFile& file : staged)
    first->pack_start(*buildPendingFileRow(file, canWrite), Gtk::PACK_SHRINK);

  Gtk::Box* second =
      step("2", "Create the template", extractionStatusLine(staged.size()), "report_template_extraction_step_2");
  auto* extract = Gtk::make_managed<Gtk::Button>(extractionButtonLabel(staged.size()));
  extract->set_name("report_template_extraction_start");
  // The button shows what canExtract() said when it was built. extractTemplate() asks again at the
  // click, since the staged files may have changed in between.
  extract->set_sensitive(canWrite && extraction_.canExtract());
  extract->get_style_context()->add_class("suggested-action");
  extract->signal_clicked().connect([this] { extractTemplate(); });
  second->pack_start(*extract, Gtk::PACK_SHRINK);
  second->pack_start(*makeReportLabel(extractionHint(staged.size()), theme.textTheme.bodySmall, scheme.onSurfaceVariant,
                                      {.name = "report_template_extraction_hint"}),
                     Gtk::PACK_SHRINK);
  if (!canWrite) {
    auto* note = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    note->pack_start(*icon("dialog-information-symbolic"), Gtk::PACK_SHRINK);
    note->pack_start(*makeReportLabel("Company templates are read only. Only company owners and admins can extract "
                                      "or create templates.",
                                      theme.textTheme.bodySmall, scheme.onSurfaceVariant,
                                      {.name = "report_template_extraction_read_only"}),
                     true, true);
    guide->pack_start(*note, Gtk::PACK_SHRINK);
  }
  return guide;
}

Gtk::Widget* ReportTemplatesView::buildPendingFileRow(const StagedTemplateFile& file, bool canWrite) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("report_template_staged_" + file.id);
  row->pack_start(*icon(stagedFileIcon(file.file.name())), Gtk::PACK_SHRINK);
  row->pack_start(*makeReportLabel(file.file.name(), theme.textTheme.bodyMedium, theme.colorScheme.onSurface,
                                   {.lines = 1, .name = "report_template_staged_name_" + file.id}),
                  true, true);
  // Tests whether the length is known, not whether it is zero; a file of unknown length simply
  // shows no size.
  if (file.length) {
    row->pack_start(
        *makeReportLabel(formatByteSize(*file.length), theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant),
        Gtk::PACK_SHRINK);
  }
  auto* remove = Gtk::make_managed<Gtk::Button>();
  remove->set_name("report_template_staged_delete_" + file.id);
  remove->set_tooltip_text("Delete uploaded file");
  remove->set_relief(Gtk::RELIEF_NONE);
  remove->set_image(*icon("user-trash-symbolic"));
  remove->get_style_context()->add_class("destructive-action");
  remove->set_sensitive(canWrite && !extraction_.isDeleting(file.id));
  // Captures the id alone, because `file` refers to an entry of the staged list that may be gone
  // by the time of the click.
  remove->signal_clicked().connect([this, id = file.id] { deletePendingFile(id); });
  row->pack_start(*remove, Gtk::PACK_SHRINK);
  return row;
}

void ReportTemplatesView::pickFiles() { platform::spawn(scope_, runPick(this, scope_.token())); }

// Static, with the view passed as a pointer: the view may be destroyed during an await, and the
// token is the way to find out without touching `self`. When no file selector is installed, it
// ends without a message.
platform::Future<void> ReportTemplatesView::runPick(ReportTemplatesView* self, platform::CancellationToken token) {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector) co_return;
  auto picking = FilePickerLock::pickFiles(
      *selector, {.type = PickerFileType::custom,
                  .allowedExtensions = std::vector<std::string>{"pdf", "docx", "xlsx", "csv", "xls"}});
  std::vector<PlatformFile> files = co_await picking;
  // The token is checked first because after a cancellation `self` must not be used. An empty
  // list, as when the dialog is dismissed, ends here without an upload or a toast.
  if (token.isCancelled() || files.empty()) co_return;
  self->uploadPlatformFiles(std::move(files));
}

// Starts the upload as work of its own on scope_, so the coroutine that picked the files can
// finish without waiting for it.
void ReportTemplatesView::uploadPlatformFiles(std::vector<PlatformFile> files) {
  platform::spawn(scope_, runUpload(this, std::move(files), scope_.token()));
}

platform::Future<void> ReportTemplatesView::runUpload(ReportTemplatesView* self, std::vector<PlatformFile> files,
                                                      platform::CancellationToken token) {
  auto uploading = self->extraction_.uploadFiles(std::move(files));
  const std::size_t uploaded = co_await uploading;
  // Zero uploaded files gives no success message. The rows and the spinner do not depend on this
  // coroutine, as they follow the extraction's own callback.
  if (token.isCancelled() || uploaded == 0) co_return;
  showSuccessToast(*self, uploadedFilesText(uploaded));
}

void ReportTemplatesView::deletePendingFile(std::string id) {
  // Stops a second dialog for a file whose delete already runs; runDeleteFile() asks again once
  // the user has answered.
  if (extraction_.isDeleting(id)) return;
  platform::spawn(scope_, runDeleteFile(this, std::move(id), scope_.token()));
}

platform::Future<void> ReportTemplatesView::runDeleteFile(ReportTemplatesView* self, std::string id,
                                                          platform::CancellationToken token) {
  // The name is copied out before the dialog opens, since the staged list can change while the
  // user decides and a reference into it might not survive.
  std::string name;
  for (const StagedTemplateFile& file : self->extraction_.pendingFiles()) {
    if (file.id == id) name = file.file.name();
  }
  platform::Future<bool> asking = confirm(*self, {.title = "Delete file?",
                                                  .message = "Delete \"" + name + "\"?",
                                                  .confirmLabel = "Delete",
                                                  .filledConfirm = true,
                                                  .name = "delete_report_template_file"});
  const bool confirmed = co_await asking;
  // The answer can take any length of time, so the state is checked anew: the delete may have been
  // started by another confirmation in the meantime.
  if (token.isCancelled() || !confirmed || self->extraction_.isDeleting(id)) co_return;
  auto deleting = self->extraction_.deleteFile(id);
  const std::optional<ReportActionOutcome> outcome = co_await deleting;
  // No outcome means there is nothing to tell the user.
  if (token.isCancelled() || !outcome) co_return;
  showActionOutcome(*self, *outcome);
}

// Guards the click itself, as the button's state dates from the last rebuild.
void ReportTemplatesView::extractTemplate() {
  if (!extraction_.canExtract()) return;
  platform::spawn(scope_, runExtract(this, scope_.token()));
}

platform::Future<void> ReportTemplatesView::runExtract(ReportTemplatesView* self, platform::CancellationToken token) {
  // The guide is part of the library, and with no editor open activeAdapter() gives the default
  // "template" session, so the request goes to the library's conversation and not to that of a
  // single template.
  auto sending = self->extraction_.extract(self->activeAdapter());
  const ReportActionOutcome outcome = co_await sending;
  if (token.isCancelled()) co_return;
  if (!outcome.succeeded) {
    showErrorToast(*self, outcome.toast);
    co_return;
  }
  // Only an accepted request reveals the chat, where the agent's work can be followed. After a
  // failure the user stays with the staged files and can try again.
  self->openExtractionChat();
}

// On a phone the chat is a tab of this screen. Elsewhere it is the floating panel drawn by the app
// shell over the whole window, which is why the window's size and not the view's is given as the
// space it has.
void ReportTemplatesView::openExtractionChat() {
  if (isMobile(*this)) {
    mobileTab_ = 1;
    scheduleRebuild();
    return;
  }
  const Gtk::Widget* window = get_toplevel();
  const Size2D available{window ? static_cast<double>(window->get_allocated_width()) : 0.0,
                         window ? static_cast<double>(window->get_allocated_height()) : 0.0};
  container_.notifier(floatingChatPanelControllerProvider).setMinimized(false, available);
}

void ReportTemplatesView::deleteTemplate(ReportTemplate value) {
  platform::spawn(scope_, runDelete(this, std::move(value), scope_.token()));
}

// The record is taken by value, so it lives in the coroutine's frame while the dialog is open,
// even if the row and the list it came from are replaced.
platform::Future<void> ReportTemplatesView::runDelete(ReportTemplatesView* self, ReportTemplate value,
                                                      platform::CancellationToken token) {
  platform::Future<bool> asking = confirm(*self, {.title = "Delete template?",
                                                  .message = "Delete \"" + templateDisplayName(value) + "\"?",
                                                  .confirmLabel = "Delete",
                                                  .filledConfirm = true,
                                                  .name = "delete_report_template"});
  const bool confirmed = co_await asking;
  if (token.isCancelled() || !confirmed) co_return;
  // Started as separate work and not awaited. The controller keeps track of the delete, and its
  // binding in the constructor redraws the rows.
  platform::spawn(self->scope_, self->controller_->deleteTemplate(std::move(value)));
}

// Without a record this opens the form for a new template. The flag is set before the work is
// spawned, so a second click while the layouts load does nothing.
void ReportTemplatesView::openTemplateEditor(std::optional<ReportTemplate> existing) {
  if (openingEditor_) return;
  openingEditor_ = true;
  scheduleRebuild();
  platform::spawn(scope_, runOpenEditor(this, std::move(existing), scope_.token()));
}

platform::Future<void> ReportTemplatesView::runOpenEditor(ReportTemplatesView* self,
                                                          std::optional<ReportTemplate> existing,
                                                          platform::CancellationToken token) {
  auto loading = self->controller_->loadRenderTemplates();
  // failureOf() hands the exception over as a value instead of throwing it here. The flag below is
  // therefore cleared after a failure as well; otherwise the new and edit buttons would stay
  // disabled.
  const std::exception_ptr failure = co_await platform::failureOf(loading);
  if (token.isCancelled()) co_return;
  self->openingEditor_ = false;
  // The rebuild may be requested before the fields below are set because it is deferred and no
  // await follows, so it runs when all of them are in place.
  self->scheduleRebuild();
  if (failure) {
    showErrorToast(*self, "Could not load report layouts");
    co_return;
  }
  // A new editor starts on the phone's content tab and on its own Content tab, whatever was shown
  // last.
  self->mobileTab_ = 0;
  self->editorTab_ = 0;
  // Has to read the id before the record is moved away in the next statement. A new template gets
  // no adapter of its own and uses the default one.
  self->editorChatAdapter_ =
      existing ? std::make_shared<TemplateChatAdapter>(std::optional<std::string>(existing->id)) : nullptr;
  self->editingTemplate_ = std::move(existing);
  // Reached only when the load did not fail, so get() returns the layouts and does not throw.
  self->renderTemplates_ = loading.get();
  self->editorOpen_ = true;
  // Makes buildEditor() drop the last editor even when the same template is opened again, so
  // nothing typed earlier comes back.
  ++self->editorGeneration_;
}

// Forgets all that belongs to the open record, the pending notice included, so a change announced
// for one template cannot show up over the next. The editor widget is still alive at this point,
// but it works on its own copies of the record and the layouts.
void ReportTemplatesView::closeTemplateEditor() {
  editorOpen_ = false;
  storedChange_.reset();
  keptOver_.reset();
  editingTemplate_.reset();
  editorChatAdapter_.reset();
  renderTemplates_.clear();
  scheduleRebuild();
}

// After a create this is where the form gets its first stored record: the next editor edits that
// id instead of creating again, and the chat moves from "template" to "template:<id>".
void ReportTemplatesView::handleTemplateSaved(ReportTemplate saved) {
  // The save moved the library's counter itself.
  loadStoredTemplate(std::move(saved));
}

// Compares the open record with its entry in the list just received. A new template has no entry
// to look for, and a list without a value decides nothing. If the id is no longer listed, the loop
// ends and the editor stays as it is.
void ReportTemplatesView::reconcileOpenEditor() {
  if (!editorOpen_ || !editingTemplate_) return;
  const auto* list = container_.read(reportTemplatesProvider).value();
  if (!list) return;
  for (const std::shared_ptr<ReportTemplate>& fresh : *list) {
    if (fresh->id != editingTemplate_->id) continue;
    if (sameTemplateSnapshot(*editingTemplate_, *fresh)) return;
    // The user has already chosen to go on over exactly this version, so it is not announced
    // again. Say A is open and B was declined: another list with B stays silent, while one with C
    // brings the notice back.
    if (keptOver_ && sameTemplateSnapshot(*keptOver_, *fresh)) return;
    // Edits not saved yet stay: the user hears that the stored template changed and loads it or goes on.
    if (editor_ && editor_->hasUnsavedEdits()) {
      // The generation is left alone, so the rebuild puts the notice above the same editor with
      // its edits intact.
      storedChange_ = *fresh;
      scheduleRebuild();
      return;
    }
    // With nothing unsaved there is nothing to lose, and the fresh record replaces the open one
    // without asking.
    loadStoredTemplate(*fresh);
    return;
  }
}

// Takes the record by value on purpose: the notice's button passes *storedChange_, which the first
// statement resets, so a reference would be left without its record. The generation change makes
// the next rebuild replace the editor; until then the old one stays alive, which matters when it
// is the one reporting a save.
void ReportTemplatesView::loadStoredTemplate(ReportTemplate fresh) {
  storedChange_.reset();
  keptOver_.reset();
  // Copies the id out before `fresh` is moved from.
  editorChatAdapter_ = std::make_shared<TemplateChatAdapter>(std::optional<std::string>(fresh.id));
  editingTemplate_ = std::move(fresh);
  ++editorGeneration_;
  scheduleRebuild();
}

// Remembers the declined version for reconcileOpenEditor(). `editingTemplate_` remains the record
// the editor was opened with.
void ReportTemplatesView::keepEditing() {
  keptOver_ = std::move(storedChange_);
  // A moved-from optional still counts as holding a value, so without this reset the notice would
  // stay.
  storedChange_.reset();
  scheduleRebuild();
}

// Wraps the editor in a column only while a change is waiting for an answer. The column is new in
// each build, but the editor in it is the same widget, which rebuild() released from its former
// parent beforehand.
Gtk::Widget* ReportTemplatesView::buildEditorArea() {
  Gtk::Widget* editor = buildEditor();
  if (!storedChange_) return editor;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* notice = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  notice->set_name("report_template_stored_changed");
  notice->property_margin() = 12;
  notice->pack_start(*makeReportLabel("This template was changed since you opened it. Your edits are not saved yet.",
                                      theme.textTheme.bodyMedium, theme.colorScheme.onSurface,
                                      {.name = "report_template_stored_changed_text"}),
                     true, true);
  auto* load = Gtk::make_managed<Gtk::Button>("Load saved version");
  load->set_name("report_template_stored_changed_load");
  load->signal_clicked().connect([this] {
    // The button remains until the deferred rebuild, so a click can still arrive after the pending
    // change was cleared.
    if (storedChange_) loadStoredTemplate(*storedChange_);
  });
  auto* keep = Gtk::make_managed<Gtk::Button>("Keep editing");
  keep->set_name("report_template_stored_changed_keep");
  keep->get_style_context()->add_class("suggested-action");
  keep->signal_clicked().connect([this] { keepEditing(); });
  // pack_end() fills from the right, so the button packed first stands outermost: "Load saved
  // version" appears to the left of "Keep editing".
  notice->pack_end(*keep, Gtk::PACK_SHRINK);
  notice->pack_end(*load, Gtk::PACK_SHRINK);
  column->pack_start(*notice, Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  column->pack_start(*editor, true, true);
  return column;
}

}  // namespace tessarel
