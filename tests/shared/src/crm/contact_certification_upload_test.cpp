// A contact form section's certification uploads against the fake backend and object store on loopback: each file
// stored by its content and registered in the certifications folder in turn, a refused registration reported for
// its file alone, a storage failure ending the batch, a pick of refused types only, and a form closed mid-batch.

#include "shared/src/crm/contact_certification_upload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"

#include "shared/src/files/supported_file_picker.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel {
namespace {

// Runs the certification batch from a filtered pick to its last hook call and compares what three
// recording hooks and the fake backend saw. The constructor answers registrations, `run` sends
// files through the picker's own filter and waits for the batch, and the hooks append to vectors
// that the tests read afterwards. Ids come from the number of registrations received so far, so
// expected ids depend on the order of the files. The last test builds its batch by hand, since it
// has to act while a request is still open.
class ContactCertificationUploadTest : public test::UploadTest {
 protected:
  ContactCertificationUploadTest() {
    // Every registration gets the next id but the files named in `refused`, which the backend turns down.
    backend_.on("POST", "/go-api/user/files", [this](const test::FakeRequest& request) {
      const Json body = Json::parse(request.body);
      // The body is recorded before the refusal is decided, so a refused file still uses up a
      // number: with the second of three refused, the ids given out are uf-1 and uf-3.
      registered_.push_back(body);
      if (std::find(refused_.begin(), refused_.end(), body.value("name", "")) != refused_.end()) {
        return test::FakeResponse{.status = 403, .body = R"({"error":"refused"})"};
      }
      const std::string id = "uf-" + std::to_string(registered_.size());
      return test::FakeResponse{.status = 201, .body = Json{{"assessment_file_uid", id}}.dump()};
    });
  }

  // The filter result goes in as a future that is already complete, as if the user had just picked
  // the files. The call returns only when the batch has ended, so the recorded vectors are final
  // when a test reads them.
  void run(std::vector<PlatformFile> files, platform::CancellationToken open = {}) {
    platform::Future<void> adding =
        addContactCertifications(platform::Future<UploadFileFilterResult<PlatformFile>>::ready(
                                     SupportedFilePicker::filterPlatformFiles(std::move(files))),
                                 container_, std::move(open), hooks());
    test::runUntilComplete(std::move(adding));
  }

  // The lambdas hold `this`, so the fixture has to outlive the batch that calls them.
  CertificationUploadHooks hooks() {
    return {.uploading = [this](bool on) { uploading_.push_back(on); },
            .added = [this](ContactCertification each) { added_.push_back(std::move(each)); },
            .message = [this](const std::string& text) { messages_.push_back(text); }};
  }

  [[nodiscard]] std::vector<std::string> addedIds() const {
    std::vector<std::string> ids;
    for (const ContactCertification& each : added_) ids.push_back(each.id);
    return ids;
  }

  std::vector<std::string> refused_;
  // Bodies in order of arrival, refused ones included; the size is also the source of the next id.
  std::vector<Json> registered_;
  // Each value the hook is given is kept in order, so {true, false} proves one switch on and one
  // off for the whole batch, not one pair per file.
  std::vector<bool> uploading_;
  std::vector<ContactCertification> added_;
  std::vector<std::string> messages_;
};

TEST_F(ContactCertificationUploadTest, EachFileIsStoredByItsContentAndRegisteredInTheCertificationsFolderInTurn) {
  refused_ = {"public-liability.pdf"};
  run({fileWith("licence.pdf", "licence"), fileWith("public-liability.pdf", "liability"),
       fileWith("Site Photo.JPG", "photo")});

  EXPECT_EQ(addedIds(), (std::vector<std::string>{"uf-1", "uf-3"}));
  // Stops here when the count is wrong, because the next lines index into the vector.
  ASSERT_EQ(added_.size(), 2U);
  EXPECT_EQ(added_[0], (ContactCertification{.id = "uf-1", .name = "licence.pdf", .contentType = "application/pdf"}));
  EXPECT_EQ(added_[1].name, "Site Photo.JPG");
  EXPECT_EQ(added_[1].contentType, "image/jpeg");
  EXPECT_FALSE(added_[1].url) << "a new certification cannot be opened before it is saved";
  EXPECT_EQ(messages_, (std::vector<std::string>{"Could not register public-liability.pdf"}));
  EXPECT_EQ(uploading_, (std::vector<bool>{true, false}));
  EXPECT_TRUE(logged("Could not register public-liability.pdf"));

  ASSERT_EQ(registered_.size(), 3U);
  const Json& first = registered_[0];
  EXPECT_EQ(first["name"], "licence.pdf");
  EXPECT_EQ(first["s3_key"], test::contentKeyOf("licence"));
  EXPECT_EQ(first["s3_bucket"], Config::bucket());
  EXPECT_EQ(first["content_type"], "application/pdf");
  // The content "licence" is 7 bytes long.
  EXPECT_EQ(first["file_size"], 7);
  EXPECT_EQ(first["folder"], kContactCertificationsFolder);
  EXPECT_TRUE(store_.object(Config::bucket(), test::contentKeyOf("photo")));
}

TEST_F(ContactCertificationUploadTest, TheSameFileTwiceIsStoredOnceAndRegisteredTwice) {
  // The two files differ in path but not in content, so they share one content key: a single POST
  // creates the object, while registration goes by file and gives two ids.
  run({fileWith("licence.pdf", "licence"), fileWith("copy/licence.pdf", "licence")});
  EXPECT_EQ(addedIds(), (std::vector<std::string>{"uf-1", "uf-2"}));
  EXPECT_EQ(requestsTo("POST", "/go-api/s3-objects").size(), 1U);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ContactCertificationUploadTest, AStorageFailureOnTheSecondFileEndsTheBatchKeepingTheFirst) {
  // The look-up address contains the hash of "two", so the refusal hits that file alone and the
  // first one goes through as usual.
  backend_.respond("GET", "/go-api/s3-objects/by-hash/" + BaseUploadService::computeSha256Hex(test::bytesOf("two")),
                   403, R"({"error":"storage refused"})");
  run({fileWith("one.pdf", "one"), fileWith("two.pdf", "two"), fileWith("three.pdf", "three")});

  EXPECT_EQ(addedIds(), (std::vector<std::string>{"uf-1"}));
  ASSERT_EQ(messages_.size(), 1U);
  // `rfind` with position 0 can match only at the very start, which makes this a prefix check; the
  // backend's own text is looked for separately below.
  EXPECT_EQ(messages_[0].rfind("Certification upload failed: ", 0), 0U) << messages_[0];
  EXPECT_NE(messages_[0].find("storage refused"), std::string::npos) << messages_[0];
  EXPECT_EQ(registered_.size(), 1U) << "the third is not uploaded";
  EXPECT_FALSE(store_.object(Config::bucket(), test::contentKeyOf("three")));
  EXPECT_EQ(uploading_, (std::vector<bool>{true, false}));
}

TEST_F(ContactCertificationUploadTest, APickOfRefusedTypesOnlyIsReportedAndUploadsNothing) {
  // Neither file passes the filter, so the batch starts with nothing to upload and a single
  // message names both.
  run({fileWith("setup.exe", "x"), fileWith("notes.xyz", "y")});
  ASSERT_EQ(messages_.size(), 1U);
  EXPECT_EQ(messages_[0].rfind("Skipped 2 unsupported files: setup.exe, notes.xyz. Supported: ", 0), 0U)
      << messages_[0];
  EXPECT_TRUE(uploading_.empty()) << "never Uploading…";
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(ContactCertificationUploadTest, AFormClosedMidBatchFinishesTheFileUnderWayAndAddsNothingMore) {
  test::FakeHold hold;
  // Takes the place of the fixture's handler so the answer can be held back. The lambda has its
  // own copy of `hold`, and releasing the outer one below lets that answer go.
  backend_.on("POST", "/go-api/user/files", [this, hold](const test::FakeRequest& request) {
    registered_.push_back(Json::parse(request.body));
    return test::FakeResponse{.status = 201, .body = R"({"assessment_file_uid":"uf-held"})", .hold = hold};
  });
  platform::CancellationScope open;
  platform::Future<void> adding = addContactCertifications(
      platform::Future<UploadFileFilterResult<PlatformFile>>::ready(
          SupportedFilePicker::filterPlatformFiles({fileWith("one.pdf", "one"), fileWith("two.pdf", "two")})),
      container_, open.token(), hooks());
  // Waits until the first registration has reached the backend; a cancel before that would not
  // test a file under way.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  // The cancel comes before the release, so the answer reaches a form that is already closed.
  open.cancel();
  hold.release();
  test::runUntilComplete(std::move(adding));

  EXPECT_EQ(registered_.size(), 1U) << "the file under way is registered, the next never sent";
  EXPECT_TRUE(added_.empty());
  EXPECT_TRUE(messages_.empty());
  // No closing false arrives, as the hooks are not called again once the form is closed.
  EXPECT_EQ(uploading_, (std::vector<bool>{true}));
}

}  // namespace
}  // namespace tessarel
