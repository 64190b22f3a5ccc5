// The converter's batch form, for scripts: any number of raster and list
// files, failures reported on standard error while the run goes on.
#pragma once

namespace weft {

// Runs the converter on its batch-form command line and returns the exit
// status: 0 when every file was converted, 1 when any failed, 2 when the
// command line cannot be used (help and version end with 0).
int run_converter_batch(int argc, char** argv);

}  // namespace weft
