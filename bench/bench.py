"""Runs each program and a reference command on the same input, several times
each, and prints the median wall time and the peak memory of both sides with
their ratios.

  weftconv on one large raster file (9992 x 9999 dots, 12.5 MB)
      against netpbm's pnmtotiff writing the same picture as a TIFF file,
      and against cp copying the raster file (the floor of any conversion);
  wefttile on the fifteen bundled 640 x 480 samples
      against cat joining the same fifteen files.
"""
import os
import shutil
import subprocess
import sys
import tempfile

RUNS = 5


def measure(meter, command, cwd, stdout=subprocess.DEVNULL):
    """Returns (median seconds, peak resident KiB) over RUNS runs of command."""
    times, peaks = [], []
    for _ in range(RUNS):
        run = subprocess.run([meter] + command, cwd=cwd, stdout=stdout, stderr=subprocess.PIPE,
                             text=True)
        if run.returncode != 0:
            sys.exit(f"bench: {command[0]} failed")
        seconds, peak = run.stderr.split()[-2:]
        times.append(float(seconds))
        peaks.append(int(peak))
    times.sort()
    return times[len(times) // 2], max(peaks)


def compare(title, ours, reference, cwd, reference_stdout=subprocess.DEVNULL):
    meter = os.path.join(os.path.dirname(ours[0]), "measure")
    our_time, our_peak = measure(meter, ours, cwd)
    ref_time, ref_peak = measure(meter, reference, cwd, reference_stdout)
    print(f"{title}")
    print(f"  {os.path.basename(ours[0]):10} {our_time * 1000:9.1f} ms {our_peak:8d} KiB")
    print(f"  {os.path.basename(reference[0]):10} {ref_time * 1000:9.1f} ms {ref_peak:8d} KiB")
    print(f"  ratio      {our_time / ref_time:9.2f} x  {our_peak / ref_peak:7.2f} x (ours / reference)")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    work = tempfile.mkdtemp(prefix="weft-bench-")
    try:
        big = os.path.join(work, "big.hp3")
        subprocess.run([f"{build}/make_raster", "--pattern", "rings", "--size", "9992x9999", big],
                       check=True)
        subprocess.run([f"{build}/weftconv", big, work], check=True, stdout=subprocess.DEVNULL)
        compare("one large raster file",
                [f"{build}/weftconv", big, work], ["cp", big, os.path.join(work, "copy")], work)
        if shutil.which("tifftopnm") and shutil.which("pnmtotiff"):
            with open(os.path.join(work, "big.pbm"), "wb") as pbm:
                subprocess.run(["tifftopnm", os.path.join(work, "big.TFL")], check=True,
                               stdout=pbm, stderr=subprocess.DEVNULL)
            with open(os.path.join(work, "ref.tif"), "wb") as tif:
                compare("one large raster file, against a general converter",
                        [f"{build}/weftconv", big, work],
                        ["pnmtotiff", "-none", os.path.join(work, "big.pbm")], work, tif)
        else:
            print("(netpbm not installed: no comparison with pnmtotiff)")

        samples = os.path.join(root, "samples")
        tiles = sorted(f for f in os.listdir(samples) if f.startswith("tile") and f.endswith(".hp1"))
        # The tiler cuts names at their first dot, so the list names plain copies.
        for f in tiles:
            shutil.copy(os.path.join(samples, f), work)
        with open(os.path.join(work, "tile.lst"), "w") as lst:
            lst.writelines(f + "\n" for f in tiles)
        with open(os.path.join(work, "joined"), "wb") as joined:
            compare("fifteen samples on one page",
                    [f"{build}/wefttile", "tile.lst", "page"],
                    ["cat"] + tiles, work, joined)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
