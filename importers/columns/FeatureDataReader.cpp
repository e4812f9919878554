#include "importers/columns/FeatureDataReader.h"

#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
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

// False when the line has fewer than ten fields, or other than `fields` when that is above 0
// (culprit the line), or one of them is no number (culprit the field). fields becomes the line's.
bool ParseHit(std::string_view line, Hit& hit, std::string_view& culprit, int& fields) {
    std::string_view f[10];
    culprit = line;
    const int n = RecordFields(line, ',', f, 9);
    if (n < 10 || (fields > 0 && n != fields)) return false;
    fields = n;
    double* const values[] = {&hit.c[0], &hit.c[1], &hit.c[2], &hit.r, &hit.dir[0], &hit.dir[1], &hit.dir[2]};
    for (int i = 0; i < 7; ++i)
        if (!FieldNumber(f[3 + i], false, *values[i], culprit)) return false;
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
    long long stated = 0;
    if (!StatedCount(call, text, second[1], {}, stated) || stated < 1 || !in.ReadLine(line, 35999)) return false;

    // Line 3 is a surface-finish header, an unused line of direct data, or the first probe hit;
    // in every mode the file holds N lines from line 3 on.
    Hit hit;
    std::string_view culprit;
    const bool header = ContainsNoCase(line, "FEAT/SURFINISH");
    int fields = 0;  // of the first point line: every point line has as many
    if (!header && !ParseHit(LineBody(line), hit, culprit, fields)) return false;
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
    std::string_view data;
    while (!points.Full() && in.ReadLineView(data, 35999)) {
        if (IsBlankLine(data)) continue;  // no line of the data (the tail of a long one among them)
        // The file states its lines: one that does not read is no end of the data.
        if (!ParseHit(LineBody(data), hit, culprit, fields)) return RefuseNotANumber(call, text, culprit);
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
    // The file states its lines: a point line after them is one it does not.
    if (points.Count() == (direct ? stated - 1 : stated)) {
        long long more = 0;
        std::string_view first;
        Hit unused;
        while (in.ReadLineView(data, 35999) && !IsBlankLine(data) && ParseHit(LineBody(data), unused, culprit, fields))
            if (more++ == 0) first = LineBody(data);
        if (more > 0) return RefuseBeyondCount(call, text, first, stated + more, stated);
    }
    const bool compensate = !direct && call.compensateTip;
    if (!StoreResampled(call, points, compensate ? radiusMm * 1000.0 : 0.0)) return false;
    call.tipRadius = radiusMm;
    call.tipApplied = compensate;
    return true;
}

} // namespace rg
