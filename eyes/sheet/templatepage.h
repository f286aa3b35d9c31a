#pragma once

#include "dialogtemplate.h"

#include <QHash>
#include <QWidget>

#include <string_view>

namespace glowerbox {

// A page whose controls come from a dialog template, placed in pixels from the page's font.
// Texts and pictures let mouse presses through to the page, as static controls do.
class TemplatePage : public QWidget {
    Q_OBJECT

public:
    explicit TemplatePage(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);

    // The control with that id; the first one when several share it.
    QWidget* control(int id) const;

protected:
    void setControlText(int id, const QString& text);

private:
    QWidget* createControl(const DialogControl& control);

    QHash<int, QWidget*> m_controls;
};

// The page texts carry CR LF; the widgets break lines at LF alone.
QString FromStoredText(std::string_view text);

} // namespace glowerbox
