#pragma once

#include "programcontrol.h"

namespace aphorel {

// Leaves the event loop with exit code 0, so no further event of ours runs. Going through
// the normal exit path lets Qt hand the clipboard over.
class ApplicationProgramControl : public ProgramControl {
public:
    void endProgram() override;
};

} // namespace aphorel
