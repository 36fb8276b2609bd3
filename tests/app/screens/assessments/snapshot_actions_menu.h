#pragma once

// The snapshots dialog's rows each carry an actions menu; tests choose its entries as a user does, by the entry's
// name under the row's menu button.

#include <gtest/gtest.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/window.h>

#include <string>

#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

// Chooses the entry `action` ("rename", "restore", "delete") of the actions menu of row `row`.
inline void chooseSnapshotAction(Gtk::Window& window, int row, const std::string& action) {
  const std::string name = "snapshots_dialog_row_" + std::to_string(row);
  auto* actions = findWidgetAs<Gtk::MenuButton>(window, name + "_actions");
  ASSERT_NE(actions, nullptr) << name;
  ASSERT_NE(actions->get_popup(), nullptr);
  auto* entry = dynamic_cast<Gtk::MenuItem*>(findWidgetByName(*actions->get_popup(), name + "_" + action));
  ASSERT_NE(entry, nullptr) << action;
  ASSERT_TRUE(entry->get_sensitive()) << action;
  entry->activate();
}

}  // namespace tessarel::test
