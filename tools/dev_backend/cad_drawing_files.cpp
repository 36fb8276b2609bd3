/*
 * Serves the drawing files of CAD records to a page on another loopback origin. A request's path
 * gives a file id, the file's record names a stored object, and that object's bucket and key give
 * the bytes; a missing link in this chain ends in 404. The same lookup runs once at registration
 * to note each drawing's size. The handlers keep references to the store and the object store, so
 * both must outlive the routes.
 */
#include "tools/dev_backend/cad_drawing_files.h"

#include <optional>
#include <string>

namespace tessarel::devbackend {
namespace {

constexpr const char* kPrefix = "/go-api/cad-files/";
constexpr const char* kSuffix = "/drawing.dxf";

// The file id of "/go-api/cad-files/<id>/drawing.dxf", none for any other path.
std::optional<std::string> fileIdOf(const std::string& path) {
  if (!path.starts_with(kPrefix) || !path.ends_with(kSuffix)) return std::nullopt;
  const std::string id =
      path.substr(std::string(kPrefix).size(), path.size() - std::string(kPrefix).size() - std::string(kSuffix).size());
  // The id must be a single path segment, so deeper paths under the prefix are not matched.
  if (id.empty() || id.find('/') != std::string::npos) return std::nullopt;
  return id;
}

// The stored object of the assessment file `fileId`, by its record's bucket and key.
std::optional<test::FakeStoredObject> storedDrawing(const SeedStore& store, const test::FakeObjectStore& objects,
                                                    const std::string& fileId) {
  const Json* file = store.find("files", fileId);
  // The file's record does not hold the bucket and key itself: "file.id" leads to the "s3Objects"
  // record that does.
  const Json* ref = file ? SeedStore::at(*file, "file.id") : nullptr;
  const Json* object = ref && ref->is_string() ? store.find("s3Objects", ref->get<std::string>()) : nullptr;
  if (object == nullptr) return std::nullopt;
  return objects.object(object->value("bucket", ""), object->value("key", ""));
}

// The CORS headers for a page of a loopback origin; none for any other.
test::HeaderList corsHeaders(const test::FakeRequest& request) {
  test::HeaderList headers;
  const std::string origin = request.headers.get("Origin").value_or("");
  // The colon closes the host, so a longer host that only begins the same does not match, and
  // neither does "localhost" by name.
  if (!origin.starts_with("http://127.0.0.1:")) return headers;
  // The caller's own origin is echoed, so the answer differs by caller; "Vary" tells caches to
  // keep such answers apart.
  headers.add("Access-Control-Allow-Origin", origin);
  headers.add("Access-Control-Allow-Headers", "authorization");
  headers.add("Access-Control-Allow-Methods", "GET");
  headers.add("Vary", "Origin");
  return headers;
}

}  // namespace

void serveCadDrawingFiles(test::FakeBackend& rest, SeedStore& store, const test::FakeObjectStore& objects,
                          SeedRoutes::Authorizer signedIn) {
  // A drawing's id is also its file's id. A drawing without a stored object keeps its record
  // unchanged.
  for (const Json* drawing : store.select("cadDrawings", {})) {
    const std::string id = drawing->value("id", "");
    if (const auto stored = storedDrawing(store, objects, id)) {
      (void)store.update("cadDrawings", id, Json{{"dxfBytes", stored->body.size()}});
    }
  }
  // Browsers send a preflight without the authorization header, so sign-in is not checked. Only
  // the path's form is, and an unknown file id still gets 204 here.
  rest.onPrefix("OPTIONS", kPrefix, [](const test::FakeRequest& request) {
    if (!fileIdOf(request.path)) return test::FakeResponse{.status = 404, .body = ""};
    return test::FakeResponse{.status = 204, .body = "", .contentType = "text/plain", .headers = corsHeaders(request)};
  });
  rest.onPrefix("GET", kPrefix, [&store, &objects, signedIn](const test::FakeRequest& request) {
    // Added to the 401 and 404 replies as well, since without these headers the browser would hide
    // the status from the page.
    const test::HeaderList cors = corsHeaders(request);
    if (!signedIn(request)) {
      return test::FakeResponse{.status = 401, .body = R"({"error":"Unauthorized"})", .headers = cors};
    }
    const std::optional<std::string> fileId = fileIdOf(request.path);
    const std::optional<test::FakeStoredObject> stored = fileId ? storedDrawing(store, objects, *fileId) : std::nullopt;
    if (!stored) return test::FakeResponse{.status = 404, .body = R"({"error":"Not found"})", .headers = cors};
    return test::FakeResponse{.status = 200, .body = stored->body, .contentType = "image/vnd.dxf", .headers = cors};
  });
}

}  // namespace tessarel::devbackend
