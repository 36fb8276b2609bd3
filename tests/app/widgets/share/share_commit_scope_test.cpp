/*
 * Exercises the slots through which a panel lends its commit and reload callbacks to the scope
 * around it. The first tests drive a bare ShareCommitController, with the addresses of local ints
 * as owners; the fixture's tests build Gtk containers and check that a ShareCommitLink fills and
 * empties the slots as its panel is placed, moved or taken out. A slot holds one callback at a
 * time, and an unregister counts only when it comes from the owner that holds the slot at that
 * moment. An empty slot is no error: commit then answers true and reload simply completes.
 */
#include "app/widgets/share/share_commit_scope.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

platform::Future<bool> commitAnswer(bool value) { return platform::Future<bool>::ready(value); }

TEST(ShareCommitControllerTest, CommitsTrueAtOnceWithNothingRegistered) {
  ShareCommitController controller;
  platform::Future<bool> committing = controller.commit();
  ASSERT_TRUE(committing.isReady());
  EXPECT_TRUE(committing.get());
}

TEST(ShareCommitControllerTest, ReloadWithAnEmptySlotCompletes) {
  ShareCommitController controller;
  platform::Future<void> reloading = controller.reload();
  ASSERT_TRUE(reloading.isReady());
  EXPECT_NO_THROW(reloading.get());
}

TEST(ShareCommitControllerTest, CommitAnswersWithTheRegisteredCallbackAndPassesItsFailureOn) {
  ShareCommitController controller;
  // The address of this int is the owner key; its value plays no part.
  int first = 0;
  controller.registerCommit(&first, [] { return commitAnswer(false); });
  EXPECT_FALSE(test::runUntilComplete(controller.commit()));
  // The same owner registers again without unregistering, and the newer callback takes the slot.
  // Its failure travels inside the future, so commit() has to hand it on until runUntilComplete
  // throws it.
  controller.registerCommit(&first, [] {
    return platform::Future<bool>::failed(std::make_exception_ptr(std::runtime_error("grant failed")));
  });
  EXPECT_THROW(test::runUntilComplete(controller.commit()), std::runtime_error);
}

TEST(ShareCommitControllerTest, ASecondRegistrationReplacesTheFirstWhoseLaterUnregisterLeavesIt) {
  ShareCommitController controller;
  int first = 0;
  int second = 0;
  std::vector<std::string> reloads;
  controller.registerReload(&first, [&reloads] {
    reloads.push_back("first");
    return platform::Future<void>::ready();
  });
  controller.registerReload(&second, [&reloads] {
    reloads.push_back("second");
    return platform::Future<void>::ready();
  });
  controller.registerCommit(&first, [] { return commitAnswer(false); });
  controller.registerCommit(&second, [] { return commitAnswer(true); });
  // The first owner lost both slots to the second, so these calls must change nothing. Had the
  // reload slot been emptied here, the reload below would record nothing and the comparison with
  // "second" would fail.
  controller.unregisterReload(&first);
  controller.unregisterCommit(&first);
  test::runUntilComplete(controller.reload());
  EXPECT_EQ(reloads, std::vector<std::string>{"second"});
  EXPECT_TRUE(test::runUntilComplete(controller.commit()));
  controller.unregisterReload(&second);
  controller.unregisterCommit(&second);
  EXPECT_FALSE(controller.hasReload());
  EXPECT_FALSE(controller.hasCommit());
}

class ShareCommitScopeTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

TEST_F(ShareCommitScopeTest, APanelFindsTheNearestScopeOnlyWhenPlacedUnderOne) {
  auto controller = std::make_shared<ShareCommitController>();
  auto scope = std::make_unique<ShareCommitScope>(controller);
  auto* middle = Gtk::make_managed<Gtk::Box>();
  auto* panel = Gtk::make_managed<Gtk::Box>();
  // Null is the answer while the panel has no parent. Once it is packed, the lookup has to climb
  // past middle, since the panel is not a direct child of the scope.
  EXPECT_EQ(ShareCommitScope::maybeOf(*panel), nullptr);
  middle->pack_start(*panel);
  scope->pack_start(*middle);
  EXPECT_EQ(ShareCommitScope::maybeOf(*panel), controller);
}

TEST_F(ShareCommitScopeTest, ALinkRegistersOnceAndADestroyedPanelEmptiesItsSlot) {
  auto controller = std::make_shared<ShareCommitController>();
  auto scope = std::make_unique<ShareCommitScope>(controller);
  auto* panel = Gtk::make_managed<Gtk::Box>();
  int registrations = 0;
  // The link is made while the panel stands outside any scope, so nothing is registered until
  // pack_start puts it under one.
  auto link = std::make_unique<ShareCommitLink>(
      *panel,
      [&registrations](ShareCommitController& to, const void* owner) {
        ++registrations;
        to.registerReload(owner, [] { return platform::Future<void>::ready(); });
      },
      [](ShareCommitController& from, const void* owner) { from.unregisterReload(owner); });
  EXPECT_FALSE(controller->hasReload());
  scope->pack_start(*panel);
  EXPECT_TRUE(controller->hasReload());
  EXPECT_EQ(link->controller(), controller);
  // A refresh that finds the same scope must not register again, so the count stays at 1.
  link->refresh();
  EXPECT_EQ(registrations, 1);
  // The link's destruction runs the unregister callback with the owner it registered under; panel
  // and scope are both still alive here.
  link.reset();
  EXPECT_FALSE(controller->hasReload());
  test::runUntilComplete(controller->reload());
}

TEST_F(ShareCommitScopeTest, APanelMovedToAnotherScopeLeavesTheOldSlotAndTakesTheNew) {
  auto oldController = std::make_shared<ShareCommitController>();
  auto newController = std::make_shared<ShareCommitController>();
  auto oldScope = std::make_unique<ShareCommitScope>(oldController);
  auto newScope = std::make_unique<ShareCommitScope>(newController);
  auto* panel = Gtk::make_managed<Gtk::Box>();
  // The callback answers false because an empty slot answers true: a false from the new controller
  // proves that this very callback was moved there.
  std::unique_ptr<ShareCommitLink> link =
      ShareCommitLink::forCommit(*panel, [] { return platform::Future<bool>::ready(false); });
  oldScope->pack_start(*panel);
  ASSERT_TRUE(oldController->hasCommit());
  // A managed widget is kept alive by its container, so remove() would destroy the panel without
  // this extra reference. It is given back once the new scope holds the panel.
  panel->reference();
  oldScope->remove(*panel);
  EXPECT_FALSE(oldController->hasCommit());
  newScope->pack_start(*panel);
  panel->unreference();
  EXPECT_FALSE(oldController->hasCommit());
  EXPECT_TRUE(newController->hasCommit());
  EXPECT_FALSE(test::runUntilComplete(newController->commit()));
  link.reset();
  EXPECT_FALSE(newController->hasCommit());
}

TEST_F(ShareCommitScopeTest, AControllerThatWentFirstIsNotTouchedWhenTheLinkGoes) {
  auto controller = std::make_shared<ShareCommitController>();
  auto scope = std::make_unique<ShareCommitScope>(controller);
  auto* panel = Gtk::make_managed<Gtk::Box>();
  std::unique_ptr<ShareCommitLink> link =
      ShareCommitLink::forReload(*panel, [] { return platform::Future<void>::ready(); });
  scope->pack_start(*panel);
  // The reference lets the panel outlive its scope. It is dropped only after the link is gone, so
  // the link is destroyed while its panel still exists but the test has let go of both scope and
  // controller.
  panel->reference();
  scope->remove(*panel);
  scope.reset();
  controller.reset();
  EXPECT_NO_THROW(link.reset());
  panel->unreference();
}

}  // namespace
}  // namespace tessarel
