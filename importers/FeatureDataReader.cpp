#include "importers/FeatureDataReader.h"

#include "importers/TextFile.h"
#include "importers/TextReaderSupport.h"
#include "importers/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <cmath>

namespace rg {

namespace {

// The fields of a point line from the fourth comma field on.
struct Hit {
    double c[3] = {0.0, 0.0, 0.0};  // x, y, z in mm
    double r = 0.0;                 // probe radius in mm
    double dir[3] = {0.0, 0.0, 0.0};
};

bool ParseHit(const std::string& line, Hit& hit) {
    const std::vector<std::string> f = SplitFields(WithoutLineEnd(line), ',');
    if (f.size() < 10) return false;
    for (int i = 0; i < 3; ++i) hit.c[i] = AtoF(f[static_cast<size_t>(3 + i)]);
    hit.r = AtoF(f[6]);
    for (int i = 0; i < 3; ++i) hit.dir[i] = AtoF(f[static_cast<size_t>(7 + i)]);
    return true;
}

// The height axis of a probe direction: x when i dominates, y when j does, else z (ties too).
int HeightAxis(const double d[3]) {
    const double i = std::fabs(d[0]), j = std::fabs(d[1]), k = std::fabs(d[2]);
    if (i > j && i > k) return 0;
    if (i < j && k < j) return 1;
    return 2;
}

bool IsDirectMode(const double d[3]) {
    return std::fabs(d[0]) < 0.001 && std::fabs(d[1]) < 0.001 && std::fabs(d[2]) < 0.001;
}

} // namespace

bool ReadFeatureDataFile(ProfileReadCall& call) {
    const std::string fileName = FileNameOf(call);
    call.identification = fileName.substr(0, fileName.find('.'));
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string line;
    if (!in.ReadLine(line, 35999) || !ContainsNoCase(line, "FDATA") || IsNonTextFile(call.path)) return false;
    if (!in.ReadLine(line, 35999)) return false;
    const std::vector<std::string> second = SplitFields(line, ',');
    if (second.size() < 2) return false;
    const long long stated = AtoI(second[1]);
    if (stated < 1 || !in.ReadLine(line, 35999)) return false;

    // Line 3 is a surface-finish header, an unused line of direct data, or the first probe hit;
    // in every mode the file holds N lines from line 3 on.
    Hit hit;
    const bool header = ContainsNoCase(line, "FEAT/SURFINISH");
    if (!header && !ParseHit(line, hit)) return false;
    const bool direct = header || IsDirectMode(hit.dir);
    // The point limit applies to the points, not to the lines the file states.
    const int expected = LimitedPointCount(call, direct ? stated - 1 : stated);
    if (expected == 0) return false;
    PointList points(expected);
    int axis = 2;
    double position = 0.0;
    Hit previous = hit;
    if (!direct) {
        axis = HeightAxis(hit.dir);
        points.Add(0.0, hit.c[axis] * 1000.0);
    }
    double radiusMm = hit.r;
    while (!points.Full() && in.ReadLine(line, 35999)) {
        if (!ParseHit(line, hit)) break;
        radiusMm = hit.r;
        if (direct) {
            points.Add(hit.c[0] * 1000.0, hit.c[1] * 1000.0);
            continue;
        }
        double moved = 0.0;
        for (int a = 0; a < 3; ++a)
            if (a != axis) moved += (hit.c[a] - previous.c[a]) * (hit.c[a] - previous.c[a]);
        position += 1000.0 * std::sqrt(moved);
        points.Add(position, hit.c[axis] * 1000.0);
        previous = hit;
    }
    if (points.Count() < expected) return false;
    const bool compensate = !direct && call.compensateTip;
    if (!StoreResampled(call, points, compensate ? radiusMm * 1000.0 : 0.0)) return false;
    call.tipRadius = radiusMm;
    call.tipApplied = compensate;
    return true;
}

} // namespace rg
