/*
 * Picks an accessible interface for a widget by where it sits: the main window and the help text
 * by their class, quote labels, bar buttons and the date caption by their place under the main
 * window, and the About window's two address labels. Anything unmatched gets nullptr, so Qt uses
 * its own interface.
 */
#include "accessiblefactory.h"

#include "barbutton.h"
#include "barbuttonaccessible.h"
#include "datecaptionaccessible.h"
#include "frmabout.h"
#include "frmquote.h"
#include "helptext.h"
#include "helptextaccessible.h"
#include "linkaccessible.h"
#include "quotelabelaccessible.h"
#include "quotewindowaccessible.h"

#include <QLabel>

namespace aphorel {

QAccessibleInterface* AccessibleFactory(const QString& /*className*/, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* window = qobject_cast<frmQuote*>(widget))
        return new QuoteWindowAccessible(window);
    if (auto* text = qobject_cast<HelpText*>(widget))
        return new HelpTextAccessible(text);
    QWidget* parent = widget->parentWidget();
    // Quote labels sit in a container inside the main window, so the grandparent is checked, and
    // the widget must be one of its three labels.
    if (auto* window = parent ? qobject_cast<frmQuote*>(parent->parentWidget()) : nullptr) {
        for (int index : { 0, 1, 2 }) {
            if (widget == window->Label1(index))
                return new QuoteLabelAccessible(window->Label1(index), index, window);
        }
    }
    if (auto* window = qobject_cast<frmQuote*>(parent)) {
        // Neither class declares Q_OBJECT, so Qt asks for them as QWidget and QLabel.
        if (auto* button = dynamic_cast<BarButton*>(widget))
            return new BarButtonAccessible(button, window);
        if (widget == window->TheDate())
            return new DateCaptionAccessible(widget, window);
        // Other direct children of the main window keep Qt's interface without trying the About
        // window.
        return nullptr;
    }
    if (auto* about = qobject_cast<frmAbout*>(parent)) {
        if (widget == about->email())
            return new LinkAccessible(about->email(), [about] { about->OpenEmailLink(); });
        if (widget == about->url())
            return new LinkAccessible(about->url(), [about] { about->OpenWebLink(); });
    }
    return nullptr;
}

} // namespace aphorel
