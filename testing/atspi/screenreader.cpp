#include "screenreader.h"

#include <QProcess>

#include <thread>

namespace {

struct Shown {
    std::vector<Accessible> menus;
    QStringList notifications;
};

// Every popup menu and notification announced as shown since the listener was made, oldest
// first. A notification's text is read at once: the next one may be the same object renamed.
void collectShown(AtspiEvent* event, void* data)
{
    auto* shown = static_cast<Shown*>(data);
    if (event->detail1 != 1 || !event->source)
        return;
    const Accessible source = Accessible::adopt(static_cast<AtspiAccessible*>(g_object_ref(event->source)));
    if (source.role() == ATSPI_ROLE_POPUP_MENU || source.role() == ATSPI_ROLE_MENU)
        shown->menus.push_back(source);
    else if (source.role() == ATSPI_ROLE_NOTIFICATION)
        shown->notifications << source.name();
}

} // namespace

struct ScreenReader::Listener {
    Shown shown;
    AtspiEventListener* listener = nullptr;
};

ScreenReader::ScreenReader()
    : m_listener(std::make_unique<Listener>())
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        m_error = QStringLiteral("no session bus: run the test under dbus-run-session");
        return;
    }
    // As Orca announces itself; the session bus starts the accessibility bus for the call.
    QProcess announce;
    announce.start(QStringLiteral(DBUS_SEND_PROGRAM),
                   { QStringLiteral("--session"), QStringLiteral("--print-reply"),
                     QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                     QStringLiteral("org.freedesktop.DBus.Properties.Set"), QStringLiteral("string:org.a11y.Status"),
                     QStringLiteral("string:ScreenReaderEnabled"), QStringLiteral("variant:boolean:true") });
    if (!announce.waitForFinished(30000) || announce.exitStatus() != QProcess::NormalExit || announce.exitCode() != 0) {
        m_error = QStringLiteral("could not announce the screen reader on the session bus: ")
            + QString::fromLocal8Bit(announce.readAllStandardError());
        return;
    }
    if (atspi_init() > 1) {
        m_error = QStringLiteral("libatspi did not start");
        return;
    }
    m_listener->listener = atspi_event_listener_new(collectShown, &m_listener->shown, nullptr);
    GError* error = nullptr;
    if (!atspi_event_listener_register(m_listener->listener, "object:state-changed:showing", &error)) {
        m_error = QStringLiteral("could not listen to the accessibility bus");
        if (error)
            g_error_free(error);
    }
}

ScreenReader::~ScreenReader()
{
    if (m_listener->listener) {
        atspi_event_listener_deregister(m_listener->listener, "object:state-changed:showing", nullptr);
        g_object_unref(m_listener->listener);
    }
}

QProcessEnvironment ScreenReader::programEnvironment()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    return environment;
}

Accessible ScreenReader::waitForApplication(const QString& name, std::chrono::milliseconds timeout)
{
    Accessible found;
    waitUntil(
        [&] {
            const Accessible desktop = Accessible::adopt(atspi_get_desktop(0));
            for (const Accessible& application : desktop.children()) {
                if (application.name() == name && !application.children().empty()) {
                    found = application;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

void ScreenReader::forgetShownMenus()
{
    dispatchEvents();
    m_listener->shown.menus.clear();
}

Accessible ScreenReader::waitForShownMenu(std::chrono::milliseconds timeout)
{
    Accessible menu;
    waitUntil(
        [&] {
            if (m_listener->shown.menus.empty())
                return false;
            menu = m_listener->shown.menus.front();
            return true;
        },
        timeout);
    return menu;
}

void ScreenReader::forgetShownNotifications()
{
    dispatchEvents();
    m_listener->shown.notifications.clear();
}

QStringList ScreenReader::shownNotifications() const
{
    return m_listener->shown.notifications;
}

void ScreenReader::dispatchEvents()
{
    while (g_main_context_iteration(nullptr, FALSE)) { }
}

void ScreenReader::sleepBriefly()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
