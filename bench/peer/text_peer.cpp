// The peer the job goals were set against: a plain analysis program that reads the job's own SDF
// text with the C library's strtod, then levels the profile by Gwyddion's least-squares line and
// computes Ra and Rq with Gwyddion's library. Prints the number of points, Pa and Pq (µm); exit 0
// only when every height the header announces was read.
#include <libgwyddion/gwyddion.h>
#include <libprocess/gwyprocess.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The whole file as text (empty when it cannot be read).
std::string ReadText(const char* path) {
    std::string text;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return text;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
            text.resize(static_cast<std::size_t>(size));
            text.resize(std::fread(text.data(), 1, text.size(), f));
        }
    }
    std::fclose(f);
    return text;
}

// The number after the "=" of the header line that begins with the key, or the fallback.
double HeaderValue(const std::string& header, const char* key, double fallback) {
    for (std::size_t at = 0; at < header.size();) {
        const std::size_t end = std::min(header.find('\n', at), header.size());
        if (header.compare(at, std::strlen(key), key) == 0) {
            const std::size_t equals = header.find('=', at);
            if (equals != std::string::npos && equals < end) return std::strtod(header.c_str() + equals + 1, nullptr);
        }
        at = end + 1;
    }
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.sdf\n", argv[0]);
        return 2;
    }
    const std::string text = ReadText(argv[1]);
    // The header ends at a line that holds only "*"; the heights follow it.
    const std::size_t star = text.find("\n*");
    if (text.compare(0, 4, "aBCR") != 0 || star == std::string::npos) {
        std::fprintf(stderr, "text_peer: %s is no SDF text\n", argv[1]);
        return 1;
    }
    const std::string header = text.substr(0, star + 1);
    const double points = HeaderValue(header, "NumPoints", 0.0) * HeaderValue(header, "NumProfiles", 1.0);
    const double xScale = HeaderValue(header, "Xscale", 1.0);
    const double zScale = HeaderValue(header, "Zscale", 1.0);
    if (!(points >= 2.0 && points <= 1e8 && xScale > 0.0)) {
        std::fprintf(stderr, "text_peer: the header announces no profile\n");
        return 1;
    }
    const int n = static_cast<int>(points);

    GwyDataLine* line = gwy_data_line_new(n, n * xScale, FALSE);
    double* z = gwy_data_line_get_data(line);
    const char* cursor = text.c_str() + star + 2;
    for (int i = 0; i < n; ++i) {
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(cursor, &end);
        if (end == cursor || errno == ERANGE) {
            std::fprintf(stderr, "text_peer: height %d of %d does not read\n", i + 1, n);
            return 1;
        }
        z[i] = value * zScale;
        cursor = end;
    }
    double a = 0.0, b = 0.0;
    gwy_data_line_get_line_coeffs(line, &a, &b);
    gwy_data_line_line_level(line, a, b);
    std::printf("%d Pa %.6f Pq %.6f um\n", n, gwy_data_line_get_ra(line) * 1e6, gwy_data_line_get_rms(line) * 1e6);
    g_object_unref(line);
    return 0;
}
