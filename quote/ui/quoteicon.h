#pragma once

#include <QIcon>

namespace aphorel {

// The quote viewer's icon, drawn separately at 16 x 16 and 32 x 32.
QIcon QuoteIcon();

} // namespace aphorel
