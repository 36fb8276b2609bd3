/*
 * Plays an audio item by writing its bytes to a file and giving the path to a player bar. build()
 * lays out the content for the item and ends in load(), which spawns run() on scope_; run()
 * fetches the bytes, has a worker write them, then turns the stack from the loading row to the
 * player or the error. Every build raises generation_, and run() compares it with its own number
 * after waiting, so a result for an earlier item does not reach the widgets. playable_ names the
 * file this viewer has to remove.
 */
#include "app/screens/assessments/tender/widgets/viewers/audio_file_viewer.h"

#include <gtkmm/button.h>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"
#include "app/services/assessment_files/audio_preview_file.h"
#include "app/services/assessment_files/file_viewer_dispatch.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/files/error_text.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {
namespace {

// What the worker needs, with a share in the bytes, so that a write under way depends on neither
// the viewer nor its item.
struct WriteJob {
  std::string itemId;
  std::string extension;
  std::shared_ptr<const FileViewerItem::Bytes> bytes;
};

std::filesystem::path writeJob(WriteJob job) { return AudioPreviewFile::write(job.itemId, job.extension, *job.bytes); }

}  // namespace

AudioFileViewer::AudioFileViewer(FileViewerItem item, std::function<void()> onDownload, AudioPlayerFactory makePlayer)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      item_(std::move(item)),
      onDownload_(std::move(onDownload)),
      makePlayer_(std::move(makePlayer)) {
  set_name("audio_file_viewer");
  build();
}

AudioFileViewer::~AudioFileViewer() {
  // Comes before the members go: run() tests its token ahead of reading `self`, so one that
  // resumes later stops without touching the viewer.
  scope_.cancel();
  dropPlayableFile();
}

void AudioFileViewer::update(FileViewerItem item, std::function<void()> onDownload) {
  // Compared before item_ is replaced. With the same id the content and any load under way are
  // kept, and just the stored item and callback change.
  const bool sameId = item.id == item_.id;
  item_ = std::move(item);
  onDownload_ = std::move(onDownload);
  if (sameId) return;
  build();
}

// Clearing the path makes a second call do nothing, so build() and the destructor can both call
// this at any time.
void AudioFileViewer::dropPlayableFile() {
  if (playable_) AudioPreviewFile::remove(*playable_);
  playable_.reset();
}

void AudioFileViewer::build() {
  // Raised before the teardown, so a load begun for the earlier content is out of date from here
  // on.
  ++generation_;
  dropPlayableFile();
  discardChildren(*this);
  // The player went with the children, so the pointer must not outlive them; player() gives null
  // until the next file is ready.
  player_ = nullptr;
  const std::string extension = FileViewerDispatch::audioExtension(item_);
  pack_start(*Gtk::make_managed<FileViewerToolbar>(
                 FileViewerToolbar::Fields{item_.id, item_.name, "Audio", SupportedFileType::audio, extension}),
             Gtk::PACK_SHRINK);
  column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 24);
  column_->set_halign(Gtk::ALIGN_CENTER);
  column_->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Label* glyph = makeMaterialIcon("audiotrack", 40);
  glyph->set_size_request(80, 80);
  glyph->get_style_context()->add_class("audio_file_viewer_glyph");
  column_->pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* name = Gtk::make_managed<Gtk::Label>();
  name->set_name("audio_file_viewer_name");
  // The name goes into markup, where an unescaped "&" or "<" would make Pango reject the whole
  // text.
  name->set_markup("<span size=\"x-large\" weight=\"600\">" +
                   Glib::Markup::escape_text(item_.name.value_or("Audio file")) + "</span>");
  name->set_justify(Gtk::JUSTIFY_CENTER);
  column_->pack_start(*name, Gtk::PACK_SHRINK);
  playerArea_ = Gtk::make_managed<Gtk::Stack>();
  playerArea_->set_size_request(500, -1);
  auto* loadingRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  loadingRow->set_name("audio_file_viewer_loading");
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(24, 24);
  spinner->start();
  loadingRow->pack_start(*spinner, Gtk::PACK_SHRINK);
  loadingRow->pack_start(*Gtk::make_managed<Gtk::Label>("Loading audio..."), Gtk::PACK_SHRINK);
  playerArea_->add(*loadingRow, "loading");
  errorText_ = Gtk::make_managed<Gtk::Label>();
  errorText_->set_name("audio_file_viewer_error");
  errorText_->set_line_wrap(true);
  errorText_->get_style_context()->add_class("error");
  playerArea_->add(*errorText_, "error");
  // An empty page for an item without an s3Object, for which load() fetches nothing.
  playerArea_->add(*Gtk::make_managed<Gtk::Box>(), "none");
  column_->pack_start(*playerArea_, Gtk::PACK_SHRINK);
  if (onDownload_) {
    auto* download = Gtk::make_managed<Gtk::Button>();
    download->set_name("audio_file_viewer_download");
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    content->pack_start(*makeMaterialIcon("download", 18), Gtk::PACK_SHRINK);
    content->pack_start(*Gtk::make_managed<Gtk::Label>("Download File"), Gtk::PACK_SHRINK);
    download->add(*content);
    download->set_halign(Gtk::ALIGN_CENTER);
    download->signal_clicked().connect([this] {
      // Read at the click, so a callback exchanged by update() takes effect without a rebuild.
      if (onDownload_) onDownload_();
    });
    column_->pack_start(*download, Gtk::PACK_SHRINK);
  }
  pack_start(*column_, Gtk::PACK_EXPAND_WIDGET);
  // Must come before load(): a GtkStack turns only to a child that is itself visible.
  show_all();
  load();
}

void AudioFileViewer::load() {
  if (!item_.s3Object) {
    loading_ = false;
    playerArea_->set_visible_child("none");
    return;
  }
  loading_ = true;
  playerArea_->set_visible_child("loading");
  platform::spawn(scope_, run(this, scope_.token(), item_, generation_));
}

// Works on its own copies of the item and number, since update() may replace item_ during a wait.
// If item A was built as generation 1 and B then raises it to 2, A's bytes arrive to find 1 != 2
// and no file is written.
platform::Future<void> AudioFileViewer::run(AudioFileViewer* self, platform::CancellationToken token,
                                            FileViewerItem item, std::uint64_t generation) {
  // Writes nothing (an empty path) once the item is no longer shown.
  platform::Future<std::filesystem::path> writing =
      [](AudioFileViewer* self, platform::CancellationToken token, FileViewerItem item,
         std::uint64_t generation) -> platform::Future<std::filesystem::path> {
    platform::Future<std::shared_ptr<const FileViewerItem::Bytes>> fetching = item.loadBytes();
    std::shared_ptr<const FileViewerItem::Bytes> bytes = co_await fetching;
    if (token.isCancelled() || self->generation_ != generation) co_return std::filesystem::path();
    platform::Future<std::filesystem::path> writing =
        platform::runOnWorker(&writeJob, WriteJob{item.id, FileViewerDispatch::audioExtension(item), bytes});
    std::filesystem::path written = co_await writing;
    co_return written;
  }(self, token, std::move(item), generation);
  // The failure comes back as a value, so a failed fetch and a failed write share the branch
  // below.
  const std::exception_ptr failure = co_await platform::failureOf(writing, platform::Cancellation::returned);
  if (platform::isCancellation(failure)) co_return;
  if (failure) {
    if (token.isCancelled() || self->generation_ != generation) co_return;
    self->loading_ = false;
    self->errorText_->set_text("Failed to load audio: " + errorText(failure));
    self->playerArea_->set_visible_child("error");
    co_return;
  }
  const std::filesystem::path written = writing.get();
  if (token.isCancelled() || self->generation_ != generation) {
    // Written for an item no longer shown (or a viewer that went): nothing will play it.
    AudioPreviewFile::remove(written);
    co_return;
  }
  self->loading_ = false;
  // From here on the viewer answers for the file, and dropPlayableFile removes it.
  self->playable_ = written;
  self->player_ = Gtk::make_managed<AudioPlayerBar>(written.string(), self->makePlayer_);
  self->playerArea_->add(*self->player_, "player");
  // Added after build()'s show_all, the player has to be shown by itself before the stack can turn
  // to it.
  self->player_->show();
  self->playerArea_->set_visible_child("player");
}

}  // namespace tessarel
