/*
 * Hands a widget's screen width to the compact test, where exactly 900 is not compact.
 */
#include "hub/shared/cadix/cadix_metrics.h"

#include "shared/src/widgets/context_extensions.h"

namespace cadix {

bool CadixMetrics::isCompact(const Gtk::Widget& context) { return isCompactWidth(tessarel::screenWidth(context)); }

}  // namespace cadix
