#include "sessionbusinstanceguard.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace aphorel {

namespace {

// A running copy that does not answer within this long is not waited for longer.
constexpr int ActivateTimeoutMs = 5000;

} // namespace

SessionBusInstanceGuard::SessionBusInstanceGuard(const QString& desktopId, const QString& busAddress)
    : m_serviceName(desktopId)
    , m_objectPath(objectPathFor(desktopId))
    , m_busAddress(busAddress)
    // A connection of its own, whoever else in the process uses the bus.
    , m_connectionName(QStringLiteral("single-copy-%1-%2").arg(desktopId).arg(reinterpret_cast<quintptr>(this)))
    , m_adaptor(new ApplicationAdaptor(&m_served))
{
}

SessionBusInstanceGuard::~SessionBusInstanceGuard()
{
    if (m_connection)
        QDBusConnection::disconnectFromBus(m_connectionName);
}

QString SessionBusInstanceGuard::objectPathFor(const QString& desktopId)
{
    QString path = QLatin1Char('/') + desktopId;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

std::optional<QString> SessionBusInstanceGuard::sessionBusAddress()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return QString::fromUtf8(address);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.startsWith('/'))
        return std::nullopt;
    const QByteArray socket = runtime + "/bus";
    struct stat status { };
    if (::stat(socket.constData(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != ::geteuid())
        return std::nullopt;
    // The address syntax escapes bytes outside a small set; a runtime folder has none of them.
    return QStringLiteral("unix:path=") + QFile::decodeName(socket);
}

bool SessionBusInstanceGuard::isAnotherCopyRunning()
{
    if (m_decided)
        return m_anotherCopy;
    m_decided = true;
    const std::optional<QString> address = m_busAddress.isEmpty() ? sessionBusAddress() : std::optional(m_busAddress);
    if (!address)
        return false;
    QDBusConnection connection = QDBusConnection::connectToBus(*address, m_connectionName);
    if (!connection.isConnected() || connection.interface() == nullptr) {
        QDBusConnection::disconnectFromBus(m_connectionName);
        return false;
    }
    m_connection = connection;
    // Served before the name is taken: a launcher's request waits in the bus for the name's owner.
    connection.registerObject(m_objectPath, &m_served, QDBusConnection::ExportAdaptors);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = connection.interface()->registerService(
        m_serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return false;
    m_holding = reply.value() == QDBusConnectionInterface::ServiceRegistered;
    m_anotherCopy = !m_holding;
    return m_anotherCopy;
}

void SessionBusInstanceGuard::bringToFront(const QString& /*mainWindowTitle*/)
{
    if (!m_connection || !m_anotherCopy)
        return;
    QDBusMessage activate = QDBusMessage::createMethodCall(
        m_serviceName, m_objectPath, QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    activate << ActivationRequest::fromEnvironment().platformData();
    // A copy that ended meanwhile is not to be started again by the bus from the entry's service
    // file: this start is about to end with nothing to show.
    activate.setAutoStartService(false);
    m_connection->call(activate, QDBus::Block, ActivateTimeoutMs);
}

} // namespace aphorel
