/*
 * Walks the accessible tree of a widget and reports the controls a screen reader would announce by
 * nothing or by the name of an icon. unnamedControls first collects the texts drawn in the icon
 * font from the widget tree, then compares the name of each shown control with them.
 * readAccessibleTree is a separate walk that asks every object it reaches the usual questions and
 * counts the objects.
 */
#include "tests/support/accessible_names.h"

#include <atk/atk.h>
#include <gtk/gtk.h>
#include <gtkmm/widget.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string_view>

namespace tessarel::test {
namespace {

constexpr std::string_view kAccessibleNamesIconFamily = "Material Icons";

// The roles that need a name. Objects of other roles are not reported, but the walk still goes
// down into their children.
bool accessibleNamesControlRole(AtkRole role) {
  switch (role) {
    case ATK_ROLE_PUSH_BUTTON:
    case ATK_ROLE_TOGGLE_BUTTON:
    case ATK_ROLE_CHECK_BOX:
    case ATK_ROLE_RADIO_BUTTON:
    case ATK_ROLE_MENU_ITEM:
    case ATK_ROLE_CHECK_MENU_ITEM:
    case ATK_ROLE_RADIO_MENU_ITEM:
    case ATK_ROLE_ENTRY:
    case ATK_ROLE_PASSWORD_TEXT:
    case ATK_ROLE_LINK:
    case ATK_ROLE_COMBO_BOX:
      return true;
    default:
      return false;
  }
}

// The texts a label draws in the icon font: its whole text for a glyph label, the icon runs of a markup label.
void accessibleNamesGlyphTexts(GtkWidget* widget, std::set<std::string>& glyphs) {
  if (!GTK_IS_LABEL(widget)) return;
  const std::string text = gtk_label_get_text(GTK_LABEL(widget));
  if (gtk_style_context_has_class(gtk_widget_get_style_context(widget), "material-icon")) glyphs.insert(text);
  PangoAttrList* attributes = pango_layout_get_attributes(gtk_label_get_layout(GTK_LABEL(widget)));
  if (!attributes) return;
  // The attribute ranges are byte offsets into the layout's text, so the runs are cut from that
  // string and not from the label's own text.
  const std::string drawn = pango_layout_get_text(gtk_label_get_layout(GTK_LABEL(widget)));
  PangoAttrIterator* runs = pango_attr_list_get_iterator(attributes);
  do {
    gint start = 0;
    gint end = 0;
    pango_attr_iterator_range(runs, &start, &end);
    const auto* family = reinterpret_cast<PangoAttrString*>(pango_attr_iterator_get(runs, PANGO_ATTR_FAMILY));
    const auto* font = reinterpret_cast<PangoAttrFontDesc*>(pango_attr_iterator_get(runs, PANGO_ATTR_FONT_DESC));
    // A run may name its font by family alone or by a whole font description; the family attribute
    // is preferred.
    const char* name = family ? family->value : font ? pango_font_description_get_family(font->desc) : nullptr;
    // The last run of an attribute list is open-ended, with an end far past the text. That is why
    // the start is checked and the end limited to the size.
    if (name && name == kAccessibleNamesIconFamily && start < static_cast<gint>(drawn.size())) {
      glyphs.insert(drawn.substr(start, std::min<std::size_t>(end, drawn.size()) - start));
    }
  } while (pango_attr_iterator_next(runs));
  // The iterator is the caller's to free, while the attribute list belongs to the layout and is
  // left alone.
  pango_attr_iterator_destroy(runs);
}

void accessibleNamesCollectGlyphs(GtkWidget* widget, std::set<std::string>& glyphs) {
  accessibleNamesGlyphTexts(widget, glyphs);
  if (!GTK_IS_CONTAINER(widget)) return;
  // forall also reaches internal children, which foreach would leave out, so icons inside
  // composite widgets are collected too.
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) {
        accessibleNamesCollectGlyphs(child, *static_cast<std::set<std::string>*>(data));
      },
      &glyphs);
}

// The widget's own name, or the nearest ancestor's that was given one: the key a failure is found by.
std::string accessibleNamesWhere(GtkWidget* widget) {
  // A widget that was given no name reports its type name, and those begin with one of these
  // prefixes.
  const auto named = [](GtkWidget* each) {
    const std::string_view name = gtk_widget_get_name(each);
    return !name.starts_with("Gtk") && !name.starts_with("gtkmm__");
  };
  std::string where = gtk_widget_get_name(widget);
  if (named(widget)) return where;
  for (GtkWidget* up = gtk_widget_get_parent(widget); up; up = gtk_widget_get_parent(up)) {
    if (named(up)) return where + " in " + gtk_widget_get_name(up);
  }
  return where;
}

// Holds references only, so the set and the list must outlive the walk.
struct AccessibleNamesWalk {
  const std::set<std::string>& glyphs;
  std::vector<std::string>& problems;
};

// Down the accessible tree, as a screen reader meets it: a container's internal parts (a combo box's button) are not
// in it. Only objects of widgets that show are read.
void accessibleNamesVisit(AtkObject* accessible, AccessibleNamesWalk& walk) {
  GtkWidget* widget = GTK_IS_ACCESSIBLE(accessible) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)) : nullptr;
  // Returning here drops the whole subtree, not just this object.
  if (!widget || !gtk_widget_is_drawable(widget)) return;
  const AtkRole role = atk_object_get_role(accessible);
  if (accessibleNamesControlRole(role)) {
    const char* read = atk_object_get_name(accessible);
    const std::string name = read ? read : "";
    // At least one underscore is required: "arrow_back" matches, "close" does not. A single word
    // is reported only if some label under the root draws it in the icon font.
    static const std::regex ligature("[a-z0-9]+(_[a-z0-9]+)+");
    if (name.empty() || std::regex_match(name, ligature) || walk.glyphs.contains(name)) {
      walk.problems.push_back(std::string(atk_role_get_name(role)) + " \"" + name + "\" (" +
                              accessibleNamesWhere(widget) + ")");
    }
  }
  const int children = atk_object_get_n_accessible_children(accessible);
  for (int i = 0; i < children; ++i) {
    // The child comes with a reference of its own, released after the visit.
    AtkObject* child = atk_object_ref_accessible_child(accessible, i);
    if (!child) continue;
    accessibleNamesVisit(child, walk);
    g_object_unref(child);
  }
}

// The answers are thrown away; asking is the point, as it runs the code behind each object.
// Returns the number of objects read, this one included.
int accessibleTreeVisit(AtkObject* accessible, int depth) {
  (void)atk_object_get_name(accessible);
  (void)atk_object_get_description(accessible);
  (void)atk_role_get_name(atk_object_get_role(accessible));
  (void)atk_object_get_parent(accessible);
  (void)atk_object_get_index_in_parent(accessible);
  // Unguarded, as an accessibility bridge asks: an object without a state set is the fault this read finds.
  AtkStateSet* states = atk_object_ref_state_set(accessible);
  for (int state = ATK_STATE_INVALID + 1; state < ATK_STATE_LAST_DEFINED; ++state) {
    (void)atk_state_set_contains_state(states, static_cast<AtkStateType>(state));
  }
  g_object_unref(states);
  int read = 1;
  // Stops the recursion in a very deep or circular tree. An object at depth 201 is still read and
  // counted, but its children are not.
  if (depth > 200) return read;
  const int children = atk_object_get_n_accessible_children(accessible);
  for (int i = 0; i < children; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(accessible, i);
    if (!child) continue;
    read += accessibleTreeVisit(child, depth + 1);
    g_object_unref(child);
  }
  return read;
}

}  // namespace

int readAccessibleTree(Gtk::Widget& root) { return accessibleTreeVisit(gtk_widget_get_accessible(root.gobj()), 0); }

std::vector<std::string> unnamedControls(Gtk::Widget& root) {
  std::set<std::string> glyphs;
  // The glyphs must be complete before the walk starts, since a control's name may come from any
  // label under the root.
  accessibleNamesCollectGlyphs(root.gobj(), glyphs);
  std::vector<std::string> problems;
  AccessibleNamesWalk walk{glyphs, problems};
  accessibleNamesVisit(gtk_widget_get_accessible(root.gobj()), walk);
  return problems;
}

}  // namespace tessarel::test
