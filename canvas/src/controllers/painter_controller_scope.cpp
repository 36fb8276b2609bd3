/*
 * Finds the scope around a view and turns a missing one into an exception, so callers need no null
 * check.
 */
#include "canvas/src/controllers/painter_controller_scope.h"

#include <stdexcept>

namespace tessarel {

PainterControllerScope& PainterControllerScope::of(const PainterControllerContext& context) {
  PainterControllerScope* scope = context.findControllerScope();
  if (!scope) throw std::logic_error("No PainterControllerWidget around this view: it is not inside a PainterCanvas");
  return *scope;
}

}  // namespace tessarel
