#pragma once

#include "textpage.h"

namespace glowerbox {

struct SheetServices;

// The offer of personalised copies, with the button that writes and opens the order form.
class PersonalizePage : public TextPage {
    Q_OBJECT

public:
    PersonalizePage(const SheetServices& services, QWidget* parent = nullptr);
};

} // namespace glowerbox
