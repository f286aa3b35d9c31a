#pragma once

#include <QByteArray>
#include <QString>

// A file's bytes as they lie on disk; empty when it cannot be read.
QByteArray contentOf(const QString& path);
// Writes the bytes as the whole file, making its folder first; false when that fails.
bool writeFile(const QString& path, const QByteArray& content);
