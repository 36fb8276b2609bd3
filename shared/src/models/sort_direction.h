#pragma once

namespace tessarel {

// The order a sorted list runs in, shared by the file and record lists.
enum class SortDirection { ascending, descending };

}  // namespace tessarel
