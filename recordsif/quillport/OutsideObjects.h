#pragma once
// The records object behind a Quillport point or vector, for handing it to the records library;
// one whose object could not be had is refused with a text (inside Quillport only).
#include "quillport/IF3DVector.h"
#include "quillport/IFProfilePoint.h"
#include "quillport/QuillportTexts.h"

namespace quillport {

template <class Outside>
Outside& Base(const CIFProfilePoint& point) {
    auto* base = static_cast<Outside*>(point.GetBasePoint());
    if (!base) throw kOutOfMemory;
    return *base;
}

template <class Outside>
Outside& Base(const CIF3DVector& vector) {
    auto* base = static_cast<Outside*>(vector.GetBaseVector());
    if (!base) throw kOutOfMemory;
    return *base;
}

} // namespace quillport
