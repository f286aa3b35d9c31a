#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace aphorel {

// The quotations compiled into the viewer. Quotation n is three texts: its topic under id n,
// the quotation itself under 1000 + n and its author under 2000 + n. The store knows no other
// ids, so an id outside those three ranges simply has no text; deciding what to show then is
// the caller's business.
//
// A caret in a stored text stands for a double quotation mark (see ConvertToQuotations).
class QuoteStore {
public:
    static constexpr std::int16_t QuotationCount = 32;
    static constexpr std::int16_t TextIdOffset = 1000;
    static constexpr std::int16_t AuthorIdOffset = 2000;

    static std::optional<std::string_view> text(std::int16_t id);
};

} // namespace aphorel
