/*
 * Maps records library elements to Quillport wrapper classes and back. KindOfText turns a kind
 * text into a DATABASE_KINDS value. CreateElement uses that value to pick the wrapper class, and
 * GetDatabaseKind returns it. GetDatabaseStringID goes the other way through each class's
 * IsKindOf. Failures come out as thrown Quillport texts, not as null results.
 */
#include "quillport/IFDatabaseElement.h"

#include "quillport/IFElementSubstitute.h"
#include "quillport/IFProfile.h"
#include "quillport/QuillportTexts.h"
#include "records/Records.h"

#include <new>

namespace {

// The kind of the text, 0 for none: the scans in the order "[p7dlin]", "[p3dlin]", "scanlin",
// "[ptplin]", then the plane kind, which wins.
int KindOfText(const char* text) {
    int kind = 0;
    if (RecordsSameKind(text, CIFProfileScanLinear7D::IsKindOf()))
        kind = DB_SCANLINEAR7D;
    else if (RecordsSameKind(text, CIFProfileScanLinear3D::IsKindOf()))
        kind = DB_SCANLINEAR3D;
    else if (RecordsSameKind(text, CIFProfileScanLinear::IsKindOf()))
        kind = DB_SCANLINEAR;
    else if (RecordsSameKind(text, CIFProfileScanLinearTopo::IsKindOf()))
        kind = DB_SCANLINEARTOPO;
    if (RecordsSameKind(text, CIFElementPlane::IsKindOf())) kind = DB_PLANE;
    return kind;
}

// A failed allocation becomes kOutOfMemory instead of a null wrapper. The element passed in is not
// deleted here, so the caller must clean it up when this throws.
template <class Wrapper>
CIFDatabaseElement* Wrap(CMDatabaseElement* element) {
    CIFDatabaseElement* wrapper = new (std::nothrow) Wrapper(element);
    if (!wrapper) throw quillport::kOutOfMemory;
    return wrapper;
}

} // namespace

CIFDatabaseElement::~CIFDatabaseElement() = default;

const char* CIFDatabaseElement::GetKindOf() const { return Element()->GetKindOf(); }

CMDatabaseElement* CIFDatabaseElement::Element() const {
    // Every forwarding call passes through here. A wrapper emptied by DestroyElement, or built by
    // a default constructor, therefore throws kUnknownElement instead of touching a null pointer.
    if (!m_element) throw quillport::kUnknownElement;
    return m_element;
}

CIFDatabaseElement* CIFDatabaseElement::CreateElement(CMDatabaseElement* element) {
    if (!element) throw quillport::kUnknownElement;
    // A kind text for which KindOfText gives 0 falls to the default branch and throws; the element
    // itself stays with the caller.
    switch (KindOfText(element->GetKindOf())) {
    case DB_SCANLINEAR7D: return Wrap<CIFProfileScanLinear7D>(element);
    case DB_SCANLINEAR3D: return Wrap<CIFProfileScanLinear3D>(element);
    case DB_SCANLINEAR: return Wrap<CIFProfileScanLinear>(element);
    case DB_SCANLINEARTOPO: return Wrap<CIFProfileScanLinearTopo>(element);
    case DB_PLANE: return Wrap<CIFElementPlane>(element);
    default: throw quillport::kUnknownElement;
    }
}

CIFDatabaseElement* CIFDatabaseElement::CreateElement(const char* kind, unsigned long number) {
    CMDatabaseElement* element = CreateDatabaseElement(kind, number);
    try {
        return CreateElement(element);
    } catch (...) {
        delete element;  // nobody else knows it
        throw;
    }
}

void CIFDatabaseElement::DestroyElement(CIFDatabaseElement* wrapper) {
    if (!wrapper) return;
    // Only the element is deleted. The wrapper stays alive, and whoever owns it must still delete
    // it.
    delete wrapper->m_element;
    wrapper->m_element = nullptr;
}

DATABASE_KINDS CIFDatabaseElement::GetDatabaseKind(const char* kind) {
    const int value = KindOfText(kind);
    // Throws instead of returning 0, since 0 is no DATABASE_KINDS value.
    if (value == 0) throw quillport::kUnknownElement;
    return static_cast<DATABASE_KINDS>(value);
}

const char* CIFDatabaseElement::GetDatabaseStringID(DATABASE_KINDS kind) {
    switch (kind) {
    case DB_SCANLINEAR: return CIFProfileScanLinear::IsKindOf();
    case DB_SCANLINEAR3D: return CIFProfileScanLinear3D::IsKindOf();
    case DB_SCANLINEAR7D: return CIFProfileScanLinear7D::IsKindOf();
    case DB_SCANLINEARTOPO: return CIFProfileScanLinearTopo::IsKindOf();
    case DB_PLANE: return CIFElementPlane::IsKindOf();
    default: throw quillport::kUnknownClassName;
    }
}
