// One reader family through the dispatcher, as File Open loads a file: the input becomes a file
// with one of the family's extensions (chosen by its first byte), and for the extensions that
// have a companion file (a header with its data, say) the part after the companion mark becomes
// that file. Readers added to the dispatcher for these extensions join without a change here.
// Whatever the bytes, a load ends, writes nothing past the heights buffer (sized exactly to
// the limit) and gives a usable profile or none.
#include "FuzzInput.h"

#include "importers/ProfileDispatcher.h"
#include "platform/core/ScriptedHost.h"

#include <cmath>
#include <string>
#include <vector>

#ifndef RUGOLITH_FUZZ_EXTENSIONS
#error "RUGOLITH_FUZZ_EXTENSIONS names the extensions of the family, e.g. \"twk,twkh,sdf\""
#endif

namespace {

constexpr int kLimit = 2048;
constexpr std::string_view kCompanionMark = "\n--rugolith-companion--\n";

std::vector<std::string> Extensions() {
    std::vector<std::string> list;
    std::string_view all = RUGOLITH_FUZZ_EXTENSIONS;
    while (!all.empty()) {
        const size_t comma = all.find(',');
        list.emplace_back(all.substr(0, comma));
        all = comma == std::string_view::npos ? std::string_view() : all.substr(comma + 1);
    }
    return list;
}

// The companion that a file of this extension brings with it, if any.
std::string CompanionExtension(const std::string& ext) {
    if (ext == "twkh") return "TWKd";
    if (ext == "dat") return "HDR";
    if (ext == "pip") return "MBD";
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> extensions = Extensions();
    static std::vector<double> heights(kLimit);
    if (size < 1 || extensions.empty()) return 0;
    const std::string& ext = extensions[data[0] % extensions.size()];
    std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string_view companion;
    const std::string companionExt = CompanionExtension(ext);
    if (!companionExt.empty()) {
        const size_t mark = body.find(kCompanionMark);
        if (mark != std::string_view::npos) {
            companion = body.substr(mark + kCompanionMark.size());
            body = body.substr(0, mark);
        }
    }
    const std::filesystem::path path = rg::fuzz::WriteScratchFile("input." + ext, body);
    if (!companionExt.empty()) rg::fuzz::WriteScratchFile("input." + companionExt, companion);

    rg::ScriptedHost host;
    // The readers' questions get an answer now and then, so that the paths after them run.
    host.promptAnswers = {std::string(1, static_cast<char>('1' + data[0] % 3)), std::string("2")};
    host.choiceAnswers = {static_cast<int>(data[0] % 4) - 1};
    rg::ImporterState state;
    rg::ImportContext context{host, state, {}};
    std::string fileName = "input." + ext, identification, date;
    double spacing = 0.0, tipRadius = 0.0;
    int count = -1;
    bool tipApplied = true;
    std::fill(heights.begin(), heights.end(), -999.0);
    const bool loaded = rg::LoadProfileByExtension(path, fileName, heights.data(), spacing, count, identification,
                                                   date, kLimit, tipRadius, tipApplied, (data[0] & 0x80) != 0,
                                                   (data[0] & 0x40) ? 0 : -1, context);
    if (loaded) {
        RG_FUZZ_CHECK(count >= 2 && count <= kLimit);
        RG_FUZZ_CHECK(spacing > 0.0 && std::isfinite(spacing));
        for (int i = 0; i < count; ++i) RG_FUZZ_CHECK(std::isfinite(heights[static_cast<size_t>(i)]));
        RG_FUZZ_CHECK(identification.find(',') == std::string::npos);
    } else {
        RG_FUZZ_CHECK(count == 0);
    }
    RG_FUZZ_CHECK(state.lastTwkColumn >= 1);
    RG_FUZZ_CHECK(state.lastSdfProfileIndex >= 0 && state.lastSdfPointIndex >= 0);
    return 0;
}
