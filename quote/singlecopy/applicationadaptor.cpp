/*
 * Turns a launcher's start-up tokens into an ActivationRequest, from the environment or from a
 * D-Bus call's platform-data map, and back into such a map. Activate and Open both pass their map
 * to the one handler, and Open ignores its URIs; ActivateAction does nothing.
 */
#include "applicationadaptor.h"

#include <QtGlobal>

namespace aphorel {

namespace {

// The platform-data keys under which launchers hand over their start-up token.
const QString ActivationTokenKey = QStringLiteral("activation-token");
const QString StartupIdKey = QStringLiteral("desktop-startup-id");

} // namespace

ActivationRequest ActivationRequest::fromEnvironment()
{
    return { qgetenv("XDG_ACTIVATION_TOKEN"), qgetenv("DESKTOP_STARTUP_ID") };
}

ActivationRequest ActivationRequest::fromPlatformData(const QVariantMap& platformData)
{
    // A missing key gives an empty QVariant, so that token comes out empty.
    return { platformData.value(ActivationTokenKey).toString().toUtf8(),
             platformData.value(StartupIdKey).toString().toUtf8() };
}

QVariantMap ActivationRequest::platformData() const
{
    QVariantMap data;
    // Empty tokens are left out, so a request with neither token gives an empty map.
    if (!activationToken.isEmpty())
        data.insert(ActivationTokenKey, QString::fromUtf8(activationToken));
    if (!startupId.isEmpty())
        data.insert(StartupIdKey, QString::fromUtf8(startupId));
    return data;
}

ApplicationAdaptor::ApplicationAdaptor(QObject* parent)
    : QDBusAbstractAdaptor(parent)
{
}

void ApplicationAdaptor::Activate(const QVariantMap& platformData)
{
    handle(platformData);
}

void ApplicationAdaptor::Open(const QStringList& /*uris*/, const QVariantMap& platformData)
{
    handle(platformData);
}

void ApplicationAdaptor::ActivateAction(const QString& /*actionName*/, const QVariantList& /*parameter*/,
                                        const QVariantMap& /*platformData*/)
{
}

void ApplicationAdaptor::handle(const QVariantMap& platformData) const
{
    // With no handler set, the request is dropped.
    if (m_handler)
        m_handler(ActivationRequest::fromPlatformData(platformData));
}

} // namespace aphorel
