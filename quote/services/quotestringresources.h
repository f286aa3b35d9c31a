#pragma once

#include "stringresources.h"

namespace aphorel {

// The quote store's texts as the program's string table.
class QuoteStringResources : public StringResources {
public:
    QString text(std::int16_t id) const override;
};

} // namespace aphorel
