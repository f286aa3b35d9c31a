/*
 * Serves string resources from the quote store, converting its UTF-8 bytes, and throws
 * ResourceNotFound for unknown ids.
 */
#include "quotestringresources.h"

#include "failure.h"
#include "quotestore.h"

namespace aphorel {

QString QuoteStringResources::text(std::int16_t id) const
{
    const auto stored = QuoteStore::text(id);
    if (!stored)
        throw Failure(Failure::ResourceNotFound);
    return QString::fromUtf8(stored->data(), static_cast<qsizetype>(stored->size()));
}

} // namespace aphorel
