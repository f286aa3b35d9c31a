#pragma once

#include "sheettemplates.h"
#include "templatepage.h"

namespace glowerbox {

// A page whose text box is filled at start from two strings of the string table, one after
// the other with nothing between them: the texts carry their own line breaks.
class TextPage : public TemplatePage {
    Q_OBJECT

public:
    TextPage(SheetTemplate which, int textBoxId, int firstString, int secondString, QWidget* parent = nullptr);
};

} // namespace glowerbox
