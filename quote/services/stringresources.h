#pragma once

#include <QString>

#include <cstdint>

namespace aphorel {

// Numbered texts compiled into the program.
class StringResources {
public:
    virtual ~StringResources() = default;
    // Throws Failure 326 when there is no text with that id.
    virtual QString text(std::int16_t id) const = 0;
};

} // namespace aphorel
