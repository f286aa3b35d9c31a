/*
 * Program control fake that ends nothing and only counts endProgram calls.
 */
#pragma once

#include "programcontrol.h"

namespace aphorel {

class FakeProgramControl : public ProgramControl {
public:
    void endProgram() override { ++m_ends; }
    int ends() const { return m_ends; }

private:
    int m_ends = 0;
};

} // namespace aphorel
