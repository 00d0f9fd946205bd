#!/usr/bin/env python3
"""Prints the speed figures of the command-line program beside their targets and the process floor.

    python3 bench/targets.py [BUILD_DIR] [--runs N] [--quick]

BUILD_DIR is the build folder (build/ by default; scripts/build makes it). Each figure is the median
processor time (user + system, of the process and its children) of N runs (5 by default) of one
command on a store made for it in a temporary folder. The floor is `korvan-vkp-cli --help`: what the
process costs before it does anything. The module-count figures come from bench_module_counts and
bench_analysis-like runs of the CLI; memory is the peak resident size of the process.

Nothing here is a test: the figures depend on the machine. The targets are the goals the program is
measured against; a figure above its target is marked, and the script still exits 0.
"""
import json
import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile
import time

args = [a for a in sys.argv[1:] if not a.startswith('--')]
runs = 5
if '--runs' in sys.argv:
    runs = int(sys.argv[sys.argv.index('--runs') + 1])
    args = [a for a in args if a != str(runs)]
quick = '--quick' in sys.argv
build = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), '..', 'build'))
cli = os.path.join(build, 'bin', 'korvan-vkp-cli')
if not os.path.exists(cli):
    sys.exit(f'нет программы {cli}: соберите её (scripts/build)')
env = dict(os.environ, LC_ALL='C.UTF-8')


def run(argv, stdin=None, store=None):
    """(processor ms, peak KiB, stdout) of one run of the program."""
    full = [cli] + (['--store', store] if store else []) + argv
    with tempfile.TemporaryFile() as err:
        p = subprocess.Popen(full, stdin=subprocess.PIPE if stdin is not None else subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=err, env=env)
        if stdin is not None:
            p.stdin.write(stdin)
            p.stdin.close()
        out = p.stdout.read()
        # Reaped here, so that its own usage is read, not that of every child so far.
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        if p.returncode != 0:
            err.seek(0)
            raise SystemExit(f'{" ".join(argv)}: код {p.returncode}\n{err.read().decode(errors="replace")}')
    return (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss, out


def median(argv_maker, n=runs, prepare=None):
    """Median processor ms of n runs; prepare() runs before each (untimed) and returns its argument."""
    times = []
    for _ in range(n):
        ctx = prepare() if prepare else None
        cpu, _, _ = run(*argv_maker(ctx))
        times.append(cpu)
    return statistics.median(times)


def catalogue_types(store):
    _, _, out = run(['catalogue-export'], store=store)
    types = []
    for company in json.loads(out):
        for t in company.get('types', []):
            if t.get('modules'):
                types.append({'Company': company['Company'], 'TipKU': t['Name']})
    return types


def project(periods, variants, kods, seed=1):
    rnd = random.Random(seed)
    step = 24 / periods
    rows = []
    for i in range(periods):
        p = round(300 + 200 * rnd.random(), 2)
        rows.append({'T1': round(i * step, 6), 'T2': round((i + 1) * step, 6) if i + 1 < periods else 24,
                     'P': p, 'Q': round(p * (0.5 + 0.4 * rnd.random()), 2)})
    vs = [dict(kods[v % len(kods)], Rejim=['полная компенсация', 'cos(f) не менее заданного значения'][v % 2],
               Cosf_min=0.95) for v in range(variants)]
    return json.dumps({'Name': f'Проект {periods}x{variants}', 'Tarif_a': 2.5, 'Tarif_q': 0.4,
                       'periods': rows, 'variants': vs}, ensure_ascii=False).encode()


results = []


def figure(name, value, target, unit='мс'):
    ok = value <= target
    results.append((name, value, target, unit, ok))
    print(f'{name:<58} {value:>10.1f} {unit}  цель ≤ {target:g} {unit}  {"" if ok else "ВЫШЕ ЦЕЛИ"}', flush=True)


def main():
    tmp = tempfile.mkdtemp(prefix='korvan-bench-')
    floor = median(lambda _: (['--help'],), n=max(runs, 7))
    print(f'{"пол процесса (korvan-vkp-cli --help)":<58} {floor:>10.1f} мс', flush=True)
    base = os.path.join(tmp, 'base')
    run(['list'], store=base)
    kods = catalogue_types(base)
    sizes = [(96, 20), (1440, 20)] + ([] if quick else [(1440, 100)])
    files = {}
    for periods, variants in sizes:
        path = os.path.join(tmp, f'p{periods}x{variants}.json')
        with open(path, 'wb') as f:
            f.write(project(periods, variants, kods))
        files[(periods, variants)] = path

    counter = [0]

    def fresh_store_with(size):
        counter[0] += 1
        store = os.path.join(tmp, f's{counter[0]}')
        subprocess.run(['cp', '-r', base, store], check=True)
        if size:
            _, _, out = run(['import', files[size]], store=store)
            return store, json.loads(out)['Kod']
        return store, None

    imp96 = median(lambda ctx: (['import', files[(96, 20)]], None, ctx[0]), prepare=lambda: fresh_store_with(None))
    figure('import 96×20 (≤ 2 × пол)', imp96, 2 * floor)
    for size in sizes[1:]:
        t = median(lambda ctx: (['import', files[size]], None, ctx[0]), prepare=lambda: fresh_store_with(None))
        figure(f'import {size[0]}×{size[1]}', t, 700)
    big = sizes[-1]
    store, kod = fresh_store_with(big)
    t = median(lambda _: (['export', str(kod)], None, store))
    figure(f'export {big[0]}×{big[1]}', t, 500)
    t = median(lambda ctx: (['copy', str(ctx[1])], None, ctx[0]), prepare=lambda: fresh_store_with(big))
    figure(f'copy {big[0]}×{big[1]}', t, 500)
    tarif = [2.5]

    def edit(_):
        tarif[0] += 0.01
        return (['project', str(kod), '--tarif-a', f'{tarif[0]:.2f}'], None, store)
    t = median(edit)
    figure(f'project --tarif-a {big[0]}×{big[1]}', t, 300)
    t = median(lambda _: (['report', str(kod), '--out', os.path.join(tmp, 'big.docx')], None, store), n=3)
    figure(f'report {big[0]}×{big[1]}', t, 5000)
    s96, k96 = fresh_store_with((96, 20))
    t = median(lambda _: (['report', str(k96), '--out', os.path.join(tmp, 'r96.docx')], None, s96))
    figure('report 96×20 (≤ 5 × пол)', t, 5 * floor)
    # The analysis of the whole delivered catalogue over 96 periods, per candidate.
    t = median(lambda _: (['analyse', str(k96), '--all-companies', '--clear'], None, s96))
    _, _, out = run(['analyse', str(k96)], store=s96)
    candidates = max(1, len(json.loads(out)['rows']))
    figure(f'analyse 96 периодов, на установку ({candidates} установок)', (t - floor) * 1000 / candidates, 25,
           'мкс')
    # A group of ten million modules (a store written before the catalogue's limit).
    mc = os.path.join(build, 'bin', 'bench_module_counts')
    if os.path.exists(mc):
        for count, target in ((10, None), (1000, None), (10_000_000, 1000)):
            started = time.monotonic()
            p = subprocess.Popen([mc, str(count)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
            out = p.stdout.read().decode(errors='replace').strip()
            _, _, usage = os.wait4(p.pid, 0)
            cpu = (usage.ru_utime + usage.ru_stime) * 1000
            print(f'  bench_module_counts {count}: {out}', flush=True)
            if target:
                figure(f'группа из {count} модулей: время процесса', cpu, target)
                figure(f'группа из {count} модулей: пик памяти', usage.ru_maxrss / 1024, 50, 'МБ')
    above = [r for r in results if not r[4]]
    print(f'\n{len(results) - len(above)} из {len(results)} показателей в пределах цели')
    subprocess.run(['rm', '-rf', tmp])


main()
