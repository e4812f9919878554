#pragma once
// The dispatcher's table with every built reader wrapped, so that a load through
// LoadProfileByExtension reports which reader accepted the file (for the .CSV entry: which reader
// of the CSV family).
#include "importers/csv/CsvReaders.h"
#include "importers/ProfileDispatcher.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace rg::test {

class ReaderSpies {
public:
    static constexpr size_t kSlots = 96;

    ReaderSpies() {
        Real().clear();
        routes_ = ProfileExtensionTable();
        for (ExtensionRoute& route : routes_)
            for (auto* list : {&route.readers, &route.readersForRecord})
                for (ReaderEntry& e : *list) {
                    if (!e.read) continue;
                    // A reader past slot 96 gets a failed expectation and is left unwrapped, so
                    // its loads name no reader.
                    EXPECT_LT(Real().size(), kSlots) << "more readers than spy slots";
                    if (Real().size() >= kSlots) continue;
                    Real().push_back(e);
                    // The slot number is the entry's position in Real, which is how Spy<I> finds
                    // the reader it stands for.
                    e.read = Trampolines()[Real().size() - 1];
                }
    }
    const std::vector<ExtensionRoute>& Routes() const { return routes_; }
    static std::string& Accepted() {
        static std::string name;
        return name;
    }

private:
    static std::vector<ReaderEntry>& Real() {
        static std::vector<ReaderEntry> real;
        return real;
    }
    template <size_t I>
    static bool Spy(ProfileReadCall& call) {
        const ReaderEntry& e = Real()[I];
        std::string inner;
        const bool ok = e.read == &ImportCsvProfile ? ImportCsvProfileReporting(call, &inner) : e.read(call);
        // Only a success writes the name, so a failing reader leaves the previous name; callers
        // clear Accepted before each load.
        if (ok) Accepted() = inner.empty() ? std::string(e.name) : inner;
        return ok;
    }
    template <size_t... I>
    static std::array<ProfileReader, sizeof...(I)> Make(std::index_sequence<I...>) {
        return {&Spy<I>...};
    }
    static const std::array<ProfileReader, kSlots>& Trampolines() {
        static const auto table = Make(std::make_index_sequence<kSlots>{});
        return table;
    }

    std::vector<ExtensionRoute> routes_;
};

} // namespace rg::test
