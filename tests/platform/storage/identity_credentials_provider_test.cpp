#include "platform/storage/identity_credentials_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/async/clock.h"
#include "platform/identity/cognito_client.h"
#include "platform/identity/cognito_error.h"
#include "platform/storage/s3_client.h"
#include "tests/platform/identity/identity_test_env.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_identity_service.h"
#include "tests/support/fake_object_store.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

constexpr std::int64_t kStart = 1767225600000;  // 2026-01-01T00:00:00Z
constexpr const char* kBucket = "tessarel-content-nonprod";

class IdentityCredentialsProviderTest : public testing::Test {
 protected:
  IdentityCredentialsProviderTest() {
    clock.setAutoAdvance(false);
    identityService.addUser("ada", "Correct-Horse-7");
    objectStore.createBucket(kBucket);
  }

  // The identity pool's credentials, made known to the object store as the real pool's are to S3.
  platform::IdentityPoolCredentials acceptIdentityPoolCredentials() {
    const platform::IdentityPoolCredentials issued = runUntilComplete(identity->awsCredentials());
    objectStore.addCredentials({issued.accessKeyId, issued.secretKey, issued.sessionToken, issued.expiresAtMillis});
    return issued;
  }

  platform::VirtualClock clock{kStart};
  platform::ScopedClock scopedClock{clock};
  FakeBackend backend;
  FakeIdentityService identityService{backend};
  FakeObjectStore objectStore{backend, "eu-central-1"};
  std::shared_ptr<platform::CognitoClient> identity = platform::CognitoClient::create(
      fakeIdentityConfig(identityService.baseUrl()), std::make_shared<platform::MemoryCredentialStore>(), {});
  platform::IdentityCredentialsProvider provider{identity};
  platform::S3Client s3{{.region = "eu-central-1", .endpoint = backend.baseUrl(), .pathStyle = true}, provider};
};

TEST_F(IdentityCredentialsProviderTest, AnUploadSignsWithTheIdentityPoolCredentialsOfTheSignedInUser) {
  runUntilComplete(identity->signIn("ada", "Correct-Horse-7"));
  const platform::IdentityPoolCredentials issued = acceptIdentityPoolCredentials();

  runUntilComplete(s3.putObject(kBucket, "uploads/note.txt", platform::Bytes{'h', 'i'}, "text/plain"));
  const platform::Bytes read = runUntilComplete(s3.getObject(kBucket, "uploads/note.txt"));

  EXPECT_EQ(std::string(read.begin(), read.end()), "hi");
  EXPECT_EQ(objectStore.rejections(), std::vector<std::string>{});
  const RecordedRequest& put = backend.requests().at(backend.requests().size() - 2);
  ASSERT_EQ(put.method, "PUT");
  EXPECT_NE(put.headers.get("Authorization").value_or("").find("Credential=" + issued.accessKeyId + "/"),
            std::string::npos);
  EXPECT_EQ(put.headers.get("X-Amz-Security-Token"), issued.sessionToken);
}

TEST_F(IdentityCredentialsProviderTest, NobodySignedInMeansNoCredentialsAndNoRequest) {
  const std::size_t before = backend.requests().size();
  EXPECT_THROW(runUntilComplete(s3.putObject(kBucket, "uploads/note.txt", platform::Bytes{'h', 'i'})),
               platform::SignedOutError);
  EXPECT_EQ(backend.requests().size(), before);
}

}  // namespace
}  // namespace tessarel::test
