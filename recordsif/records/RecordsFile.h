#pragma once
// Records files of this library (layout in FORMAT.md beside this file): the writer, and the
// reader that the records object uses. The reader trusts nothing in the file: the magic is
// checked first, every count and length is checked against the bytes that are really there
// before anything is allocated, and whatever is wrong is thrown as a text.
#include "records/RecordsExport.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CMDatabaseElement;

// The bytes of a records file that holds these elements in this order (profiles and scans of
// every kind, substitutes and planes).
RECORDS_API std::string EncodeRecordsFile(const std::vector<const CMDatabaseElement*>& elements);
// Writes them through a temporary file in the same folder renamed over the target, so that a
// failure leaves no half file; failures are thrown as texts.
RECORDS_API void WriteRecordsFile(const char* path, const std::vector<const CMDatabaseElement*>& elements);

namespace records {

// Files above this size are refused before they are read.
inline constexpr size_t kMaxRecordsFileBytes = size_t{512} << 20;

// The whole file, read and closed.
std::string ReadWholeFile(const char* path);
// The elements of a records file, in file order; they belong to the caller.
std::vector<std::unique_ptr<CMDatabaseElement>> DecodeRecordsFile(std::string_view bytes);

} // namespace records
