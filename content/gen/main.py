"""Runs every generator job in a process pool. Usage: main.py [module ...]"""
import importlib
import multiprocessing
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

MODULES = ["princess", "hair", "wear", "screens", "tools", "data", "particles", "armatures",
           "sounds"]


def run(job):
    mod, idx = job
    m = importlib.import_module(mod)
    fn, *args = m.jobs()[idx]
    fn(*args)
    return mod


def main():
    mods = sys.argv[1:] or MODULES
    todo = []
    for mod in mods:
        m = importlib.import_module(mod)
        todo += [(mod, i) for i in range(len(m.jobs()))]
    t0 = time.time()
    with multiprocessing.Pool(os.cpu_count()) as pool:
        for _ in pool.imap_unordered(run, todo, chunksize=1):
            pass
    print("generated %d jobs from %s in %.1f s" % (len(todo), " ".join(mods), time.time() - t0))


if __name__ == "__main__":
    main()
