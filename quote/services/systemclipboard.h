#pragma once

#include "clipboard.h"

namespace aphorel {

// The desktop's clipboard. Qt hands our text to a clipboard manager at exit, where one runs,
// so the program has to end through the application's normal exit path for it to outlive us.
class SystemClipboard : public Clipboard {
public:
    void clear() override;
    void setText(const QString& text) override;
};

} // namespace aphorel
