// The files browser in a real window, 1280 by 900: a gallery page of 40 photo tiles built and shown until the first
// painted frame that holds every tile, beside a window holding one label (the bare first show), and then until
// every photo is decoded at tile size on the worker, with the main loop's longest stall meanwhile; and a selection
// of 200 MB zipped through the browser's downloader and saved by the file dialog plugin into a private temporary
// file, its peak memory growth against the archive's size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/bare_first_show.h"
#include "bench/support/loop_measures.h"
#include "bench/support/painted_window.h"
#include "bench/support/synthetic_photo.h"
#include "platform/async/cancellation_scope.h"
#include "platform/channels/file_selector_client.h"
#include "platform/state/provider_container.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "shared/src/files/archive_download_service.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/files/files_downloader.h"
#include "shared/src/widgets/files/files_view.h"
#include "shared/src/widgets/files/shared_s3_image_cache.h"
#include "tests/platform/channels/plugin_host.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;
using bench::gtkReady;
using Clock = std::chrono::steady_clock;

// showsTheTiles() asks for exactly this many pictures in the window, so the gallery has to put all
// 40 on one page; a page of 39 or 41 would never count as shown.
constexpr int kTiles = 40;

// 40 photos whose encoded bytes are held already, as the cache holds them once fetched; each its own object.
FilesData galleryPage() {
  // The 40 objects share one encoded buffer, so the page holds a single photo's bytes in memory
  // while the keys p0 to p39 stay distinct.
  const auto bytes = std::make_shared<const S3Object::Bytes>(bench::syntheticPhoto());
  FilesData data;
  FilesSection section;
  for (int i = 0; i < kTiles; ++i) {
    const std::string id = std::to_string(i);
    auto object = std::make_shared<S3Object>("p" + id, "bucket", "user/u1/photos/p" + id + ".jpg");
    object->contentType = "image/jpeg";
    object->bytes = bytes;
    auto image = std::make_shared<AssessmentImage>();
    image->id = "i" + id;
    image->name = "Site photo " + id + ".jpg";
    image->image = std::move(object);
    section.entries.push_back(FilesEntry{.item = std::move(image)});
  }
  data.sections.push_back(std::move(section));
  return data;
}

// Walks the tree depth first and appends to `found` without clearing it. A picture that is itself
// a container is both collected and descended into, and get_children() leaves out a container's
// internal children.
void collectPictures(Gtk::Widget& widget, std::vector<CachedS3Image*>& found) {
  if (auto* picture = dynamic_cast<CachedS3Image*>(&widget)) found.push_back(picture);
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectPictures(*child, found);
  }
}

// The provider container is a member while the window belongs to the base, so C++ destroys the
// container first. That is why close() has to run before a Gallery goes out of scope: otherwise
// the view would outlive the container it was built with.
struct Gallery : bench::PaintedWindow {
  platform::ProviderContainer container;
  // Owned by the window as a managed widget; null before open() and after close().
  FilesView* view = nullptr;
  Gallery() : PaintedWindow(1280, 900) {}

  void open(FilesData data) {
    view = Gtk::make_managed<FilesView>(
        container, FilesViewOptions{.capabilities = {.canSearch = true, .canToggleViewMode = true, .canSort = true},
                                    .initialMode = FilesViewMode::gallery});
    // The data goes in before show_all(), so the first show already has tiles to build and their
    // cost falls within the span the caller times around open().
    view->setData(std::move(data));
    window.add(*view);
    window.show_all();
  }
  [[nodiscard]] std::vector<CachedS3Image*> pictures() {
    std::vector<CachedS3Image*> found;
    collectPictures(window, found);
    return found;
  }
  // Every tile built, mapped and given its place.
  [[nodiscard]] bool showsTheTiles() {
    // The pictures are looked up anew on each call rather than kept, since a rebuild of the view
    // may replace its tiles.
    const std::vector<CachedS3Image*> found = pictures();
    if (found.size() != kTiles) return false;
    for (CachedS3Image* picture : found) {
      // GTK gives a widget a width of 1 until its first size allocation, so a width of 1 or less
      // means that the tile has no place yet even if it is mapped.
      if (!picture->get_mapped() || picture->get_allocated_width() <= 1) return false;
    }
    return true;
  }
  // A photo that failed counts as finished, so one error does not keep the caller waiting. With no
  // pictures in the window the answer is true, so it means something only once the tiles are
  // there.
  [[nodiscard]] bool decoded() {
    for (CachedS3Image* picture : pictures()) {
      if (!picture->picture() && !picture->error()) return false;
    }
    return true;
  }
  void close() {
    window.remove();
    view = nullptr;
    pump();
  }
};

void BM_BareWindowFirstShow(benchmark::State& state) { bench::measureBareFirstShow(state, 1280, 900, "Files"); }
BENCHMARK(BM_BareWindowFirstShow)->Unit(benchmark::kMillisecond)->Iterations(5);

// The benchmark's own time runs from open() to the first frame that holds every tile. Decoding
// goes on with the timer paused and is reported through counters alone.
void BM_GalleryPageOf40PhotosToFirstFrame(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  bench::syntheticPhoto();
  // The counters combine the iterations differently: frames and rebuilds are those of the last
  // one, build and paint times are summed and then averaged, the decode time and the stall are the
  // worst seen, and the gaps are a total over all iterations.
  int frames = 0;
  double buildMs = 0;
  double paintMs = 0;
  double decodedMs = 0;
  double stallMs = 0;
  int gaps = 0;
  std::size_t rebuilds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration uses the same keys again, so pictures left from the one before could be
    // served without any decoding.
    SharedS3ImageCache::clear();
    FilesData data = galleryPage();
    Gallery shown;
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    shown.open(std::move(data));
    const Clock::time_point built = Clock::now();
    frames = 0;
    // At least one frame is painted before the tiles are checked, and the limit of 20 turns a page
    // that never completes into an error instead of an endless loop.
    do {
      shown.frame();
      ++frames;
    } while (!shown.showsTheTiles() && frames < 20);
    state.PauseTiming();
    const Clock::time_point painted = Clock::now();
    buildMs += std::chrono::duration<double, std::milli>(built - start).count();
    paintMs += std::chrono::duration<double, std::milli>(painted - built).count();
    if (!shown.showsTheTiles()) state.SkipWithError("the tiles never showed");
    // Read before the wait for the decoding, so it covers only the way to the first full frame,
    // and before close() sets the view to null.
    rebuilds = shown.view->rebuildCount();
    {
      // The photos decode on the worker while the loop keeps turning; the tiles repaint as each arrives.
      bench::LoopStallProbe probe;
      while (!shown.decoded()) g_main_context_iteration(nullptr, TRUE);
      stallMs = std::max(stallMs, probe.longestMs());
      gaps += probe.gapsOverAFrame();
    }
    // Counted from the same start as the build, so it includes building and painting as well as
    // decoding.
    decodedMs = std::max(decodedMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    shown.close();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["built_ms"] = buildMs / static_cast<double>(state.iterations());
  state.counters["laid_out_and_painted_ms"] = paintMs / static_cast<double>(state.iterations());
  state.counters["rebuilds"] = static_cast<double>(rebuilds);
  state.counters["all_decoded_ms"] = decodedMs;
  state.counters["max_loop_stall_ms"] = stallMs;
  state.counters["gaps_over_16ms"] = gaps;
  SharedS3ImageCache::clear();
}
BENCHMARK(BM_GalleryPageOf40PhotosToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Twenty files of 10 MB of noise, as photos and PDFs barely deflate, their bytes held as if fetched, all selected.
FilesDownloadPlan selectionOf200Megabytes() {
  // 10,485,760 bytes, so twenty files make 200 MiB. It is a multiple of 8, so the loop below fills
  // each buffer to its last byte with 1,310,720 words.
  constexpr std::size_t kFile = std::size_t{10} << 20;
  // The fixed seed yields the same noise on every call, so both zip benchmarks compress identical
  // content.
  std::mt19937_64 noise(116);
  FilesData data;
  FilesSection section;
  FilesBrowserState browser;
  for (int i = 0; i < 20; ++i) {
    S3Object::Bytes bytes(kFile);
    for (std::size_t at = 0; at + 8 <= kFile; at += 8) {
      const std::uint64_t word = noise();
      std::memcpy(bytes.data() + at, &word, 8);
    }
    const std::string id = std::to_string(i);
    auto object = std::make_shared<S3Object>("o" + id, "bucket", "user/u1/files/scan" + id + ".pdf");
    object->bytes = std::make_shared<const S3Object::Bytes>(std::move(bytes));
    section.entries.push_back(
        FilesEntry{.item = std::make_shared<AssessmentFile>(object, "f" + id, "Scan " + id + ".pdf")});
    // The selection goes by id, so this has to be the id given to the AssessmentFile above.
    browser.toggleEntry("f" + id);
  }
  data.sections.push_back(std::move(section));
  return browser.downloadPlan(data);
}

// The download runs in two measured phases: the loop turns until the save dialog opens, then the
// dialog is answered with the target path and the loop runs until the download's future is ready.
// Each phase has its own stall probe.
void BM_Zip200MegabyteSelection(benchmark::State& state) {
  if (!gtkReady()) return state.SkipWithError("no display");
  const fs::path scratch = bench::makeScratchFolder("files_zip_bench_XXXXXX");
  if (scratch.empty()) return state.SkipWithError("no scratch folder");
  test::PluginHost host;
  host.registerPlugin(file_selector_plugin_register_with_registrar);
  platform::FileSelectorClient selector(host.transport());
  platform::CancellationScope scope;
  // Declared before the downloader, whose callback refers to it, so that it is destroyed after it.
  std::vector<ScreenNotice> notices;
  FilesDownloader downloader(selector, scope.token(), [&](const ScreenNotice& notice) { notices.push_back(notice); });
  // Built before the first memory reading, so the selection's own 200 MiB is not part of the
  // growth.
  const FilesDownloadPlan plan = selectionOf200Megabytes();
  double growth = 0;
  double zipGrowth = 0;
  double archive = 0;
  double zipStallMs = 0;
  double saveStallMs = 0;
  for (auto _ : state) {
    const fs::path target = scratch / "files.zip";
    // With the old archive and the old notices gone, the checks after the save can be met only by
    // this iteration's own result.
    fs::remove(target);
    notices.clear();
    const long before = bench::peakResidentKib(true);
    platform::Future<void> downloading = downloader.downloadSelection(plan);
    GtkFileChooserDialog* dialog = nullptr;
    {
      bench::LoopStallProbe fetchingAndZipping;
      while (!dialog && !downloading.isReady()) dialog = test::PluginHost::openDialog();
      zipStallMs = std::max(zipStallMs, fetchingAndZipping.longestMs());
    }
    if (!dialog) return state.SkipWithError("no save dialog");
    // Taken while the dialog waits for its answer, which separates the growth of fetching and
    // zipping from that of saving.
    const long beforeSave = bench::peakResidentKib(false);
    {
      bench::LoopStallProbe saving;
      test::PluginHost::answer(dialog, target.string());
      bench::runLoopUntilReady(std::move(downloading));
      saveStallMs = std::max(saveStallMs, saving.longestMs());
    }
    const long after = bench::peakResidentKib(false);
    // The readings are in KiB: a rise of 215,040 KiB is reported as 210 MiB.
    growth = std::max(growth, static_cast<double>(after - before) / 1024.0);
    zipGrowth = std::max(zipGrowth, static_cast<double>(beforeSave - before) / 1024.0);
    // A run counts as saved only if the file exists, exactly two notices came and the last of them
    // is not an error.
    if (!fs::exists(target) || notices.size() != 2 || notices.back().severity == UserNotificationSeverity::error) {
      return state.SkipWithError("the archive was not saved");
    }
    archive = static_cast<double>(fs::file_size(target)) / (1 << 20);
    fs::remove(target);
  }
  state.counters["peak_growth_MiB"] = growth;
  state.counters["archive_MiB"] = archive;
  // Growth of 400 MiB for an archive of 200 MiB gives 2: the process needed twice the archive's
  // size on top of the selection. An empty archive gives 0 instead of a division by zero.
  state.counters["growth_per_archive"] = archive > 0 ? growth / archive : 0;
  state.counters["peak_growth_until_dialog_MiB"] = zipGrowth;
  state.counters["max_loop_stall_until_dialog_ms"] = zipStallMs;
  state.counters["max_loop_stall_saving_ms"] = saveStallMs;
  fs::remove_all(scratch);
}
BENCHMARK(BM_Zip200MegabyteSelection)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer without the save: the same selection fetched from its held bytes and deflated into the archive in memory
// by the archive service alone, so that what the save channel adds shows beside it.
void BM_BuildZipOf200MegabyteSelectionInMemory(benchmark::State& state) {
  const FilesDownloadPlan plan = selectionOf200Megabytes();
  double growth = 0;
  double archive = 0;
  for (auto _ : state) {
    // Made anew in each iteration because buildZip() is handed the list by move.
    std::vector<ArchiveDownloadItem> items;
    for (const FilesDownloadItem& item : plan.items) {
      // The bytes are copied out of the shared buffer only when getBinary is called, so these
      // copies fall after the first memory reading and count as growth, as fetched bodies would.
      items.push_back({item.name, DownloadSource{.key = item.object->key, .getBinary = [object = item.object] {
                                                   return platform::Future<S3Object::Bytes>::ready(*object->bytes);
                                                 }}});
    }
    const long before = bench::peakResidentKib(true);
    ArchiveBuild built = bench::runLoopUntilReady(ArchiveDownloadService::buildZip(std::move(items)));
    // Read while `built` still holds the finished archive, so its bytes are part of the growth.
    growth = std::max(growth, static_cast<double>(bench::peakResidentKib(false) - before) / 1024.0);
    archive = static_cast<double>(built.bytes.size()) / (1 << 20);
  }
  state.counters["peak_growth_MiB"] = growth;
  state.counters["archive_MiB"] = archive;
  state.counters["growth_per_archive"] = archive > 0 ? growth / archive : 0;
}
BENCHMARK(BM_BuildZipOf200MegabyteSelectionInMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
