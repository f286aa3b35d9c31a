#pragma once

#include <QByteArray>
#include <QString>

// A small tmpfs mounted over a folder for one test: to fill up as a disk fills, or to make
// read-only. Only the superuser may mount; elsewhere isMounted() is false and the test skips.
class ScratchFileSystem {
public:
    // `options` as mount takes them, such as "size=64k,nr_inodes=16,mode=0755".
    ScratchFileSystem(const QString& folder, const QByteArray& options);
    ~ScratchFileSystem();
    ScratchFileSystem(const ScratchFileSystem&) = delete;
    ScratchFileSystem& operator=(const ScratchFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }
    bool makeReadOnly();
    // Writes into a new file at `path` until the file system refuses; the bytes written, or -1.
    static qint64 fillUp(const QString& path);

private:
    QByteArray m_folder;
    QByteArray m_options;
    bool m_mounted = false;
};
