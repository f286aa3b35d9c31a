#pragma once

#include <QImage>

namespace aphorel {

// The quote viewer's own icon: a speech bubble with quotation marks on a see-through
// background, drawn separately for 16 and 32 pixels.
QImage paintQuoteIcon(int size);

} // namespace aphorel
