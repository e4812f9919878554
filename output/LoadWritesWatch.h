#pragma once
// Watches what a load is to write on its own: the automatic parameter row reports through the
// document's service, which is wrapped while the watch lives, so that a caller that loads files
// unattended (auto-loading, batch processing) learns whether the row of each load was written.
#include <functional>
#include <string>
#include <vector>

namespace rg {

class CRugolithDoc;

class LoadWritesWatch {
public:
    explicit LoadWritesWatch(CRugolithDoc& doc);
    ~LoadWritesWatch();
    LoadWritesWatch(const LoadWritesWatch&) = delete;
    LoadWritesWatch& operator=(const LoadWritesWatch&) = delete;

    // The first write that failed, with its file and the system's reason; empty while all were
    // written.
    const std::string& Failure() const { return failure_; }
    // The rows written.
    int Written() const { return written_; }

private:
    CRugolithDoc& doc_;
    std::function<bool(const std::string&, std::string*)> appendRow_;
    std::string failure_;
    int written_ = 0;
};

// Why an unattended load refused the file at path, from what the readers said meanwhile (held with
// UnattendedTextHold): their texts joined, each without the words that name the file; "no reader
// took it." when nothing was said.
std::string LoadRefusalReason(const std::vector<std::string>& said, const std::string& path);

} // namespace rg
