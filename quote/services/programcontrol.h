#pragma once

namespace aphorel {

// Ending the program at once.
class ProgramControl {
public:
    virtual ~ProgramControl() = default;
    virtual void endProgram() = 0;
};

} // namespace aphorel
