#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

namespace aphorel {

// Environment variables set for a while and put back as they were by restore(), or when the
// object goes: Qt reads its platform from the environment while the application object is made,
// and the programs the viewer starts later (the desktop's opener and what it opens) would
// otherwise inherit the choice.
// The eyes keep a twin in eyes/startup/scopedenvironment.h.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const char* name, const QByteArray& value);
    void restore();

private:
    struct Saved {
        const char* name;
        std::optional<QByteArray> value; // nothing where it was unset
    };
    std::vector<Saved> m_saved;
};

} // namespace aphorel
