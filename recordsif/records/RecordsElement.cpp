/*
 * Keeps the register of live elements and compares kind texts; constructors add an element to the
 * register, and destructors remove it and tell its owner and every other live element.
 */
#include "records/Records.h"
#include "records/RecordsRegister.h"

#include <unordered_set>

namespace records {

namespace {

// Never destroyed: the interface library empties it when it is unloaded, after the library's
// own static objects may already be gone.
std::unordered_set<CMDatabaseElement*>& Live() {
    static auto* live = new std::unordered_set<CMDatabaseElement*>();
    return *live;
}

} // namespace

void Register(CMDatabaseElement* element) { Live().insert(element); }
void Unregister(CMDatabaseElement* element) { Live().erase(element); }
bool IsRegistered(const CMDatabaseElement* element) {
    return Live().count(const_cast<CMDatabaseElement*>(element)) != 0;
}
std::vector<CMDatabaseElement*> LiveElements() { return {Live().begin(), Live().end()}; }

} // namespace records

bool RecordsSameKind(const char* a, const char* b) {
    if (!a || !b) return false;
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    // Stops at the end of either text, and then both must have ended, so "prf" against "prfscan"
    // is false; a null text is always false.
    for (; *a && *b; ++a, ++b)
        if (upper(*a) != upper(*b)) return false;
    return *a == *b;
}

CMDatabaseElement::CMDatabaseElement(unsigned long number) : number_(number) { records::Register(this); }

CMDatabaseElement::~CMDatabaseElement() {
    // Leaving the register first means the loop below reaches only other elements; ForgetReference
    // must not add or destroy elements while the set is walked.
    records::Unregister(this);
    if (owner_) owner_->ForgetElement(this);
    for (CMDatabaseElement* other : records::Live()) other->ForgetReference(this);
}

bool CMDatabaseElement::TestKindOf(const char* kind, bool derived) const {
    if (!kind) return false;
    return derived ? IsOfKind(kind) : RecordsSameKind(kind, GetKindOf());
}
