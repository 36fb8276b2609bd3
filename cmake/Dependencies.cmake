# The system libraries of the build, found once through pkg-config; folders link the imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET GLOBAL glib-2.0 gobject-2.0 gio-2.0 gio-unix-2.0)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
pkg_check_modules(GTKMM REQUIRED IMPORTED_TARGET GLOBAL gtkmm-3.0)
pkg_check_modules(SOUP REQUIRED IMPORTED_TARGET GLOBAL libsoup-3.0)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET GLOBAL sqlite3)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET GLOBAL x11)
# The tests click through the X server (XTEST), where a window laid over the target takes the click.
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET GLOBAL xtst)
find_package(OpenSSL 3 REQUIRED)
pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET GLOBAL libsecret-1)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
pkg_check_modules(LIBEXIF REQUIRED IMPORTED_TARGET GLOBAL libexif)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET GLOBAL libjpeg)
# Painting on plain image surfaces, without the toolkit: the drawing canvas and its tests.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET GLOBAL pangocairo)
# PDF pages rendered into Cairo surfaces: the document viewer, the page thumbnails and the PDF measurement.
pkg_check_modules(POPPLER REQUIRED IMPORTED_TARGET GLOBAL poppler-glib)
# The locale's short date and time of trigger rows.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET GLOBAL icu-i18n icu-uc)
# Markdown of the changelog, rendered as styled text by the What's new dialog.
pkg_check_modules(MD4C REQUIRED IMPORTED_TARGET GLOBAL md4c)
# The development backend's conversion of markdown reports to HTML.
pkg_check_modules(MD4C_HTML REQUIRED IMPORTED_TARGET GLOBAL md4c-html)
# The XML parts of uploaded workbooks and Word documents: a non-validating parser that loads no DTD and expands no
# declared entity, so an upload can neither reach out nor blow up.
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET GLOBAL pugixml)
# The icon font, loaded for the application alone through fontconfig and Pango's fontconfig back end.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig pangoft2)
# The embedded web view of the report renderer (WebKitGTK 4.1 shares libsoup 3 with the HTTP transport).
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET GLOBAL webkit2gtk-4.1 javascriptcoregtk-4.1)
# The HTML5 parser under the sanitiser of outside HTML.
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET GLOBAL gumbo)
# What the web-view test programs run with, and they alone: no compositing under Xvfb, and no sandbox, whose user
# namespaces CI may deny. Never set for the application or its bundle.
set(TESSAREL_WEB_VIEW_TEST_ENVIRONMENT WEBKIT_DISABLE_COMPOSITING_MODE=1 WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1)
