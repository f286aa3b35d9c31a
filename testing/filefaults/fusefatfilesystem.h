#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class OrdinaryUser;

// A FAT file system mounted through FUSE (fusefat) over a folder for one test, as a memory card
// or a disk shared with another system may be mounted: no hard links, no rename that refuses to
// replace, no modes (fchmod answers ENOSYS), no symbolic links or FIFOs. Its files belong to
// `owner` (this process's user when none is given), as a FAT a user mounts shows them. Needs
// fusefat and mkfs.vfat, and the superuser or a /dev/fuse the user may open; elsewhere
// isMounted() is false and whyNotMounted() says why, for the test's skip message.
class FuseFatFileSystem {
public:
    explicit FuseFatFileSystem(const QString& folder, const OrdinaryUser* owner = nullptr);
    ~FuseFatFileSystem();
    FuseFatFileSystem(const FuseFatFileSystem&) = delete;
    FuseFatFileSystem& operator=(const FuseFatFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }
    const QString& whyNotMounted() const { return m_whyNot; }

private:
    bool mount(const OrdinaryUser* owner);

    QByteArray m_folder;
    QTemporaryDir m_imageFolder; // the image lives here, outside the folder it is mounted on
    bool m_mounted = false;
    QString m_whyNot;
};
