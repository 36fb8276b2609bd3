/*
 * Checks how a scope hands its controller to the code around it: who is told when the controller
 * is swapped, and how PainterController::of finds one through a context. Controllers are compared
 * by address, so two that hold equal settings still count as different.
 */
#include "canvas/src/controllers/painter_controller_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "canvas/src/controllers/painter_controller.h"

namespace tessarel {
namespace {

// Answers with the scope it was given, null included, so a test can place a lookup inside or
// outside a canvas. It does not own the scope.
class FixedContext final : public PainterControllerContext {
 public:
  explicit FixedContext(PainterControllerScope* scope) : scope_(scope) {}
  PainterControllerScope* findControllerScope() const override { return scope_; }

 private:
  PainterControllerScope* scope_;
};

TEST(PainterControllerScopeTest, ASetWithTheSameControllerTellsNobodyAndAnotherOneTellsEveryDependant) {
  PainterController first(PainterControllerValue(std::make_shared<const PainterSettings>()));
  PainterController second(PainterControllerValue(std::make_shared<const PainterSettings>()));
  PainterControllerScope scope(first);
  int told = 0;
  platform::Subscription a = scope.addDependant([&told] { ++told; });
  platform::Subscription b = scope.addDependant([&told] { ++told; });
  scope.setController(first);
  EXPECT_EQ(told, 0);
  scope.setController(second);
  EXPECT_EQ(told, 2);
  EXPECT_EQ(&scope.controller(), &second);
  a.cancel();
  // Only b is left to count, so told goes from 2 to 3.
  scope.setController(first);
  EXPECT_EQ(told, 3) << "an ended dependant hears nothing more";
}

TEST(PainterControllerScopeTest, OfFindsTheControllerAroundAViewAndFailsOutsideEveryCanvas) {
  PainterController controller(PainterControllerValue(std::make_shared<const PainterSettings>()));
  PainterControllerScope scope(controller);
  EXPECT_EQ(&PainterController::of(FixedContext(&scope)), &controller);
  EXPECT_THROW((void)PainterController::of(FixedContext(nullptr)), std::logic_error);
}

}  // namespace
}  // namespace tessarel
