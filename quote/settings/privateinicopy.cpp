#include "privateinicopy.h"

#include "serializedvalues.h"

#include <QResource>
#include <QSettings>
#include <QtEndian>

#include <atomic>

namespace aphorel {

namespace {

const QString CopyName = QStringLiteral("settings.ini");

void appendBigEndian32(QByteArray& bytes, quint32 value)
{
    char data[4];
    qToBigEndian(value, data);
    bytes.append(data, sizeof data);
}

void appendBigEndian16(QByteArray& bytes, quint16 value)
{
    char data[2];
    qToBigEndian(value, data);
    bytes.append(data, sizeof data);
}

// One file at the root of a resource, in the binary layout of Qt's resource compiler (rcc),
// format version 1, which QResource::registerResource() takes from memory:
//   "qres", the version, and where the tree, the file data and the names begin;
//   the tree: the root folder (name, flags 2 = folder, one child, the child's node number)
//     and the file (name, flags 0, territory 0 = any, language 1 = C, offset of its data);
//   the names: length in UTF-16 units, qt_hash of the name, the name in UTF-16;
//   the data: length, bytes.
// Every number is big-endian.
QByteArray resourceImage(const QString& name, const QByteArray& content)
{
    constexpr quint32 HeaderSize = 20;
    QByteArray tree;
    appendBigEndian32(tree, 0);
    appendBigEndian16(tree, 2);
    appendBigEndian32(tree, 1);
    appendBigEndian32(tree, 1);
    appendBigEndian32(tree, 0);
    appendBigEndian16(tree, 0);
    appendBigEndian16(tree, 0);
    appendBigEndian16(tree, 1);
    appendBigEndian32(tree, 0);

    QByteArray names;
    appendBigEndian16(names, static_cast<quint16>(name.size()));
    appendBigEndian32(names, qt_hash(name));
    for (const QChar c : name)
        appendBigEndian16(names, c.unicode());

    QByteArray image("qres");
    appendBigEndian32(image, 1);
    appendBigEndian32(image, HeaderSize);
    appendBigEndian32(image, HeaderSize + static_cast<quint32>(tree.size() + names.size()));
    appendBigEndian32(image, HeaderSize + static_cast<quint32>(tree.size()));
    image += tree;
    image += names;
    appendBigEndian32(image, static_cast<quint32>(content.size()));
    image += content;
    return image;
}

// QSettings keeps what it read of a name for as long as the size and time it sees stay the
// same: each copy needs a name of its own.
QString uniqueRoot()
{
    static std::atomic<quint64> made { 0 };
    return QStringLiteral("/aphorel-settings-%1").arg(made.fetch_add(1));
}

const uchar* dataOf(const QByteArray& image)
{
    return reinterpret_cast<const uchar*>(image.constData());
}

} // namespace

PrivateIniCopy::PrivateIniCopy(const QByteArray& content)
    : m_image(resourceImage(CopyName, DisarmSerializedValues(content)))
    , m_root(uniqueRoot())
{
    m_registered = QResource::registerResource(dataOf(m_image), m_root);
    if (!m_registered)
        return;
    m_settings = std::make_unique<QSettings>(u':' + m_root + u'/' + CopyName, QSettings::IniFormat);
    if (m_settings->status() == QSettings::AccessError)
        m_settings.reset();
}

PrivateIniCopy::~PrivateIniCopy()
{
    m_settings.reset();
    if (m_registered)
        QResource::unregisterResource(dataOf(m_image), m_root);
}

std::optional<QString> PrivateIniCopy::text(const QString& key) const
{
    if (!m_settings)
        return std::nullopt;
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    // An unquoted comma makes a list; the text as written is what counts.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

QMap<QString, QVariant> PrivateIniCopy::entries() const
{
    QMap<QString, QVariant> entries;
    if (!m_settings)
        return entries;
    for (const QString& key : m_settings->allKeys())
        entries.insert(key, m_settings->value(key));
    return entries;
}

} // namespace aphorel
