/*
 * Serves a table of assets held in memory over HTTP on the loopback address and gives the origin
 * they are reached at. The first origin() call starts Core, which fills the table, registers its
 * handler and tries the listed ports in order, then a free one; the outcome, good or bad, is kept
 * for later calls. A request passes the host check, the method check and the path lookup before
 * its bytes are sent. The handler holds a bare pointer to Core, so Core owns the server and
 * disconnects it when destroyed.
 */
#include "app/services/report_renderer/loopback_asset_server.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <array>

#include "platform/http/transport_error.h"
#include "platform/state/state_error.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

// Serves for binding, for the expected Host and for the URI check, so a request addressed to
// "localhost" gets 403 although it may reach the same port.
constexpr const char* kLoopbackAddress = "127.0.0.1";

// Takes over the caller's reference and adds none; the last shared pointer releases it.
std::shared_ptr<GBytes> sharedBytes(GBytes* bytes) { return std::shared_ptr<GBytes>(bytes, &g_bytes_unref); }

// Files below `folder` (a resource path ending in "/"), with their paths below `root`.
void addResourceFolder(GResource* resource, const std::string& folder, const std::string& relative,
                       std::map<std::string, std::shared_ptr<GBytes>, std::less<>>& out) {
  GError* error = nullptr;
  gchar** children = g_resource_enumerate_children(resource, folder.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, &error);
  if (children == nullptr) {
    // The exception is built while `error` still exists, and `error` is freed before the throw
    // because nothing later could do it.
    const platform::GlibError failure(error);
    g_error_free(error);
    throw failure;
  }
  for (gchar** child = children; *child != nullptr; ++child) {
    const std::string name = *child;
    // GResource marks a subfolder by a trailing slash. Child "js/" is entered with relative path
    // "js/", so its file "a.js" is stored as "js/a.js".
    if (name.ends_with("/")) {
      addResourceFolder(resource, folder + name, relative + name, out);
      continue;
    }
    GBytes* bytes = g_resource_lookup_data(resource, (folder + name).c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    // An entry without data is left out, so a request for it ends in 404.
    if (bytes != nullptr) out.emplace(relative + name, sharedBytes(bytes));
  }
  g_strfreev(children);
}

struct MimeType {
  std::string_view extension;
  std::string_view type;
};

// Extensions are lower case and without the dot. The size must match the list: a spare element
// would have an empty extension and match a name that ends in a dot.
constexpr std::array<MimeType, 21> kMimeTypes = {{
    {"html", "text/html"},
    {"htm", "text/html"},
    {"js", "application/javascript"},
    {"mjs", "application/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"txt", "text/plain"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"avif", "image/avif"},
    {"ico", "image/x-icon"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"wasm", "application/wasm"},
}};

// SVG is not among these, so it is sent without a charset.
bool takesCharset(std::string_view type) {
  return type.starts_with("text/") || type.starts_with("application/javascript") ||
         type.starts_with("application/json");
}

// The asset a request path names, or none for a path refused before the lookup.
std::optional<std::string> assetPathOf(std::string_view path) {
  // Two dots are refused wherever they stand, so even "a..b.js" finds nothing.
  if (path.find("..") != std::string_view::npos || path.find('\0') != std::string_view::npos ||
      path.find('\\') != std::string_view::npos) {
    return std::nullopt;
  }
  // Only one leading slash goes: "/js/app.js" becomes "js/app.js", "/" becomes "index.html" and
  // "/docs/" becomes "docs/index.html", while "/docs" stays "docs".
  if (path.starts_with("/")) path.remove_prefix(1);
  std::string asset(path);
  if (asset.empty() || asset.ends_with("/")) asset += "index.html";
  return asset;
}

}  // namespace

LoopbackAssetTable LoopbackAssetTable::fromResource(GResource* resource, std::string_view root) {
  LoopbackAssetTable table;
  std::string folder(root);
  if (!folder.ends_with("/")) folder += "/";
  addResourceFolder(resource, folder, "", table.assets_);
  return table;
}

void LoopbackAssetTable::add(std::string path, std::string bytes) {
  // The string moves to the heap so that the GBytes can point at its buffer without a copy; the
  // free function deletes it with the last reference.
  auto* copy = new std::string(std::move(bytes));
  GBytes* shared = g_bytes_new_with_free_func(
      copy->data(), copy->size(), [](gpointer text) { delete static_cast<std::string*>(text); }, copy);
  // A second add for a path replaces the first.
  assets_.insert_or_assign(std::move(path), sharedBytes(shared));
}

// The pointer is borrowed: it holds only while the table keeps that entry.
GBytes* LoopbackAssetTable::find(std::string_view path) const {
  const auto found = assets_.find(path);
  return found == assets_.end() ? nullptr : found->second.get();
}

std::string LoopbackAssetServer::contentTypeFor(std::string_view path) {
  // Only the last segment counts, so the dot in "v1.2/readme" is no extension and the type stays
  // HTML, while "js/APP.JS" gives "application/javascript; charset=utf-8".
  const std::string_view name = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  std::string type = "text/html";
  if (dot != std::string_view::npos) {
    std::string extension(name.substr(dot + 1));
    for (char& c : extension) c = g_ascii_tolower(c);
    for (const MimeType& known : kMimeTypes) {
      if (known.extension == extension) type = known.type;
    }
  }
  return takesCharset(type) ? type + "; charset=utf-8" : type;
}

struct LoopbackAssetServer::Core {
  LoopbackAssetServerOptions options;
  SoupServer* server = nullptr;
  LoopbackAssetTable assets;
  // The port really bound, which differs from the wanted one when that was 0.
  std::uint16_t port = 0;
  std::string expectedHost;

  // `self` is the Core that start() registered; it stays at one address because the server object
  // holds it by unique_ptr.
  static void handleRequest(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer self) {
    static_cast<Core*>(self)->answer(message, path);
  }

  void answer(SoupServerMessage* message, std::string_view path) {
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    // Set before the checks, so the 403, 404 and 405 replies carry these headers too.
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    soup_message_headers_replace(headers, "Cross-Origin-Resource-Policy", "same-origin");
    const char* host = soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Host");
    GUri* uri = soup_server_message_get_uri(message);
    // The Host header must match address and port exactly, and the request's URI must agree. The
    // null test comes first because a string cannot be compared with a null pointer.
    if (host == nullptr || expectedHost != host || g_strcmp0(g_uri_get_host(uri), kLoopbackAddress) != 0 ||
        g_uri_get_port(uri) != port) {
      soup_server_message_set_status(message, SOUP_STATUS_FORBIDDEN, nullptr);
      return;
    }
    const std::string_view method = soup_server_message_get_method(message);
    if (method != SOUP_METHOD_GET && method != SOUP_METHOD_HEAD) {
      soup_message_headers_replace(headers, "Allow", "GET, HEAD");
      soup_server_message_set_status(message, SOUP_STATUS_METHOD_NOT_ALLOWED, nullptr);
      return;
    }
    const std::optional<std::string> asset = assetPathOf(path);
    // A refused path and an unknown asset give the same 404.
    GBytes* bytes = asset ? assets.find(*asset) : nullptr;
    if (bytes == nullptr) {
      soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
      return;
    }
    soup_message_headers_replace(headers, "Content-Type", contentTypeFor(*asset).c_str());
    // Looked up by the resolved path, so "/" takes the headers listed for "index.html". They are
    // set last and replace a default of the same name.
    if (const auto extra = options.assetHeaders.find(*asset); extra != options.assetHeaders.end()) {
      for (const auto& [name, value] : extra->second)
        soup_message_headers_replace(headers, name.c_str(), value.c_str());
    }
    // The body takes its own reference to the bytes; the table keeps its one for later requests.
    soup_message_body_append_bytes(soup_server_message_get_response_body(message), bytes);
    soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
  }

  // Binds 127.0.0.1 at `wanted`; false when the port cannot be had. The bound port is kept (for `wanted` 0).
  bool listen(std::uint16_t wanted) {
    GSocketAddress* address = g_inet_socket_address_new_from_string(kLoopbackAddress, wanted);
    GError* error = nullptr;
    const bool listening = soup_server_listen(server, address, static_cast<SoupServerListenOptions>(0), &error);
    g_object_unref(address);
    if (!listening) {
      // A port that another listener holds is simply not free; any other refusal is worth a line.
      if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_ADDRESS_IN_USE)) {
        logWarning(options.owner + ": asset server did not start on port " + std::to_string(wanted));
      }
      g_error_free(error);
      return false;
    }
    // Asks the server for its address, since with `wanted` 0 the system chose the port. The list
    // and its URIs belong to the caller and are freed here.
    GSList* uris = soup_server_get_uris(server);
    port = static_cast<std::uint16_t>(g_uri_get_port(static_cast<GUri*>(uris->data)));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    expectedHost = std::string(kLoopbackAddress) + ":" + std::to_string(port);
    return true;
  }

  std::string start() {
    // The table is filled before listening, so the first request already finds it. Without a
    // source it stays empty and lookups end in 404.
    assets = options.assets ? options.assets() : LoopbackAssetTable();
    server = soup_server_new(nullptr, nullptr);
    // A null path registers the handler for the whole server.
    soup_server_add_handler(server, nullptr, &Core::handleRequest, this, nullptr);
    std::string tried;
    for (const std::uint16_t wanted : options.ports) {
      if (listen(wanted)) return "http://" + expectedHost;
      tried += (tried.empty() ? "" : ", ") + std::to_string(wanted);
    }
    // Any local program may hold the listed ports; the views only need some port of their own.
    if (listen(0)) return "http://" + expectedHost;
    // With ports 8080 and 8081 listed, the text ends in "(tried 8080, 8081, any free port)".
    tried += (tried.empty() ? "" : ", ") + std::string("any free port");
    throw platform::StateError("no free loopback port for " + options.subject + " (tried " + tried + ")");
  }

  ~Core() {
    // Null when start() was not run or the asset source threw before the server was made.
    if (server != nullptr) {
      soup_server_disconnect(server);
      g_object_unref(server);
    }
  }
};

LoopbackAssetServer::LoopbackAssetServer(LoopbackAssetServerOptions options) : core_(std::make_unique<Core>()) {
  core_->options = std::move(options);
}

// Defined here because unique_ptr needs the complete Core to delete it.
LoopbackAssetServer::~LoopbackAssetServer() = default;

platform::Future<std::string> LoopbackAssetServer::origin() {
  // Starts at most once and within this call. A failure is kept as a failed future, so later calls
  // report the same error and do not try again.
  if (!started_) {
    try {
      started_ = platform::Future<std::string>::ready(core_->start());
    } catch (...) {
      started_ = platform::Future<std::string>::failed(std::current_exception());
    }
  }
  return *started_;
}

}  // namespace tessarel
