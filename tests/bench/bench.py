#!/usr/bin/env python3
"""make bench: measures the program against floors measured in the same run
and prints ratios, never bare times to compare across machines.

  in-process   Qt Test QBENCHMARK medians (bench_core, bench_wizard) of the
               readers, converters and writers, each beside its floor, and
               whether ten times the size costs at most twelve times the time
               (from 1000 questions to 10000 where the work has that step)
  process      mondora-cli's commands at 1000 questions and --version against
               a bare QCoreApplication, interleaved pairs, median and spread
  megabytes    export and check of a data.js of about 7.5 MB, ms per MB
  realistic    every command on the realistic quiz (realistic_quiz.py: 1000
               questions of eleven 20-60 character Japanese texts) in a folder
               on the build's disk, against a bare QCoreApplication, and the
               work itself (time above the bare start) against the CPython
               peer doing the same import (peer_import.py)
  editor       start to the menu window on the screen (under Xvfb) against a
               plain Qt window of the same menu
  browser      a 1000-question run behind the preview server and a plain
               caching server (tests/browser/bench.js)

Results go to build/bench/<commit>.json; the change against the newest
earlier results file is printed. Exits 1 when a ratio passes its limit in
tests/bench/limits.json."""
import argparse
import json
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

here = pathlib.Path(__file__).resolve().parent
root = here.parent.parent


def qtest(binary, functions=(), median=9):
    """Every benchmark result of a Qt Test program: {(function, tag): ms}."""
    with tempfile.TemporaryDirectory() as work:
        out = pathlib.Path(work) / 'results.xml'
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
        subprocess.run([str(binary), '-median', str(median), '-o', f'{out},xml', *functions], check=True, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        results = {}
        for function in ET.parse(out).getroot().iter('TestFunction'):
            for result in function.iter('BenchmarkResult'):
                results[(function.get('name'), result.get('tag'))] = float(result.get('value'))
        return results


def linearity_limit(key, keys):
    """The most ten times the size may cost, or None for a step only printed.

    A step from 100 questions is ruled by fixed costs and the first caches
    (it read from 9 to 20 between runs on one machine): where the same work
    has a step from 1000, that one is held to the limit instead. ICU's
    converters are floors, not the program's own work. A quadratic step
    reads 100."""
    name, _, step = key.partition(' ')
    if name.startswith('icu_'):
        return None
    if step == '100 -> 1000' and f'{name} 1000 -> 10000' in keys:
        return None
    return 12.0


def in_process(bin_dir):
    core = qtest(bin_dir / 'bench_core')
    wizard = qtest(bin_dir / 'bench_wizard')
    pairs = [('csv_parse', 'read_bytes_csv'), ('gift_parse', 'read_bytes_gift'),
             ('cp932_decode', 'icu_decode'), ('cp932_encode', 'icu_encode'),
             ('cp932_decode', 'read_bytes_datajs'), ('datajs_read', 'read_bytes_datajs'),
             ('datajs_write', 'save_copy_datajs'), ('page_writers', 'save_copy_pages')]
    ratios, linearity = {}, {}
    for work, floor in pairs:
        for (name, tag), ms in sorted(core.items()):
            if name == work and (floor, tag) in core:
                key = f'{work} / {floor}' + (f' @{tag}' if tag else '')
                ratios[key] = {'ms': ms, 'floor_ms': core[(floor, tag)], 'ratio': ms / core[(floor, tag)]}
    for (name, tag), ms in core.items():
        for small, large in (('100', '1000'), ('1000', '10000')):
            if tag == small and (name, large) in core and not name.startswith(('read_bytes', 'save_copy')):
                linearity[f'{name} {small} -> {large}'] = core[(name, large)] / ms
    for size in ('10', '100', '1000'):
        floor = wizard[('empty_step', '')] + wizard[('reader', size)] + wizard[('one_call_fill', size)]
        ratios[f'list_step / (empty_step + reader + one_call_fill) @{size}'] = {
            'ms': wizard[('list_step', size)], 'floor_ms': floor, 'ratio': wizard[('list_step', size)] / floor}
    linearity['list_step 100 -> 1000'] = wizard[('list_step', '1000')] / wizard[('list_step', '100')]
    return {'raw': {f'{n} @{t}' if t else n: ms for (n, t), ms in {**core, **wizard}.items()},
            'ratios': ratios, 'linearity': linearity}


def timed(command, env=None):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    return (time.perf_counter() - start) * 1000


def interleaved(a, b, pairs, env=None):
    """A and B one after the other, `pairs` times: B's median over A's, and
    the spread of the ratios of the pairs (their interquartile range)."""
    times_a, times_b, ratios = [], [], []
    for _ in range(pairs):
        ta = timed(a, env)
        tb = timed(b, env)
        times_a.append(ta)
        times_b.append(tb)
        ratios.append(ta / tb)
    q = statistics.quantiles(ratios, n=4)
    return {'ms': statistics.median(times_a), 'floor_ms': statistics.median(times_b),
            'ratio': statistics.median(times_a) / statistics.median(times_b), 'spread': q[2] - q[0]}


def questions_csv(path, n, long_texts=False):
    pad = '、とても長い説明文がここに続きます' * 20 if long_texts else ''
    rows = ['問題,選択肢1(正解),選択肢2,選択肢3,選択肢4,選択肢5,選択肢6,選択肢7,選択肢8,選択肢9,選択肢10']
    for q in range(1, n + 1):
        rows.append(f'"第{q}問：日本の歴史{pad}, ""引用""あり",' +
                    ','.join(f'選択肢{q}-{c}{pad}' for c in range(1, 11)))
    path.write_text('\r\n'.join(rows) + '\r\n', encoding='utf-8')


def process_level(bin_dir, pairs):
    cli = str(bin_dir / 'mondora-cli')
    bare = [str(bin_dir / 'bench_bare_app')]
    results = {}
    with tempfile.TemporaryDirectory() as work:
        w = pathlib.Path(work)
        questions_csv(w / 'q.csv', 1000)
        subprocess.run([cli, 'import', str(w / 'q.csv'), '-o', str(w / 'data.js')], check=True,
                       stdout=subprocess.DEVNULL)
        commands = {
            'version': [cli, '--version'],
            'import': [cli, 'import', str(w / 'q.csv'), '-o', str(w / 'out.js'), '--overwrite'],
            'site': [cli, 'site', str(w / 'data.js'), str(w / 'site'), '--overwrite'],
            'export': [cli, 'export', str(w / 'data.js'), '-o', str(w / 'e.csv'), '--overwrite'],
            'check': [cli, 'check', str(w / 'data.js')],
        }
        for name, command in commands.items():
            results[name] = interleaved(command, bare, pairs)
        # About 7.5 MB of data.js: the limit's thousand questions with long texts.
        questions_csv(w / 'big.csv', 1000, long_texts=True)
        subprocess.run([cli, 'import', str(w / 'big.csv'), '-o', str(w / 'big.js')], check=True,
                       stdout=subprocess.DEVNULL)
        megabytes = (w / 'big.js').stat().st_size / 1e6
        per_mb = {}
        for name, command in {'export': [cli, 'export', str(w / 'big.js'), '-o', str(w / 'big.csv'), '--overwrite'],
                              'check': [cli, 'check', str(w / 'big.js')]}.items():
            times = sorted(timed(command) for _ in range(max(5, pairs // 2)))
            per_mb[f'{name} ms per MB'] = statistics.median(times) / megabytes
        per_mb['size MB'] = megabytes
    return results, per_mb


def realistic(bin_dir, build, pairs):
    """The realistic quiz through every command, in a folder of the build
    tree (a disk, where /tmp may be memory), and the CPython peer."""
    cli = str(bin_dir / 'mondora-cli')
    bare = [str(bin_dir / 'bench_bare_app')]
    work = build / 'bench' / 'work'
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)

    def w(name):
        return str(work / name)

    # openpyxl belongs to the system's Python, which may not be the one running this.
    python = '/usr/bin/python3' if os.path.exists('/usr/bin/python3') else sys.executable
    subprocess.run([python, str(here / 'realistic_quiz.py'), str(work)], check=True)

    def run(*args):
        subprocess.run([cli, *args], check=True, stdout=subprocess.DEVNULL)

    run('import', w('q-utf8.csv'), '-o', w('data.js'))
    run('export', w('data.js'), '-o', w('q-export.xlsx'))
    commands = {
        'import csv utf-8': ['import', w('q-utf8.csv'), '-o', w('out.js'), '--overwrite'],
        'import csv cp932': ['import', w('q-cp932.csv'), '-o', w('out.js'), '--overwrite'],
        'import gift': ['import', w('q.gift'), '-o', w('out.js'), '--overwrite'],
        'import workbook (our export)': ['import', w('q-export.xlsx'), '-o', w('out.js'), '--overwrite'],
        'site': ['site', w('data.js'), w('site'), '--overwrite'],
        'offline': ['offline', w('data.js'), w('offline.html'), '--overwrite'],
        'scorm': ['scorm', w('data.js'), w('q.zip'), '--overwrite'],
        'export csv': ['export', w('data.js'), '-o', w('e.csv'), '--overwrite'],
        'export gift': ['export', w('data.js'), '-o', w('e.gift'), '--overwrite'],
        'export workbook': ['export', w('data.js'), '-o', w('e.xlsx'), '--overwrite'],
        'check': ['check', w('data.js')],
    }
    if (work / 'q-openpyxl.xlsx').exists():
        commands['import workbook (openpyxl)'] = ['import', w('q-openpyxl.xlsx'), '-o', w('out.js'), '--overwrite']
    results = {name: interleaved([cli, *args], bare, pairs) for name, args in commands.items()}
    # The peer writes the bytes the program writes, or it is not the same job.
    peer = [sys.executable, str(here / 'peer_import.py'), w('q-utf8.csv'), w('data.js'), w('peer.js')]
    subprocess.run(peer, check=True)
    if (work / 'peer.js').read_bytes() != (work / 'data.js').read_bytes():
        raise SystemExit('bench: the CPython peer does not write what the program writes')
    python_bare = [sys.executable, '-c', 'pass']
    peer_run = interleaved(peer, python_bare, pairs)
    ours = results['import csv utf-8']
    peer_work = peer_run['ms'] - peer_run['floor_ms']
    our_work = max(ours['ms'] - ours['floor_ms'], 0.01)
    results['peer work / import work'] = {'ms': our_work, 'floor_ms': peer_work, 'ratio': peer_work / our_work,
                                          'spread': peer_run['spread']}
    shutil.rmtree(work, ignore_errors=True)
    return results


def editor(bin_dir, pairs):
    xvfb = shutil.which('Xvfb')
    if not xvfb:
        return {'skipped': 'Xvfb is not installed (scripts/install-deps bench installs it)'}
    display = ':%d' % (90 + os.getpid() % 100)
    server = subprocess.Popen([xvfb, display, '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM='xcb')
        result = interleaved([str(bin_dir / 'bench_editor_start')], [str(bin_dir / 'bench_plain_window')], pairs, env)
        return {'editor / plain window': result}
    finally:
        server.terminate()
        server.wait()


def browser(bin_dir):
    folder = root / 'tests' / 'browser'
    env = dict(os.environ, MONDORA_MAKE_SITE=str(bin_dir / 'make-test-site'), MONDORA_CLI=str(bin_dir / 'mondora-cli'))
    out = subprocess.run(['node', 'bench.js'], cwd=folder, env=env, check=True, capture_output=True, text=True)
    return json.loads(out.stdout.strip().splitlines()[-1])


def commit():
    try:
        return subprocess.run(['git', 'rev-parse', '--short=12', 'HEAD'], cwd=root, check=True, capture_output=True,
                              text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return 'unknown'


def flatten(results):
    """Every ratio by the name limits.json and the comparison use."""
    flat = {}
    for key, value in results['inprocess']['ratios'].items():
        flat[('inprocess' if not key.startswith('list_step') else 'list_step', key)] = value['ratio']
    for key, value in results['inprocess']['linearity'].items():
        flat[('linearity', key)] = value
    for key, value in results['process'].items():
        flat[('process', key)] = value['ratio']
    for key, value in results['megabytes'].items():
        flat[('megabytes', key)] = value
    for key, value in results.get('realistic', {}).items():
        flat[('realistic', key)] = value['ratio']
    for key, value in results['editor'].items():
        if isinstance(value, dict):
            flat[('editor', key)] = value['ratio']
    b = results.get('browser') or {}
    if 'preview' in b:
        flat[('browser', 'preview / plain server per page')] = b['preview_to_plain']
        flat[('browser', 'page / page without its script (preview)')] = b['preview']['page_to_noscript']
        flat[('browser', 'page at 999 / median page (preview)')] = b['preview']['last_to_median']
    return flat


def previous(out_dir, current):
    files = sorted((p for p in out_dir.glob('*.json') if p != current), key=lambda p: p.stat().st_mtime)
    return files[-1] if files else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', default=str(root / 'build'))
    parser.add_argument('--pairs', type=int, default=15, help='interleaved pairs per process measure (at least 11)')
    parser.add_argument('--skip', action='append', default=[], choices=['editor', 'browser'])
    args = parser.parse_args()
    build = pathlib.Path(args.build)
    bin_dir = build / 'bin'
    pairs = max(11, args.pairs)

    results = {'commit': commit(), 'date': time.strftime('%Y-%m-%dT%H:%M:%S'), 'cpus': os.cpu_count()}
    print('in-process ...', flush=True)
    results['inprocess'] = in_process(bin_dir)
    print('process ...', flush=True)
    results['process'], results['megabytes'] = process_level(bin_dir, pairs)
    print('realistic quiz ...', flush=True)
    results['realistic'] = realistic(bin_dir, build, pairs)
    print('editor ...', flush=True)
    results['editor'] = {'skipped': 'asked'} if 'editor' in args.skip else editor(bin_dir, pairs)
    print('browser ...', flush=True)
    results['browser'] = {'skipped': 'asked'} if 'browser' in args.skip else browser(bin_dir)

    limits = json.loads((here / 'limits.json').read_text())
    flat = flatten(results)
    out_dir = build / 'bench'
    out_dir.mkdir(parents=True, exist_ok=True)
    out = out_dir / f'{results["commit"]}.json'
    before_file = previous(out_dir, out)
    before = flatten(json.loads(before_file.read_text())) if before_file else {}

    failures = []
    goals = limits.get('goals', {})
    linearity_keys = {key for (group, key) in flat if group == 'linearity'}
    print(f'\n{"measure":70} {"ratio":>9} {"limit":>7} {"goal":>7} {"before":>9}')
    for (group, key), value in flat.items():
        limit = linearity_limit(key, linearity_keys) if group == 'linearity' else limits.get(group, {}).get(key)
        # The peer's work over ours is a ratio to reach, not to stay under.
        at_least = key.startswith('peer ')
        mark = ''
        if limit is not None and (value < limit if at_least else value > limit):
            mark = '  OVER'
            failures.append(f'{group}: {key} = {value:.2f} past {limit}')
        goal = goals.get(group, {}).get(key)
        if goal is not None and not mark and (value < goal if at_least else value > goal):
            mark = '  short of its goal'
        old = before.get((group, key))
        change = f'{old:9.2f}' if old is not None else ' ' * 9
        limit_text = f'{limit:7.2f}' if limit is not None else ' ' * 7
        goal_text = f'{goal:7.2f}' if goal is not None else ' ' * 7
        print(f'{group + ": " + key:70} {value:9.2f} {limit_text} {goal_text} {change}{mark}')
    for group in ('process', 'realistic'):
        for key, value in results[group].items():
            print(f'{group} {key}: {value["ms"]:.2f} ms against {value["floor_ms"]:.2f} ms, '
                  f'spread of the ratio {value["spread"]:.2f}')
    results['failures'] = failures
    out.write_text(json.dumps(results, indent=1, ensure_ascii=False) + '\n')
    print(f'\nresults: {out}' + (f' (compared with {before_file.name})' if before_file else ''))
    for failure in failures:
        print('over its limit:', failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
