#!/usr/bin/env python3
"""Kills vintrel-cli (SIGKILL) at random moments of the scripted competition and checks after
each kill that the database is whole and that the interrupted command left all or nothing.

    scripts/crash-test.py VINTREL_CLI VINTREL_SCENARIO [--kills N] [--draw N]
                          [--fencers F --clubs C --table T]      (N of --draw repeats a run)

The competition runs once through vintrel-cli (vintrel-scenario --snapshots keeps the database
as it was before every step). Each kill then takes a command of a randomly chosen kind (every
kind that writes: registers, pools dealt, bouts, pool totals, the summary, start numbers, every
circle command of the table, the archive), puts back the database from before it, runs it and
kills it after a random time within its usual span. Then:
  PRAGMA integrity_check must say ok, and
  the database must equal, table by table and row by row, either the one before the command
  or the one after it (nothing, or everything);
  for the archive: no file, or a complete ZIP whose database is whole.
Exit status 0 when every check held.
"""
import argparse, os, random, shutil, signal, sqlite3, subprocess, sys, tempfile, time, zipfile

# Steps that write nothing (de-open checks, report writes files only), and the classification
# drawn at random, whose "after" cannot be compared.
READ_ONLY = {'de-open', 'report', 'list'}


def is_target(kind):
    words = kind.split()
    return words[0] not in READ_ONLY and words[-1] != 'random'


# Steps whose result holds a lot: copying places into start numbers draws the start numbers
# of fencers who share a place, so those are compared apart (see dump()).
DRAWN_TIES = {'seed place-to-start'}

# The start numbers of fencers who share a place with another fencer of their aspect.
TIED_STARTS = ('UPDATE T_PART SET START = NULL WHERE PLACE >= 1 AND EXISTS (SELECT 1 FROM T_PART o '
               'WHERE o.NUM_ASPECT = T_PART.NUM_ASPECT AND o.PLACE = T_PART.PLACE AND '
               'o.NUM <> T_PART.NUM)')


def dump(bd, mask_ties=False):
    """The database's content as text, table by table in row order, and its integrity. With
    mask_ties the start numbers drawn for shared places are left out (a run draws them anew)."""
    with sqlite3.connect(os.path.join(bd, 'Nusk.sqlite')) as c:
        whole = c.execute('PRAGMA integrity_check').fetchone()[0] == 'ok'
        if not mask_ties:
            return whole, '\n'.join(c.iterdump())
        copy = sqlite3.connect(':memory:')
        c.backup(copy)
    with copy:
        copy.execute(TIED_STARTS)
        return whole, '\n'.join(copy.iterdump())


def ties_drawn(bd):
    """Fencers who share place p hold the start numbers p, p + 1 … each once."""
    with sqlite3.connect(os.path.join(bd, 'Nusk.sqlite')) as c:
        rows = c.execute('SELECT NUM_ASPECT, PLACE, START FROM T_PART WHERE PLACE >= 1 '
                         'ORDER BY NUM_ASPECT, PLACE, START').fetchall()
    groups = {}
    for aspect, place, start in rows:
        groups.setdefault((aspect, place), []).append(start)
    return all(len(s) == 1 or s == list(range(p, p + len(s))) for (_, p), s in groups.items())


def check_archive(path):
    if not os.path.exists(path):
        return True, 'no archive'
    try:
        with zipfile.ZipFile(path) as z:
            if z.testzip() is not None:
                return False, 'a damaged entry'
            data = z.read('Nusk.sqlite')
    except (zipfile.BadZipFile, KeyError) as e:
        return False, 'not a complete archive: %s' % e
    copy = path + '.sqlite'
    with open(copy, 'wb') as f:
        f.write(data)
    with sqlite3.connect(copy) as c:
        ok = c.execute('PRAGMA integrity_check').fetchone()[0] == 'ok'
    return ok, 'archive complete' if ok else 'the archived database is damaged'


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('cli')
    ap.add_argument('scenario')
    ap.add_argument('--kills', type=int, default=20)
    ap.add_argument('--draw', type=int, default=None)
    ap.add_argument('--fencers', type=int, default=32)
    ap.add_argument('--clubs', type=int, default=8)
    ap.add_argument('--table', type=int, default=16)
    a = ap.parse_args()
    a.cli, a.scenario = os.path.abspath(a.cli), os.path.abspath(a.scenario)
    draw = a.draw if a.draw is not None else random.randrange(1 << 30)
    rnd = random.Random(draw)
    env = dict(os.environ, VINTREL_NO_OPEN='1')
    base = tempfile.mkdtemp(prefix='vintrel-crash-')
    try:
        ws, snaps = os.path.join(base, 'ws'), os.path.join(base, 'snaps')
        r = subprocess.run([a.scenario, '--root', ws, '--cli', a.cli, '--fencers', str(a.fencers),
                            '--clubs', str(a.clubs), '--table', str(a.table), '--snapshots', snaps],
                           capture_output=True, text=True, env=env)
        if r.returncode != 0:
            sys.exit('the scripted competition failed: ' + r.stderr)
        steps = []
        with open(os.path.join(snaps, 'steps.tsv'), encoding='utf-8') as f:
            for line in f:
                n, ms, kind, *args = line.rstrip('\n').split('\t')
                steps.append((int(n), float(ms) / 1000, kind, args))
        by_kind = {}
        for step in steps:
            if is_target(step[2]):
                by_kind.setdefault(step[2], []).append(step)
        kinds = sorted(by_kind)
        before = lambda n: os.path.join(snaps, '%05d' % n, 'bd')
        after = lambda n: before(n + 1) if n < len(steps) else os.path.join(ws, 'bd')
        dumps = {}

        def dump_of(bd, mask_ties=False):
            if (bd, mask_ties) not in dumps:
                dumps[bd, mask_ties] = dump(bd, mask_ties)[1]
            return dumps[bd, mask_ties]

        failures, killed, inside, tried = 0, 0, 0, {}
        outcomes = {'nothing': 0, 'everything': 0}
        root = os.path.join(base, 'run')
        for k in range(a.kills):
            n, span, kind, args = rnd.choice(by_kind[rnd.choice(kinds)])
            shutil.rmtree(root, ignore_errors=True)
            shutil.copytree(ws, root, ignore=shutil.ignore_patterns('bd', '*.zip'))
            shutil.copytree(before(n), os.path.join(root, 'bd'))
            args = [x.replace(ws, root) for x in args]
            p = subprocess.Popen([a.cli, '--root', root, *args], cwd=root, env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Most of a run is the tool's start; half the kills fall in the last third, where
            # the command itself writes.
            time.sleep(rnd.uniform(0, span * 1.1) if rnd.random() < 0.5
                       else rnd.uniform(span * 0.65, span * 1.05))
            cut = p.poll() is None
            if cut:
                p.send_signal(signal.SIGKILL)
                killed += 1
            p.wait()
            tried[kind] = tried.get(kind, 0) + 1
            # A journal left behind: the kill fell inside a write transaction, which SQLite
            # rolls back when the database is next opened.
            journal = os.path.join(root, 'bd', 'Nusk.sqlite-journal')
            if os.path.exists(journal) and os.path.getsize(journal) > 0:
                inside += 1
            drawn = kind in DRAWN_TIES
            whole, content = dump(os.path.join(root, 'bd'), drawn)
            if not whole:
                ok, detail = False, 'integrity_check failed'
            elif content == dump_of(before(n), drawn):
                ok, detail = True, 'nothing'
            elif content == dump_of(after(n), drawn) and (
                    not drawn or ties_drawn(os.path.join(root, 'bd'))):
                ok, detail = True, 'everything'
            else:
                ok, detail = False, 'neither the database before the command nor the one after it'
            if ok and cut:
                outcomes[detail] += 1
            if ok and kind == 'archive':
                ok, detail = check_archive(args[-1])
            if not ok:
                failures += 1
                print('kill %d (step %d: %s): %s' % (k + 1, n, ' '.join(args), detail))
        print('crash-test: %d runs over %d kinds of command, %d killed mid-command, '
              '%d failed checks (--draw %d)' % (a.kills, len(tried), killed, failures, draw))
        print('  killed runs that left nothing: %(nothing)d, everything: %(everything)d; '
              % outcomes + 'inside a write transaction (journal left): %d' % inside)
        print('  runs per kind: ' + ', '.join('%s %d' % kv for kv in sorted(tried.items())))
        return 1 if failures else 0
    finally:
        shutil.rmtree(base, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
