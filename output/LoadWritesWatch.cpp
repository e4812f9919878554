/*
 * Wraps the document's appendParameterRow service while the watch lives, counting written rows and
 * keeping the first failure, and puts the found service back when it ends. Overlapping watches
 * must end in reverse order of their making. LoadRefusalReason joins the readers' messages into
 * one reason.
 */
#include "output/LoadWritesWatch.h"

#include "analysis/document/RugolithDoc.h"

namespace rg {

LoadWritesWatch::LoadWritesWatch(CRugolithDoc& doc) : doc_(doc), appendRow_(doc.services.appendParameterRow) {
    // With no service there is nothing to wrap, so Written stays 0 and Failure stays empty.
    if (!appendRow_) return;
    doc_.services.appendParameterRow = [this](const std::string& path, std::string* error) {
        std::string reason;
        const bool written = appendRow_(path, &reason);
        written_ += written;
        // Only the first failure is kept; a failure with no reason falls back to the path plus ":
        // not written".
        if (!written && failure_.empty()) failure_ = reason.empty() ? path + ": not written" : reason;
        if (error) *error = reason;
        return written;
    };
}

LoadWritesWatch::~LoadWritesWatch() { doc_.services.appendParameterRow = appendRow_; }

std::string LoadRefusalReason(const std::vector<std::string>& said, const std::string& path) {
    std::string reason;
    // The load path's and the readers' messages name the file, which the caller's entry does already.
    for (const std::string& text : said) {
        if (!reason.empty()) reason += ' ';
        reason += RefusalReason(path, text);
    }
    return reason.empty() ? "no reader took it." : reason;
}

} // namespace rg
