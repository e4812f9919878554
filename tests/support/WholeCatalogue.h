#pragma once
// A working copy of the whole parameter catalogue, in catalogue order: Rzi among them, which
// the default selection leaves out (Parameter Selection never lists it; jobs ask for it).
#include "analysis/document/RugolithDoc.h"

namespace rg::test {

inline void SelectWholeCatalogue(CRugolithDoc& doc) {
    doc.WorkingParameterCount = 0;
    for (int i = 0; i < doc.ParameterCount && i < kParameterCapacity; ++i) {
        doc.Parameters[i].Selected = true;
        if (doc.StoreWorkingParameter(doc.WorkingParameterCount, doc.Parameters[i])) ++doc.WorkingParameterCount;
    }
}

} // namespace rg::test
