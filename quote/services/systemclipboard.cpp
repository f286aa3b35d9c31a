/*
 * Forwards clearing and setting text to the application's global clipboard, so a QGuiApplication
 * must already exist.
 */
#include "systemclipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace aphorel {

void SystemClipboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

void SystemClipboard::setText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace aphorel
