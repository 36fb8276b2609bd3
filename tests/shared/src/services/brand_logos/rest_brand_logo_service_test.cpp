// The application's brand-logo service against a fake backend on loopback.

#include "shared/src/services/brand_logos/rest_brand_logo_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/http/argument_error.h"
#include "platform/state/state_error.h"
#include "shared/src/errors/api_error.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel::test::rest_brand_logo_service_test {
namespace {

// Checks the logo service by the requests it sends to a fake backend and by what it makes of the
// replies. One table covers the calls on the logo collection; the other tests cover cancelled
// calls, fetching an image from a URL, and uploads or picks that fail before anything is sent.
// Several tests clear the recorded requests first and then look at what was sent, since an empty
// record is the proof that a call stopped early.
class RestBrandLogoServiceTest : public UploadTest {
 protected:
  RestBrandLogoService service_;
};

TEST_F(RestBrandLogoServiceTest, EachLogoCallGoesToTheBackendsCollection) {
  const std::string logo = R"({"id":"logo-1","name":"Harbourline"})";
  struct Case {
    // An empty body means the request body is not checked for that row. The reply is what the
    // backend returns, and the result is the text the call's outcome has to turn into.
    std::string label, method, path, body, reply;
    std::function<platform::Future<std::string>(RestBrandLogoService&)> call;
    std::string result;
  };
  const std::vector<Case> cases{
      {"list", "GET", "/go-api/user/brand-logos", "", "[" + logo + "]",
       [](RestBrandLogoService& s) { return describeLogos(s.list()); }, "[" + logo + "]"},
      {"create", "POST", "/go-api/user/brand-logos", R"({"name":"Harbourline","imageId":"object-7"})", logo,
       [](RestBrandLogoService& s) { return describeLogo(s.create("object-7", "Harbourline", {})); }, logo},
      {"crop", "POST", "/go-api/user/brand-logos/logo-1/crop", R"({"x":0.25,"y":0.5,"width":0.75,"height":0.5})", logo,
       [](RestBrandLogoService& s) {
         // The rectangle is given by its edges, while the request carries a size: from left 0.25
         // to right 1 is a width of 0.75, and from top 0.5 to bottom 1 is a height of 0.5.
         return describeLogo(s.crop({0.25, 0.5, 1, 1}, "logo-1", {}));
       },
       logo},
      {"remove", "DELETE", "/go-api/user/brand-logos/logo-1", "", "{}",
       [](RestBrandLogoService& s) { return describeDone(s.remove("logo-1")); }, "done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    backend_.clearRequests();
    backend_.respond(c.method, c.path, 200, c.reply);
    EXPECT_EQ(runUntilComplete(c.call(service_)), c.result);
    const std::vector<RecordedRequest> sent = requestsTo(c.method, c.path);
    ASSERT_EQ(sent.size(), 1u);
    if (!c.body.empty()) {
      // Parsing and dumping again removes differences in whitespace, so only the content and the
      // order of keys are compared.
      EXPECT_EQ(Json::parse(sent[0].body).dump(), c.body);
    }
  }
}

TEST_F(RestBrandLogoServiceTest, ACreationOrCropWhoseTokenHasFiredSendsNothing) {
  // Both calls have a successful reply waiting, so an exception can only come from the cancelled
  // token and not from an unanswered request.
  backend_.respond("POST", "/go-api/user/brand-logos", 200, R"({"id":"logo-1"})");
  backend_.respond("POST", "/go-api/user/brand-logos/logo-1/crop", 200, R"({"id":"logo-1"})");
  platform::CancellationScope scope;
  scope.cancel();
  backend_.clearRequests();
  EXPECT_THROW(runUntilComplete(service_.create("object-7", "Harbourline", scope.token())), platform::CancelledError);
  EXPECT_THROW(runUntilComplete(service_.crop(CropRect::whole(), "logo-1", scope.token())), platform::CancelledError);
  EXPECT_TRUE(requestLines().empty());
}

TEST_F(RestBrandLogoServiceTest, ALogoImageIsFetchedWithoutTheUsersCredentials) {
  backend_.respond("GET", "/files/logo.png", 200, "\x89PNG-bytes");
  // The image is served by the same backend that answers the API calls, so the missing headers
  // below cannot be explained by a different host.
  const std::vector<std::uint8_t> bytes = runUntilComplete(service_.fetchImage(backend_.baseUrl() + "/files/logo.png"));
  // The first byte is outside ASCII, which shows that the body arrives as raw bytes and is not
  // converted as text.
  EXPECT_EQ(textOf(bytes), "\x89PNG-bytes");
  const std::vector<RecordedRequest> sent = requestsTo("GET", "/files/logo.png");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(sent[0].headers.has("Authorization")) << "the signed-in user's token went to an image URL";
  EXPECT_FALSE(sent[0].headers.has("Cookie"));
}

TEST_F(RestBrandLogoServiceTest, AnImageThatCannotBeFetchedFailsAndOnlyHttpUrlsAreAsked) {
  backend_.respond("GET", "/files/gone.png", 404, "missing");
  // The exception is caught by hand because its code has to be read, not just its type.
  try {
    (void)runUntilComplete(service_.fetchImage(backend_.baseUrl() + "/files/gone.png"));
    ADD_FAILURE() << "a 404 gave an image";
  } catch (const ApiError& error) {
    EXPECT_EQ(error.code(), "HTTP_404");
  }
  backend_.clearRequests();
  // Each of these is refused as an argument error before any request is made, the empty text
  // included.
  for (const char* url : {"file:///etc/passwd", "data:image/png;base64,AA==", "", "ftp://example.com/logo.png"}) {
    SCOPED_TRACE(url);
    EXPECT_THROW(runUntilComplete(service_.fetchImage(url)), platform::ArgumentError);
  }
  EXPECT_TRUE(requestLines().empty());
}

TEST_F(RestBrandLogoServiceTest, AnUploadTheChecksRefuseReadsAsAnExceptionAndPickingNeedsInstalledDialogs) {
  try {
    (void)runUntilComplete(
        service_.uploadCompanyLogo(PickedLogoFile{"notes.txt", 4, bytesOf("text")}, "company-1", {}));
    ADD_FAILURE() << "a text file was stored as a logo";
  } catch (const std::invalid_argument& error) {
    // The whole message is compared, including its "Exception: " prefix, so a change of wording or
    // of the list of types breaks this test.
    EXPECT_EQ(std::string(error.what()), "Exception: Invalid file type. Allowed types: jpg, jpeg, png, gif, webp, svg");
  }
  // No file dialogs are installed in this test, so picking fails with a state error instead of
  // waiting for a choice.
  EXPECT_THROW(runUntilComplete(service_.pickImageFile()), platform::StateError);
  EXPECT_TRUE(requestLines().empty());
}

}  // namespace
}  // namespace tessarel::test::rest_brand_logo_service_test
