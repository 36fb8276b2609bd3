#include "platform/pdf/pdf_engine.h"

#include <glib.h>

#include <glib/gstdio.h>

#include <string>
#include <utility>

namespace tessarel::platform {

namespace {

PdfEngine*& engineSlot() {
  static PdfEngine* engine = nullptr;
  return engine;
}

}  // namespace

PdfEngine::PdfEngine(std::filesystem::path temporaryDirectory) : temporaryDirectory_(std::move(temporaryDirectory)) {}

void PdfEngine::initialise(std::filesystem::path temporaryDirectory) {
  // Lives as long as the process: documents may still be closing on workers at exit.
  if (!engineSlot()) engineSlot() = new PdfEngine(std::move(temporaryDirectory));
}

const std::filesystem::path& PdfEngine::cacheDirectory() {
  if (cacheDirectory_.empty()) {
    // mkdtemp makes it 0700 under a name nobody can guess: no fixed shared path.
    std::string pattern = (temporaryDirectory_ / "tessarel-pdf-XXXXXX").string();
    if (g_mkdtemp(pattern.data())) cacheDirectory_ = pattern;
  }
  return cacheDirectory_;
}

bool PdfEngine::isInitialised() { return engineSlot() != nullptr; }

PdfEngine& PdfEngine::instance() {
  if (!engineSlot()) initialise(g_get_tmp_dir());
  return *engineSlot();
}

Future<std::shared_ptr<PdfDocument>> PdfEngine::open(PdfDocumentRef ref) {
  if (ref.sourceName.empty()) {
    ++openedCount_;
    return PdfDocument::open(std::move(ref.bytes));
  }
  if (auto found = loaded_.find(ref.sourceName); found != loaded_.end()) {
    if (std::shared_ptr<PdfDocument> document = found->second.lock()) {
      return Future<std::shared_ptr<PdfDocument>>::ready(std::move(document));
    }
    loaded_.erase(found);
  }
  if (auto pending = opening_.find(ref.sourceName); pending != opening_.end()) return pending->second;
  const std::string name = ref.sourceName;
  Future<std::shared_ptr<PdfDocument>> opening = openShared(this, std::move(ref));
  // A synchronous failure has already completed and removed nothing; keep only what is under way.
  if (!opening.isReady()) opening_[name] = opening;
  return opening;
}

Future<std::shared_ptr<PdfDocument>> PdfEngine::openShared(PdfEngine* engine, PdfDocumentRef ref) {
  const std::string name = ref.sourceName;
  ++engine->openedCount_;
  Future<std::shared_ptr<PdfDocument>> opening = PdfDocument::open(std::move(ref.bytes), name);
  try {
    std::shared_ptr<PdfDocument> document = co_await opening;
    engine->opening_.erase(name);
    engine->loaded_[name] = document;
    co_return document;
  } catch (...) {
    engine->opening_.erase(name);
    throw;
  }
}

}  // namespace tessarel::platform
