/*
 * Gives each failure a description, taken from a fixed table of numbers unless the thrower passes
 * its own, and builds the message what() hands out once, at construction.
 */
#include "failure.h"

namespace aphorel {

namespace {

// Any number outside the table, such as 9, falls through to the general description below.
QString standardDescription(int number)
{
    switch (number) {
    case Failure::InvalidCall:
        return QStringLiteral("Invalid procedure call or argument");
    case Failure::Overflow:
        return QStringLiteral("Overflow");
    case Failure::OutOfMemory:
        return QStringLiteral("Out of memory");
    case Failure::TypeMismatch:
        return QStringLiteral("Type mismatch");
    case Failure::OutOfStack:
        return QStringLiteral("Out of stack space");
    case Failure::InternalError:
        return QStringLiteral("Internal error");
    case Failure::FileAccess:
        return QStringLiteral("Path/File access error");
    case Failure::NoTimer:
        return QStringLiteral("No timer available");
    case Failure::ResourceNotFound:
        return QStringLiteral("Resource with this identifier not found");
    case Failure::DrawingImage:
        return QStringLiteral("Can't create AutoRedraw image");
    }
    return QStringLiteral("Application-defined or object-defined error");
}

} // namespace

Failure::Failure(int number)
    : Failure(number, standardDescription(number))
{
}

Failure::Failure(int number, QString description)
    : m_number(number)
    , m_description(std::move(description))
    , m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toUtf8())
{
}

const char* Failure::what() const noexcept
{
    return m_what.constData();
}

} // namespace aphorel
