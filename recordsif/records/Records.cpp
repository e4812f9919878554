/*
 * Reads a whole records file into elements that the records object then owns, and creates and
 * removes elements through the library's element register. Deleting an owned element calls back
 * into ForgetElement, which nulls that element's slot instead of erasing it, so the indices of the
 * other elements stay fixed.
 */
#include "records/Records.h"

#include "records/RecordsFailure.h"
#include "records/RecordsRegister.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kUnknownKind = "records: unknown element kind";
constexpr const char* kInterfaceVersion = "records: unsupported interface version";
constexpr int kInterfaceVersion4 = 4;

} // namespace

CRecords::CRecords(const char* path, CMDatabaseElement** reference, int readType, int interfaceVersion)
    : readType_(readType) {
    if (interfaceVersion != kInterfaceVersion4) records::Fail(kInterfaceVersion);
    CMDatabaseElement* referenceElement = reference ? *reference : nullptr;
    records::Guarded([&] {
        path_ = path ? path : "";
        std::vector<std::unique_ptr<CMDatabaseElement>> read =
            records::DecodeRecordsFile(records::ReadWholeFile(path));
        // With every slot reserved, push_back cannot reallocate, so no throw can come between
        // release and storing the pointer.
        elements_.reserve(read.size());
        for (auto& element : read) {
            if (auto* profile = dynamic_cast<CMProfile*>(element.get()); profile && referenceElement)
                profile->SetReferenzElement(referenceElement);
            element->owner_ = this;
            elements_.push_back(element.release());
        }
    });
}

CRecords::~CRecords() {
    for (CMDatabaseElement* element : elements_)
        if (element) {
            // Cleared first so that the destructor does not call ForgetElement and rewrite
            // elements_ while this loop walks it.
            element->owner_ = nullptr;
            delete element;
        }
}

long CRecords::GetNumber() const { return static_cast<long>(elements_.size()); }

CMDatabaseElement* CRecords::GetProfile(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= elements_.size()) return nullptr;
    return elements_[static_cast<size_t>(index)];
}

// With three elements and the second removed, GetNumber stays 3, GetProfile(1) is null and
// GetProfile(2) still gives the third.
void CRecords::ForgetElement(const CMDatabaseElement* element) {
    std::replace(elements_.begin(), elements_.end(), const_cast<CMDatabaseElement*>(element),
                 static_cast<CMDatabaseElement*>(nullptr));
}

// Kinds match whole and without regard to case, so "SCANLIN" makes a CMProfileScanLinear; a null
// or unknown kind matches nothing and is thrown.
CMDatabaseElement* CreateDatabaseElement(const char* kind, unsigned long number) {
    return records::Guarded([&]() -> CMDatabaseElement* {
        if (RecordsSameKind(kind, CMProfileScanLinear3D::IsKindOf())) return new CMProfileScanLinear3D(number);
        if (RecordsSameKind(kind, CMProfileScanLinear7D::IsKindOf())) return new CMProfileScanLinear7D(number);
        if (RecordsSameKind(kind, CMProfileScanLinearTopo::IsKindOf())) return new CMProfileScanLinearTopo(number);
        if (RecordsSameKind(kind, CMProfileScanLinear::IsKindOf())) return new CMProfileScanLinear(number);
        if (RecordsSameKind(kind, CMProfileScan::IsKindOf())) return new CMProfileScan(number);
        if (RecordsSameKind(kind, CMProfile::IsKindOf())) return new CMProfile(number);
        if (RecordsSameKind(kind, CElementPlane::IsKindOf())) return new CElementPlane(number);
        if (RecordsSameKind(kind, CElementSubstitute::IsKindOf())) return new CElementSubstitute(number);
        records::Fail(kUnknownKind);
    });
}

bool RecordsRemoveElement(CMDatabaseElement* element, bool force) {
    if (!element) return true;
    // A pointer the register does not list is never deleted, only refused.
    if (!records::IsRegistered(element)) return false;
    if (element->IsHeld() && !force) return false;
    delete element;
    return true;
}

bool RecordsRemoveAllElement(const char* group) {
    if (!RecordsSameKind(group, "records")) return false;
    // A copy of the register, because each delete below removes an entry from the register itself.
    std::vector<CMDatabaseElement*> held = records::Guarded([] { return records::LiveElements(); });
    held.erase(std::remove_if(held.begin(), held.end(), [](const CMDatabaseElement* e) { return !e->GetOwner(); }),
               held.end());
    // All or nothing: one held element among the owned ones makes the call return before anything
    // is destroyed.
    if (std::any_of(held.begin(), held.end(), [](const CMDatabaseElement* e) { return e->IsHeld(); })) return false;
    for (CMDatabaseElement* element : held) delete element;
    return true;
}

long RecordsLiveElementCount() { return static_cast<long>(records::Guarded([] { return records::LiveElements(); }).size()); }
