#include "eyerandom.h"

namespace glowerbox {

std::int32_t EyeRandom::Next()
{
    // Unsigned arithmetic gives the modulo 2^32 wrap without signed overflow.
    m_state = m_state * 214013u + 2531011u;
    return static_cast<std::int32_t>((m_state >> 16) & 0x7FFFu);
}

} // namespace glowerbox
