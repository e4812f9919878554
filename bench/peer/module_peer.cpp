// The second peer of the job benchmarks: Gwyddion's own file module reads an SDF file, the
// profile is levelled by its least-squares line and Ra and Rq are computed, as a program built on
// Gwyddion's whole application library would. Prints the number of points, Ra and Rq (m); exit 0
// when the file was read.
//
// Gwyddion's SDF module takes at most 65,536 points along either side of its grid, so the job's
// 750,000-point profile is handed to it as a grid of profiles written one after another (the
// same heights, in order, in the same text): the grid read, its points are levelled as one line.
#include <libdraw/gwydraw.h>
#include <libgwyddion/gwyddion.h>
#include <libgwymodule/gwymodule-file.h>
#include <libgwymodule/gwymoduleloader.h>
#include <libprocess/gwyprocess.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.sdf\n", argv[0]);
        return 2;
    }
    gwy_process_type_init();
    gwy_draw_type_init();
    // The file modules ask for the colour gradients while they detect a file's format.
    gwy_resource_class_load(static_cast<GwyResourceClass*>(g_type_class_ref(GWY_TYPE_GRADIENT)));
    GError* error = nullptr;
    if (!gwy_module_register_module(GWYDDION_FILE_MODULE, &error)) {
        std::fprintf(stderr, "module_peer: %s\n", error ? error->message : "the file module does not load");
        return 1;
    }
    GwyContainer* data = gwy_file_load(argv[1], GWY_RUN_NONINTERACTIVE, &error);
    if (data == nullptr) {
        std::fprintf(stderr, "module_peer: %s\n", error ? error->message : "the file was not read");
        return 1;
    }
    GwyDataField* field = nullptr;
    if (!gwy_container_gis_object_by_name(data, "/0/data", &field)) return 1;
    const int n = gwy_data_field_get_xres(field) * gwy_data_field_get_yres(field);
    GwyDataLine* line = gwy_data_line_new(n, n * gwy_data_field_get_dx(field), FALSE);
    std::memcpy(gwy_data_line_get_data(line), gwy_data_field_get_data_const(field), sizeof(double) * n);
    double a = 0.0, b = 0.0;
    gwy_data_line_get_line_coeffs(line, &a, &b);
    gwy_data_line_line_level(line, a, b);
    std::printf("%d Ra %.9g Rq %.9g\n", n, gwy_data_line_get_ra(line), gwy_data_line_get_rms(line));
    g_object_unref(line);
    g_object_unref(data);
    return 0;
}
