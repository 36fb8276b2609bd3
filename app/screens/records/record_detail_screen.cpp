/*
 * Shows one record in full: title, audio, summary, transcript, mindmap and chat, with overview
 * tabs on wide windows and a bottom tab bar on phones. Changes of the records list, theme, layout,
 * audio URL or the controller's work ask rebuildLater_ for a rebuild, which resolves record_ and
 * draws everything but the embedded chat panel anew. Renaming, speaker names and summaries open a
 * dialog in a coroutine on scope_ and hand the answer to the controller, which does the writing
 * and reports back through showWork. Widgets made in a rebuild must not be used past the next one.
 */
#include "app/screens/records/record_detail_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <chrono>
#include <exception>
#include <utility>
#include <vector>

#include "app/core/record_permissions.h"
#include "app/core/route_paths.h"
#include "app/router/page_actions_provider.h"
#include "app/screens/records/record_detail_dialogs.h"
#include "app/screens/records/record_share.h"
#include "app/services/records/diarized_transcript.h"
#include "app/services/records/record_bundle.h"
#include "app/services/records/record_detail_controller.h"
#include "app/services/records/record_summary_generation.h"
#include "app/services/records/records_list_provider.h"
#include "app/widgets/audio_player_bar.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "app/widgets/html_summary_view.h"
#include "app/widgets/mindmap/mermaid_mindmap.h"
#include "app/widgets/share/share_dialog.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/clipboard.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/tab_bar.h"
#include "shared/src/widgets/tab_controller.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;
using RecordsValue = platform::AsyncValue<std::vector<RecordItem>>;
using UrlValue = platform::AsyncValue<std::string>;

void toast(Gtk::Widget& context, const std::string& text, UserNotificationSeverity severity) {
  (void)showToast(context, text, {.severity = severity});
}

Gtk::Box* card(const std::string& name) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  box->set_name(name);
  box->get_style_context()->add_class("content_card");
  box->set_margin_top(8);
  box->set_border_width(12);
  return box;
}

// The spinner is started here, and the row offers no means to stop it: it goes when the next
// rebuild replaces it.
Gtk::Widget* spinnerRow(const std::string& text, int size, const std::string& name) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name(name);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(size, size);
  spinner->start();
  row->pack_start(*spinner, false, false);
  row->pack_start(*makeStyledLabel(text, theme.textTheme.bodyMedium, theme.colorScheme.onSurface), false, false);
  return row;
}

}  // namespace

// Builds only the frame: the stack, the bottom bar and the bindings. The record's own widgets come
// from rebuild, which the handlers below request through rebuildLater_. body_ must exist before
// bindController is called on it, and the first showWork runs before pages_ is made, which is why
// showWork tests that pointer.
RecordDetailScreen::RecordDetailScreen(platform::ProviderContainer& container, std::string recordId,
                                       std::optional<RecordItem> handedOver)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      recordId_(std::move(recordId)),
      handedOver_(std::move(handedOver)),
      chatHost_(container) {
  set_name("record_detail_screen");
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body_->set_name("record_detail_body");
  // The record's writes are its controller's: a screen built again finds one that runs. Bound on the body, whose
  // bindings stay while the screen's own follow the audio.
  controller_ = &platform::bindController(*body_, container_, recordDetailControllerProvider(recordId_),
                                          [this](RecordDetailController& work) {
                                            controller_ = &work;  // the first show runs before bindController returns
                                            for (const ScreenNotice& notice : work.takeNotices())
                                              showNoticeToast(*this, notice);
                                            showWork();
                                          });
  shownSummaries_ = controller_->summariesStarted();
  pages_ = Gtk::make_managed<Gtk::Stack>();
  main_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  chatPage_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  chatPage_->set_name("record_detail_chat_page");
  // rebuild empties main_ and the bottom bar but not chatPage_, so an embedded chat panel outlives
  // the redraws.
  pages_->add(*main_, "main");
  pages_->add(*chatPage_, "chat");
  body_->pack_start(*pages_, true, true);
  bottomBar_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body_->pack_start(*bottomBar_, false, false);
  pack_start(*body_, true, true);
  platform::bindProvider(*body_, container_, recordsListProvider,
                         [this](const RecordsValue&) { rebuildLater_.request(); });
  followScreenTheme(*body_, [this](const ThemeData&) { rebuildLater_.request(); });
  // The signal comes with every allocation, so only a crossing between the phone and the wide
  // layout asks for a rebuild. It is requested and not run here, because replacing children during
  // GTK's layout pass would upset that pass.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    if (isMobile(*this) != mobile_) rebuildLater_.request();
  });
  show_all();
}

RecordDetailScreen::~RecordDetailScreen() {
  chatHost_.deactivate();
  // Unmanaged, so that a new session can replace it: GTK would only take it out, and it would live on.
  delete chatPanel_;
  // The published builders hold `this` and read downloading() as they run, so they must be gone
  // before the screen is.
  container_.notifier(pageActionsProvider(recordLocation(recordId_))).setState({});
}

// Both flags live in the controller and not in the screen, so a screen built again while work runs
// shows it as running.
bool RecordDetailScreen::downloading() const { return controller_->downloading(); }
bool RecordDetailScreen::generating() const { return controller_->generating(); }

// Runs whenever the controller reports. The exchange stores the new count and compares the old one
// with it, so one start is announced once: from 2 to 3 it tells the user, and a further report at
// 3 stays silent.
void RecordDetailScreen::showWork() {
  // A summary started here: a phone shows the chat, a wider window says where to follow it.
  if (std::exchange(shownSummaries_, controller_->summariesStarted()) != controller_->summariesStarted()) {
    if (mobile_) {
      mobileTab_ = tabs_.mobileChatIndex();
    } else {
      toast(*this, "Generating summary — check chat for progress", UserNotificationSeverity::info);
    }
  }
  if (pages_) {
    publishActions();
    rebuildLater_.request();
  }
}

// A screen can be taken out of its parent without being destroyed, so the chat is released here as
// well as in the destructor. Getting a first parent has no previousParent and does nothing more.
void RecordDetailScreen::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::Box::on_parent_changed(previousParent);
  if (previousParent && !get_parent()) chatHost_.deactivate();
}

// Keeps adapter_ in step with record_: null without a record, and the same object as long as file
// id and title stay equal, so a plain redraw doesn't hand the chat a new one. Call it after
// record_ changes and before adapter_ is used.
void RecordDetailScreen::syncAdapter() {
  if (!record_) {
    adapter_.reset();
    return;
  }
  // A renamed record gets a new adapter under the same session key, so new messages carry the new title.
  if (adapter_ && adapterFileId_ == record_->assessmentFileId() && adapterTitle_ == record_->displayTitle()) return;
  adapter_ = std::make_shared<const RecordChatAdapter>(*record_);
  adapterFileId_ = record_->assessmentFileId();
  adapterTitle_ = record_->displayTitle();
}

// The generation is read now and the rest in the callback: by then record_, adapter_ and mobile_
// may have been replaced, and the host gets their latest values with the generation this request
// was made under.
void RecordDetailScreen::scheduleChatSync() {
  const std::int64_t generation = chatHost_.generation();
  platform::runAfterFrame(scope_, [this, generation] {
    const std::string key = record_ ? recordSessionKey(*record_) : std::string();
    chatHost_.syncGlobalChat(adapter_, mobile_,
                             {.sessionKey = key, .mode = ChatPanelMode::primary, .shellHosted = true}, generation);
  });
}

// Brings the embedded panel in line with the layout and the record. The wanted key is empty on a
// wide window or without a record, which removes the panel; an unchanged key keeps the same panel
// over a rebuild. record_, mobile_ and adapter_ must be up to date before the call.
void RecordDetailScreen::syncMobileChat() {
  // Only one panel holds the conversation: the embedded one on phones, else the shell's.
  const std::string key = mobile_ && record_ ? recordSessionKey(*record_) : std::string();
  if (key == chatPanelKey_) return;
  chatPanelKey_ = key;
  if (chatPanel_) {
    chatPage_->remove(*chatPanel_);
    delete chatPanel_;
    chatPanel_ = nullptr;
  }
  if (key.empty()) return;
  // Keyed by the session: a new key gets a new panel.
  chatPanel_ = new FloatingChatPanel(
      container_,
      FloatingChatPanelOptions{.embedded = true, .assetsDir = bundleAssetPath(""), .name = "record_chat_panel"});
  chatPage_->pack_start(*chatPanel_, true, true);
  chatPanel_->setConversation(key, adapter_);
  chatPanel_->show_all();
}

// Draws the whole page from the current state. The order matters: record_ comes first, tabs_ and
// mobile_ are settled next, and the adapter follows the record; only then are the old widgets
// dropped and new ones built, since the builders read these fields. It destroys the buttons whose
// handlers may have asked for it, so those handlers go through rebuildLater_ and don't call it
// directly.
void RecordDetailScreen::rebuild() {
  const RecordsValue& listed = container_.read(recordsListProvider);
  // A list without a value counts as empty, which leaves the handed-over record as the only
  // candidate.
  const std::vector<RecordItem> none;
  record_ = resolveRecordDetailRecord(handedOver_, recordId_, listed.value() ? *listed.value() : none);
  const RecordDetailTabs tabs = RecordDetailTabs::of(record_);
  // The tab numbers depend on which parts the record has. With a mindmap the phone's bar is
  // Details 0, Transcript 1, Mindmap 2, Chat 3; without it Chat is 2. A kept number could then
  // mean another page, so both selections go back to the first tab when the set changes.
  if (tabs != tabs_) {
    tabs_ = tabs;
    overviewTab_ = 0;
    mobileTab_ = 0;
  }
  mobile_ = isMobile(*this);
  syncAdapter();
  discardChildren(*main_);
  discardChildren(*bottomBar_);
  pages_->set_visible_child("main");
  audioHolder_ = nullptr;
  // Without a record there is no audio to bind and there are no actions to publish, but the chat
  // must still be synced: that removes an embedded panel and gives the host an empty key. The text
  // tells a failed list, which can be retried, from a record that wasn't found.
  if (!record_) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    const bool failed = recordDetailLoadFailed(listed);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    column->set_halign(Gtk::ALIGN_CENTER);
    column->set_valign(Gtk::ALIGN_CENTER);
    column->pack_start(
        *makeStyledLabel(failed ? kRecordLoadFailedText : kRecordNotFoundText, theme.textTheme.titleMedium,
                         theme.colorScheme.onSurface, failed ? "record_detail_load_failed" : "record_detail_not_found"),
        false, false);
    if (failed) {
      auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
      retry->set_name("record_detail_retry");
      retry->set_halign(Gtk::ALIGN_CENTER);
      retry->signal_clicked().connect([this] { container_.invalidate(recordsListProvider); });
      column->pack_start(*retry, false, false);
    }
    main_->pack_start(*Gtk::make_managed<ContentLayout>(*column), true, true);
    main_->show_all();
    syncMobileChat();
    scheduleChatSync();
    return;
  }
  // Before any widget is built, because audioArea reads the URL under audioKey_.
  bindAudio();
  // The actions depend on mobile_, which this pass may have changed, so they are published again,
  // once the rebuild is over.
  platform::runLater(scope_, [this] { publishActions(); });
  syncMobileChat();
  if (mobile_) {
    if (mobileTab_ == tabs_.mobileChatIndex()) {
      pages_->set_visible_child("chat");
    } else {
      main_->pack_start(*mobileLayout(), true, true);
    }
    bottomBar_->pack_start(*mobileTabBar(), false, false);
  } else {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_name("record_detail_scroller");
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->add(*details(false));
    main_->pack_start(*Gtk::make_managed<ContentLayout>(*scroller), true, true);
  }
  main_->show_all();
  bottomBar_->show_all();
  scheduleChatSync();
}

// Keeps the URL binding on the current audio key. An unchanged key returns early, so a redraw
// doesn't bind again; a new one drops the old binding first. unbindProviders clears what is bound
// on the screen itself, so a binding that must last belongs on body_.
void RecordDetailScreen::bindAudio() {
  if (record_->s3Key() == audioKey_) return;
  audioKey_ = record_->s3Key();
  platform::unbindProviders(*this);
  // The URL is a secret: it goes to the player and nowhere else, and a failure shows only the error's text.
  platform::bindProvider(*this, container_, recordAudioUrlProvider(audioKey_),
                         [this](const UrlValue&) { rebuildLater_.request(); });
}

Gtk::Widget* RecordDetailScreen::audioArea() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const UrlValue& url = container_.read(recordAudioUrlProvider(audioKey_));
  auto* area = card("record_detail_audio");
  // A value that is being loaded again isn't used: the player would start with a URL about to be
  // replaced.
  if (url.value() && !url.isLoading()) {
    area->pack_start(*Gtk::make_managed<AudioPlayerBar>(*url.value()), false, false);
  } else if (url.hasError()) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->pack_start(*makeColoredIcon("error", 20, theme.colorScheme.error), false, false);
    row->pack_start(*makeStyledLabel("Failed to load audio: " + url.error()->message(), theme.textTheme.bodyMedium,
                                     theme.colorScheme.onSurface, "record_detail_audio_error"),
                    false, false);
    area->pack_start(*row, false, false);
  } else {
    area->pack_start(*spinnerRow("Loading audio...", 24, "record_detail_audio_loading"), false, false);
  }
  return area;
}

// Builds the column used by both layouts; they share title, date, file id and audio, and part
// after that. The phone gets the summary alone, since transcript and mindmap have tabs of their
// own in the bottom bar, and the wide window gets the overview tabs.
Gtk::Widget* RecordDetailScreen::details(bool mobile) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const RecordItem& record = *record_;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_name("record_detail_details");
  auto* titleRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* title = makeStyledLabel(record.displayTitle(), theme.textTheme.headlineSmall, theme.colorScheme.onSurface,
                                "record_detail_title");
  title->set_selectable(true);
  title->set_line_wrap(true);
  title->set_xalign(0);
  titleRow->pack_start(*title, true, true);
  // Renaming is offered only for a record that has an assessment file the user may manage.
  if (record.assessmentFile() &&
      canManageAssessmentFile(*record.assessmentFile(), container_.read(platform::containerRefProvider))) {
    auto* rename = makeIconButton("record_detail_rename", controller_->renaming() ? "hourglass_empty" : "edit",
                                  "Rename recording");
    rename->set_sensitive(!controller_->renaming());
    rename->signal_clicked().connect([this] { this->rename(); });
    titleRow->pack_start(*rename, false, false);
  }
  column->pack_start(*titleRow, false, false);

  auto* meta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  meta->pack_start(*makeStyledLabel(record.displayDate(), theme.textTheme.bodySmall, theme.colorScheme.outline,
                                    "record_detail_date"),
                   false, false);
  meta->pack_start(*makeStyledLabel("•", theme.textTheme.bodySmall, theme.colorScheme.outline), false, false);
  auto* chip = makeIconTextButton("record_detail_file_id", "content_copy", recordChipId(record));
  chip->set_tooltip_text("Tap to copy file ID");
  chip->set_relief(Gtk::RELIEF_NONE);
  chip->signal_clicked().connect([this] { copyFileId(); });
  meta->pack_start(*chip, false, false);
  column->pack_start(*meta, false, false);
  column->pack_start(*audioArea(), false, false);
  if (mobile) {
    auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    heading->pack_start(*makeColoredIcon("summarize", 20, theme.colorScheme.primary), false, false);
    auto* headingText = makeStyledLabel("Summary", theme.textTheme.titleMedium, theme.colorScheme.onSurface);
    headingText->set_xalign(0);
    heading->pack_start(*headingText, true, true);
    if (tabs_.hasSummary) heading->pack_start(*generateButton("record_detail_regenerate", true), false, false);
    column->pack_start(*heading, false, false);
    column->pack_start(*summaryCard(), false, false);
  } else {
    column->pack_start(*overviewTabs(), false, false);
  }
  return column;
}

Gtk::Widget* RecordDetailScreen::summaryCard() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* box = card("record_detail_summary");
  switch (recordSummaryState(*record_)) {
    case RecordSummaryState::summary:
      box->pack_start(*Gtk::make_managed<HtmlSummaryView>(HtmlSummaryInputs{.text = record_->summary().value_or("")}),
                      false, false);
      break;
    case RecordSummaryState::canGenerate:
      box->pack_start(*makeStyledLabel("No summary yet. Generate one using AI.", theme.textTheme.bodyMedium,
                                       theme.colorScheme.outline, "record_detail_no_summary"),
                      false, false);
      box->pack_start(*generateButton("record_detail_generate", false), false, false);
      break;
    case RecordSummaryState::processing:
      box->pack_start(*spinnerRow("Transcribing your recording…", 20, "record_detail_transcribing"), false, false);
      box->pack_start(*makeStyledLabel("This runs automatically and may take a moment. You can generate a summary "
                                       "once it is ready.",
                                       theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant),
                      false, false);
      break;
  }
  return box;
}

// Builds one of four things: a failure card when a failed record has no transcript, an empty
// column when another record has none, an error card when the text can't be parsed, or the speaker
// tools with the segments. The early returns keep the tools away from a transcript they could not
// read.
Gtk::Widget* RecordDetailScreen::transcriptSection() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const RecordItem& record = *record_;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_name("record_detail_transcript");
  const std::optional<std::string>& json = record.transcriptJson();
  if (!json || json->empty()) {
    if (record.status() == RecordStatus::failed) {
      auto* failure = card("record_detail_transcript_failed");
      failure->pack_start(
          *makeStyledLabel("Processing failed", theme.textTheme.titleSmall, theme.colorScheme.onErrorContainer), false,
          false);
      if (record.errorMessage() && !record.errorMessage()->empty()) {
        failure->pack_start(*makeStyledLabel(*record.errorMessage(), theme.textTheme.bodySmall,
                                             theme.colorScheme.onErrorContainer, "record_detail_transcript_error"),
                            false, false);
      }
      column->pack_start(*failure, false, false);
    }
    return column;
  }
  DiarizedTranscript transcript;
  // parse throws on text it can't read. Caught here, the error costs only this section: it is
  // logged and shown, and the rest of the page is still built.
  try {
    transcript = DiarizedTranscript::parse(*json);
  } catch (const std::exception& error) {
    logError(std::string(kTranscriptSectionParseLog) + error.what());
    auto* failed = card("record_detail_transcript_unreadable");
    auto* text = makeStyledLabel(kTranscriptParseFailedPrefix + std::string(error.what()), theme.textTheme.bodyMedium,
                                 theme.colorScheme.onSurface, "record_detail_transcript_parse_error");
    text->set_line_wrap(true);
    failed->pack_start(*text, false, false);
    column->pack_start(*failed, false, false);
    return column;
  }
  auto* tools = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* manage = Gtk::make_managed<Gtk::Button>();
  manage->set_name("record_detail_manage_speakers");
  manage->set_relief(Gtk::RELIEF_NONE);
  auto* manageFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (controller_->savingSpeakers()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(14, 14);
    spinner->start();
    manageFace->pack_start(*spinner, false, false);
  } else {
    manageFace->pack_start(*makeMaterialIcon("people", 16), false, false);
  }
  manageFace->pack_start(*Gtk::make_managed<Gtk::Label>("Manage speakers"), false, false);
  manage->add(*manageFace);
  manage->set_sensitive(!controller_->savingSpeakers());
  manage->signal_clicked().connect([this] { manageSpeakers(); });
  tools->pack_start(*manage, false, false);
  column->pack_start(*tools, false, false);
  auto* segments = card("record_detail_transcript_card");
  if (transcript.segments.empty()) {
    segments->pack_start(
        *makeStyledLabel("No transcript segments available.", theme.textTheme.bodyMedium, theme.colorScheme.outline),
        false, false);
  }
  int index = 0;
  for (const auto& segment : transcript.segments) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_name("record_detail_segment_" + std::to_string(index++));
    auto* side = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    // A common minimum width lines up the texts; the ten-character cap on the name below keeps a
    // long label from widening one row's column.
    side->set_size_request(80, -1);
    auto* speaker = Gtk::make_managed<Gtk::Button>();
    speaker->set_relief(Gtk::RELIEF_NONE);
    speaker->set_tooltip_text("Tap to rename");
    auto* name = makeSingleLineLabel(speakerLabel(segment.speakerId, record.speakerLabels()),
                                     theme.textTheme.labelSmall, speakerColorOf(segment.speakerId, theme));
    name->set_max_width_chars(10);
    speaker->add(*name);
    // The id is copied because transcript is local and gone by the time of a click. A label
    // belongs to the speaker and not to the segment, so renaming changes the rows with that id
    // together.
    speaker->signal_clicked().connect([this, id = segment.speakerId] { renameSpeaker(id); });
    side->pack_start(*speaker, false, false);
    side->pack_start(*makeStyledLabel(formatTranscriptTimestamp(segment.start), theme.textTheme.labelSmall,
                                      theme.colorScheme.onSurfaceVariant),
                     false, false);
    row->pack_start(*side, false, false);
    auto* text = makeStyledLabel(segment.text, theme.textTheme.bodyMedium, theme.colorScheme.onSurface);
    text->set_line_wrap(true);
    text->set_xalign(0);
    row->pack_start(*text, true, true);
    segments->pack_start(*row, false, false);
  }
  column->pack_start(*segments, false, false);
  return column;
}

// `fill` lets the map take the spare height. The phone gives it the page to itself and passes
// true; the wide layout sits inside a scroller, where the card keeps to its natural height.
Gtk::Widget* RecordDetailScreen::mindmapCard(bool fill) {
  auto* box = card("record_detail_mindmap");
  box->pack_start(*Gtk::make_managed<MermaidMindmap>(record_->mindmap().value_or("")), fill, fill);
  return box;
}

// overviewTab_ is set to 0 or by the buttons made here, so it isn't negative. A part with a
// negative index gets no button and its branch below can't match, which leaves the summary as the
// fallback.
Gtk::Widget* RecordDetailScreen::overviewTabs() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  bar->set_name("record_detail_overview_tabs");
  const auto tab = [this, bar](int index, const std::string& icon, const std::string& label) {
    if (index < 0) return;
    auto* button = makeIconTextButton("record_detail_overview_" + label, icon, label);
    button->set_size_request(-1, 40);
    button->set_relief(index == overviewTab_ ? Gtk::RELIEF_NORMAL : Gtk::RELIEF_NONE);
    button->signal_clicked().connect([this, index] { selectOverviewTab(index); });
    bar->pack_start(*button, false, false);
  };
  tab(0, "summarize", "Summary");
  tab(tabs_.desktopTranscriptIndex(), "subject", "Transcript");
  tab(tabs_.desktopMindmapIndex(), "account_tree", "Mindmap");
  if (overviewTab_ == 0) bar->pack_end(*generateButton("record_detail_regenerate", true), false, false);
  column->pack_start(*bar, false, false);
  if (overviewTab_ == tabs_.desktopTranscriptIndex()) {
    column->pack_start(*transcriptSection(), false, false);
  } else if (overviewTab_ == tabs_.desktopMindmapIndex()) {
    column->pack_start(*mindmapCard(false), false, false);
  } else {
    column->pack_start(*summaryCard(), false, false);
  }
  return column;
}

// Called only when the chat tab isn't chosen, so past 0 and 1 the one tab left is the mindmap. The
// map is returned without a scroller so that it can fill the page; the other two scroll.
Gtk::Widget* RecordDetailScreen::mobileLayout() {
  Gtk::Widget* page = nullptr;
  if (mobileTab_ == 0) {
    page = details(true);
  } else if (mobileTab_ == 1) {
    page = tabs_.hasTranscript ? transcriptSection()
                               : spinnerRow("Transcribing your recording…", 16, "record_detail_transcribing");
  } else {
    return Gtk::make_managed<ContentLayout>(*mindmapCard(true));
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*page);
  return Gtk::make_managed<ContentLayout>(*scroller);
}

// The order of the items fixes the numbers that mobileLayout tests and that
// tabs_.mobileChatIndex() must agree with. Chat stays last: it is 3 with a mindmap and 2 without.
// A new tab needs a change in all these places.
Gtk::Widget* RecordDetailScreen::mobileTabBar() {
  std::vector<TabBarItem> items{{"Details", "info"}, {"Transcript", "subject"}};
  if (tabs_.hasMindmap) items.push_back({"Mindmap", "account_tree"});
  items.push_back({"Chat", "chat"});
  // The bar is built again with every rebuild; its controller lives with it and hands a press to the screen.
  auto controller = std::make_shared<TabController>(static_cast<int>(items.size()), mobileTab_);
  // A weak pointer, because a handler holding its own controller would keep it alive for good.
  controller->signalChanged().connect([this, tabs = std::weak_ptr<TabController>(controller)] {
    if (const auto held = tabs.lock()) selectMobileTab(held->index());
  });
  return makeBottomTabBar(std::move(controller), std::move(items), ThemeStyleProvider::currentTheme(),
                          "record_detail_tab_", "record_detail_bottom_tabs");
}

// Opens the prompt picker for a first summary or a new one. Both forms are insensitive during
// generation, but only the Generate form turns into a spinner with text; Regenerate keeps its
// face.
Gtk::Widget* RecordDetailScreen::generateButton(const std::string& name, bool regenerate) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (controller_->generating() && !regenerate) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(16, 16);
    spinner->start();
    face->pack_start(*spinner, false, false);
    face->pack_start(*Gtk::make_managed<Gtk::Label>("Generating…"), false, false);
  } else {
    face->pack_start(*makeMaterialIcon(regenerate ? "refresh" : "auto_awesome", 16), false, false);
    face->pack_start(*Gtk::make_managed<Gtk::Label>(regenerate ? "Regenerate" : "Generate"), false, false);
  }
  button->add(*face);
  if (regenerate) {
    button->set_relief(Gtk::RELIEF_NONE);
  } else {
    button->get_style_context()->add_class("suggested-action");
  }
  button->set_sensitive(!controller_->generating());
  button->set_halign(Gtk::ALIGN_START);
  button->signal_clicked().connect([this, regenerate] { openSummaryPromptPicker(regenerate); });
  return button;
}

// The tap comes from a button that the rebuild destroys, so the rebuild is requested and not run
// inside the click.
void RecordDetailScreen::selectOverviewTab(int index) {
  overviewTab_ = index;
  rebuildLater_.request();
}

void RecordDetailScreen::selectMobileTab(int index) {
  mobileTab_ = index;
  rebuildLater_.request();
}

// Publishes builders, not widgets: each makes a fresh button when called and the download ones
// read downloading() at that time. The phone gets one menu with both actions, the wide window two
// buttons.
void RecordDetailScreen::publishActions() {
  if (!record_) return;
  std::vector<PageAction> actions;
  // The buttons are handed out through a provider and may still be there when this screen is gone.
  // Each click asks its copy of the token first and touches `this` only if the scope isn't
  // cancelled.
  const platform::CancellationToken token = scope_.token();
  if (mobile_) {
    actions.push_back([this, token]() -> Gtk::Widget* {
      auto* menu = Gtk::make_managed<Gtk::MenuButton>();
      menu->set_name("record_actions_menu");
      menu->set_tooltip_text("More actions");
      menu->add(*makeMaterialIcon(downloading() ? "hourglass_empty" : "more_vert", 20));
      menu->set_sensitive(!downloading());
      auto* popup = Gtk::make_managed<Gtk::Menu>();
      auto* shareItem = Gtk::make_managed<Gtk::MenuItem>("Share");
      shareItem->set_name("record_actions_share");
      shareItem->signal_activate().connect([this, token] {
        if (!token.isCancelled()) share();
      });
      auto* downloadItem = Gtk::make_managed<Gtk::MenuItem>("Download");
      downloadItem->set_name("record_actions_download");
      downloadItem->signal_activate().connect([this, token] {
        if (!token.isCancelled()) downloadBundle();
      });
      popup->append(*shareItem);
      popup->append(*downloadItem);
      // The popup isn't a child of the button, so the button's own show_all doesn't reach its
      // items.
      popup->show_all();
      menu->set_popup(*popup);
      menu->show_all();
      return menu;
    });
  } else {
    actions.push_back([this, token]() -> Gtk::Widget* {
      auto* button = makeIconButton("record_share_button", "share", "Share");
      button->signal_clicked().connect([this, token] {
        if (!token.isCancelled()) share();
      });
      button->show_all();
      return button;
    });
    actions.push_back([this, token]() -> Gtk::Widget* {
      auto* button = makeIconButton("record_download_button", downloading() ? "hourglass_empty" : "download",
                                    downloading() ? "Preparing download..." : "Download bundle");
      button->set_sensitive(!downloading());
      button->signal_clicked().connect([this, token] {
        if (!token.isCancelled()) downloadBundle();
      });
      button->show_all();
      return button;
    });
  }
  // The key is the record's location, the same one the destructor clears; the two must stay equal,
  // or the actions remain after the screen.
  container_.notifier(pageActionsProvider(recordLocation(recordId_))).setState(std::move(actions));
}

void RecordDetailScreen::copyFileId() {
  if (!record_) return;
  platform::spawn(scope_, copyToClipboard(recordChipId(*record_)));
  toast(*this, "File ID copied", UserNotificationSeverity::success);
}

// The dialog gets a copy of the record: a rebuild may replace record_ while the user types.
void RecordDetailScreen::rename() {
  if (!record_ || controller_->renaming()) return;
  platform::spawn(scope_, runRename(this, *record_, scope_.token()));
}

// The parameters are copies kept in the coroutine's frame across the wait. `self` is a plain
// pointer, so the token is tested before it is used again; the same holds for the other run
// functions below.
platform::Future<void> RecordDetailScreen::runRename(RecordDetailScreen* self, RecordItem record,
                                                     platform::CancellationToken token) {
  platform::Future<std::optional<std::string>> asking = showRenameRecordingTitleDialog(*self, record.displayTitle());
  const std::optional<std::string> title = co_await asking;
  if (token.isCancelled() || !title) co_return;
  self->controller_->rename(std::move(record), *title);
}

void RecordDetailScreen::renameSpeaker(std::int64_t speaker) {
  if (!record_) return;
  platform::spawn(scope_, runRenameSpeaker(this, *record_, speaker, scope_.token()));
}

platform::Future<void> RecordDetailScreen::runRenameSpeaker(RecordDetailScreen* self, RecordItem record,
                                                            std::int64_t speaker, platform::CancellationToken token) {
  const auto found = record.speakerLabels().find(speaker);
  platform::Future<std::optional<std::string>> asking =
      showRenameSpeakerDialog(*self, speaker, found == record.speakerLabels().end() ? "" : found->second);
  const std::optional<std::string> name = co_await asking;
  if (token.isCancelled() || !name) co_return;
  // Made before the call below moves the record away, since it reads the old labels.
  SpeakerLabels labels = renamedSpeakerLabels(record.speakerLabels(), speaker, *name);
  self->controller_->saveSpeakerLabels(std::move(record), std::move(labels), true);
}

void RecordDetailScreen::share() {
  if (!record_) return;
  platform::spawn(scope_, runShare(this, *record_, scope_.token()));
}

// The permission is read once, when the dialog opens, and goes into its configuration. Sharing may
// have changed the record, so the list is invalidated once the dialog has finished, whatever was
// done in it.
platform::Future<void> RecordDetailScreen::runShare(RecordDetailScreen* self, RecordItem record,
                                                    platform::CancellationToken token) {
  const bool canManage =
      record.assessmentFile() &&
      canManageAssessmentFile(*record.assessmentFile(), self->container_.read(platform::containerRefProvider));
  platform::Future<void> showing = ShareDialog::show(*self, recordShareConfig(self->container_, record, canManage));
  co_await showing;
  if (token.isCancelled()) co_return;
  self->container_.invalidate(recordsListProvider);
}

void RecordDetailScreen::downloadBundle() {
  if (!record_ || downloading()) return;
  controller_->downloadBundle(*record_, InstalledFileSelector::get());
}

void RecordDetailScreen::manageSpeakers() {
  if (!record_ || controller_->savingSpeakers()) return;
  platform::spawn(scope_, runManageSpeakers(this, *record_, scope_.token()));
}

platform::Future<void> RecordDetailScreen::runManageSpeakers(RecordDetailScreen* self, RecordItem record,
                                                             platform::CancellationToken token) {
  DiarizedTranscript transcript;
  try {
    transcript = DiarizedTranscript::parse(record.transcriptJson().value_or(""));
  } catch (const std::exception&) {
    // Nothing is said here: the button that leads here is drawn only after transcriptSection has
    // parsed the text, and that section reports an unreadable one.
    co_return;
  }
  const std::vector<std::int64_t> speakers = manageableSpeakers(transcript, record.speakerCount());
  if (speakers.empty()) co_return;
  // Runs parallel to speakers: with speakers 0 and 1 and only 1 labelled Host, it holds an empty
  // text and then Host. The dialog answers in the same order, which lets managedSpeakerLabels pair
  // the names with the ids.
  std::vector<std::string> current;
  for (const std::int64_t speaker : speakers) {
    const auto found = record.speakerLabels().find(speaker);
    current.push_back(found == record.speakerLabels().end() ? "" : found->second);
  }
  platform::Future<std::optional<std::vector<std::string>>> asking = showManageSpeakersDialog(*self, speakers, current);
  const std::optional<std::vector<std::string>> names = co_await asking;
  if (token.isCancelled() || !names) co_return;
  self->controller_->saveSpeakerLabels(std::move(record), managedSpeakerLabels(speakers, *names), false);
}

void RecordDetailScreen::openSummaryPromptPicker(bool regenerate) {
  if (!record_ || controller_->generating()) return;
  platform::spawn(scope_, runGenerate(this, regenerate, scope_.token()));
}

// Unlike the other dialogs it takes no copy of the record; after the wait it uses record_ as it is
// then, and gives up when there is none.
platform::Future<void> RecordDetailScreen::runGenerate(RecordDetailScreen* self, bool regenerate,
                                                       platform::CancellationToken token) {
  platform::Future<SummaryPromptChoice> asking = showSummaryPromptPicker(*self, self->container_, regenerate);
  const SummaryPromptChoice choice = co_await asking;
  if (token.isCancelled() || !self->record_) co_return;
  std::string instruction;
  // A chosen prompt or a non-empty text of the user's own becomes an instruction; an empty text or
  // any other choice ends here without starting.
  if (const auto* prompt = std::get_if<RecordSummaryPrompt>(&choice)) {
    instruction = predefinedSummaryInstruction(prompt->name);
  } else if (const auto* text = std::get_if<std::string>(&choice); text && !text->empty()) {
    instruction = customSummaryInstruction(*text);
  } else {
    co_return;
  }
  // The record may have changed while the picker was open, so the adapter is brought up to date
  // before the controller gets it.
  self->syncAdapter();
  self->controller_->generateSummary(self->adapter_, std::move(instruction));
}

}  // namespace tessarel
