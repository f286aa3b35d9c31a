#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

struct CommandResult {
    int exitCode = -1; // -1 also when the command did not start or did not end in time
    QString output; // standard output and standard error, interleaved
};

// Runs a command to its end; packaging steps take a while on a loaded machine, hence the
// generous default.
CommandResult runCommand(const QString& program, const QStringList& arguments,
                         std::chrono::milliseconds timeout = std::chrono::minutes(5));
