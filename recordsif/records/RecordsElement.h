#pragma once
// The root of the records library's database elements. Every element is listed in the
// library's register from construction to destruction; the removal functions of Records.h act
// on that register. An element read from a records file belongs to its records object until it
// is removed; one made by CreateDatabaseElement or Duplicate belongs to its caller.
#include "records/RecordsExport.h"

class CRecords;

class RECORDS_API CMDatabaseElement {
public:
    CMDatabaseElement(const CMDatabaseElement&) = delete;
    CMDatabaseElement& operator=(const CMDatabaseElement&) = delete;
    // Leaves the register and its records object, and every profile that refers to it forgets it.
    virtual ~CMDatabaseElement();

    virtual const char* GetKindOf() const = 0;
    // True when the element is of this kind (case ignored); with derived also when it is of a
    // kind derived from it (a "[p3dlin]" scan is a "scanlin" and a "prfscan").
    virtual bool TestKindOf(const char* kind, bool derived) const;
    // A new element with the same kind and contents that belongs to the caller.
    virtual CMDatabaseElement* Duplicate() const = 0;

    // The records object the element belongs to; null for one that belongs to its caller.
    CRecords* GetOwner() const { return owner_; }
    unsigned long GetElementNumber() const { return number_; }
    void SetElementNumber(unsigned long number) { number_ = number; }
    // True while the element must not be removed (a profile whose points lock is 2).
    virtual bool IsHeld() const { return false; }
    // Called when another element is being destroyed.
    virtual void ForgetReference(const CMDatabaseElement*) {}

protected:
    explicit CMDatabaseElement(unsigned long number);
    // The kind and the kinds it derives from.
    virtual bool IsOfKind(const char* kind) const = 0;

private:
    friend class CRecords;
    unsigned long number_;
    CRecords* owner_ = nullptr;
};

// Kind texts compare without regard to ASCII case.
RECORDS_API bool RecordsSameKind(const char* a, const char* b);
