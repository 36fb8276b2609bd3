/*
 * Drives the share dialog's controller against a fake sharer, whose callbacks answer from fields
 * the test sets and write down what was asked. A test makes the controller through a provider
 * container, runs its futures to completion on the test loop, then compares recorded calls, sent
 * e-mails and toasts with what it expects. The callbacks hold the sharer's address, so a sharer
 * has to stay in place for as long as its controller may call it. Reading the server's link state
 * is a separate step: a test that needs another starting mode than restricted runs it first.
 */
#include "app/services/share/share_dialog_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/state/provider_container.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using Link = std::optional<std::string>;

platform::Future<Link> readyLink(Link link) { return platform::Future<Link>::ready(std::move(link)); }

// The error travels inside the future and is not thrown by the callback itself, so the controller
// meets it where it waits for the answer.
template <class T>
platform::Future<T> failing(const char* message) {
  return platform::Future<T>::failed(std::make_exception_ptr(std::runtime_error(message)));
}

// What a dialog shows of the sharer's: its link and its e-mail.
struct Sections {
  // Both parts stay open to change until a controller takes them, which lets a test replace a
  // single callback and keep the rest.
  std::optional<ShareLinkSection> link;
  std::optional<ShareEmailSection> email;
};

// A sharer whose answers the test sets, counting what the dialog asked of it.
struct Sharer {
  // What loadMode and loadPublicUrl answer. By default the report is restricted and has no public
  // link yet.
  ShareLinkMode serverMode = ShareLinkMode::restricted;
  Link serverLink;
  // An empty optional here, or in `created`, means the request went through but gave no link. That
  // is a different case from failCreate, where the request itself fails.
  Link restricted = std::string("https://x/restricted");
  Link created = std::string("https://x/public");
  bool failCreate = false;
  bool failSend = false;
  // Names of the link callbacks in the order they were asked. E-mails go to `sent` instead, so
  // sending one leaves this list alone.
  std::vector<std::string> calls;
  std::vector<std::string> sent;
  // Filled by the listener in controllerWith, not by the callbacks.
  std::vector<std::string> toasts;

  // The callbacks read the fields when they are called, not when this runs, so an answer may still
  // be changed after the controller has been made.
  Sections config() {
    ShareLinkSection link{
        .canChangeMode = true,
        .loadMode =
            [this] {
              calls.push_back("loadMode");
              return platform::Future<ShareLinkMode>::ready(serverMode);
            },
        .loadPublicUrl =
            [this] {
              calls.push_back("loadPublicUrl");
              return readyLink(serverLink);
            },
        .restrictedUrl =
            [this] {
              calls.push_back("restrictedUrl");
              return readyLink(restricted);
            },
        .createPublicLink =
            [this] {
              calls.push_back("createPublicLink");
              // failCreate is looked at first, so `created` has no effect while it is set.
              return failCreate ? failing<Link>("offline") : readyLink(created);
            },
        .revokePublicLink =
            [this] {
              calls.push_back("revokePublicLink");
              // Changes no field of the sharer, so a link that is gone after a revoke was dropped
              // by the controller.
              return platform::Future<void>::ready();
            },
        .restrictedHelpText = "Only people with access can open the link.",
        .publicHelpText = "Anyone with the link can view this report.",
    };
    ShareEmailSection email{.send = [this](std::string address, std::string message, ShareLinkMode mode) {
      sent.push_back(address + "|" + message + "|" + std::string(toWire(mode)));
      return failSend ? failing<void>("refused") : platform::Future<void>::ready();
    }};
    return Sections{.link = std::move(link), .email = std::move(email)};
  }
  // A dialog's controller over `shown`, watched as the dialog watches it: its notices are the toasts.
  ShareDialogController* controllerWith(Sections shown) {
    // Counts across all sharers of the process: the first key is "dialog-1", and each later dialog
    // gets a key, and with it a provider, of its own.
    static int dialogs = 0;
    lastKey = "dialog-" + std::to_string(++dialogs);
    const auto provider = shareDialogControllerProvider(lastKey);
    // The subscription stands for the open dialog and is kept in dialogViews, since dropping it
    // lets the controller go. The listener ignores the state values it is given: a change is just
    // the signal to fetch the notices. Listening starts before open, so notices raised from then
    // on are caught.
    dialogViews.push_back(container->listen(provider, [this, provider](const std::uint64_t*, const std::uint64_t&) {
      for (const ScreenNotice& notice : container->notifier(provider).takeNotices()) toasts.push_back(notice.text);
    }));
    // A borrowed pointer. The container owns the controller, so the pointer is good only while the
    // subscription above is held.
    ShareDialogController* made = &container->notifier(provider);
    made->open(std::move(shown.link), std::move(shown.email));
    return made;
  }
  ShareDialogController* controller() { return controllerWith(config()); }

  // Declared before dialogViews, so it is destroyed after the subscriptions that were made on it.
  std::shared_ptr<platform::ProviderContainer> container = std::make_shared<platform::ProviderContainer>();
  std::vector<platform::ProviderSubscription> dialogViews;
  // Lets a test look up the provider of the latest dialog, for instance to see whether it still
  // exists.
  std::string lastKey;
};

// The user's reply to the question asked before a public link is revoked.
platform::Future<bool> answer(bool value) { return platform::Future<bool>::ready(value); }

TEST(ShareDialogControllerTest, OpeningReadsTheModeThenThePublicLinkAndAFailureKeepsRestricted) {
  Sharer sharer{.serverMode = ShareLinkMode::public_, .serverLink = std::string("https://x/live")};
  auto controller = sharer.controller();
  EXPECT_EQ(controller->mode(), ShareLinkMode::restricted) << "until the server's state is read";
  test::runUntilComplete(controller->loadInitialLinkState());
  // Comparing the whole list checks the order and also that neither was asked twice.
  EXPECT_EQ(sharer.calls, (std::vector<std::string>{"loadMode", "loadPublicUrl"}));
  EXPECT_EQ(controller->mode(), ShareLinkMode::public_);
  EXPECT_EQ(controller->publicLink(), "https://x/live");

  // A second sharer, so that its toasts start out empty.
  Sharer broken;
  Sections config = broken.config();
  // Only the mode read is replaced. The failure must end inside the controller, because the run
  // below would otherwise throw.
  config.link->loadMode = [] { return failing<ShareLinkMode>("down"); };
  ShareDialogController& failed = *broken.controllerWith(std::move(config));
  test::runUntilComplete(failed.loadInitialLinkState());
  EXPECT_EQ(failed.mode(), ShareLinkMode::restricted);
  EXPECT_TRUE(broken.toasts.empty()) << "only logged";
}

TEST(ShareDialogControllerTest, SwitchingToPublicCreatesTheLinkAndBackAsksBeforeRevokingIt) {
  Sharer sharer;
  auto controller = sharer.controller();
  test::runUntilComplete(controller->switchMode(ShareLinkMode::public_, [] { return answer(true); }));
  EXPECT_EQ(controller->mode(), ShareLinkMode::public_);
  EXPECT_EQ(controller->publicLink(), "https://x/public");
  EXPECT_EQ(sharer.toasts, (std::vector<std::string>{"Public link created"}));

  // Counts how often the controller puts the question, here with "no" as the answer.
  int asked = 0;
  test::runUntilComplete(controller->switchMode(ShareLinkMode::restricted, [&asked] {
    ++asked;
    return answer(false);
  }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(controller->mode(), ShareLinkMode::public_) << "kept when the user says no";
  test::runUntilComplete(controller->switchMode(ShareLinkMode::restricted, [] { return answer(true); }));
  EXPECT_EQ(controller->mode(), ShareLinkMode::restricted);
  EXPECT_FALSE(controller->publicLink());
  EXPECT_EQ(sharer.toasts.back(), "Public link revoked");
  // Three switches but two calls: the one the user declined never reached the sharer.
  EXPECT_EQ(sharer.calls, (std::vector<std::string>{"createPublicLink", "revokePublicLink"}));
}

TEST(ShareDialogControllerTest, AFailedSwitchKeepsThePreviousModeAndSaysWhy) {
  Sharer sharer{.failCreate = true};
  auto controller = sharer.controller();
  test::runUntilComplete(controller->switchMode(ShareLinkMode::public_, [] { return answer(true); }));
  EXPECT_EQ(controller->mode(), ShareLinkMode::restricted);
  // The flag has to come down on the failing path as well as on the good one.
  EXPECT_FALSE(controller->busy());
  ASSERT_EQ(sharer.toasts.size(), 1U);
  // rfind with position 0 can match only at the very start, so this is a prefix check. The wording
  // after the prefix is left free, apart from having to contain the cause.
  EXPECT_EQ(sharer.toasts.front().rfind("Failed to update link: ", 0), 0U) << sharer.toasts.front();
  EXPECT_NE(sharer.toasts.front().find("offline"), std::string::npos);
}

TEST(ShareDialogControllerTest, CopyingUsesTheKnownLinkOrMakesOneAndSaysWhenThereIsNone) {
  // The first four fields set up the sharer. `copied` is the link expected back, and `calls` and
  // `toasts` are what the copy alone may cause.
  struct Case {
    ShareLinkMode mode;
    Link known;
    Link restricted;
    Link created;
    Link copied;
    std::vector<std::string> calls;
    std::vector<std::string> toasts;
  };
  // A known public link is used without any call, and a missing one is created. An empty string
  // counts as no link, just like an empty optional: both give nothing to copy and the same toast.
  const std::vector<Case> cases = {
      {ShareLinkMode::public_, "https://x/live", {}, {}, "https://x/live", {}, {}},
      {ShareLinkMode::public_, {}, {}, "https://x/new", "https://x/new", {"createPublicLink"}, {}},
      {ShareLinkMode::restricted, {}, "https://x/r", {}, "https://x/r", {"restrictedUrl"}, {}},
      {ShareLinkMode::restricted, {}, "", {}, {}, {"restrictedUrl"}, {"Link is not available"}},
      {ShareLinkMode::public_, {}, {}, {}, {}, {"createPublicLink"}, {"Link is not available"}},
  };
  for (const Case& row : cases) {
    Sharer sharer{
        .serverMode = row.mode, .serverLink = row.known, .restricted = row.restricted, .created = row.created};
    auto controller = sharer.controller();
    // The row's mode and known link reach the controller through this read.
    test::runUntilComplete(controller->loadInitialLinkState());
    // Drops the calls made while loading, so that the list holds just those of the copy.
    sharer.calls.clear();
    EXPECT_EQ(test::runUntilComplete(controller->linkToCopy()), row.copied);
    EXPECT_EQ(sharer.calls, row.calls);
    EXPECT_EQ(sharer.toasts, row.toasts);
  }
  // A request that fails gets another toast than one that answers without a link, though both end
  // with nothing to copy.
  Sharer failing{.created = {}, .failCreate = true};
  failing.serverMode = ShareLinkMode::public_;
  auto controller = failing.controller();
  test::runUntilComplete(controller->loadInitialLinkState());
  EXPECT_FALSE(test::runUntilComplete(controller->linkToCopy()));
  ASSERT_EQ(failing.toasts.size(), 1U);
  EXPECT_EQ(failing.toasts.front().rfind("Failed to copy link: ", 0), 0U);
}

TEST(ShareDialogControllerTest, AnEmailNeedsAnAtAndIsConfirmedByMode) {
  struct Case {
    std::string address;
    ShareLinkMode mode;
    bool failSend;
    // The result expected of sendEmail: true after a successful send, false after a refused one.
    bool cleared;
    std::vector<std::string> sent;
    std::string toast;
  };
  // The first address has a space on either side. Both the sent entry and the toast show it
  // trimmed.
  const std::vector<Case> cases = {
      {" ann@example.com ",
       ShareLinkMode::restricted,
       false,
       true,
       {"ann@example.com|Hi|RESTRICTED"},
       "Invitation sent to ann@example.com"},
      {"ann@example.com", ShareLinkMode::public_, false, true, {"ann@example.com|Hi|PUBLIC"}, "Email sent"},
      {"ann@example.com",
       ShareLinkMode::restricted,
       true,
       false,
       {"ann@example.com|Hi|RESTRICTED"},
       "Failed to send email"},
  };
  for (const Case& row : cases) {
    Sharer sharer{.serverMode = row.mode, .failSend = row.failSend};
    auto controller = sharer.controller();
    test::runUntilComplete(controller->loadInitialLinkState());
    EXPECT_EQ(test::runUntilComplete(controller->sendEmail(row.address, "Hi")), row.cleared);
    EXPECT_EQ(sharer.sent, row.sent);
    EXPECT_EQ(sharer.toasts, std::vector<std::string>{row.toast});
  }
  // Blank input and an address without an at sign are stopped before the send callback, each with
  // a single toast.
  for (const char* address : {"", "   ", "ann.example.com"}) {
    Sharer sharer;
    auto controller = sharer.controller();
    EXPECT_FALSE(test::runUntilComplete(controller->sendEmail(address, "Hi")));
    EXPECT_TRUE(sharer.sent.empty()) << address;
    EXPECT_EQ(sharer.toasts, std::vector<std::string>{"Enter a valid email address"});
  }
}

TEST(ShareDialogControllerTest, TheLinkStateReadOfADialogThatWentGoesWithItsControllerAndAsksNothingMore) {
  Sharer sharer;
  // Keeps the mode read unanswered, so the dialog can go away while it is still under way.
  platform::Completer<ShareLinkMode> mode;
  Sections config = sharer.config();
  config.link->loadMode = [&mode] { return mode.future(); };
  ShareDialogController* controller = sharer.controllerWith(std::move(config));
  platform::Future<void> loading = controller->loadInitialLinkState();
  // Closes the dialog. The controller goes with it, so the pointer must not be used from here on.
  sharer.dialogViews.clear();
  // The provider may need further turns of the loop to go, so the test waits for that before it
  // lets the answer arrive.
  ASSERT_TRUE(
      test::runLoopUntil([&] { return !sharer.container->exists(shareDialogControllerProvider(sharer.lastKey)); }));
  // In a live dialog this answer would be followed by loadPublicUrl, as the opening test shows.
  // The loading future still has to complete here.
  mode.complete(ShareLinkMode::public_);
  test::runUntilComplete(std::move(loading));
  EXPECT_TRUE(sharer.calls.empty()) << "the public link was not asked for";
  EXPECT_TRUE(sharer.toasts.empty());
}

TEST(ShareDialogControllerTest, TheRestrictedLinkIsFetchedOnceAndForgottenOnASwitch) {
  Sharer sharer;
  auto controller = sharer.controller();
  EXPECT_EQ(test::runUntilComplete(controller->linkToCopy()), "https://x/restricted");
  EXPECT_EQ(test::runUntilComplete(controller->linkToCopy()), "https://x/restricted");
  // Two copies but one call: the second was answered from the link the controller kept.
  EXPECT_EQ(sharer.calls, std::vector<std::string>{"restrictedUrl"});
  // Going to public and back makes the controller drop the kept link, so the next copy has to ask
  // again.
  test::runUntilComplete(controller->switchMode(ShareLinkMode::public_, [] { return answer(true); }));
  test::runUntilComplete(controller->switchMode(ShareLinkMode::restricted, [] { return answer(true); }));
  sharer.calls.clear();
  EXPECT_EQ(test::runUntilComplete(controller->linkToCopy()), "https://x/restricted");
  EXPECT_EQ(sharer.calls, std::vector<std::string>{"restrictedUrl"});
}

TEST(ShareDialogControllerTest, AnInvitationReloadsTheRosterBeforeItIsConfirmedAndAPublicEmailDoesNot) {
  for (const ShareLinkMode mode : {ShareLinkMode::restricted, ShareLinkMode::public_}) {
    Sharer sharer{.serverMode = mode};
    auto controller = sharer.controller();
    test::runUntilComplete(controller->loadInitialLinkState());
    // Its address serves as the key of the registration. The value is not used.
    int panel = 0;
    controller->commits()->registerReload(&panel, [&sharer] {
      // Notes how many toasts there were when the reload ran. "reload:0" therefore proves that the
      // roster was reloaded before the confirmation appeared.
      sharer.calls.push_back("reload:" + std::to_string(sharer.toasts.size()));
      return platform::Future<void>::ready();
    });
    sharer.calls.clear();
    EXPECT_TRUE(test::runUntilComplete(controller->sendEmail("ann@example.com", "")));
    EXPECT_EQ(sharer.calls,
              mode == ShareLinkMode::restricted ? std::vector<std::string>{"reload:0"} : std::vector<std::string>{});
  }
}

TEST(ShareDialogControllerTest, DoneCommitsThroughThePanelsAndOnlyOnceAtATime) {
  Sharer sharer;
  auto controller = sharer.controller();
  EXPECT_TRUE(test::runUntilComplete(controller->commit())) << "nothing registered";
  // Holds the first commit open, so that its running state can be observed.
  platform::Completer<bool> grants;
  int field = 0;
  controller->commits()->registerCommit(&field, [&grants] { return grants.future(); });
  platform::Future<bool> first = controller->commit();
  EXPECT_TRUE(controller->committing());
  // This has to finish while `grants` is still unanswered, so the second call is turned away and
  // does not wait for the first.
  EXPECT_FALSE(test::runUntilComplete(controller->commit())) << "a second Done while the first runs";
  grants.complete(false);
  EXPECT_FALSE(test::runUntilComplete(std::move(first)));
  EXPECT_FALSE(controller->committing());
  controller->commits()->registerCommit(&field, [] { return failing<bool>("grant failed"); });
  // A panel's error reaches the caller of commit, unlike a failed link change or e-mail, which
  // ends as a toast. The flag is lowered all the same.
  EXPECT_THROW(test::runUntilComplete(controller->commit()), std::runtime_error);
  EXPECT_FALSE(controller->committing());
}

}  // namespace
}  // namespace tessarel
