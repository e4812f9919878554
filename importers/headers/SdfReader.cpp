#include "importers/headers/SdfReader.h"

#include "analysis/numeric/ArrayHelpers.h"
#include "importers/support/DateTexts.h"
#include "importers/support/ImporterDialogs.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rg {

namespace {

constexpr int kHeaderLines = 13;
constexpr double kMetresToMicrometres = 1.0e6;

struct SdfHeader {
    std::string version, identification, createDate, modDate;
    long long points = 0, profiles = 0;
    double xScale = 0.0, yScale = 0.0, zScale = 0.0, zResolution = 0.0;  // as written (metres)
    long long compression = 0, dataType = 0;
};

bool Fail(Host& host, const char* message) {
    host.Show(message);
    return false;
}

std::string Trimmed(std::string text) {
    TrimText(text);
    return text;
}

bool UsableScale(double scale) { return std::isfinite(scale) && scale != 0.0; }

// The value of a header line as a view into the text: after its first "=", else from its first
// blank, blanks and the line end around it removed.
std::string_view HeaderValueView(std::string_view line) {
    line = LineBody(line);
    const size_t eq = line.find('=');
    size_t start = eq != std::string_view::npos ? eq + 1 : line.find(' ');
    if (start == std::string_view::npos) return {};
    std::string_view value = line.substr(start);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return value;
}

// The thirteen header lines and the "*" token. False when the file ends before them (no message)
// or a value the reader uses does not read (refused: Refused(call)). multi: the multi-profile
// reader, which uses the Y scale and the compression too; for the single profile a data type it
// does not read leaves the counts and scales unset.
bool ReadSdfHeader(ProfileReadCall& call, std::string_view text, TextScanner& in, SdfHeader& h, bool multi) {
    static constexpr const char* kNames[kHeaderLines] = {"",          "ManufacID",   "CreateDate",  "ModDate",
                                                         "NumPoints", "NumProfiles", "Xscale",      "Yscale",
                                                         "Zscale",    "Zresolution", "Compression", "DataType",
                                                         "CheckType"};
    std::string_view lines[kHeaderLines], value[kHeaderLines];
    for (int i = 0; i < kHeaderLines; ++i) {
        if (!in.ReadLineView(lines[i], 1023)) return false;
        value[i] = HeaderValueView(lines[i]);
    }
    std::string star;
    if (in.ScanToken(star) != ScanResult::Ok) return false;
    h.version = Trimmed(std::string(lines[0]));
    h.identification = Trimmed(ParseSdfHeaderLine(std::string(lines[1])).text);
    h.createDate = Trimmed(ParseSdfHeaderLine(std::string(lines[2])).text);
    h.modDate = Trimmed(ParseSdfHeaderLine(std::string(lines[3])).text);
    h.dataType = AtoI(value[11]);
    // The single profile is of integer data or none: that is told before any value it would use.
    if (!multi && h.dataType != 5 && h.dataType != 7) return true;
    // Counts are whole numbers above 0, scales numbers in the C notation, as the header is written.
    for (int i : {4, 5}) {
        long long& count = i == 4 ? h.points : h.profiles;
        if (!StatedCount(call, text, value[i], kNames[i], count)) return false;
        if (count < 1) return RefuseText(call, text, value[i], kNames[i], "is not above 0");
    }
    for (int i : {6, 7, 8}) {
        if (i == 7 && !multi) continue;  // the single profile has no Y spacing
        double& scale = i == 6 ? h.xScale : i == 7 ? h.yScale : h.zScale;
        if (!ParseWholeNumber(value[i], scale, false)) return RefuseText(call, text, value[i], kNames[i], "is not a number");
    }
    if (!(h.xScale > 0.0) || !std::isfinite(h.xScale)) return RefuseText(call, text, value[6], kNames[6], "is not above 0");
    if (!UsableScale(h.zScale)) return RefuseText(call, text, value[8], kNames[8], "is not a usable scale");
    h.zResolution = AtoF(value[9]);
    h.compression = AtoI(value[10]);
    return true;
}

// One value read whole and scaled to micrometres; the message of a truncated list or of a value
// that is no integer among integers, or the refusal for a value that is no number.
bool ReadValue(ProfileReadCall& call, std::string_view text, TextScanner& in, bool integer, double zFactor,
               double& value) {
    const ScanResult r = in.ScanNumber(value);
    if (r == ScanResult::End) return Fail(call.host(), "Unexpected end of file.");
    if (r == ScanResult::NoMatch) return RefuseWordAt(call, text, in);
    if (integer && value != std::trunc(value) && std::isfinite(value)) return Fail(call.host(), "Invalid file format.");
    value *= zFactor;
    return true;
}

void SetDate(ProfileReadCall& call, const std::string& date) {
    call.date = date;
    if (call.date.empty()) FileDateText(call.path, call.date);
}

} // namespace

SdfHeaderValue ParseSdfHeaderLine(const std::string& line) {
    SdfHeaderValue value;
    const size_t eq = line.find('=');
    if (eq != std::string::npos) {
        value.text = line.substr(eq + 1);
        value.hasEquals = true;
        return value;
    }
    const size_t blank = line.find(' ');
    if (blank != std::string::npos) value.text = line.substr(blank);
    return value;
}

bool ReadSdfProfile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || call.maxPoints < 1 || !ReadReaderText(call, own, text)) return false;
    Host& host = call.host();
    // The profile count decides the reader before anything else is looked at.
    {
        TextScanner first(text);
        std::string line;
        long long profiles = 0;
        for (int i = 0; i < 6 && first.ReadLine(line, 1023); ++i)
            if (i == 5) profiles = AtoI(ParseSdfHeaderLine(line).text);
        if (profiles > 1) return ReadSdfMultiProfile(call);
    }
    TextScanner in(text);
    SdfHeader h;
    if (!ReadSdfHeader(call, text, in, h, false)) return Refused(call) ? false : Fail(host, "Unexpected end of file.");
    if (h.dataType != 5 && h.dataType != 7) return Fail(host, "SDF Error: Integer data required.");
    // Heights in metres are value × Zscale, for integers and reals alike.
    const double zFactor = h.zScale * kMetresToMicrometres;
    const int count = LimitedPointCount(call, h.points);
    for (int i = 0; i < count; ++i)
        if (!ReadValue(call, text, in, h.dataType == 5, zFactor, call.heights[i])) return false;
    if (count == h.points && !NoValueBeyondCount(call, text, in, h.points)) return false;
    call.spacing = h.xScale * kMetresToMicrometres;
    call.count = count;
    call.identification = h.identification;
    SetDate(call, h.modDate);
    return true;
}

bool ReadSdfMultiProfile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || call.maxPoints < 1 || !ReadReaderText(call, own, text)) return false;
    Host& host = call.host();
    TextScanner in(text);
    SdfHeader h;
    if (!ReadSdfHeader(call, text, in, h, true)) return Refused(call) ? false : Fail(host, "Unexpected end of file.");
    if (h.compression != 0) return false;
    const int64_t P = h.points, N = h.profiles;
    const double xSpacing = h.xScale * kMetresToMicrometres;
    const double ySpacing = h.yScale * kMetresToMicrometres;
    const double zFactor = h.zScale * kMetresToMicrometres;

    AreaToProfileRequest request;
    request.heading = "Input File: " + call.path.filename().string();
    request.version = h.version;
    request.identification = h.identification;
    request.createDate = h.createDate;
    request.modificationDate = h.modDate;
    request.numberOfPoints = static_cast<int>(P);
    request.numberOfProfiles = static_cast<int>(N);
    request.xScaleUm = xSpacing;
    request.yScaleUm = ySpacing;
    request.zScaleUm = zFactor;
    request.zResolutionUm = h.zResolution < 0.0 ? h.zResolution : h.zResolution * kMetresToMicrometres;
    request.compression = static_cast<int>(h.compression);
    request.dataType = static_cast<int>(h.dataType);

    ImporterState& state = call.state();
    const std::string pathText = call.path.string();
    if (pathText != state.lastSdfPath) {
        state.lastSdfPath = pathText;
        state.lastSdfProfileIndex = 0;
        state.lastSdfPointIndex = 0;
    }
    AreaToProfileChoice choice{state.lastSdfMode, state.lastSdfProfileIndex + 1, state.lastSdfPointIndex + 1};
    if (!ChooseAreaToProfile(call.context, request, choice)) return false;
    state.lastSdfMode = choice.mode;
    // The conversions across the profiles stand at the Y spacing.
    if ((choice.mode == 1 || choice.mode == 3) && !(ySpacing > 0.0 && std::isfinite(ySpacing))) {
        TextScanner header(text);
        std::string_view line;
        for (int i = 0; i < 8; ++i) header.ReadLineView(line, 1023);
        return RefuseText(call, text, HeaderValueView(line), "Yscale", "is not above 0");
    }
    const int64_t profileIndex = std::clamp<int64_t>(choice.profileNumber - 1LL, 0, N - 1);
    const int64_t pointIndex = std::clamp<int64_t>(choice.pointNumber - 1LL, 0, P - 1);
    state.lastSdfProfileIndex = static_cast<int>(profileIndex);
    state.lastSdfPointIndex = static_cast<int>(pointIndex);

    const int64_t total = P * N;  // both below 2^31: no overflow in 64 bits
    const int64_t limit = call.maxPoints;
    // What the chosen conversion holds before the heights buffer limits it.
    const int64_t wanted = choice.mode == 0 || choice.mode == 1 ? total : choice.mode == 2 ? P : N;
    double* heights = call.heights;
    double value = 0.0;
    int count = 0;
    double spacing = 0.0;
    std::string identification;
    switch (choice.mode) {
    case 0: {
        count = static_cast<int>(std::min(total, limit));
        for (int i = 0; i < count; ++i)
            if (!ReadValue(call, text, in, false, zFactor, heights[i])) return false;
        if (count == total && !NoValueBeyondCount(call, text, in, total)) return false;
        for (int64_t k = 0; (k + 1) * P <= count; ++k) DetrendByIndex(heights + k * P, static_cast<int>(P));
        spacing = xSpacing;
        identification = FormatC("%s (chained in 'x')", h.identification);
        break;
    }
    case 1: {
        count = static_cast<int>(std::min(total, limit));
        for (int64_t k = 0; k < N; ++k) {
            for (int64_t j = 0; j < P; ++j) {
                if (!ReadValue(call, text, in, false, zFactor, value)) return false;
                const int64_t slot = j * N + k;
                if (slot < limit) heights[slot] = value;
            }
        }
        if (!NoValueBeyondCount(call, text, in, total)) return false;
        for (int64_t j = 0; (j + 1) * N <= count; ++j) DetrendByIndex(heights + j * N, static_cast<int>(N));
        spacing = ySpacing;
        identification = FormatC("%s (chained in 'y')", h.identification);
        break;
    }
    case 2: {
        // Nothing after the chosen profile is needed.
        const int64_t first = profileIndex * P;
        for (int64_t i = 0; i < first + P; ++i) {
            if (!ReadValue(call, text, in, false, zFactor, value)) return false;
            if (i >= first && count < limit) heights[count++] = value;
        }
        spacing = xSpacing;
        identification = FormatC("%s (x:%d)", h.identification, profileIndex + 1);
        break;
    }
    case 3: {
        for (int64_t k = 0; k < N; ++k) {
            for (int64_t j = 0; j < P; ++j) {
                if (!ReadValue(call, text, in, false, zFactor, value)) return false;
                if (j == pointIndex && count < limit) heights[count++] = value;
            }
        }
        if (!NoValueBeyondCount(call, text, in, total)) return false;
        spacing = ySpacing;
        identification = FormatC("%s (y:%d)", h.identification, pointIndex + 1);
        break;
    }
    default:
        return false;
    }
    if (wanted > count) NotePointLimit(call, wanted, count);
    call.spacing = spacing;
    call.count = count;
    call.identification = identification;
    SetDate(call, h.modDate);
    return true;
}

} // namespace rg
