/*
 * Runs a desktop window that shows the embedded web client in a WebKitGTK view and answers the
 * calls its page makes. GtkShellBuilder collects flags and handlers, and build() turns them into a
 * GtkAppHandle and a GtkApp, whose create_window() wires schemes, bridge and menu before the first
 * load. A page call enters on_message, is checked by handle_message, goes on to handle_facility or
 * the command dispatcher, and ends in reply_with. Widgets, the listener table and replies belong
 * to the main thread, so other threads get there through post_to_main.
 */
#include "shell/gtk/gtk_shell.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "lib/command_dispatch.hpp"
#include "shell/file_url.hpp"
#include "shell/gtk/bridge_script.hpp"

namespace tessarel::shell::gtk {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* kAppScheme = "tessarel";
// Must stay kAppScheme followed by "://localhost": the bridge compares it with location.origin,
// and the navigation and page checks use it as a prefix.
constexpr const char* kAppOrigin = "tessarel://localhost";

// Runs `fn` on the main thread (the GLib default context), from any thread.
void post_to_main(std::function<void()> fn) {
  // GLib carries a single pointer, so the callable moves to the heap.
  auto* heap = new std::function<void()>(std::move(fn));  // freed by the destroy notify
  // When the caller already owns the main context, as code running inside gtk_main does, GLib
  // calls fn at once, before this function returns. From another thread it is queued for the loop.
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Makes the source one-shot; returning G_SOURCE_CONTINUE would run fn again and again.
        return G_SOURCE_REMOVE;
      },
      heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// Returns 32 hex digits of 4 bits each, 128 bits in all. Since 16 divides the generator's range
// evenly, the remainder favours no digit.
std::string random_token() {
  std::random_device rd;
  std::string out;
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) out += kHex[rd() % 16];
  return out;
}

// Runs blocking tasks on a GLib thread pool. Each task travels as a heap-allocated function that
// the worker deletes after running it.
class ThreadPoolRuntime final : public AsyncRuntime {
 public:
  ThreadPoolRuntime() {
    // hardware_concurrency() may return 0 when the count is unknown; the lower bound of 2 also
    // lets one long task run beside another.
    const auto workers = std::max(2u, std::thread::hardware_concurrency());
    pool_ = g_thread_pool_new(
        [](gpointer data, gpointer) {
          std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()>*>(data));
          (*task)();
        },
        nullptr, static_cast<gint>(workers), FALSE, nullptr);
  }
  // The arguments mean "do not drop queued tasks" and "wait", so destruction blocks until each
  // task already pushed has finished.
  ~ThreadPoolRuntime() override { g_thread_pool_free(pool_, FALSE, TRUE); }
  void spawn_blocking(std::function<void()> task) override {
    g_thread_pool_push(pool_, new std::function<void()>(std::move(task)), nullptr);
  }

 private:
  GThreadPool* pool_ = nullptr;
};

class GtkApp;

// The application handle handed to commands and the scheme handler.
class GtkAppHandle final : public AppHandle {
 public:
  GtkAppHandle(std::string identifier, bool fs_plugin)
      : identifier_(std::move(identifier)), fs_plugin_(fs_plugin) {}

  // Joins the user data directory and the identifier, for example "/data" and "app" to
  // "/data/app". It only computes the path and does not create the directory.
  std::expected<std::filesystem::path, std::string> app_local_data_dir() const override {
    const char* base = g_get_user_data_dir();
    if (base == nullptr || *base == '\0') return std::unexpected(std::string("no user data directory"));
    return std::filesystem::path(base) / identifier_;
  }
  void emit_event(std::string_view event, std::string payload_json) const override;
  std::expected<ReadOnlyFile, std::string> open_url_read_only(std::string_view url) const override {
    // The plugin flag is fixed at construction, so the file-system plugin has to be registered
    // before build().
    if (!fs_plugin_) return std::unexpected(std::string("file-system plugin not registered"));
    return open_file_url_read_only(url);
  }
  AsyncRuntime& runtime() const override { return runtime_; }

  // Set at the end of create_window() and cleared when the loop ends or the app is destroyed.
  // While it is null, emitted events are dropped.
  void attach(GtkApp* app) { app_.store(app); }

 private:
  std::string identifier_;
  bool fs_plugin_;
  std::atomic<GtkApp*> app_{nullptr};
  // Mutable because runtime() is const yet hands out a reference through which tasks are started.
  mutable ThreadPoolRuntime runtime_;
};

// The window, its web view and the state behind the page's calls. WebKit and GTK callbacks hold
// plain pointers to this object and to its members, so it must stay at one address for as long as
// the view can call back.
class GtkApp final : public ShellApp {
 public:
  GtkApp(GeneratedContext ctx, std::shared_ptr<GtkAppHandle> handle, CommandDispatcher dispatcher,
         std::vector<std::pair<std::string, SchemeHandler>> schemes, bool dialog_plugin,
         DesktopTestHooks hooks)
      : ctx_(std::move(ctx)),
        handle_(std::move(handle)),
        dispatcher_(std::move(dispatcher)),
        schemes_(std::move(schemes)),
        dialog_plugin_(dialog_plugin),
        hooks_(std::move(hooks)),
        token_(random_token()),
        dialog_answers_(hooks_.dialog_answers.begin(), hooks_.dialog_answers.end()) {}

  ~GtkApp() override { handle_->attach(nullptr); }

  std::expected<void, std::string> create_window();
  // Does not return: once gtk_main() ends, the process exits with exit_status_. _Exit runs no
  // destructors, so it does not wait for tasks still in the thread pool, and it does not promise
  // to flush stdio, hence the explicit fflush.
  void run_event_loop() override {
    gtk_main();
    handle_->attach(nullptr);
    std::fflush(stdout);
    std::_Exit(exit_status_);
  }

  // Main thread only.
  void deliver_event(const std::string& event, const std::string& payload_json);

 private:
  static void on_app_scheme(WebKitURISchemeRequest* request, gpointer self);
  // Receives its own schemes_ element instead of the app, and finds the app through the data
  // stored on the view.
  static void on_custom_scheme(WebKitURISchemeRequest* request, gpointer entry);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_snapshot_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                      gpointer self);

  void handle_message(const json& message, WebKitScriptMessageReply* reply);
  void handle_facility(const std::string& facility, const std::string& command, const json& args,
                       std::function<void(bool, json)> answer);
  void open_file_dialog(const json& options, std::function<void(bool, json)> answer);
  bool page_is_own_origin() const;
  void build_menu(GtkWidget* box);
  void run_probe();

  GeneratedContext ctx_;
  std::shared_ptr<GtkAppHandle> handle_;
  CommandDispatcher dispatcher_;
  // WebKit keeps the addresses of these elements after create_window(), so the vector must not
  // grow, shrink or be reassigned from then on.
  std::vector<std::pair<std::string, SchemeHandler>> schemes_;
  bool dialog_plugin_;
  // Must be declared before dialog_answers_, which is initialised from it; members are initialised
  // in declaration order.
  DesktopTestHooks hooks_;
  // Made once per GtkApp, so a reloaded page gets the same token again through the bridge script.
  std::string token_;
  // Scripted answers not yet used; hooks_ keeps the full list, which still tells a scripted run
  // apart once this queue is empty.
  std::deque<std::string> dialog_answers_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::string window_label_;
  std::multimap<std::string, std::int64_t> listeners_;  // event -> listener id
  // Starts at 1 and only counts up, so an id is not handed out twice, even after its listener is
  // removed.
  std::int64_t next_listener_ = 1;
  bool probed_ = false;
  // Stays 0 unless the probe fails, which sets it to 1.
  int exit_status_ = 0;
};

void GtkAppHandle::emit_event(std::string_view event, std::string payload_json) const {
  // The views are copied into strings because the caller's buffers may be gone when the closure
  // runs. The app pointer is loaded inside the closure, so it reflects the state on delivery, not
  // on emission.
  post_to_main([self = this, event = std::string(event), payload = std::move(payload_json)] {
    if (GtkApp* app = self->app_.load()) app->deliver_event(event, payload);
  });
}

// Answers keep the member order of the service's JSON (records are written in
// declaration order), so they are handled as ordered JSON.
void reply_with(WebKitScriptMessageReply* reply, bool ok, const ordered_json& value) {
  // The shape is what the bridge's post() expects: {"ok":true,"value":1} resolves the page's
  // promise with 1, and {"ok":false,"error":"text"} makes it throw "text".
  ordered_json envelope = {{"ok", ok}, {ok ? "value" : "error", value}};
  // The replace handler turns invalid UTF-8 into the replacement character, where the default
  // handler would throw.
  const std::string text = envelope.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  // One script context for every reply (main thread only): creating and tearing
  // down a JavaScript VM per answer trips the engine's allocator under load.
  static JSCContext* const context = jsc_context_new();
  JSCValue* str = jsc_value_new_string(context, text.c_str());
  webkit_script_message_reply_return_value(reply, str);
  g_object_unref(str);
  // Drops the reference taken when the message arrived, so each reply must pass through this
  // function exactly once: a second call would use a released reply, and a missing one would leak
  // it and leave the page waiting.
  webkit_script_message_reply_unref(reply);
}

// Builds everything in dependency order: schemes and scripts first, then the view that uses them,
// the window, the menu, and last the load. It fails only when the configuration has no window, and
// only the first configured window is built.
std::expected<void, std::string> GtkApp::create_window() {
  if (ctx_.config.windows.empty()) return std::unexpected(std::string("no window in the configuration"));
  const WindowConfig& wc = ctx_.config.windows.front();
  window_label_ = wc.label;

  WebKitWebContext* web_context = webkit_web_context_new();
  if (hooks_.allow_automation) webkit_web_context_set_automation_allowed(web_context, TRUE);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  // The handlers are in place before the view exists, so the first load already finds one for the
  // application's scheme.
  webkit_web_context_register_uri_scheme(web_context, kAppScheme, on_app_scheme, this, nullptr);
  // Marking the scheme secure keeps its content from being treated as mixed content, and the CORS
  // mark lets it be the target of cross-origin requests.
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
  // Iterates by reference because &entry is kept as callback data; the address of a loop copy
  // would dangle after the iteration.
  for (auto& entry : schemes_) {
    webkit_web_context_register_uri_scheme(web_context, entry.first.c_str(), on_custom_scheme, &entry, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(security, entry.first.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, entry.first.c_str());
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string script = bridge_script(kAppOrigin, token_);
  // Document start means the bridge exists before the page's own scripts run. No URL list is
  // given, so the script itself checks the origin.
  WebKitUserScript* user_script =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, user_script);
  webkit_user_script_unref(user_script);
  if (!hooks_.start_script.empty()) {
    WebKitUserScript* start_script =
        webkit_user_script_new(hooks_.start_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, start_script);
    webkit_user_script_unref(start_script);
  }
  // Connected before the handler is registered, so that no message can arrive without a receiver.
  // The signal detail, the registered name and the name used in the bridge script must all match.
  g_signal_connect(content, "script-message-with-reply-received::tessarel", G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "tessarel", nullptr);
  // The snapshot channel exists only when a target directory is set; otherwise the page has no
  // such message handler.
  if (!hooks_.snapshot_dir.empty()) {
    g_signal_connect(content, "script-message-with-reply-received::tessarelSnapshot", G_CALLBACK(on_snapshot_message),
                     this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "tessarelSnapshot", nullptr);
  }

  // The context and the content manager can only be set at construction, which is why the view is
  // made with g_object_new. It takes its own references, so the local ones are dropped right
  // after.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                       "user-content-manager", content, "is-controlled-by-automation",
                                       hooks_.allow_automation ? TRUE : FALSE, nullptr));
  g_object_unref(web_context);
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Lets on_custom_scheme get from the requesting view back to this app.
  g_object_set_data(G_OBJECT(view_), "tessarel-app", this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), wc.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), wc.width, wc.height);
  // The pixbuf borrows the pixels without copying or freeing them, so ctx_ must outlive it. A row
  // is 32 * 4 = 128 bytes, which gives 4096 bytes for the 32 rows.
  GdkPixbuf* icon = gdk_pixbuf_new_from_data(ctx_.default_window_icon.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                             kDefaultIconSize, kDefaultIconSize, kDefaultIconSize * 4,
                                             nullptr, nullptr);
  gtk_window_set_icon(GTK_WINDOW(window_), icon);
  g_object_unref(icon);
  // Every path that destroys the window, be it Quit, Close Window or the end of the probe, ends
  // the main loop here.
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  // Needs window_ and view_ to exist, since both are passed to menu callbacks. Running it before
  // the view is packed puts the menu bar on top.
  build_menu(box);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(view_), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window_), box);

  const std::string url = std::string(kAppOrigin) + "/" + wc.url;
  webkit_web_view_load_uri(view_, url.c_str());
  gtk_widget_show_all(window_);
  // Attached last, so events reach this app only once its view and window are complete.
  handle_->attach(this);
  return {};
}

// Fills the menu bar and packs it into box. The callbacks capture nothing, because GTK takes plain
// function pointers; what they need arrives through the data argument.
void GtkApp::build_menu(GtkWidget* box) {
  GtkWidget* bar = gtk_menu_bar_new();
  GtkAccelGroup* accel = gtk_accel_group_new();
  gtk_window_add_accel_group(GTK_WINDOW(window_), accel);
  // Adds a top-level entry to the bar and returns its empty submenu, to be filled by the caller.
  auto add_menu = [&](const char* label) {
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
    return menu;
  };
  auto add_item = [&](GtkWidget* menu, const char* label, guint key, GdkModifierType mods, GCallback cb,
                      gpointer data) {
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
    // A key of 0 stands for an item without a shortcut, as for Maximize and About.
    if (key != 0) gtk_widget_add_accelerator(item, "activate", accel, key, mods, GTK_ACCEL_VISIBLE);
    g_signal_connect(item, "activate", cb, data);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  };
  GtkWidget* app_menu = add_menu("_tessarel");
  add_item(app_menu, "_Quit", GDK_KEY_q, GDK_CONTROL_MASK,
           G_CALLBACK(+[](GtkMenuItem*, gpointer w) { gtk_widget_destroy(GTK_WIDGET(w)); }), window_);
  GtkWidget* edit = add_menu("_Edit");
  struct Edit {
    const char* label;
    const char* command;
    guint key;
    GdkModifierType mods;
  };
  static const Edit kEdits[] = {
      {"_Undo", WEBKIT_EDITING_COMMAND_UNDO, GDK_KEY_z, GDK_CONTROL_MASK},
      {"_Redo", WEBKIT_EDITING_COMMAND_REDO, GDK_KEY_z, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK)},
      {"Cu_t", WEBKIT_EDITING_COMMAND_CUT, GDK_KEY_x, GDK_CONTROL_MASK},
      {"_Copy", WEBKIT_EDITING_COMMAND_COPY, GDK_KEY_c, GDK_CONTROL_MASK},
      {"_Paste", WEBKIT_EDITING_COMMAND_PASTE, GDK_KEY_v, GDK_CONTROL_MASK},
      {"Select _All", WEBKIT_EDITING_COMMAND_SELECT_ALL, GDK_KEY_a, GDK_CONTROL_MASK},
  };
  for (const auto& e : kEdits) {
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(e.label);
    // The data slot of the signal already holds the view, so the command name is attached to the
    // item itself. It points to static text and needs no destroy function.
    g_object_set_data(G_OBJECT(item), "editing-command", const_cast<char*>(e.command));
    g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* it, gpointer view) {
                       webkit_web_view_execute_editing_command(
                           WEBKIT_WEB_VIEW(view), static_cast<const char*>(g_object_get_data(G_OBJECT(it), "editing-command")));
                     }),
                     view_);
    gtk_menu_shell_append(GTK_MENU_SHELL(edit), item);
  }
  GtkWidget* view_menu = add_menu("_View");
  add_item(view_menu, "Toggle _Full Screen", GDK_KEY_F11, GdkModifierType(0),
           G_CALLBACK(+[](GtkMenuItem*, gpointer w) {
             GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(w));
             // Asks the window system for the present state instead of keeping a flag, since the
             // page can also switch full screen through set_fullscreen. A window not yet realised
             // has no GdkWindow and takes the full-screen branch.
             if (gw && (gdk_window_get_state(gw) & GDK_WINDOW_STATE_FULLSCREEN)) {
               gtk_window_unfullscreen(GTK_WINDOW(w));
             } else {
               gtk_window_fullscreen(GTK_WINDOW(w));
             }
           }),
           window_);
  GtkWidget* window_menu = add_menu("_Window");
  add_item(window_menu, "_Minimize", GDK_KEY_m, GDK_CONTROL_MASK,
           G_CALLBACK(+[](GtkMenuItem*, gpointer w) { gtk_window_iconify(GTK_WINDOW(w)); }), window_);
  add_item(window_menu, "Ma_ximize", 0, GdkModifierType(0), G_CALLBACK(+[](GtkMenuItem*, gpointer w) {
             if (gtk_window_is_maximized(GTK_WINDOW(w))) {
               gtk_window_unmaximize(GTK_WINDOW(w));
             } else {
               gtk_window_maximize(GTK_WINDOW(w));
             }
           }),
           window_);
  add_item(window_menu, "_Close Window", GDK_KEY_w, GDK_CONTROL_MASK,
           G_CALLBACK(+[](GtkMenuItem*, gpointer w) { gtk_widget_destroy(GTK_WIDGET(w)); }), window_);
  GtkWidget* help = add_menu("_Help");
  add_item(help, "_About", 0, GdkModifierType(0), G_CALLBACK(+[](GtkMenuItem*, gpointer self) {
             auto* app = static_cast<GtkApp*>(self);
             // The property list is variadic and ends at the nullptr.
             gtk_show_about_dialog(GTK_WINDOW(app->window_), "program-name", app->ctx_.config.product_name.c_str(),
                                   "version", app->ctx_.config.version.c_str(), "comments",
                                   app->ctx_.config.package_description.c_str(), nullptr);
           }),
           this);
  // Packed without expand or fill, so the bar keeps its natural height and the view takes the
  // rest.
  gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
}

// Picks the type by a case-sensitive suffix match, first hit wins. "/data.json" is not caught by
// the earlier ".js" entry because the whole ending must match, and "/app.js.map" matches nothing
// and becomes application/octet-stream.
std::string mime_for(const std::string& path) {
  struct Entry {
    const char* ext;
    const char* mime;
  };
  static const Entry kTypes[] = {{".html", "text/html"},         {".js", "text/javascript"},
                                 {".css", "text/css"},           {".json", "application/json"},
                                 {".svg", "image/svg+xml"},      {".png", "image/png"},
                                 {".webp", "image/webp"},        {".woff2", "font/woff2"},
                                 {".wasm", "application/wasm"},  {".ico", "image/x-icon"}};
  for (const auto& t : kTypes) {
    if (path.ends_with(t.ext)) return t.mime;
  }
  return "application/octet-stream";
}

// Shared last step of both scheme handlers: wraps status, headers and body in a WebKit response
// and finishes the request.
void finish_scheme_request(WebKitURISchemeRequest* request, int status, const std::string& content_type,
                           std::vector<std::pair<std::string, std::string>> headers, std::string body) {
  auto* bytes_owner = new std::string(std::move(body));
  GInputStream* stream = g_memory_input_stream_new_from_data(
      bytes_owner->data(), static_cast<gssize>(bytes_owner->size()),
      nullptr);  // the string is owned by the stream's data below
  // Ties the string's life to the stream, which WebKit may go on reading after this function has
  // returned. A local string would leave the stream with a dangling pointer.
  g_object_set_data_full(G_OBJECT(stream), "owner", bytes_owner,
                         [](gpointer p) { delete static_cast<std::string*>(p); });
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(bytes_owner->size()));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  // An empty type is left unset rather than sent as an empty value.
  if (!content_type.empty()) webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Appending instead of replacing keeps repeated header names as separate entries.
  for (const auto& [name, value] : headers) soup_message_headers_append(h, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response, h);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// Serves the embedded client. An absent file and one that fails to decompress both come back from
// read_file as nothing, so both end as 404.
void GtkApp::on_app_scheme(WebKitURISchemeRequest* request, gpointer raw) {
  auto* self = static_cast<GtkApp*>(raw);
  std::string path = webkit_uri_scheme_request_get_path(request);
  // The bare origin has no file of its own; "" and "/" both become the index page.
  if (path.empty() || path == "/") path = "/index.html";
  auto file = self->ctx_.read_file(path);
  if (!file) {
    finish_scheme_request(request, 404, "text/plain", {}, "Not Found");
    return;
  }
  // The configured policy goes out with every file that is found, not only with HTML pages.
  finish_scheme_request(request, 200, mime_for(path), {{"Content-Security-Policy", self->ctx_.config.csp}},
                        std::move(*file));
}

// Translates between WebKit's request and the registered handler. The handler runs right here on
// the calling thread, so a slow one holds up the user interface.
void GtkApp::on_custom_scheme(WebKitURISchemeRequest* request, gpointer raw) {
  auto* entry = static_cast<std::pair<std::string, SchemeHandler>*>(raw);
  SchemeRequest req;
  req.uri = webkit_uri_scheme_request_get_uri(request);
  // Without a method from WebKit, the default in SchemeRequest stays in place.
  if (const char* method = webkit_uri_scheme_request_get_http_method(request)) req.method = method;
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  auto* app = static_cast<GtkApp*>(g_object_get_data(G_OBJECT(view), "tessarel-app"));
  if (app == nullptr) {
    finish_scheme_request(request, 500, "text/plain", {}, "");
    return;
  }
  SchemeResponse res = entry->second(*app->handle_, req);
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  for (auto& [name, value] : res.headers) {
    // Header names are compared without regard to case, and of several Content-Type headers the
    // last one sets the response type. The header also stays in the list.
    if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) content_type = value;
    headers.emplace_back(name, value);
  }
  finish_scheme_request(request, res.status, content_type, std::move(headers), std::move(res.body));
}

// Returning TRUE tells WebKit that the decision has been made here, while FALSE leaves it to the
// default handling, which lets the load go on.
gboolean GtkApp::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                  gpointer) {
  // Response decisions are of another class, so they must leave before the cast to a navigation
  // decision below.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
  WebKitURIRequest* req = webkit_navigation_action_get_request(action);
  const std::string uri = webkit_uri_request_get_uri(req);
  const bool own = uri.starts_with(std::string(kAppOrigin) + "/");
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || !own) {
    // Navigation away from the application's origin and new windows are refused.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// The view has no URI before its first load, which counts as not being the own page.
bool GtkApp::page_is_own_origin() const {
  const char* uri = webkit_web_view_get_uri(view_);
  return uri != nullptr && std::string(uri).starts_with(std::string(kAppOrigin) + "/");
}

gboolean GtkApp::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer raw) {
  auto* self = static_cast<GtkApp*>(raw);
  // The answer may come long after this signal handler has returned, so the reply needs its own
  // reference; reply_with releases it.
  webkit_script_message_reply_ref(reply);
  json parsed;
  // A message that is not an object leaves parsed as null, and unreadable JSON gives a discarded
  // value. Neither is an object, so handle_message refuses both.
  if (jsc_value_is_object(message)) {
    g_autofree char* text = jsc_value_to_json(message, 0);
    parsed = json::parse(text ? text : "null", nullptr, false);
  }
  self->handle_message(parsed, reply);
  return TRUE;
}

// Checks the caller first, then splits by command name: the "plugin:" prefix leads through the
// grant to handle_facility, and anything else goes to the dispatcher. Each route has to end in one
// reply.
void GtkApp::handle_message(const json& message, WebKitScriptMessageReply* reply) {
  // Every call must come from the application's own page in the window `main`,
  // carrying the token that only that page's bridge knows.
  if (!message.is_object() || !message.contains("token") || message["token"] != token_ ||
      !page_is_own_origin() || window_label_ != ctx_.grant.window_label) {
    reply_with(reply, false, "call refused: not from the application's own page in window main");
    return;
  }
  const std::string cmd = message.value("cmd", std::string());
  // Missing arguments, or arguments that are not an object, become an empty object, so later code
  // can look up members without checking the type again.
  json args = message.contains("args") && message["args"].is_object() ? message["args"] : json::object();
  auto answer = [reply](bool ok, json value) { reply_with(reply, ok, value); };

  if (cmd.starts_with("plugin:")) {
    const auto bar = cmd.find('|');
    if (bar == std::string::npos) {
      answer(false, command_not_found_text(cmd));
      return;
    }
    // For "plugin:event|listen" the bar is at index 12, so substr(7, 5) gives "event" and the rest
    // is "listen"; the grant is then asked for "event:listen".
    const std::string facility = cmd.substr(7, bar - 7);
    const std::string command = cmd.substr(bar + 1);
    if (!ctx_.grant.allows(window_label_, facility + ":" + command)) {
      answer(false, facility + "." + command + " not allowed on window \"" + window_label_ + "\"");
      return;
    }
    handle_facility(facility, command, args, std::move(answer));
    return;
  }

  // A program command: the dispatcher answers from any thread; the reply goes back on the main thread.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  auto deliver = [reply, answered](bool ok, std::string text) {
    // resolve and reject share this flag, so only the first answer gets through, from whichever
    // thread. A second one would use a reply that is already released.
    if (answered->exchange(true)) return;
    post_to_main([reply, ok, text = std::move(text)] {
      ordered_json value = ordered_json::parse(text, nullptr, false);
      // Text that is not JSON is passed on as a plain string: {"a":1} arrives as an object, but
      // done arrives as "done".
      if (value.is_discarded()) value = text;
      reply_with(reply, ok, value);
    });
  };
  Invoke invoke;
  invoke.command = cmd;
  invoke.args = std::move(args);
  // Sharing the handle keeps it alive for a command that is still at work on another thread.
  invoke.app = handle_;
  invoke.resolve = [deliver](std::string text) { deliver(true, std::move(text)); };
  invoke.reject = [deliver](std::string text) { deliver(false, std::move(text)); };
  // A false return means the command is unknown. The rejection goes through deliver, so it is
  // dropped if an answer was already given.
  if (!dispatcher_ || !dispatcher_(std::move(invoke))) {
    deliver(false, command_not_found_rejection(cmd));
  }
}

// Serves the built-in commands. It does not consult the grant itself, so callers must have done
// that, as handle_message does. Each branch answers once, the file dialog possibly much later.
void GtkApp::handle_facility(const std::string& facility, const std::string& command, const json& args,
                             std::function<void(bool, json)> answer) {
  if (facility == "event" && command == "listen") {
    if (!args.contains("event") || !args["event"].is_string()) return answer(false, "missing event name");
    // The page stores its handler under this id, and deliver_event sends the id back with each
    // event.
    const auto id = next_listener_++;
    listeners_.emplace(args["event"].get<std::string>(), id);
    return answer(true, id);
  }
  if (facility == "event" && command == "unlisten") {
    const std::string event = args.value("event", std::string());
    // An id that is missing or not an integer becomes -1, which matches no listener because ids
    // start at 1.
    const std::int64_t id = args.contains("id") && args["id"].is_number_integer() ? args["id"].get<std::int64_t>() : -1;
    for (auto [it, end] = listeners_.equal_range(event); it != end; ++it) {
      if (it->second == id) {
        // Erasing invalidates the iterator, so the loop must stop here; ids are unique, so there
        // is nothing more to find.
        listeners_.erase(it);
        break;
      }
    }
    // Removing an unknown listener also counts as success, so a repeated unlisten does no harm.
    return answer(true, nullptr);
  }
  if (facility == "dialog" && command == "open") {
    if (!dialog_plugin_) return answer(false, "dialog plugin not registered");
    return open_file_dialog(args.value("options", json::object()), std::move(answer));
  }
  if (facility == "window" && command == "set_fullscreen") {
    // Without a value the window leaves full screen.
    if (args.value("value", false)) {
      gtk_window_fullscreen(GTK_WINDOW(window_));
    } else {
      gtk_window_unfullscreen(GTK_WINDOW(window_));
    }
    return answer(true, nullptr);
  }
  // An app command other than these three falls through to the "not supported" answer below.
  if (facility == "app") {
    if (command == "name") return answer(true, ctx_.config.product_name);
    if (command == "version") return answer(true, ctx_.config.version);
    if (command == "identifier") return answer(true, ctx_.config.identifier);
  }
  answer(false, facility + "." + command + " is not supported by this shell");
}

// Answers with the chosen path, or with null when nothing was chosen. Cancelling is therefore a
// successful call, not an error.
void GtkApp::open_file_dialog(const json& options, std::function<void(bool, json)> answer) {
  // The second test keeps a scripted run from opening a real dialog once its answers are used up.
  // With the answers "/a.txt" and "", the first call gives "/a.txt", and the second and all later
  // calls give null.
  if (!dialog_answers_.empty() || !hooks_.dialog_answers.empty()) {
    std::string next;
    if (!dialog_answers_.empty()) {
      next = dialog_answers_.front();
      dialog_answers_.pop_front();
    }
    return answer(true, next.empty() ? json(nullptr) : json(next));
  }
  const std::string title = options.contains("title") && options["title"].is_string()
                                ? options["title"].get<std::string>()
                                : std::string("Open");
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(title.c_str(), GTK_WINDOW(window_),
                                                              GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  if (options.contains("filters") && options["filters"].is_array()) {
    for (const auto& f : options["filters"]) {
      // Malformed filters and extensions are skipped, and the rest of the list still applies.
      if (!f.is_object()) continue;
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, f.value("name", std::string("Files")).c_str());
      if (f.contains("extensions") && f["extensions"].is_array()) {
        for (const auto& ext : f["extensions"]) {
          if (!ext.is_string()) continue;
          // The extension comes without a dot: "png" gives the patterns "*.png" and "*.PNG", while
          // a mixed spelling such as "a.Png" is not matched.
          std::string pattern = "*." + ext.get<std::string>();
          gtk_file_filter_add_pattern(filter, pattern.c_str());
          // GTK patterns are case-sensitive; accept the upper-case spelling too.
          std::string upper = pattern;
          for (auto& c : upper) c = static_cast<char>(g_ascii_toupper(c));
          gtk_file_filter_add_pattern(filter, upper.c_str());
        }
      }
      gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
    }
  }
  // The response callback cannot capture, so the answer is stored on the chooser and is deleted
  // together with it.
  auto* pending = new std::function<void(bool, json)>(std::move(answer));
  g_object_set_data_full(G_OBJECT(chooser), "answer", pending,
                         [](gpointer p) { delete static_cast<std::function<void(bool, json)>*>(p); });
  g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer) {
                     auto* cb = static_cast<std::function<void(bool, json)>*>(
                         g_object_get_data(G_OBJECT(dialog), "answer"));
                     json value = nullptr;
                     if (response == GTK_RESPONSE_ACCEPT) {
                       g_autofree char* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
                       if (file) value = std::string(file);
                     }
                     (*cb)(true, value);
                     // Must come after the call: dropping the reference can destroy the chooser
                     // and, with it, the function cb points to.
                     g_object_unref(dialog);
                   }),
                   nullptr);
  // Returns at once; the page's call stays open until the response signal arrives.
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

// Sends one event to every listener registered for its name. With no listener, or with a foreign
// page in the view, the event is lost and not kept for later.
void GtkApp::deliver_event(const std::string& event, const std::string& payload_json) {
  if (view_ == nullptr || !page_is_own_origin()) return;
  ordered_json payload = ordered_json::parse(payload_json, nullptr, false);
  // A payload that is not valid JSON is sent as a string.
  if (payload.is_discarded()) payload = payload_json;
  for (auto [it, end] = listeners_.equal_range(event); it != end; ++it) {
    // Event name and payload are written as JSON, so they enter the script as literals. The
    // leading test skips a page where the bridge is not installed, and an id the page does not
    // know is ignored by dispatch.
    const std::string js = "window.__TESSAREL_EVENTS__ && window.__TESSAREL_EVENTS__.dispatch(" +
                           json(event).dump() + "," + std::to_string(it->second) + "," +
                           payload.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + ")";
    // No callback is given, so the result of the script, including an exception in a handler, is
    // not seen here.
    webkit_web_view_evaluate_javascript(view_, js.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
}

void GtkApp::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer raw) {
  auto* self = static_cast<GtkApp*>(raw);
  // A load finishes again after each reload, so probed_ limits the probe to the first time.
  if (event == WEBKIT_LOAD_FINISHED && !self->hooks_.probe_script.empty() && !self->probed_) {
    self->probed_ = true;
    self->run_probe();
  }
}

// A snapshot name is a file name: lower-case letters, digits and dashes only.
bool is_snapshot_name(const std::string& name) {
  // With neither dots nor slashes allowed, the name cannot point outside the snapshot directory:
  // "home-2" passes, "Home" and "a/b" do not.
  if (name.empty() || name.size() > 64) return false;
  return std::ranges::all_of(name, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// The test host's probe asks for a PNG of the visible page under a name; the
// answer (the written path, or null) comes once the file is on disk.
gboolean GtkApp::on_snapshot_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                     gpointer raw) {
  auto* self = static_cast<GtkApp*>(raw);
  webkit_script_message_reply_ref(reply);
  // A message that is not a string ends up as an empty name and is refused below.
  g_autofree char* text = jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr;
  const std::string name = text ? text : "";
  if (!is_snapshot_name(name)) {
    reply_with(reply, false, "a snapshot name is 1 to 64 of a-z, 0-9 and -");
    return TRUE;
  }
  struct Pending {
    WebKitScriptMessageReply* reply;
    std::string path;
  };
  // The callback takes the pending answer back into a unique_ptr.
  Pending* pending = std::make_unique<Pending>(Pending{reply, self->hooks_.snapshot_dir + "/" + name + ".png"}).release();
  webkit_web_view_get_snapshot(
      self->view_, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // Takes ownership first, so the record is freed on every way out of the callback.
        std::unique_ptr<Pending> owned(static_cast<Pending*>(data));
        GError* error = nullptr;
        cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (surface == nullptr) {
          reply_with(owned->reply, false, error ? error->message : "no snapshot");
          if (error) g_error_free(error);
          return;
        }
        // The write is synchronous, so the file is complete before the page receives its path.
        const cairo_status_t written = cairo_surface_write_to_png(surface, owned->path.c_str());
        cairo_surface_destroy(surface);
        if (written == CAIRO_STATUS_SUCCESS) reply_with(owned->reply, true, owned->path);
        else reply_with(owned->reply, false, cairo_status_to_string(written));
      },
      pending);
  return TRUE;
}

void GtkApp::run_probe() {
  // The result crosses to this process as JSON text: a returned object would
  // arrive with its members reordered.
  const std::string body = "const probeBody__ = async () => {\n" + hooks_.probe_script +
                           "\n};\nreturn JSON.stringify((await probeBody__()) ?? null);";
  // The probe text becomes the body of an async function, so it may use await and return. A probe
  // that returns nothing gives "null", because JSON.stringify(undefined) would not give a string.
  // The line break after the probe keeps a closing line comment from swallowing the brace.
  webkit_web_view_call_async_javascript_function(
      view_, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer raw) {
        auto* self = static_cast<GtkApp*>(raw);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value == nullptr) {
          // Failures also print one line of JSON, so the reader of stdout can parse either
          // outcome.
          std::printf("{\"probeError\":%s}\n", json(error ? error->message : "unknown").dump().c_str());
          if (error) g_error_free(error);
          self->exit_status_ = 1;
        } else {
          g_autofree char* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
          std::printf("%s\n", text ? text : "null");
          g_object_unref(value);
        }
        std::fflush(stdout);
        // Ends the main loop through the destroy signal, after which run_event_loop exits with
        // exit_status_. The status must therefore be set before this call.
        gtk_widget_destroy(self->window_);
      },
      this);
}

// Collects registrations and hands them over in build(). That call moves the handlers, the
// dispatcher and the hooks out, so a builder serves for one app and everything must be registered
// before it.
class GtkShellBuilder final : public ShellBuilder {
 public:
  explicit GtkShellBuilder(DesktopTestHooks hooks) : hooks_(std::move(hooks)) {}
  void register_dialog_plugin() override { dialog_plugin_ = true; }
  void register_file_system_plugin() override { fs_plugin_ = true; }
  void register_uri_scheme_protocol(std::string scheme, SchemeHandler handler) override {
    schemes_.emplace_back(std::move(scheme), std::move(handler));
  }
  void set_invoke_handler(CommandDispatcher dispatcher) override { dispatcher_ = std::move(dispatcher); }
  std::expected<std::unique_ptr<ShellApp>, std::string> build(GeneratedContext context) override {
    // GTK has to be initialised before any widget is made; the checking variant reports failure
    // instead of ending the process.
    if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(std::string("failed to initialise GTK (no display?)"));
    g_set_prgname(context.config.product_name.c_str());
    g_set_application_name(context.config.product_name.c_str());
    // Reads the identifier before the next statement moves context away.
    auto handle = std::make_shared<GtkAppHandle>(context.config.identifier, fs_plugin_);
    auto app = std::make_unique<GtkApp>(std::move(context), handle, std::move(dispatcher_), std::move(schemes_),
                                        dialog_plugin_, std::move(hooks_));
    // On failure the app is destroyed on return, and its destructor detaches the handle.
    if (auto created = app->create_window(); !created) return std::unexpected(created.error());
    return app;
  }

 private:
  DesktopTestHooks hooks_;
  bool dialog_plugin_ = false;
  bool fs_plugin_ = false;
  std::vector<std::pair<std::string, SchemeHandler>> schemes_;
  CommandDispatcher dispatcher_;
};

}  // namespace

std::unique_ptr<ShellBuilder> make_gtk_shell_builder(DesktopTestHooks hooks) {
  return std::make_unique<GtkShellBuilder>(std::move(hooks));
}

}  // namespace tessarel::shell::gtk
