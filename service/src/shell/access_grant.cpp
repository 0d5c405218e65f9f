/*
 * Builds the list of commands the main window may call and answers whether a given window may call
 * a given command. Bare command names are kept in one table per facility and flattened into
 * "facility:command" strings, which the check compares whole. Whatever is not listed is refused.
 */
#include "shell/access_grant.hpp"

#include <algorithm>
#include <array>

namespace tessarel::shell {
namespace {

// Holds views only, which stay valid because the tables and string literals they refer to live as
// long as the program.
struct Facility {
  std::string_view name;
  std::span<const std::string_view> commands;
};

// The size of each table is written out and must follow its contents. Too many names fail to
// compile, but too few leave empty entries, which would turn into grants such as "app:".
constexpr std::array<std::string_view, 8> kApp = {
    "name", "version", "identifier", "bundle_type", "shell_version", "supports_multiple_windows",
    "register_listener", "remove_listener"};
constexpr std::array<std::string_view, 4> kEvent = {"emit", "emit_to", "listen", "unlisten"};
constexpr std::array<std::string_view, 5> kImage = {"new", "from_bytes", "from_path", "rgba", "size"};
constexpr std::array<std::string_view, 22> kMenu = {
    "new", "create_default", "append", "prepend", "insert", "remove", "remove_at", "items",
    "get", "popup", "set_as_app_menu", "set_as_window_menu", "set_as_help_menu",
    "set_as_windows_menu", "text", "set_text", "is_enabled", "set_enabled", "set_accelerator",
    "set_icon", "is_checked", "set_checked"};
constexpr std::array<std::string_view, 9> kPath = {
    "resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename",
    "is_absolute", "resolve_sidecar"};
constexpr std::array<std::string_view, 1> kResources = {"close"};
constexpr std::array<std::string_view, 16> kTray = {
    "new", "get_by_id", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
    "set_title", "set_tooltip", "set_visible", "set_show_menu_on_left_click",
    "set_show_menu_on_right_click", "set_temp_dir_path", "popup_menu", "get_title",
    "get_tooltip", "is_visible"};
constexpr std::array<std::string_view, 4> kWebview = {"get_all_webviews", "webview_position",
                                                      "webview_size", "toggle_devtools"};
constexpr std::array<std::string_view, 29> kWindow = {
    "get_all_windows", "available_monitors", "current_monitor", "primary_monitor",
    "monitor_from_point", "scale_factor", "inner_position", "outer_position", "inner_size",
    "outer_size", "cursor_position", "title", "theme", "is_fullscreen", "is_minimized",
    "is_maximized", "is_focused", "is_decorated", "is_resizable", "is_maximizable",
    "is_minimizable", "is_closable", "is_visible", "is_enabled", "is_always_on_top",
    "is_always_on_bottom", "is_visible_on_all_workspaces", "toggle_maximize", "set_fullscreen"};
constexpr std::array<std::string_view, 1> kDialog = {"open"};
constexpr std::array<std::string_view, 1> kFs = {"read"};

// A table takes effect only through its row here. Facilities may share a command name because the
// prefix keeps them apart: "new" becomes "image:new", "menu:new" and "tray:new".
constexpr std::array<Facility, 11> kFacilities = {{
    {"app", kApp},
    {"event", kEvent},
    {"image", kImage},
    {"menu", kMenu},
    {"path", kPath},
    {"resources", kResources},
    {"tray", kTray},
    {"webview", kWebview},
    {"window", kWindow},
    {"dialog", kDialog},
    {"fs", kFs},
}};

}  // namespace

// Both comparisons are exact and case-sensitive, and the command must carry its prefix: under the
// main grant "dialog:open" is allowed and "open" is not.
bool AccessGrant::allows(std::string_view window, std::string_view command) const {
  return window == window_label && std::find(commands.begin(), commands.end(), command) != commands.end();
}

AccessGrant main_window_grant() {
  // The label callers pass to `allows` for this window has to be exactly "main", or every command
  // is refused.
  AccessGrant grant{"main", {}};
  for (const auto& facility : kFacilities) {
    for (auto command : facility.commands) {
      // The parts are views, so they are copied into an owned string; the "fs" row yields
      // "fs:read".
      grant.commands.push_back(std::string(facility.name) + ":" + std::string(command));
    }
  }
  return grant;
}

}  // namespace tessarel::shell
