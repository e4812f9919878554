#pragma once
// A document wired as the program wires it, in the job tests' working folder, with a fresh folder
// for the job file, the data file and the output folder of one job.
#include "JobTestSupport.h"

#include "analysis/document/RugolithDoc.h"
#include "output/DocumentWiring.h"
#include "platform/core/ScriptedHost.h"

#include <filesystem>
#include <memory>
#include <string>

namespace rg::test {

struct JobDocumentFixture {
    std::filesystem::path folder;
    std::filesystem::path out = folder / "out";
    std::filesystem::path job = folder / "Job.ini";
    std::filesystem::path data = folder / "Shaft7.twk";
    CRugolithDoc doc;
    ScriptedHost host;
    std::shared_ptr<ImporterState> importers = MakeImporterState();

    explicit JobDocumentFixture(const std::string& tag) : folder(FreshFolder(tag)) {
        JobWorkingFolder();
        doc.SetHost(&host);
        ConnectDocumentServices(doc, *importers);
    }
    ~JobDocumentFixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    JobDocumentFixture(const JobDocumentFixture&) = delete;
    JobDocumentFixture& operator=(const JobDocumentFixture&) = delete;

    // The job's command line as the driver takes it.
    std::string CommandLine() const { return "\"" + job.string() + "\" \"" + data.string() + "\" \"" + out.string() + "\""; }
};

} // namespace rg::test
