#include "app/desktop/window.hpp"

#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

#include "app/desktop/close_guard.hpp"
#include "app/desktop/key_relay.hpp"
#include "app/desktop/page_questions.hpp"
#include "app/desktop/schemes.hpp"
#include "app/desktop/settling.hpp"
#include "app/platform/user_data.hpp"
#include "app/shell/channel_script.hpp"
#include "app/shell/configuration.hpp"

namespace quorvane_app::desktop::window {

namespace {

namespace configuration = shell::configuration;

/// The folder of the web view's own files in the program's data and cache folders.
constexpr std::string_view kWebViewFolder = "web-view";

bool inside_origin(const char* uri) {
    const std::string prefix = std::string(configuration::kOrigin) + "/";
    return uri != nullptr && std::string_view(uri).starts_with(prefix);
}

gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            if (inside_origin(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)))) {
                webkit_policy_decision_use(decision);
            } else {
                webkit_policy_decision_ignore(decision);
            }
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            webkit_policy_decision_ignore(decision);  // one window only
            return TRUE;
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
            return FALSE;
    }
    return FALSE;
}

void set_icon(GtkWindow* window) {
    const auto pixels = configuration::icon_pixels();
    GBytes* bytes = g_bytes_new(pixels.data(), pixels.size());
    GdkPixbuf* icon = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, configuration::kIconSide,
                                                configuration::kIconSide, 4 * configuration::kIconSide);
    g_bytes_unref(bytes);
    gtk_window_set_icon(window, icon);
    g_object_unref(icon);
}

/// The view's context, which keeps what the page stores (its local storage, the publication
/// preview's choices among it) from one start to the next: the web view's data in the program's
/// own data folder and its caches in the program's cache folder, each in a folder "web-view" of its
/// own. Where the environment names neither, there is nowhere of the user's to keep them, and the
/// context is ephemeral.
WebKitWebContext* persistent_context() {
    const auto environment = platform::user_data::process_environment();
    const auto data = platform::user_data::data_directory(environment);
    const auto cache = platform::user_data::cache_directory(environment);
    if (!data.ok() || !cache.ok()) return webkit_web_context_new_ephemeral();
    const std::string data_folder = (data.value() / kWebViewFolder).string();
    const std::string cache_folder = (cache.value() / kWebViewFolder).string();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data_folder.c_str(), "base-cache-directory", cache_folder.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    return context;
}

}  // namespace

MainWindow open_main_window(const shell::assets::AssetSet& assets, dispatcher::dispatcher::Dispatcher& dispatcher,
                            const bridge::shared_session::SharedSession& session, GCallback on_closed, gpointer data) {
    const auto& config = configuration::kMainWindow;
    // The page's scroll bars stand beside it rather than over it. Drawn over the page, a scroll
    // bar shows itself on every change of the page and fades out again, and each of its frames
    // drew the page anew from the top of the window down to the change: typing a result cost the
    // window a third more than the result itself. Set before the web view's processes start.
    g_object_set(gtk_settings_get_default(), "gtk-overlay-scrolling", FALSE, nullptr);
    WebKitWebContext* context = persistent_context();
    schemes::register_schemes(context, assets, dispatcher);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const std::string channel = shell::channel_script::script(shell::channel_script::kWindowEndpoint);
    WebKitUserScript* script = webkit_user_script_new(channel.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);

    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                              content, nullptr));
    g_object_unref(content);
    g_object_unref(context);
    WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    // The page is forms and tables drawn on the processor, a region at a time: composited on the
    // graphics stack, every change (a key typed into a result) drew and handed on the whole
    // window, several times the processor time of the change itself, and without a graphics
    // processor all of it on the main one.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    const std::string title(config.title);
    gtk_window_set_title(GTK_WINDOW(window), title.c_str());
    gtk_window_set_role(GTK_WINDOW(window), std::string(config.label).c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), config.width, config.height);
    GdkGeometry minimum{};
    minimum.min_width = config.minimum_width;
    minimum.min_height = config.minimum_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &minimum, GDK_HINT_MIN_SIZE);
    set_icon(GTK_WINDOW(window));
    gtk_container_add(GTK_CONTAINER(window), view);

    settling::settle_dialogs(GTK_WINDOW(window));
    close_guard::guard(GTK_WINDOW(window), WEBKIT_WEB_VIEW(view), session);
    page_questions::ask_in_windows(GTK_WINDOW(window), WEBKIT_WEB_VIEW(view));
    key_relay::relay(GTK_WINDOW(window), view);
    g_signal_connect(window, "destroy", on_closed, data);

    const std::string start(configuration::kStartPage);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), start.c_str());
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(view);
    return {window, view};
}

}  // namespace quorvane_app::desktop::window
