/*
 * Invokes the stored delegate, if set, within IAct itself and returns no routine.
 */
#include "actlib/ActCallFunc.h"

namespace ActLib {

std::optional<engine::Routine> ActCallFunc::IAct() {
    if (_selector) _selector();
    Done();
    return std::nullopt;
}

}  // namespace ActLib
