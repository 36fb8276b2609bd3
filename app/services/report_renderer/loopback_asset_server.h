#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/async/future.h"

typedef struct _GBytes GBytes;
typedef struct _GResource GResource;

namespace tessarel {

// The web assets that one loopback server may answer with, by their path below the assets' root ("index.html",
// "js/app.js"). The server looks a request's path up here and nowhere else: nothing outside the table can be
// reached, whatever the path says.
class LoopbackAssetTable {
 public:
  LoopbackAssetTable() = default;

  // Every file below `root` ("/tessarel/report_renderer") of a resource compiled into the program. Throws the
  // resource's GLib error when `root` is not in it.
  [[nodiscard]] static LoopbackAssetTable fromResource(GResource* resource, std::string_view root);

  void add(std::string path, std::string bytes);
  // The asset's bytes, or null; borrowed from the table.
  [[nodiscard]] GBytes* find(std::string_view path) const;
  [[nodiscard]] std::size_t size() const { return assets_.size(); }

 private:
  std::map<std::string, std::shared_ptr<GBytes>, std::less<>> assets_;
};

using LoopbackHeaders = std::vector<std::pair<std::string, std::string>>;

struct LoopbackAssetServerOptions {
  // The view that shows the assets, which starts the server's log lines ("ReportRendererView").
  std::string owner;
  // What the assets are for, which ends the message of a start that found no port ("the report renderer").
  std::string subject;
  // Tried in this order, then a port the system picks; 0 takes such a port at once (for tests and benchmarks).
  std::vector<std::uint16_t> ports;
  // Builds the table once, at the first start.
  std::function<LoopbackAssetTable()> assets;
  // Headers of the answer for one asset path, beyond those that every answer carries.
  std::map<std::string, LoopbackHeaders, std::less<>> assetHeaders;
};

// A static HTTP server of the application's own web assets for an embedded web view, on 127.0.0.1 only: bound
// there directly on the first port of the list that it can have, else on one the system picks, never shared with
// another listener. It answers
// GET and HEAD (anything else gets 405), only with the Host "127.0.0.1:<port>" (anything else gets 403, which keeps
// pages of other origins away through DNS rebinding), and only with what its asset table holds (anything else gets
// an empty 404). Paths are those libsoup gives, escapes decoded and dot segments removed; one holding "..", NUL or a
// backslash is refused before the lookup. A path ending in "/" (or empty) names that folder's "index.html". Every
// answer carries "X-Content-Type-Options: nosniff", "Cache-Control: no-store" and
// "Cross-Origin-Resource-Policy: same-origin". Main loop only: it answers there, so a test that blocks the loop
// hangs its own requests. Destroying it stops serving.
class LoopbackAssetServer {
 public:
  explicit LoopbackAssetServer(LoopbackAssetServerOptions options);
  ~LoopbackAssetServer();
  LoopbackAssetServer(const LoopbackAssetServer&) = delete;
  LoopbackAssetServer& operator=(const LoopbackAssetServer&) = delete;

  // "http://127.0.0.1:<port>" once serving. The first call starts the server; every later call gets that start's
  // result, a failure included (there is no retry). Port by port: one held by another listener is skipped; one that
  // cannot be bound for another reason logs the warning "<owner>: asset server did not start on port <port>" and is
  // skipped too. With none left it takes a port the system picks, and only when even that fails it fails with
  // platform::StateError "no free loopback port for <subject> (tried <ports joined by ", ">, any free port)".
  [[nodiscard]] platform::Future<std::string> origin();

  // The Content-Type of an answer for `path` below the root: by its extension ("text/html", "application/javascript",
  // "text/css", "application/json", "image/svg+xml", images, fonts), with "; charset=utf-8" for text, JavaScript and
  // JSON; a folder, an unknown or missing extension "text/html; charset=utf-8".
  [[nodiscard]] static std::string contentTypeFor(std::string_view path);

 private:
  struct Core;
  std::unique_ptr<Core> core_;
  std::optional<platform::Future<std::string>> started_;
};

}  // namespace tessarel
