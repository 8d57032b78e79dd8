#!/usr/bin/env python3
"""The monkey soak: plays the real game through its automation driver with random taps, holds and
drags over every scene, quitting and killing it (SIGKILL, at any moment) between sessions on one
save folder, and fails on

  - a crash, a hang (no reply in --reply-timeout seconds) or an unexpected exit status,
  - any sanitizer report on standard error,
  - a star lost: the stars in save.json never fall, except by a purchase in the farm's shop (the
    fall is written together with the bought item, in one write), and a restart shows exactly
    what was last saved.

Run through tools/soak/run, which builds the sanitize preset first. On a failure it prints the
reason, the session's last commands and replies and its standard error, and keeps the session's
save folder as it was at the session's start with the whole command list, so that

  BINARY --headless --automate ... < commands.txt

replays it (the exact command line is printed). Everything is drawn from --seed; the moment a kill
lands is the only thing that is not repeatable.
"""

import argparse
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SHAPES = [(1280, 720), (1024, 768), (1560, 720), (768, 1024)]
SANITIZER_WORDS = ("Sanitizer", "runtime error:", "==ERROR", "SUMMARY:")
LOCKED_WORDS = "is in use by another copy of the game"


class Failure(Exception):
    pass


class Session:
    """One run of the game on the save folder, talking to its driver."""

    def __init__(self, args, number, rng, save_dir, work):
        self.args = args
        self.number = number
        self.scene = rng.choice(args.start_scenes)
        self.width, self.height = rng.choice(SHAPES)
        self.seed = rng.randrange(1 << 31)
        self.transcript = []  # (command, reply lines)
        self.commands_file = os.path.join(work, "commands.txt")
        self.stderr_path = os.path.join(work, "stderr.txt")
        self.start_saves = os.path.join(work, "saves-at-start")
        shutil.rmtree(self.start_saves, ignore_errors=True)
        shutil.copytree(save_dir, self.start_saves, symlinks=True)
        self.argv = [args.binary, "--headless", "--automate", "--save-dir", save_dir, "--seed", str(self.seed),
                     "--scene", self.scene, "--size", "%dx%d" % (self.width, self.height)]
        open(self.commands_file, "w").close()
        self.stderr = open(self.stderr_path, "wb")
        env = dict(os.environ)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:exitcode=86")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        env.setdefault("SDL_VIDEODRIVER", "dummy")
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        self.proc = subprocess.Popen(self.argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr,
                                     env=env, bufsize=0)
        self.buffer = b""
        self.ended = False  # the game ended by itself (a quit button, the back key at the title)

    def replay_line(self):
        argv = list(self.argv)
        copy = self.start_saves + "-replay"
        argv[argv.index("--save-dir") + 1] = copy
        return "rm -rf %s && cp -r %s %s && %s < %s" % (copy, self.start_saves, copy, " ".join(argv),
                                                         self.commands_file)

    def _read_line(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("no reply within %g s (a hang?)" % timeout)
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if not ready:
                continue
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                return None
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode("utf-8", "replace")

    def send(self, command, wait_reply=True):
        """The reply lines, or None when the game has ended by itself."""
        if self.ended:
            return None
        with open(self.commands_file, "a") as f:
            f.write(command + "\n")
        try:
            self.proc.stdin.write((command + "\n").encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            self.ended = True
            self.transcript.append((command, ["<the game had ended>"]))
            return None
        if not wait_reply:
            self.transcript.append((command, ["<killed before the reply>"]))
            return []
        first = self._read_line(self.args.reply_timeout)
        if first is None:
            self.ended = True
            self.transcript.append((command, ["<the game ended>"]))
            return None
        lines = [first]
        if command == "log" and first.startswith("ok "):
            for _ in range(int(first.split()[1])):
                line = self._read_line(self.args.reply_timeout)
                if line is None:
                    break
                lines.append(line)
        if not (first.startswith("ok") or first.startswith("error ")):
            raise Failure("reply is neither ok nor error: %r" % first)
        self.transcript.append((command, lines))
        return lines

    def wait_exit(self, timeout):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise Failure("the game did not end within %g s after it was asked to" % timeout)

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def close(self):
        if self.proc.poll() is None:
            self.kill()
        self.stderr.close()

    def stderr_text(self):
        self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")


def read_saved(save_dir):
    """The values of save.json as {key: value}; {} when there is none yet."""
    path = os.path.join(save_dir, "save.json")
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return {}
    try:
        doc = json.loads(data)
        return {k: v for k, v in doc["values"].items()}
    except (ValueError, KeyError, TypeError) as e:
        raise Failure("save.json on disk is not a whole save file (%s): %r" % (e, data[:200]))


def stars_of(values):
    v = values.get("Stars")
    return v.get("int", 0) if isinstance(v, dict) else 0


class Monkey:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.work = tempfile.mkdtemp(prefix="tinyfarm-soak-")
        self.save_dir = os.path.join(self.work, "saves")
        os.makedirs(self.save_dir)
        if args.start_stars:
            # A child who has played before: a loss shows as a fall from here, and the shop can sell.
            with open(os.path.join(self.save_dir, "save.json"), "w") as f:
                json.dump({"format": 1, "values": {"Stars": {"int": args.start_stars}}}, f)
        self.saved = read_saved(self.save_dir)  # save.json's values as last read
        self.figures = {"actions": 0, "sessions": 0, "quits": 0, "kills": 0, "ended by the game": 0,
                        "purchases": 0, "star gains": 0}
        self.scenes = {}
        self.max_stars = 0
        self.session = None
        self.names = []

    # ---- checks ----

    def check_saved(self, scene):
        values = read_saved(self.save_dir)
        before, after = stars_of(self.saved), stars_of(values)
        if after < before:
            others_changed = {k: v for k, v in values.items() if k != "Stars"} != {
                k: v for k, v in self.saved.items() if k != "Stars"}
            if scene == "MyFarm" and others_changed:
                self.figures["purchases"] += 1
            else:
                raise Failure("stars fell from %d to %d in save.json (scene %s) without a purchase" %
                              (before, after, scene))
        elif after > before:
            self.figures["star gains"] += 1
        self.max_stars = max(self.max_stars, after)
        self.saved = values

    def check_stderr(self, s):
        text = s.stderr_text()
        if any(word in text for word in SANITIZER_WORDS):
            raise Failure("a sanitizer report on standard error")
        return text

    # ---- one session ----

    def start_session(self):
        self.figures["sessions"] += 1
        s = Session(self.args, self.figures["sessions"], self.rng, self.save_dir, self.work)
        self.session = s
        # The first frames: the scene and the profile start and read the store.
        lines = s.send("frames 2") and s.send("log")
        if lines is None:
            raise Failure("the game ended before its first command")
        if any(LOCKED_WORDS in line for line in lines):
            raise Failure("the save folder was still locked by the last copy")
        # A restart shows what was last saved: the store holds save.json's stars, and so does the
        # profile where there is one.
        want = stars_of(self.saved)
        reply = s.send("save Stars")
        got = int(reply[0].split()[1]) if reply and reply[0].startswith("ok ") else 0
        if got != want:
            raise Failure("the restart shows %d stars, %d were saved last" % (got, want))
        reply = s.send("get Player Player PlayerStars")
        if reply and reply[0].startswith("ok ") and int(reply[0].split()[1]) != want:
            raise Failure("the profile shows %s stars, %d were saved last" % (reply[0][3:], want))
        self.note_scene()
        return s

    def note_scene(self):
        reply = self.session.send("scene")
        if reply and reply[0].startswith("ok "):
            name = reply[0][3:]
            self.scenes[name] = self.scenes.get(name, 0) + 1
            return name
        return None

    def refresh_names(self):
        reply = self.session.send("list")
        self.names = []
        if reply and reply[0].startswith("ok"):
            # Names may hold spaces; `list` separates them by spaces too, so keep the words that
            # `find` knows (most names are one word).
            self.names = reply[0].split()[1:]

    def point(self):
        s = self.session
        return self.rng.uniform(0, s.width), self.rng.uniform(0, s.height)

    def action(self):
        """One random thing a child (or a cat on the tablet) does."""
        s, r = self.session, self.rng
        roll = r.random()
        if roll < 0.34:
            if not self.names or r.random() < 0.2:
                self.refresh_names()
            if self.names:
                s.send("tap " + r.choice(self.names))
        elif roll < 0.52:
            x, y = self.point()
            s.send("down %.1f %.1f" % (x, y)) and s.send("frames %d" % r.randint(0, 3)) and s.send("up")
        elif roll < 0.62:
            x, y = self.point()
            s.send("down %.1f %.1f" % (x, y)) and s.send("wait %.2f" % r.uniform(0.3, 3.0)) and s.send("up")
        elif roll < 0.77:
            x, y = self.point()
            if s.send("down %.1f %.1f" % (x, y)) is None:
                return
            for _ in range(r.randint(2, 12)):
                x = min(max(x + r.uniform(-160, 160), -20), s.width + 20)
                y = min(max(y + r.uniform(-160, 160), -20), s.height + 20)
                if s.send("move %.1f %.1f" % (x, y)) is None:
                    return
            s.send("up")
        elif roll < 0.87:
            s.send("wait %.2f" % r.uniform(0.05, 2.5))
        elif roll < 0.90:
            s.send("back")
        elif roll < 0.92:
            s.send("background on") and s.send("wait %.2f" % r.uniform(0, 1)) and s.send("background off")
        elif roll < 0.94:
            s.width, s.height = r.choice(SHAPES)
            s.send("size %d %d" % (s.width, s.height))
        elif roll < 0.97:
            s.send("load " + r.choice(self.args.all_scenes))
            self.names = []
        elif roll < 0.98:
            s.send("screenshot " + os.path.join(self.work, "last.png"))
        else:
            s.send("log")
        self.figures["actions"] += 1

    def end_session(self, how):
        s = self.session
        if how == "quit":
            # The quit frame saves the profile's stars: a restart must show those. (One frame
            # first: in the frame a scene loads, its own copy of the profile, which is destroyed
            # as a duplicate at the end of that frame, is still found by the name.)
            s.send("frames 1")
            reply = s.send("get Player Player PlayerStars")
            shown = int(reply[0].split()[1]) if reply and reply[0].startswith("ok ") else None
            if s.send("quit") is not None:
                self.figures["quits"] += 1
            else:
                self.figures["ended by the game"] += 1
            code = s.wait_exit(self.args.reply_timeout)
            if code != 0:
                raise Failure("the game exited with status %d after a quit" % code)
            self.check_saved(self.last_scene)
            if shown is not None and stars_of(self.saved) != shown:
                raise Failure("the profile showed %d stars at the quit, save.json holds %d" %
                              (shown, stars_of(self.saved)))
        else:
            # At a random moment: between commands, or while the game runs frames.
            if self.rng.random() < 0.6:
                s.send(self.rng.choice(["wait 2", "wait 0.5", "frames 40"]), wait_reply=False)
                time.sleep(self.rng.uniform(0, 0.25))
            s.kill()
            self.figures["kills"] += 1
            self.check_saved(self.last_scene)
        self.check_stderr(s)
        s.close()

    def game_ended(self):
        """The game quit by itself (a button, the back key at the title): a clean exit, saves kept."""
        s = self.session
        code = s.wait_exit(self.args.reply_timeout)
        self.figures["ended by the game"] += 1
        if code != 0:
            raise Failure("the game ended with status %d" % code)
        self.check_saved(self.last_scene)
        self.check_stderr(s)
        s.close()

    # ---- the whole soak ----

    def run(self):
        deadline = time.monotonic() + self.args.minutes * 60
        started = time.monotonic()
        last_report = started
        self.last_scene = None
        try:
            while time.monotonic() < deadline and self.figures["actions"] < self.args.max_actions:
                s = self.start_session()
                self.last_scene = s.scene
                self.names = []
                length = self.rng.randint(5, self.args.session_actions)
                for _ in range(length):
                    if time.monotonic() >= deadline or s.ended:
                        break
                    self.action()
                    if s.ended:
                        break
                    scene = self.note_scene()
                    if scene:
                        if scene != self.last_scene:
                            self.names = []
                        self.last_scene = scene
                    self.check_saved(self.last_scene)
                    if s.proc.poll() is not None and not s.ended:
                        s.ended = True
                    if time.monotonic() - last_report > self.args.report_every:
                        last_report = time.monotonic()
                        self.report_progress(started)
                if s.ended:
                    self.game_ended()
                else:
                    self.end_session(self.rng.choice(["quit", "kill"]))
                self.session = None
        except Failure as f:
            self.fail(str(f))
            return 1
        except Exception as e:  # noqa: BLE001 -- a fault of the soak itself still shows what it did
            self.fail("the soak itself failed: %r" % e)
            return 1
        self.report_progress(started, final=True)
        shutil.rmtree(self.work, ignore_errors=True)
        return 0

    def report_progress(self, started, final=False):
        minutes = (time.monotonic() - started) / 60
        f = self.figures
        scenes = ", ".join("%s %d" % kv for kv in sorted(self.scenes.items()))
        print("soak: %s%.1f min, %d actions, %d sessions (%d quits, %d kills, %d ended by the game), "
              "stars up to %d (%d gains, %d purchases); scenes (actions in each): %s" %
              ("done: " if final else "", minutes, f["actions"], f["sessions"], f["quits"], f["kills"],
               f["ended by the game"], self.max_stars, f["star gains"], f["purchases"], scenes), flush=True)
        if final:
            missing = sorted(set(self.args.all_scenes) - set(self.scenes))
            if missing:
                print("soak: scenes not reached this time: %s" % ", ".join(missing), flush=True)

    def fail(self, reason):
        s = self.session
        out = sys.stdout
        print("soak: FAILED: %s" % reason, file=out)
        print("soak: seed %d, %d actions, session %d" % (self.args.seed, self.figures["actions"],
                                                           s.number if s else 0), file=out)
        if s:
            if s.proc.poll() is None:
                s.kill()
            print("soak: the session's last commands and replies:", file=out)
            for command, lines in s.transcript[-self.args.show:]:
                print("  > %s" % command[:200], file=out)
                for line in lines[:6]:
                    print("    %s" % line[:200], file=out)
            code = s.proc.returncode
            print("soak: the game's exit status: %s" % code, file=out)
            text = s.stderr_text()
            if text.strip():
                tail = text.strip().splitlines()[-60:]
                print("soak: its standard error (last %d lines):" % len(tail), file=out)
                for line in tail:
                    print("  | " + line, file=out)
            s.stderr.close()
            print("soak: replay it on a copy of the save folder as it was at the session's start:\n  %s" %
                  s.replay_line(), file=out)
        print("soak: everything is kept in %s" % self.work, file=out, flush=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--binary", required=True, help="the game to play (a sanitize build)")
    p.add_argument("--assets", help="the asset tree (default: beside the binary's folder)")
    p.add_argument("--minutes", type=float, default=60, help="how long to play (default 60)")
    p.add_argument("--max-actions", type=int, default=1 << 62, help="stop after this many actions")
    p.add_argument("--seed", type=int, default=None, help="seed of every random choice (default: drawn)")
    p.add_argument("--start-stars", type=int, default=40, help="stars in the save folder at the start (default 40)")
    p.add_argument("--session-actions", type=int, default=120, help="the most actions in one session")
    p.add_argument("--reply-timeout", type=float, default=120, help="seconds a reply may take")
    p.add_argument("--report-every", type=float, default=60, help="seconds between progress lines")
    p.add_argument("--show", type=int, default=30, help="commands shown on a failure")
    args = p.parse_args()
    if args.seed is None:
        args.seed = random.SystemRandom().randrange(1 << 31)
    assets = args.assets or os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(args.binary))), "assets")
    scene_dir = os.path.join(assets, "scenes")
    args.all_scenes = sorted(f[:-5] for f in os.listdir(scene_dir) if f.endswith(".json"))
    if not args.all_scenes:
        print("soak: no scenes in %s" % scene_dir, file=sys.stderr)
        return 2
    # Most sessions start where a child does; the rest at any scene, as --scene allows.
    args.start_scenes = ["Title"] * len(args.all_scenes) + args.all_scenes
    print("soak: seed %d, %g minutes, %s; scenes: %s" % (args.seed, args.minutes, args.binary,
                                                      " ".join(args.all_scenes)), flush=True)
    return Monkey(args).run()


if __name__ == "__main__":
    sys.exit(main())
