"""Runs every generator job in a process pool. Usage: main.py [module ...]"""
import importlib
import multiprocessing
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

# Phase 2 reads what phase 1 wrote.
PHASES = [["princess", "hair", "wear", "screens", "tools", "data", "particles", "armatures",
           "sounds", "appicon"], ["icons"]]


def run(job):
    mod, idx = job
    m = importlib.import_module(mod)
    fn, *args = m.jobs()[idx]
    fn(*args)
    return mod


def main():
    phases = [sys.argv[1:]] if len(sys.argv) > 1 else PHASES
    t0 = time.time()
    count = 0
    with multiprocessing.Pool(os.cpu_count()) as pool:
        for mods in phases:
            todo = []
            for mod in mods:
                m = importlib.import_module(mod)
                todo += [(mod, i) for i in range(len(m.jobs()))]
            # the slow jobs (sounds) first, so the pool stays busy
            todo.sort(key=lambda j: j[0] != "sounds")
            for _ in pool.imap_unordered(run, todo, chunksize=1):
                pass
            count += len(todo)
    print("generated %d jobs in %.1f s" % (count, time.time() - t0))


if __name__ == "__main__":
    main()
