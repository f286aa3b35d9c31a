/*
 * Turns anything a step throws into a numbered Failure instead of letting it escape.
 */
#include "stepbystep.h"

#include <new>

namespace aphorel {

std::optional<Failure> tryStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Failure& failure) {
        return failure;
    } catch (const std::bad_alloc&) {
        return Failure(Failure::OutOfMemory);
    } catch (const std::exception& exception) {
        return Failure(Failure::InternalError, QString::fromUtf8(exception.what()));
    }
    return std::nullopt;
}

} // namespace aphorel
