/*
 * The exit page's web view, run by the game as a child process (one per game).
 *
 * Commands, one per line on standard input:
 *   load URL   load the page in a hidden window
 *   show       show the window
 *   hide       hide it
 * End of input ends the program.
 *
 * Reports, one per line on standard output:
 *   ready           the window exists
 *   loaded          the page has finished loading
 *   shown           the window is on screen (mapped and not minimised)
 *   hidden          it is not any more
 *   navigate URI    the page tried to go somewhere (a link, a form, a script): the navigation is
 *                   stopped and reported for the game to turn into its answer
 *   closed          the player closed the window
 *   error TEXT      the view cannot run (then the program ends)
 *
 * Only the page's own load is allowed to navigate; everything the page asks for afterwards is
 * reported, never followed. The page's storage (cookies, local storage, databases, caches) lives
 * in memory only and ends with the program: nothing a page stores is left on the disk.
 */
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>
#include <webkit2/webkit2.h>

typedef struct {
    GtkWidget *window;
    WebKitWebView *view;
    GString *input;
    gboolean loading;   /* the page's own load (and its redirects) may navigate */
    gboolean mapped;    /* the window is mapped */
    gboolean minimised; /* iconified by the window manager */
    gboolean on_screen; /* as last reported */
} App;

static void report(const char *kind, const char *text) {
    /* One line each: a URI with a line break in it would forge a second report. */
    printf("%s", kind);
    if (text) {
        putchar(' ');
        for (const char *p = text; *p; ++p) putchar(*p == '\n' || *p == '\r' ? ' ' : *p);
    }
    putchar('\n');
    fflush(stdout);
}

static gboolean on_decide_policy(WebKitWebView *view, WebKitPolicyDecision *decision,
                                 WebKitPolicyDecisionType type, gpointer data) {
    App *app = data;
    (void)view;
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction *action =
        webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (app->loading && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        (webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_OTHER ||
         webkit_navigation_action_is_redirect(action)))
        return FALSE;
    WebKitURIRequest *request = webkit_navigation_action_get_request(action);
    report("navigate", webkit_uri_request_get_uri(request));
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

static void on_load_changed(WebKitWebView *view, WebKitLoadEvent event, gpointer data) {
    App *app = data;
    (void)view;
    if (event == WEBKIT_LOAD_FINISHED) {
        app->loading = FALSE;
        report("loaded", NULL);
    }
}

static gboolean on_delete(GtkWidget *window, GdkEvent *event, gpointer data) {
    (void)event;
    (void)data;
    gtk_widget_hide(window);
    report("closed", NULL);
    return TRUE; /* kept for the next show */
}

/* Reports the window going on or off the screen, once per change: the game acts on the page's
 * answers only while it is on screen. */
static void report_screen(App *app) {
    const gboolean on = app->mapped && !app->minimised;
    if (on == app->on_screen) return;
    app->on_screen = on;
    report(on ? "shown" : "hidden", NULL);
}

static gboolean on_map(GtkWidget *window, GdkEvent *event, gpointer data) {
    App *app = data;
    (void)window;
    app->mapped = event->type == GDK_MAP;
    report_screen(app);
    return FALSE;
}

static gboolean on_window_state(GtkWidget *window, GdkEventWindowState *event, gpointer data) {
    App *app = data;
    (void)window;
    app->minimised = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    report_screen(app);
    return FALSE;
}

static void run_command(App *app, const char *line) {
    if (strncmp(line, "load ", 5) == 0) {
        app->loading = TRUE;
        webkit_web_view_load_uri(app->view, line + 5);
    } else if (strcmp(line, "show") == 0) {
        gtk_widget_show_all(app->window);
        gtk_window_present(GTK_WINDOW(app->window));
    } else if (strcmp(line, "hide") == 0) {
        gtk_widget_hide(app->window);
    }
}

static gboolean on_input(GIOChannel *channel, GIOCondition condition, gpointer data) {
    App *app = data;
    gchar buffer[4096];
    gsize got = 0;
    GIOStatus status = G_IO_STATUS_EOF;
    if (condition & G_IO_IN)
        status = g_io_channel_read_chars(channel, buffer, sizeof buffer, &got, NULL);
    if (got > 0) {
        g_string_append_len(app->input, buffer, (gssize)got);
        char *newline;
        while ((newline = memchr(app->input->str, '\n', app->input->len)) != NULL) {
            *newline = '\0';
            run_command(app, app->input->str);
            g_string_erase(app->input, 0, newline - app->input->str + 1);
        }
    }
    if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR ||
        (condition & (G_IO_HUP | G_IO_ERR))) {
        gtk_main_quit();
        return FALSE;
    }
    return TRUE;
}

int main(int argc, char **argv) {
    if (!gtk_init_check(&argc, &argv)) {
        report("error", "no display for the web view");
        return 1;
    }
    App app = {0};
    app.input = g_string_new(NULL);
    app.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(app.window), argc > 1 ? argv[1] : "Ridge Haul");
    gtk_window_set_default_size(GTK_WINDOW(app.window), 960, 600);
    /* Kept for the program's life, like the view. */
    WebKitWebsiteDataManager *data = webkit_website_data_manager_new_ephemeral();
    WebKitWebContext *context = webkit_web_context_new_with_website_data_manager(data);
    app.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
    gtk_container_add(GTK_CONTAINER(app.window), GTK_WIDGET(app.view));
    g_signal_connect(app.view, "decide-policy", G_CALLBACK(on_decide_policy), &app);
    g_signal_connect(app.view, "load-changed", G_CALLBACK(on_load_changed), &app);
    g_signal_connect(app.window, "delete-event", G_CALLBACK(on_delete), &app);
    g_signal_connect(app.window, "map-event", G_CALLBACK(on_map), &app);
    g_signal_connect(app.window, "unmap-event", G_CALLBACK(on_map), &app);
    g_signal_connect(app.window, "window-state-event", G_CALLBACK(on_window_state), &app);

    GIOChannel *in = g_io_channel_unix_new(0);
    g_io_channel_set_encoding(in, NULL, NULL);
    g_io_channel_set_buffered(in, FALSE);
    g_io_add_watch(in, G_IO_IN | G_IO_HUP | G_IO_ERR, on_input, &app);
    report("ready", NULL);
    gtk_main();
    g_io_channel_unref(in);
    g_string_free(app.input, TRUE);
    return 0;
}
