/*
 * Interface for the clipboard the viewer writes to: empty it or replace its text.
 */
#pragma once

#include <QString>

namespace aphorel {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    virtual void setText(const QString& text) = 0;
};

} // namespace aphorel
