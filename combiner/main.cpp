// wefttile: puts up to 15 LaserJet raster files of 640 x 480 dots, named in
// a list file, on one printer page, five bands of three, each labelled with
// its name under a title line; writes the page as PCL commands into a .HPC
// file. In its batch form, any number of them, 15 to a page.
#include "combiner/batch.h"
#include "combiner/front_end.h"
#include "common/break_guard.h"
#include "common/command_line.h"

int main(int argc, char** argv) {
    weft::start_protocol();
    if (weft::selects_batch_form(argc, argv)) {
        weft::end_run(weft::run_combiner_batch(argc, argv));
    }
    weft::run_combiner_classic(argc, argv);
    weft::end_protocol();
}
