#pragma once
// The records library's records object (the elements of one records file) and its element
// functions.
#include "records/RecordsElement.h"
#include "records/RecordsFile.h"
#include "records/RecordsProfile.h"
#include "records/RecordsSubstitute.h"

#include <string>
#include <vector>

class RECORDS_API CRecords {
public:
    // Reads the records file at path (throws a text when it cannot be read or is not a records
    // file of this library). A reference element given through *reference becomes the
    // reference of every profile read; the address itself is not kept. Read types 0 … 8 are
    // kept and reported, and every element is read whatever the type; interfaceVersion must be 4.
    CRecords(const char* path, CMDatabaseElement** reference, int readType, int interfaceVersion);
    CRecords(const CRecords&) = delete;
    CRecords& operator=(const CRecords&) = delete;
    // Destroys the elements that are still its own.
    virtual ~CRecords();

    virtual long GetNumber() const;
    // The element at that index, or null for an index it does not hold or an element removed.
    virtual CMDatabaseElement* GetProfile(int index) const;

    int GetReadType() const { return readType_; }
    const std::string& GetPath() const { return path_; }

private:
    friend class CMDatabaseElement;
    void ForgetElement(const CMDatabaseElement* element);

    std::string path_;
    int readType_;
    std::vector<CMDatabaseElement*> elements_;
};

// A new element of the kind ("[p3dlin]", "[p7dlin]", "[ptplin]", "scanlin", "prfscan",
// "[profil]", "[substi]", "[plane]"; case ignored), owned by the caller; an unknown kind is
// thrown as a text.
RECORDS_API CMDatabaseElement* CreateDatabaseElement(const char* kind, unsigned long number);
// Destroys the element unless it is held and force is false; true when the library has let
// go of it (also for null). False for an element the library does not know.
RECORDS_API bool RecordsRemoveElement(CMDatabaseElement* element, bool force);
// group "records" names the elements that records objects hold (those read from files; the
// ones made by CreateDatabaseElement or Duplicate belong to their callers): all of them are
// destroyed, or none when one of them is held (false). Any other group holds nothing (false).
RECORDS_API bool RecordsRemoveAllElement(const char* group);
// How many elements the library holds now (diagnostics).
RECORDS_API long RecordsLiveElementCount();
