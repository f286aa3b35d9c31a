#pragma once

#include <QString>

#include <exception>

namespace aphorel {

// A failing service of the platform layer: an error number, in the numbering the viewer's
// error reporter knows, and a description for the user. Thrown by services, caught by
// tryStep() or by the few handlers that decide what a failure means.
class Failure : public std::exception {
public:
    static constexpr int InvalidCall = 5;
    static constexpr int Overflow = 6;
    static constexpr int OutOfMemory = 7;
    static constexpr int TypeMismatch = 13;
    static constexpr int OutOfStack = 28;
    static constexpr int InternalError = 51;
    static constexpr int FileAccess = 75;
    static constexpr int NoTimer = 260;
    static constexpr int ResourceNotFound = 326;
    static constexpr int DrawingImage = 480;

    // The standard description of a number.
    explicit Failure(int number);
    Failure(int number, QString description);

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override;

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

} // namespace aphorel
