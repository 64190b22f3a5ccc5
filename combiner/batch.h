// The combiner's batch form, for scripts: any number of raster files tiled in
// order, 15 to a page, failures reported on standard error while the run goes
// on.
#pragma once

namespace weft {

// Runs the combiner on its batch-form command line and returns the exit
// status: 0 when every file was tiled, 1 when any failed, 2 when the command
// line cannot be used (help and version end with 0).
int run_combiner_batch(int argc, char** argv);

}  // namespace weft
