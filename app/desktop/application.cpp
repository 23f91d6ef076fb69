#include "app/desktop/application.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <pthread.h>
#include <string>

#include <gtk/gtk.h>

#include "app/desktop/dark_mode.hpp"
#include "app/desktop/dialogs.hpp"
#include "app/desktop/window.hpp"
#include "app/dispatcher/dispatcher.hpp"
#include "app/platform/app_handle.hpp"
#include "app/platform/user_data.hpp"
#include "app/shell/assets.hpp"
#include "app/shell/configuration.hpp"

namespace quorvane_app::desktop::application {

namespace {

namespace configuration = shell::configuration;
constexpr std::size_t kContextStack = 8 * 1024 * 1024;
constexpr int kStartFailure = 101;

/// The running application as the commands see it: the per-user data directory
/// ($XDG_DATA_HOME or ~/.local/share, then the identifier) and the GTK dialogs.
class DesktopAppHandle : public platform::app_handle::AppHandle {
public:
    quorvane_core::Result<std::filesystem::path, std::string> data_directory() const override {
        return platform::user_data::data_directory(platform::user_data::process_environment());
    }
    dialogs::GtkDialogs& dialogs() override { return dialogs_; }

private:
    dialogs::GtkDialogs dialogs_;
};

/// What the window system is started with, built once at start-up.
struct Context {
    const shell::assets::AssetSet* assets = nullptr;
};

struct ContextBuild {
    std::optional<Context> context;
};

void* build_context(void* data) {
    pthread_setname_np(pthread_self(), "app context");
    auto& build = *static_cast<ContextBuild*>(data);
    try {
        build.context = Context{&shell::assets::embedded()};
    } catch (...) {
        build.context.reset();
    }
    return nullptr;
}

void quit_loop(GtkWidget*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }

}  // namespace

int run(bridge::shared_session::SharedSession& session) {
    DesktopAppHandle app;
    dispatcher::dispatcher::Dispatcher dispatcher(session, app);

    // The context, on a thread with an 8 MiB stack, joined at once.
    ContextBuild build;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kContextStack);
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, build_context, &build);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(created));
        return kStartFailure;
    }
    pthread_join(thread, nullptr);
    if (!build.context) {
        std::fprintf(stderr, "the generated application context panicked during creation\n");
        return kStartFailure;
    }

    g_set_prgname("brenmoor");
    g_set_application_name(std::string(configuration::kProductName).c_str());
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "the application failed to start: cannot open the display%s%s\n",
                     display != nullptr ? " " : "", display != nullptr ? display : " (DISPLAY is not set)");
        return kStartFailure;
    }
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    {
        dark_mode::DarkMode dark_mode;
        window::open_main_window(*build.context->assets, dispatcher, session, G_CALLBACK(quit_loop), loop);
        g_main_loop_run(loop);
    }
    g_main_loop_unref(loop);
    // No dialog can be shown any more: a worker waiting for one goes on as cancelled, so the
    // dispatcher's tasks can end.
    app.dialogs().close();
    return 0;
}

}  // namespace quorvane_app::desktop::application
