#include "textpage.h"

#include "stringtable.h"

#include <string>

namespace glowerbox {

namespace {
constexpr std::size_t PageBufferSize = 4096;
}

TextPage::TextPage(SheetTemplate which, int textBoxId, int firstString, int secondString, QWidget* parent)
    : TemplatePage(LoadDialogTemplate(which), parent)
{
    std::string text(LoadEyesString(firstString));
    text += LoadEyesString(secondString);
    // Every stored text is shorter than 1024 characters, so two of them always fit.
    Q_ASSERT(text.size() < PageBufferSize);
    setControlText(textBoxId, FromStoredText(text));
}

} // namespace glowerbox
