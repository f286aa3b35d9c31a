/*
 * Describes the four sheet pages as dialog templates in dialog units, each a list of controls with
 * an id, a kind, a text or an image number, and a rectangle. LoadDialogTemplate picks the builder
 * for a SheetTemplate value, and TemplatePage later turns the units into pixels with the page font
 * and makes one widget per control.
 */
#include "sheettemplates.h"

#include "eyesbuildsettings.h"

namespace glowerbox {

namespace {

// All four pages share this size in dialog units; TemplatePage converts it to pixels.
constexpr int PageWidth = 276;
constexpr int PageHeight = 150;

// An icon's 18 by 20 is never used for its size: TemplatePage takes only the position and gives
// the label the 32 by 32 of its image.
DialogControl icon(int id, int image, int x, int y)
{
    return { id, ControlKind::Icon, {}, image, x, y, 18, 20 };
}

// Texts, text boxes and buttons show no image, so their image number is 0.
DialogControl text(int id, ControlKind kind, std::string content, int x, int y, int width, int height)
{
    return { id, kind, std::move(content), 0, x, y, width, height };
}

DialogTemplate aboutTemplate()
{
    using namespace std::string_literals;
    // The s suffix on the first literal of each joined text makes every + a std::string
    // concatenation rather than pointer arithmetic.
    return { static_cast<int>(SheetTemplate::About),
             PageWidth,
             PageHeight,
             {
                 icon(1008, ImageId::EyesIcon, 248, 7),
                 text(1002, ControlKind::CentredText, "Glowerkin '95", 111, 17, 55, 8),
                 text(ControlId::AboutNotice, ControlKind::CentredText, "Copyright (C) 1995", 46, 40, 188, 8),
                 icon(1007, ImageId::EyesIcon, 7, 7),
                 text(1003, ControlKind::CentredText,
                      "If you enjoyed this program, send me an e-mail at "s + BuildSettings::ContactEmail1 + "  or  "
                          + BuildSettings::ContactEmail2 + " ",
                      51, 86, 175, 19),
                 text(ControlId::AboutClick, ControlKind::CentredText, " ", 39, 62, 192, 8),
                 text(1004, ControlKind::CentredText,
                      "For more cool stuff, visit my World-Wide-Web site at "s + BuildSettings::WebAddress, 50, 117,
                      175, 18),
             } };
}

// Six floppy icons frame the page at x 7 and 248, each at y 7, 69 and 123; only the first text has
// an id.
DialogTemplate distributionTemplate()
{
    return { static_cast<int>(SheetTemplate::Distribution),
             PageWidth,
             PageHeight,
             {
                 text(1005, ControlKind::CentredText, "", 51, 30, 178, 39),
                 text(NoControlId, ControlKind::LeftText, " ", 96, 89, 125, 44),
                 icon(NoControlId, ImageId::CompactDiscIcon, 72, 96),
                 icon(NoControlId, ImageId::FloppyIcon, 248, 123),
                 icon(NoControlId, ImageId::FloppyIcon, 248, 7),
                 icon(NoControlId, ImageId::FloppyIcon, 248, 69),
                 icon(NoControlId, ImageId::FloppyIcon, 7, 7),
                 icon(NoControlId, ImageId::FloppyIcon, 7, 69),
                 icon(NoControlId, ImageId::FloppyIcon, 7, 123),
             } };
}

// The text box starts empty; the button is a DefaultButton, whose & gives it the Alt+V mnemonic.
DialogTemplate personalizeTemplate()
{
    return { static_cast<int>(SheetTemplate::Personalize),
             PageWidth,
             PageHeight,
             {
                 { NoControlId, ControlKind::SunkenPicture, {}, ImageId::Monster, 7, 7, 129, 137 },
                 text(ControlId::PersonalizeText, ControlKind::TextBox, {}, 145, 7, 124, 116),
                 text(ControlId::ViewOrderForm, ControlKind::DefaultButton, "&View Order Form!", 146, 129, 123, 14),
             } };
}

// Ids only need to be unique within one page: 1005 also appears on the Distribution page, and 1006
// matches ControlId::AboutClick on About.
DialogTemplate tumbrixTemplate()
{
    return { static_cast<int>(SheetTemplate::Tumbrix),
             PageWidth,
             PageHeight,
             {
                 { NoControlId, ControlKind::SunkenPicture, {}, ImageId::TumbrixTitle, 7, 7, 133, 79 },
                 text(1005, ControlKind::CentredText,
                      "Thousands of people around the world are happily playing this game.", 172, 22, 68, 37),
                 text(1006, ControlKind::CentredText, "Why aren't YOU??", 171, 63, 69, 12),
                 text(ControlId::TumbrixText, ControlKind::TextBox, {}, 7, 91, 262, 52),
             } };
}

} // namespace

// Each enumerator is handled; the empty template at the end is reached only by a value cast from
// an integer outside the enumeration.
DialogTemplate LoadDialogTemplate(SheetTemplate which)
{
    switch (which) {
    case SheetTemplate::About:
        return aboutTemplate();
    case SheetTemplate::Distribution:
        return distributionTemplate();
    case SheetTemplate::Tumbrix:
        return tumbrixTemplate();
    case SheetTemplate::Personalize:
        return personalizeTemplate();
    }
    return {};
}

} // namespace glowerbox
