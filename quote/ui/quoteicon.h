#pragma once

#include <QIcon>

// The quote viewer's icon, drawn separately at 16 x 16 and 32 x 32.
QIcon QuoteIcon();
