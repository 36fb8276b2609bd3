/*
 * Lists, creates, crops and deletes brand logos over the backend, and loads logo images. The
 * collection calls share one path: await the global HTTP client, send through it, await the answer
 * and, except for a deletion, build logos from its JSON. Loading an image bypasses that client and
 * gets a raw response, so it checks the status itself.
 */
#include "shared/src/api/records/brand_logo_api.h"

#include "platform/http/argument_error.h"
#include "platform/http/url_encoding.h"
#include "platform/json/format_error.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"

namespace tessarel {

namespace {

using platform::Future;

constexpr const char* kCollection = "/go-api/user/brand-logos";

// Only the id is encoded; `rest` is appended as it stands and must already be valid in a path. The
// id "a/b" with "/crop" ends in "/a%2Fb/crop".
std::string logoUrl(const std::string& logoId, std::string_view rest = {}) {
  return goApiUrl(std::string(kCollection) + "/" + platform::encodePathSegment(logoId) + std::string(rest));
}

}  // namespace

Future<std::vector<BrandLogo>> BrandLogoApi::list() {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  // This shared pointer keeps the client alive until the answer is in, whatever happens to the
  // global one meanwhile.
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> getting = client->get(goApiUrl(kCollection), "listBrandLogos");
  HttpResponse response = co_await getting;
  const std::optional<Json> body = response.json();
  std::vector<BrandLogo> logos;
  // No body and a JSON null both mean no logos, which is why replyArray, which throws for both, is
  // not used here.
  if (!body || body->is_null()) co_return logos;
  if (!body->is_array()) throw JsonTypeError("BrandLogo list", "array", jsonTypeName(*body));
  for (const Json& element : *body) {
    // Elements that are not objects are dropped, so the result can be shorter than the array
    // received.
    if (element.is_object()) logos.push_back(BrandLogo::fromJson(element));
  }
  co_return logos;
}

Future<BrandLogo> BrandLogoApi::create(std::string imageId, std::string name,
                                       platform::CancellationToken cancellation) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Json body = Json::object();
  body["name"] = name;
  body["imageId"] = imageId;
  // The cancellation token goes to the post alone; the wait for the client above does not look at
  // it.
  Future<HttpResponse> posting = client->post(goApiUrl(kCollection), std::move(body), "createBrandLogo", {},
                                              std::nullopt, std::move(cancellation));
  HttpResponse response = co_await posting;
  // The new logo is read from the answer, so an empty body is an error here, unlike in list().
  co_return BrandLogo::fromJson(replyObject(response, "BrandLogo"));
}

Future<BrandLogo> BrandLogoApi::crop(double left, double top, double right, double bottom, std::string logoId,
                                     platform::CancellationToken cancellation) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Json body = Json::object();
  // The caller gives edges, the backend gets an origin and a size: left 10 and right 40 are sent
  // as x 10 and width 30. Right must not be below left, nor bottom below top, or the size turns
  // negative.
  body["x"] = left;
  body["y"] = top;
  body["width"] = right - left;
  body["height"] = bottom - top;
  Future<HttpResponse> posting = client->post(logoUrl(logoId, "/crop"), std::move(body), "cropBrandLogo", {},
                                              std::nullopt, std::move(cancellation));
  HttpResponse response = co_await posting;
  co_return BrandLogo::fromJson(replyObject(response, "BrandLogo"));
}

Future<void> BrandLogoApi::delete_(std::string logoId) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  // The answer's content is dropped, but it must be awaited for a failure to reach the caller.
  Future<HttpResponse> deleting = client->delete_(logoUrl(logoId), std::nullopt, "deleteBrandLogo");
  (void)co_await deleting;
}

Future<std::vector<std::uint8_t>> BrandLogoApi::fetchImage(std::string url) {
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
    throw platform::ArgumentError(url, "url", "A logo image is fetched over http or https only");
  }
  Future<platform::HttpRawResponse> fetching =
      HttpClientWrapper::sendUnsigned(platform::HttpRequest{.url = std::move(url), .maxBodyBytes = kMaxImageBytes});
  const platform::HttpRawResponse response = co_await fetching;
  // Without this test the body of an error page would be returned as image bytes.
  if (!platform::isSuccessStatus(response.statusCode)) {
    const std::string status = std::to_string(response.statusCode);
    throw ApiError("Could not load the logo image: HTTP " + status, "HTTP_" + status);
  }
  co_return std::vector<std::uint8_t>(response.body.begin(), response.body.end());
}

}  // namespace tessarel
