/*
 * Declares the QMessageBox-based MessageBoxShower that is used when the sheet runs for real.
 */
#pragma once

#include "messageboxshower.h"

namespace glowerbox {

class PlainMessageBox final : public MessageBoxShower {
public:
    void showMessage(QWidget* owner, const QString& text, const QString& caption) override;
};

} // namespace glowerbox
