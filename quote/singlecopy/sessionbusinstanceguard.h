#pragma once

#include "applicationadaptor.h"
#include "instanceguard.h"
#include "runningcopyactivator.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

namespace aphorel {

// One copy per session bus, the desktop's own way: the running copy owns the well-known name
// that is its desktop id ("com.example.kestrova.Aphorel") and serves org.freedesktop.Application
// at the path made of it ("/com/example/kestrova/Aphorel"), so that a launcher that reads
// DBusActivatable=true, or a second start, asks it to come forward instead of starting another.
// The bus lets go of the name when the owner's connection closes, however the program ends.
//
// Only the bus's own user can connect to a session bus, so every caller is a process of this
// user.
//
// The bus is the one DBUS_SESSION_BUS_ADDRESS names, else the user's bus in the runtime folder
// ($XDG_RUNTIME_DIR/bus) where one listens; the bus library's fallback of starting a bus of its
// own for an X display is not taken, since a bus of the viewer's own would find nobody. Without a
// bus this guard cannot tell and says no copy runs.
class SessionBusInstanceGuard : public InstanceGuard, public RunningCopyActivator {
public:
    // A bus address, empty for the session's.
    explicit SessionBusInstanceGuard(const QString& desktopId, const QString& busAddress = {});
    ~SessionBusInstanceGuard() override;
    SessionBusInstanceGuard(const SessionBusInstanceGuard&) = delete;
    SessionBusInstanceGuard& operator=(const SessionBusInstanceGuard&) = delete;

    bool isAnotherCopyRunning() override;
    // Asks the running copy to come forward, handing on this start's activation token or startup
    // id; the title is not needed.
    void bringToFront(const QString& mainWindowTitle) override;

    // Whether this copy owns the name (once asked).
    bool isHolding() const { return m_holding; }
    // What to do when the desktop or a later start asks this copy to come forward.
    void setActivationHandler(ApplicationAdaptor::Handler handler) { m_adaptor->setHandler(std::move(handler)); }

    static QString objectPathFor(const QString& desktopId);
    // The session bus's address, or nothing where no bus can be reached without starting one.
    static std::optional<QString> sessionBusAddress();

private:
    QString m_serviceName;
    QString m_objectPath;
    QString m_busAddress;
    QString m_connectionName;
    QObject m_served;
    ApplicationAdaptor* m_adaptor; // owned by m_served
    std::optional<QDBusConnection> m_connection;
    bool m_decided = false;
    bool m_anotherCopy = false;
    bool m_holding = false;
};

} // namespace aphorel
