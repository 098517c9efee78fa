"""The machine's load while a window is measured: samples the run queue (the processes
running or ready to run, /proc/stat's procs_running, this sampler left out) every 0.2 s for
SECS seconds and appends each sample to FILE, one a line. Unlike the load average, which
lags a minute behind, it says how busy the cores were during the window itself.

    run_queue.py SECS FILE
"""
import sys
import time


def running():
    with open('/proc/stat') as fh:
        for line in fh:
            if line.startswith('procs_running '):
                return int(line.split()[1]) - 1
    return 0


def main():
    secs, path = float(sys.argv[1]), sys.argv[2]
    end = time.monotonic() + secs
    samples = []
    while True:
        samples.append(running())
        left = end - time.monotonic()
        if left <= 0:
            break
        time.sleep(min(0.2, left))
    with open(path, 'a') as fh:
        fh.write(''.join(f'{s}\n' for s in samples))


if __name__ == '__main__':
    main()
