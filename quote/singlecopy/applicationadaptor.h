#pragma once

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace aphorel {

// What a start asks of the running copy: the desktop's permission to bring a window forward,
// handed on from the launcher that made the start. On Wayland an xdg-activation token
// (XDG_ACTIVATION_TOKEN), on X11 a startup notification id (DESKTOP_STARTUP_ID); either may be
// empty.
struct ActivationRequest {
    QByteArray activationToken;
    QByteArray startupId;

    // Of this process's environment, as the launcher left it.
    static ActivationRequest fromEnvironment();
    // In and out of the platform data of org.freedesktop.Application.
    static ActivationRequest fromPlatformData(const QVariantMap& platformData);
    QVariantMap platformData() const;
};

// The desktop's interface for a single-copy application on the session bus,
// org.freedesktop.Application, as launchers call it for an entry with DBusActivatable=true and
// as a second start of the viewer does. The viewer opens no documents and has no actions, so
// Open only brings it forward and ActivateAction does nothing.
//
// It hands requests to a function rather than emitting a signal: an adaptor relays its signals
// to the bus.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    using Handler = std::function<void(const ActivationRequest&)>;
    explicit ApplicationAdaptor(QObject* parent);
    void setHandler(Handler handler) { m_handler = std::move(handler); }

public slots: // NOLINT(readability-redundant-access-specifiers): QtDBus exports slots
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

private:
    void handle(const QVariantMap& platformData) const;

    Handler m_handler;
};

} // namespace aphorel
