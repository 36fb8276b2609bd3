/*
 * Checks the rules that the canvas actions share: each is performed and undone in turn, and a
 * later action can be merged with the one before it. The first tests use an action or a group in
 * the wrong state and expect the matching error. The last runs a table of pairs through merge()
 * and compares the result in a short text form. Drawables are told apart by address, and the
 * fixture keeps a name for each address to make that text readable.
 */
#include "canvas/src/controllers/actions/controller_action.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "canvas/src/controllers/actions/add_drawables_action.h"
#include "canvas/src/controllers/actions/clear_drawables_action.h"
#include "canvas/src/controllers/actions/controller_action_error.h"
#include "canvas/src/controllers/actions/grouped_action.h"
#include "canvas/src/controllers/actions/merge_drawables_action.h"
#include "canvas/src/controllers/actions/remove_drawable_action.h"
#include "canvas/src/controllers/actions/replace_drawable_action.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/painter_controller.h"

namespace tessarel {
namespace {

using ActionPtr = std::shared_ptr<ControllerAction>;

class ControllerActionTest : public testing::Test {
 protected:
  // All strokes have the same point, width and colour, so only the address tells them apart. The
  // map does not keep a stroke alive: a test that needs its name must hold the pointer, or the
  // address could be used again.
  DrawablePtr stroke(const std::string& name) {
    auto drawable = std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{1, 1}}, 2, kBlack);
    names_[drawable.get()] = name;
    return drawable;
  }

  // Performed on a canvas of its own: what the step finds does not matter to merging.
  ActionPtr performed(ActionPtr action) {
    // The scratch canvas is gone on return, but the action stays marked as performed, which
    // merge() asks for.
    PainterController scratch(PainterControllerValue(std::make_shared<const PainterSettings>()));
    action->perform(scratch);
    return action;
  }

  // "add(a b)", "replace(a>b)", "remove(a)", "group[...]", "merge", "clear", or "none".
  std::string describe(const ActionPtr& action) {
    // Null is a valid result of merge(): the two actions cancelled each other and nothing is left
    // to undo.
    if (!action) return "none";
    if (const auto* add = dynamic_cast<const AddDrawablesAction*>(action.get())) {
      std::string text = "add(";
      // The space is left out right after the opening bracket, which the last character written so
      // far tells, so two drawables read "add(a b)".
      for (const auto& drawable : add->drawables()) text += (text.back() == '(' ? "" : " ") + names_[drawable.get()];
      return text + ")";
    }
    if (const auto* replace = dynamic_cast<const ReplaceDrawableAction*>(action.get())) {
      return "replace(" + names_[replace->oldDrawable().get()] + ">" + names_[replace->newDrawable().get()] + ")";
    }
    if (const auto* remove = dynamic_cast<const RemoveDrawableAction*>(action.get())) {
      return "remove(" + names_[remove->drawable().get()] + ")";
    }
    if (const auto* group = dynamic_cast<const GroupedAction*>(action.get())) {
      std::string text = "group[";
      // Members are described by the same method, so a group left inside a group would show as
      // nested brackets and not pass for a flat one.
      for (const auto& member : group->actions()) text += (text.back() == '[' ? "" : " ") + describe(member);
      return text + "]";
    }
    // Whatever is not recognised by now reads as "clear", so a new kind of action needs its own
    // branch above this line.
    return dynamic_cast<const MergeDrawablesAction*>(action.get()) ? "merge" : "clear";
  }

  std::map<const Drawable*, std::string> names_;
};

TEST_F(ControllerActionTest, PerformingTwiceOrUndoingWhatIsNotPerformedIsTheCallersFault) {
  PainterController controller(PainterControllerValue(std::make_shared<const PainterSettings>()));
  auto add = std::make_shared<AddDrawablesAction>(DrawableList{stroke("a")});
  EXPECT_THROW(add->unperform(controller), NotPerformedError);
  add->perform(controller);
  EXPECT_TRUE(add->performed());
  // Caught by hand and not with EXPECT_THROW, because the text is checked too: message() is the
  // bare sentence, and what() puts the exception's name before it.
  try {
    add->perform(controller);
    FAIL() << "performed twice";
  } catch (const AlreadyPerformedError& error) {
    EXPECT_EQ(error.message(), "This action cannot be performed or merged because it already has been performed.");
    EXPECT_STREQ(error.what(),
                 "ControllerActionException: This action cannot be performed or merged because it already has been "
                 "performed.");
  }
  add->unperform(controller);
  EXPECT_FALSE(add->performed());
  try {
    add->unperform(controller);
    FAIL() << "undone twice";
  } catch (const NotPerformedError& error) {
    EXPECT_STREQ(error.what(),
                 "ControllerActionException: This action cannot be un-performed because it wasn't performed.");
  }
  EXPECT_EQ(controller.drawables().size(), 0u) << "the failed calls changed nothing";
}

// Each row leaves at least one of the two unperformed. Both add the same stroke, so the state
// alone causes the error.
TEST_F(ControllerActionTest, MergingNeedsBothActionsPerformed) {
  const auto a = stroke("a");
  const struct {
    const char* name;
    bool laterPerformed;
    bool previousPerformed;
  } cases[] = {
      {"later not performed", false, true}, {"previous not performed", true, false}, {"neither", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ActionPtr later = std::make_shared<AddDrawablesAction>(DrawableList{a});
    ActionPtr previous = std::make_shared<AddDrawablesAction>(DrawableList{a});
    if (c.laterPerformed) performed(later);
    if (c.previousPerformed) performed(previous);
    EXPECT_THROW((void)later->merge(previous), NotPerformedError);
  }
}

TEST_F(ControllerActionTest, AGroupFailsOnAMemberInTheWrongState) {
  PainterController controller(PainterControllerValue(std::make_shared<const PainterSettings>()));
  // The member has already run on another canvas while the group is new, so the error comes from
  // the member's state and not from the group's.
  auto member = performed(std::make_shared<AddDrawablesAction>(DrawableList{stroke("a")}));
  auto group = std::make_shared<GroupedAction>(std::vector<ActionPtr>{member});
  EXPECT_THROW(group->perform(controller), AlreadyPerformedError);

  auto fresh = std::make_shared<AddDrawablesAction>(DrawableList{stroke("b")});
  auto undone = std::make_shared<GroupedAction>(std::vector<ActionPtr>{fresh});
  undone->perform(controller);
  // Undoes the member behind the group's back. The group still counts as performed, and its own
  // undo then meets a member that is not.
  fresh->unperform(controller);
  EXPECT_THROW(undone->unperform(controller), NotPerformedError);
}

TEST_F(ControllerActionTest, AGroupReadsAsItsNameAndItsMembersEachAfterAComma) {
  // The comma is written before each member, the first included, so a filled list starts with "[,
  // " and an empty one has no comma.
  EXPECT_EQ(GroupedAction({}).toString(), "GroupedAction: []");
  const auto a = stroke("a");
  const GroupedAction group(
      {std::make_shared<AddDrawablesAction>(DrawableList{a}), std::make_shared<RemoveDrawableAction>(a),
       std::make_shared<GroupedAction>(std::vector<ActionPtr>{std::make_shared<ClearDrawablesAction>()})});
  EXPECT_EQ(group.toString(),
            "GroupedAction: [, AddDrawablesAction, RemoveDrawableAction, GroupedAction: [, ClearDrawablesAction]]");
  EXPECT_EQ(MergeDrawablesAction().toString(), "MergeDrawablesAction");
  EXPECT_EQ(ReplaceDrawableAction(a, a).toString(), "ReplaceDrawableAction");
}

// Each row gives the earlier action, the later one and the text of their merged result. Where the
// later action continues the earlier one they become a single step: replace(a>b) then replace(b>c)
// is replace(a>c). Where it does not, both are kept in a group in their order.
TEST_F(ControllerActionTest, MergingFoldsAGestureIntoOneActionByTheLaterActionsRules) {
  const auto a = stroke("a"), b = stroke("b"), c = stroke("c"), d = stroke("d");
  const auto add = [&](DrawableList drawables) { return performed(std::make_shared<AddDrawablesAction>(drawables)); };
  const auto replace = [&](DrawablePtr from, DrawablePtr to) {
    return performed(std::make_shared<ReplaceDrawableAction>(from, to));
  };
  const auto remove = [&](DrawablePtr drawable) { return performed(std::make_shared<RemoveDrawableAction>(drawable)); };
  // Members must be passed in unperformed, because performing the group performs them, and one
  // that had already run would throw AlreadyPerformedError.
  const auto group = [&](std::vector<ActionPtr> actions) {
    return performed(std::make_shared<GroupedAction>(std::move(actions)));
  };
  const struct {
    const char* name;
    // Functions and not ready actions, so each row builds and performs its pair only when its turn
    // comes.
    std::function<ActionPtr()> previous;
    std::function<ActionPtr()> later;
    const char* merged;
  } cases[] = {
      {"removing the one drawable just added cancels both", [&] { return add({a}); }, [&] { return remove(a); },
       "none"},
      {"removing one of two added drawables",
       [&] {
         // Removing a undoes only part of this add, so the two do not cancel as they do when a was
         // the only drawable added.
         return add({a, b});
       },
       [&] { return remove(a); }, "group[add(a b) remove(a)]"},
      {"replacing the last drawable added",
       [&] {
         // b is the last drawable added, so its replacement is folded into the add. The next row
         // replaces a, which is not the last, and there both steps are kept.
         return add({a, b});
       },
       [&] { return replace(b, c); }, "add(a c)"},
      {"replacing another drawable than the last added",
       [&] {
         return add({a, b});
       },
       [&] { return replace(a, c); }, "group[add(a b) replace(a>c)]"},
      {"replacing the result of a replacement", [&] { return replace(a, b); }, [&] { return replace(b, c); },
       "replace(a>c)"},
      {"replacing something else", [&] { return replace(a, b); }, [&] { return replace(c, d); },
       "group[replace(a>b) replace(c>d)]"},
      {"two adds", [&] { return add({a}); }, [&] { return add({b}); }, "group[add(a) add(b)]"},
      {"an add after a group merges into its last member",
       [&] {
         // The add is merged with replace(b>c) alone. That pair does not fold, and its two parts
         // join the outer group directly instead of forming a group inside it.
         return group(
             {std::make_shared<AddDrawablesAction>(DrawableList{a}), std::make_shared<ReplaceDrawableAction>(b, c)});
       },
       [&] { return add({d}); }, "group[add(a) replace(b>c) add(d)]"},
      {"a replacement after a group folds into its last member",
       [&] {
         // The last member is add(a), so replace(a>b) turns it into add(b), and the merge before
         // it stays untouched.
         return group(
             {std::make_shared<MergeDrawablesAction>(), std::make_shared<AddDrawablesAction>(DrawableList{a})});
       },
       [&] { return replace(a, b); }, "group[merge add(b)]"},
      {"an add after an empty group", [&] { return group({}); }, [&] { return add({a}); }, "group[add(a)]"},
      {"an empty group after anything", [&] { return add({a}); }, [&] { return group({}); }, "add(a)"},
      {"a group after an empty group", [&] { return group({}); },
       [&] { return group({std::make_shared<AddDrawablesAction>(DrawableList{a})}); }, "group[add(a)]"},
      {"a group's first member merges with the previous action", [&] { return add({a}); },
       [&] {
         // Works from the other side: add(a) and the first member replace(a>b) become add(b), and
         // remove(c) follows as it was.
         return group({std::make_shared<ReplaceDrawableAction>(a, b), std::make_shared<RemoveDrawableAction>(c)});
       },
       "group[add(b) remove(c)]"},
      {"a group after a group merges first into last",
       [&] {
         // The last member, add(b), meets the first of the next group, remove(b). They cancel,
         // which leaves add(a) and add(c).
         return group({std::make_shared<AddDrawablesAction>(DrawableList{a}),
                       std::make_shared<AddDrawablesAction>(DrawableList{b})});
       },
       [&] {
         return group(
             {std::make_shared<RemoveDrawableAction>(b), std::make_shared<AddDrawablesAction>(DrawableList{c})});
       },
       "group[add(a) add(c)]"},
      {"a merge of the list after an add", [&] { return add({a}); },
       [&] { return performed(std::make_shared<MergeDrawablesAction>()); }, "group[add(a) merge]"},
      {"a clear after a replacement", [&] { return replace(a, b); },
       [&] { return performed(std::make_shared<ClearDrawablesAction>()); }, "group[replace(a>b) clear]"},
  };
  // The loop's c hides the stroke of that name. The lambdas in the table were written before it
  // and still refer to the stroke.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ActionPtr previous = c.previous();
    const ActionPtr later = c.later();
    // The later action is the one asked, with the earlier one as its argument, so the later one's
    // type decides how they join.
    const ActionPtr merged = later->merge(previous);
    EXPECT_EQ(describe(merged), c.merged);
    // Both halves have already run, so the merged action must count as performed, or undoing it
    // would throw NotPerformedError. Null is allowed for a pair that cancelled.
    EXPECT_TRUE(!merged || merged->performed());
  }
}

}  // namespace
}  // namespace tessarel
