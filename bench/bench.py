"""Times the programs against `cat` of the same bytes and against general
image tools doing the same jobs, in one run, and prints the medians and the
ratios; the table also goes to BUILD-DIR/bench/RESULTS.md, which
`make bench-record` copies to bench/RESULTS.md.

  A. 15 raster files of 2400 x 3000 dots into 15 TIFF files:
     weftconv on their list; cat of each into its own output file; and, where
     installed, the same pictures as PBM files into uncompressed TIFF by
     netpbm's pamtotiff, ImageMagick's convert and GraphicsMagick's gm convert.
  B. One raster file of 2400 x 9999 dots into a TIFF file: weftconv; cat.
  C. 15 raster files of 640 x 480 dots tiled onto one page: wefttile; cat of
     the 15 files into one output file; ImageMagick's montage of the PBM
     files with their names as labels.
  D. Peak memory of weftconv and cat on one 640 x 480 file, and on the
     2400 x 9999 file of B.
  E. B with standard output on a pseudo-terminal against the same run with
     standard output in a file: the cost of the progress mark on a screen.
  F. 1,000 raster files of 640 x 480 dots into 1,000 TIFF files by one call of
     weftconv's batch form (-o DIR); cp of the same files into a directory,
     also one process. The peak memory shows whether it grows with the count.
  G. The page of C rendered by weftrender to PNG at 300, 600 and 1200 dpi,
     against GhostPCL (gpcl6 -sDEVICE=pngmono, named by the variable GPCL6 or
     found on PATH; never needed) where it is found, else against cat of the
     page file (targets: at most 0.2 times GhostPCL's time at 300 dpi, 0.5 at
     600 and 1200); and at 300 dpi against netpbm's pnmtopng of the same page
     as a bitmap. The PNG files' sizes go into the table.
  H. The same page rendered to PDF, against GhostPCL's pdfwrite (or cat);
     the PDFs' sizes go into the table (target: at most 0.5 times, the file
     no larger than before).
  J. The peak memory of the page to PNG at 75 to 1200 dpi (target: at most
     6 MB at every resolution).
  K. Thumbnails of 256 pixels (-p 1 -s 256): of the page, and of a picture
     of 2400 x 3000 dots (target: well under 100 ms).
  I. The drawings of A as Group 4 TIFF files: weftconv -f g4 from the raster
     files, against libtiff's tiffcp -c g4 of A's classic TIFF files (target:
     at most 1.0 times, since weftconv skips the uncompressed file), with the
     total size of each side's files.

The sides of a comparison are run in turns, round after round (in the
opposite order every other round), so a machine that slows down for a while
slows both; the ratio is the median of the rounds' ratios.
"""
import datetime
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile

# Rounds for the project's programs and cat, and for the general tools, which
# take seconds; WEFT_BENCH_ROUNDS overrides the first for a quick try.
ROUNDS = int(os.environ.get("WEFT_BENCH_ROUNDS", "21"))
PEER_ROUNDS = 3
PATTERNS = ["rings", "disc", "stripes", "checker", "arrow"]


class Bench:
    def __init__(self, build, work):
        self.build = build
        self.work = work
        self.meter = os.path.join(build, "measure")
        self.rows = []

    def tool(self, name):
        return os.path.join(self.build, name)

    def run_once(self, steps):
        """Runs the steps (lists of measure arguments) as one measurement and
        returns (seconds, peak KiB)."""
        argv = [self.meter]
        for i, step in enumerate(steps):
            if i:
                argv.append("::")
            argv += step
        run = subprocess.run(argv, cwd=self.work, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            sys.exit(f"bench: failed: {' '.join(steps[0])}\n{run.stderr}")
        seconds, peak = run.stderr.split()[-2:]
        return float(seconds), int(peak)

    def compare(self, job, sides, rounds=ROUNDS):
        """Runs each side (name, steps) `rounds` times in turns. The first side
        is the baseline of the ratios. Adds the job's rows to the table."""
        times = {name: [] for name, _ in sides}
        peaks = {name: 0 for name, _ in sides}
        for round_number in range(rounds):
            # Every other round runs the sides in the opposite order, so that
            # neither always comes first after the other has filled the caches.
            order = sides if round_number % 2 == 0 else sides[::-1]
            for name, steps in order:
                seconds, peak = self.run_once(steps)
                times[name].append(seconds)
                peaks[name] = max(peaks[name], peak)
        base = sides[0][0]
        for name, _ in sides:
            ratio = statistics.median(t / b for t, b in zip(times[name], times[base]))
            self.rows.append((job, name, statistics.median(times[name]) * 1000, peaks[name], ratio))
            job = ""
        return times

    def table(self, baseline_note):
        lines = [f"| job | command | median ms | peak KiB | ratio ({baseline_note}) |",
                 "|---|---|---:|---:|---:|"]
        for job, name, ms, peak, ratio in self.rows:
            lines.append(f"| {job} | {name} | {ms:.1f} | {peak} | {ratio:.2f} |")
        return "\n".join(lines)


def image_magick(command):
    """Returns the path of ImageMagick's `command`, or None: the name alone may
    be a stand-in that is not ImageMagick."""
    for name in (command, f"{command}-im6.q16"):
        path = shutil.which(name)
        if path:
            probe = subprocess.run([path, "-version"], capture_output=True, text=True)
            if "ImageMagick" in probe.stdout:
                return path
    return None


def make_inputs(bench):
    make_raster = bench.tool("make_raster")
    w = bench.work

    def raster(name, pattern, size, number):
        subprocess.run([make_raster, "--pattern", pattern, "--size", size, "--number",
                        str(number), os.path.join(w, name)], check=True)

    big = [f"big{i:02d}.hp3" for i in range(1, 16)]
    for i, name in enumerate(big):
        raster(name, PATTERNS[i % len(PATTERNS)], "2400x3000", i + 1)
    with open(os.path.join(w, "big.lst"), "w") as lst:
        lst.writelines(name + "\n" for name in big)
    raster("tall.hp3", "rings", "2400x9999", 0)
    tiles = [f"tile{i:02d}.hp1" for i in range(1, 16)]
    for i, name in enumerate(tiles):
        raster(name, PATTERNS[i % len(PATTERNS)], "640x480", i + 1)
    with open(os.path.join(w, "tile.lst"), "w") as lst:
        lst.writelines(name + "\n" for name in tiles)
    os.mkdir(os.path.join(w, "tiff"))
    return big, tiles


BATCH_COUNT = 1000


def make_batch_inputs(bench, tiles):
    """Returns the names of BATCH_COUNT raster files of 640 x 480 dots in
    batch/, copies of the tiles in turn, and makes the two output
    directories of job F."""
    os.mkdir(os.path.join(bench.work, "batch"))
    names = []
    for i in range(BATCH_COUNT):
        name = f"batch/f{i + 1:04d}.hp1"
        shutil.copyfile(os.path.join(bench.work, tiles[i % len(tiles)]),
                        os.path.join(bench.work, name))
        names.append(name)
    for directory in ("batch-tiff", "batch-cp"):
        os.mkdir(os.path.join(bench.work, directory))
    return names


def pbm_copies(bench, rasters):
    """Returns PBM files of the same pictures, decoded from weftconv's TIFF
    files by netpbm, or None when netpbm's tifftopnm is not installed."""
    if not shutil.which("tifftopnm"):
        return None
    names = []
    for raster in rasters:
        tiff = os.path.join(bench.work, "pbm-src")
        os.makedirs(tiff, exist_ok=True)
        subprocess.run([bench.tool("weftconv"), raster, tiff], cwd=bench.work, check=True,
                       stdout=subprocess.DEVNULL)
        made = os.path.join(tiff, sorted(os.listdir(tiff))[0])
        pbm = os.path.splitext(raster)[0] + ".pbm"
        with open(os.path.join(bench.work, pbm), "wb") as out:
            subprocess.run(["tifftopnm", made], check=True, stdout=out, stderr=subprocess.DEVNULL)
        os.remove(made)
        names.append(pbm)
    return names


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    work = tempfile.mkdtemp(prefix="weft-bench-")
    try:
        bench = Bench(build, work)
        big, tiles = make_inputs(bench)
        weftconv, wefttile = bench.tool("weftconv"), bench.tool("wefttile")
        cat_big = [["-o", f"tiff/{n}.cat", "cat", n] for n in big]

        bench.compare("A. 15 files 2400x3000 to TIFF",
                      [("cat x15", cat_big), ("weftconv", [[weftconv, "big.lst", "tiff"]])])
        big_pbm = pbm_copies(bench, big)
        peers = []
        if big_pbm:
            peers.append(("pamtotiff x15",
                          [["-o", f"tiff/{p}.tif", "pamtotiff", p] for p in big_pbm]))
            convert = image_magick("convert")
            if convert:
                peers.append(("ImageMagick convert x15",
                              [[convert, p, "-compress", "none", f"tiff/{p}.im.tif"]
                               for p in big_pbm]))
            if shutil.which("gm"):
                peers.append(("GraphicsMagick convert x15",
                              [["gm", "convert", p, "-compress", "None", f"tiff/{p}.gm.tif"]
                               for p in big_pbm]))
        if peers:
            saved = bench.rows
            bench.rows = []
            bench.compare("A. (general tools)", [("cat x15", cat_big)] + peers, PEER_ROUNDS)
            saved += bench.rows[1:]
            bench.rows = saved

        bench.compare("B. 1 file 2400x9999 to TIFF",
                      [("cat", [["-o", "tiff/tall.cat", "cat", "tall.hp3"]]),
                       ("weftconv", [[weftconv, "tall.hp3", "tiff"]])])

        tile_sides = [("cat x15 into 1", [["-o", "page.cat", "cat"] + tiles]),
                      ("wefttile", [[wefttile, "tile.lst", "page"]])]
        bench.compare("C. 15 files 640x480 on a page", tile_sides)
        montage = image_magick("montage")
        tile_pbm = pbm_copies(bench, tiles) if montage else None
        if tile_pbm:
            saved = bench.rows
            bench.rows = []
            bench.compare("C. (general tool)",
                          [tile_sides[0],
                           ("ImageMagick montage", [[montage, "-label", "%f"] + tile_pbm +
                                                    ["-tile", "3x5", "-geometry", "+28+45",
                                                     "page.pbm"]])], PEER_ROUNDS)
            saved += bench.rows[1:]
            bench.rows = saved

        bench.compare("D. memory, 1 file 640x480",
                      [("cat", [["-o", "tiff/tile.cat", "cat", "tile01.hp1"]]),
                       ("weftconv", [[weftconv, "tile01.hp1", "tiff"]])])
        bench.compare("E. 1 file 2400x9999, output on a file vs a terminal",
                      [("weftconv > file", [["-o", "screen.txt", weftconv, "tall.hp3", "tiff"]]),
                       ("weftconv on a terminal", [["-t", weftconv, "tall.hp3", "tiff"]])])

        batch = make_batch_inputs(bench, tiles)
        bench.compare(f"F. {BATCH_COUNT:,} files 640x480 to TIFF, one process",
                      [("cp", [["cp"] + batch + ["batch-cp"]]),
                       ("weftconv -o DIR", [[weftconv, "-o", "batch-tiff"] + batch])])
        gpcl6 = bench_renderer(bench)
        bench_g4(bench, big)

        machine = describe_machine()
        if gpcl6:
            found = "GPCL6" if os.environ.get("GPCL6") == gpcl6 else "PATH"
            machine += f"\nRenderer jobs against GhostPCL ({os.path.basename(gpcl6)}, through {found})."
        else:
            machine += "\nGhostPCL not found (GPCL6, PATH): renderer jobs against the floor, cat."
        table = bench.table("to the job's first line")
        print(machine)
        print(table)
        os.makedirs(os.path.join(build, "bench"), exist_ok=True)
        written = os.path.join(build, "bench", "RESULTS.md")
        with open(written, "w") as results:
            results.write("# Benchmark results\n\n")
            results.write("Made by `make bench` (bench/bench.py) and kept here by "
                          "`make bench-record`; medians of "
                          f"{ROUNDS} rounds ({PEER_ROUNDS} for the general tools); the ratio "
                          "is the median of the rounds' ratios to the job's first line. "
                          "Peak KiB is the largest peak resident memory of one process.\n\n")
            results.write(machine + "\n\n" + table + "\n")
        print(f"\nwritten to {os.path.relpath(written, root)}"
              " (`make bench-record` keeps a run as bench/RESULTS.md)")
    finally:
        shutil.rmtree(work)


def page_bitmap(bench, page, png, pbm):
    """Writes the sheet of `page` as the PBM file `pbm`, read back by netpbm
    from weftrender's PNG `png`; returns False when pngtopnm is missing."""
    if not shutil.which("pngtopnm"):
        return False
    subprocess.run([bench.tool("weftrender"), "-o", png, page], cwd=bench.work, check=True)
    bitmap = subprocess.run(["pngtopnm", png], cwd=bench.work, check=True,
                            capture_output=True).stdout  # the one-bit PNG as PBM
    with open(os.path.join(bench.work, pbm), "wb") as out:
        out.write(bitmap)
    return True


def total_size(bench, directory):
    """Returns the bytes of the files in `directory`, in KB."""
    folder = os.path.join(bench.work, directory)
    return sum(os.path.getsize(os.path.join(folder, f)) for f in os.listdir(folder)) / 1000


def bench_g4(bench, big):
    """Job I: the drawings of job A as Group 4 TIFF files, by weftconv
    straight from the raster files and by libtiff's tiffcp from the classic
    TIFF files that job A left; each side's total size goes into the table."""
    if not shutil.which("tiffcp"):
        return
    for directory in ("g4-tiffcp", "g4-weftconv"):
        os.mkdir(os.path.join(bench.work, directory))
    classic = sorted(f for f in os.listdir(os.path.join(bench.work, "tiff"))
                     if f.startswith("big") and f.endswith(".TFL"))
    bench.compare("I. 15 files 2400x3000 to Group 4 TIFF",
                  [("tiffcp -c g4 of the classic TIFFs x15",
                    [["tiffcp", "-c", "g4", f"tiff/{f}", f"g4-tiffcp/{f}"] for f in classic]),
                   ("weftconv -f g4", [[bench.tool("weftconv"), "-f", "g4", "-o", "g4-weftconv"]
                                       + big])])
    for back, directory in ((2, "g4-tiffcp"), (1, "g4-weftconv")):
        job, name, ms, peak, ratio = bench.rows[-back]
        size = total_size(bench, directory)
        bench.rows[-back] = (job, f"{name} ({size:.0f} KB)", ms, peak, ratio)


def find_gpcl6():
    """Returns the path of GhostPCL's gpcl6, named by the variable GPCL6 or
    found on PATH, or None. GhostPCL is what a user would otherwise render a
    page file with; it is never needed."""
    named = os.environ.get("GPCL6")
    if named and os.access(named, os.X_OK):
        return named
    return shutil.which("gpcl6")


def with_size(bench, back, path):
    """Adds the size of the file `path` to the name of the row `back` rows
    from the end."""
    size = os.path.getsize(os.path.join(bench.work, path))
    job, name, ms, peak, ratio = bench.rows[-back]
    bench.rows[-back] = (job, f"{name} ({size / 1000:.0f} KB)", ms, peak, ratio)


def bench_renderer(bench):
    """Jobs G, H, J and K: the combiner's page of job C (PAGE.HPC) rendered,
    against GhostPCL where it is found, else against cat of the page file
    (the floor of any program that reads it and writes about as much)."""
    weftrender = bench.tool("weftrender")
    gpcl6 = find_gpcl6()
    floor = ("cat of the page file", [["-o", "page.copy", "cat", "PAGE.HPC"]])
    if not gpcl6:
        floor_name = "cat of the page file (no GhostPCL found)"
    targets = {300: "0.2", 600: "0.5", 1200: "0.5"}
    for dpi, target in targets.items():
        base = floor if gpcl6 else (floor_name, floor[1])
        if gpcl6:
            base = (f"GhostPCL -sDEVICE=pngmono -r{dpi}",
                    [[gpcl6, "-q", "-sDEVICE=pngmono", f"-r{dpi}", "-o", f"gpcl6-{dpi}.png",
                      "PAGE.HPC"]])
        bench.compare(f"G. 15-tile page to PNG at {dpi} dpi (target: at most {target})",
                      [base, (f"weftrender -r {dpi}",
                              [[weftrender, "-r", str(dpi), "-o", f"page-{dpi}.png",
                                "PAGE.HPC"]])])
        if gpcl6:
            with_size(bench, 2, f"gpcl6-{dpi}.png")
        with_size(bench, 1, f"page-{dpi}.png")
    if page_bitmap(bench, "PAGE.HPC", "sheet.png", "sheet.pbm"):
        bench.compare("G. (general tool) the same page's bitmap to PNG",
                      [("pnmtopng of the page's bitmap",
                        [["-o", "pnm.png", "pnmtopng", "sheet.pbm"]]),
                       ("weftrender -r 300", [[weftrender, "-r", "300", "-o", "page.png",
                                               "PAGE.HPC"]])])
    base = floor if gpcl6 else (floor_name, floor[1])
    if gpcl6:
        base = ("GhostPCL -sDEVICE=pdfwrite",
                [[gpcl6, "-q", "-sDEVICE=pdfwrite", "-o", "gpcl6.pdf", "PAGE.HPC"]])
    bench.compare("H. 15-tile page to PDF (target: at most 0.5, the file no larger)",
                  [base, ("weftrender to PDF", [[weftrender, "-o", "page.pdf", "PAGE.HPC"]])])
    if gpcl6:
        with_size(bench, 2, "gpcl6.pdf")
    with_size(bench, 1, "page.pdf")
    # Memory: the sheet is drawn in bands, so the peak stays flat.
    bench.compare("J. peak memory, the page to PNG (target: at most 6 MB at every resolution)",
                  [floor] + [(f"weftrender -r {dpi}",
                              [[weftrender, "-r", str(dpi), "-o", f"flat-{dpi}.png",
                                "PAGE.HPC"]]) for dpi in (75, 150, 300, 600, 1200)],
                  PEER_ROUNDS)
    bench.compare("K. thumbnails, 256 pixels (target: well under 100 ms)",
                  [floor,
                   ("weftrender -p 1 -s 256, the page",
                    [[weftrender, "-p", "1", "-s", "256", "-o", "thumb.png", "PAGE.HPC"]]),
                   ("weftrender -p 1 -s 256, a picture of 2400 x 3000",
                    [[weftrender, "-p", "1", "-s", "256", "-o", "thumb-big.png", "big01.hp3"]])])
    return gpcl6


def describe_machine():
    cpu = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return (f"Machine: {cpu}, {os.cpu_count()} cores, {platform.system()} "
            f"{platform.release()}; run on {datetime.date.today().isoformat()}.")


if __name__ == "__main__":
    main()
