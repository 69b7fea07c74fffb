#!/usr/bin/python3
# Plays one round of Pelmora as a blind player with a screen reader would, through the desktop's
# accessibility bus (AT-SPI, read with pyatspi), and checks that every kind of event at the table was
# told, in order. Moves are chosen only from what the bus says: the names and descriptions of the
# hand's cards, the notifications, the message boxes and the buttons' states. A line told twice in a
# row fails it too.
#
# usage (inside tests/a11y/session.sh): play_round.py PELMORA A11Y_ROUND_TABLE
#
# The round is laid out by a11y_round_table as a saved match of the player "たろう" (see there). The
# player plays the speed "とても遅い", so that the pause after an opponent's card leaves time to call
# Dobon even on a loaded machine. Actions are sent without waiting for their answer: a press that
# starts the opponents' turns answers only when they are over.
#
# With PELMORA_A11Y_SAID naming the file that a file-logging speech-dispatcher module appends each
# spoken text to, Pelmora starts with --speak and the lines are read from that file instead: the
# same round, heard through the speech service.
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = float(os.environ.get("PELMORA_A11Y_TIMEOUT", "120"))
HAND_CARD = re.compile(r"^(.+)、(\d+)枚目、(\d+)枚中$")
SUIT_WORDS = ["スペード", "クローバ", "ハート", "ダイヤ"]

# What the player must have been told, in this order (each a pattern of one line of the log).
EXPECTED = [
    ("the match resumed", r"^notification: 試合の続きです。"),
    ("a refused card", r"^notification: そのカードは出せません$"),
    ("the player's card", r"^notification: あなたはスペードの8を出しました。$"),
    ("a reversal", r"^notification: リバース。"),
    ("an opponent's card", r"^notification: ミケがスペードの10を出しました。$"),
    ("a skip", r"^notification: スキップ。ゲンさんはとばされます。$"),
    ("an opponent's speech line", r"^notification: ミケ「ミケのせりふ"),
    ("an opponent's draw", r"^notification: さくらは1枚引きました。$"),
    ("the player's turn", r"^notification: あなたの番です。$"),
    ("the player's J", r"^notification: あなたはスペードのJを出しました。$"),
    ("the suit named", r"^notification: マークはハートになりました。$"),
    ("a pending draw", r"^notification: ゲンさんは2枚引くか、2で返します。$"),
    ("the pending draw taken", r"^notification: ゲンさんは2枚引きました。$"),
    ("the chance to call Dobon", r"^notification: ドボンできます。$"),
    ("the Dobon call", r"^alert: .*ドボン"),
    ("the round's points", r"^notification: このラウンドの点数は、"),
    ("the totals", r"^notification: 通算は、"),
]


class Player:
    def __init__(self, program):
        self.log = []
        self.address = subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
             "--method", "org.a11y.Bus.GetAddress"], check=True, capture_output=True, text=True
        ).stdout.strip().strip("(),'")
        self.sent = []
        pyatspi.Registry.registerEventListener(self.on_event, "object:state-changed:showing", "window:activate")
        self.said = os.environ.get("PELMORA_A11Y_SAID")
        self.said_read = 0
        arguments = [program, "--speak"] if self.said else [program]
        self.app_process = subprocess.Popen(arguments, env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
        self.app = self.wait_for(self.find_app, "Pelmora on the accessibility bus")

    # --- The bus.
    def pump(self, seconds=0.1):
        if self.said and os.path.exists(self.said):
            with open(self.said, encoding="utf-8", errors="replace") as said:
                text = said.read()
            lines = text[:text.rfind("\n") + 1].splitlines()  # whole lines only
            for line in lines[self.said_read:]:
                if line:
                    self.note("notification: " + line)
            self.said_read = len(lines)
        ctx = GLib.MainContext.default()
        end = time.time() + seconds
        while time.time() < end:
            if not ctx.iteration(False):
                time.sleep(0.02)

    def wait_for(self, found, what, timeout=TIMEOUT):
        start = time.time()
        while True:
            value = found()
            if value:
                return value
            if self.app_process.poll() is not None:
                self.fail("Pelmora ended while waiting for " + what)
            if time.time() - start > timeout:
                self.fail("timed out waiting for " + what)
            self.pump()

    def fail(self, why):
        print("\n".join(self.log))
        print("FAIL: " + why)
        self.app_process.kill()
        sys.exit(1)

    def find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Pelmora" and app.childCount > 0:
                return app
        return None

    def on_event(self, event):
        try:
            role = event.source.getRoleName()
            if event.type.startswith("object:state-changed:showing") and event.detail1 == 1 and role == "notification":
                self.note("notification: " + event.source.name)
            elif event.type.startswith("window:activate") and role == "alert":
                texts = [c.name for c in event.source if c is not None and c.getRoleName() == "label" and c.name]
                self.note("alert: " + " ".join(texts))
                for button in self.controls(event.source, "push button"):
                    self.press(button)
                    break
        except Exception as error:  # an object gone between the event and the look
            self.note("(event lost: %s)" % error)

    def note(self, line):
        self.log.append(line)
        print(line, flush=True)

    def controls(self, root, role):
        found = []

        def walk(node):
            for child in node:
                if child is None:
                    continue
                if child.getRoleName() == role:
                    found.append(child)
                walk(child)

        walk(root)
        return found

    def usable(self, node):
        state = node.getState()
        return state.contains(pyatspi.STATE_SHOWING) and state.contains(pyatspi.STATE_ENABLED)

    def press(self, node):
        # The action is sent without waiting for its answer (see the top of this file).
        self.sent.append(subprocess.Popen(
            ["gdbus", "call", "--address", self.address, "--dest", node.app.bus_name, "--object-path", node.path,
             "--method", "org.a11y.atspi.Action.DoAction", "0"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

    def button(self, name):
        for node in self.controls(self.app, "push button"):
            if node.name == name and self.usable(node):
                return node
        return None

    def hand(self):
        cards = []
        for node in self.controls(self.app, "push button"):
            match = HAND_CARD.match(node.name or "")
            if match and node.getState().contains(pyatspi.STATE_SHOWING):
                cards.append((int(match.group(2)), match.group(1), node))
        return sorted(cards, key=lambda card: card[0])

    def told(self, pattern, since):
        return any(re.search(pattern, line) for line in self.log[since:])

    # --- The round.
    def start(self):
        load = self.wait_for(lambda: self.button("Load"), "the Load button")
        self.press(load)
        player_list = self.wait_for(lambda: next((n for n in self.controls(self.app, "list")
                                                  if n.name == "プレイヤーのファイル" and self.usable(n)), None),
                                    "the list of players")
        # The list takes the focus; ↓ picks its first entry, as a player would.
        self.wait_for(lambda: player_list.getState().contains(pyatspi.STATE_FOCUSED), "the list to take the focus")
        entry = self.wait_for(lambda: next((n for n in player_list if n is not None and n.name == "たろう"), None),
                              "the player たろう")
        subprocess.run(["xdotool", "key", "Down"], check=True)
        self.wait_for(lambda: entry.getState().contains(pyatspi.STATE_SELECTED), "たろう to be chosen")
        buttons = [n for n in self.controls(self.app, "push button") if n.name == "Load" and self.usable(n)]
        # The second Load is the one under the list.
        self.press(buttons[-1])
        self.wait_for(lambda: self.told(r"試合の続きです", 0), "the match to resume")
        slowest = self.wait_for(lambda: next((n for n in self.controls(self.app, "menu item")
                                              if n.name == "とても遅い"), None), "the speed menu")
        self.press(slowest)

    def play_turn(self, refuse_first):
        cards = self.wait_for(lambda: [c for c in self.hand() if self.usable(c[2])], "the player's cards")
        playable = [c for c in cards if c[2].description == "出せます"]
        if refuse_first:
            unplayable = [c for c in cards if c[2].description == "出せません"]
            if unplayable:
                since = len(self.log)
                self.press(unplayable[0][2])
                self.wait_for(lambda: self.told(r"そのカードは出せません", since), "the card to be refused")
        since = len(self.log)
        if playable:
            slot, name, node = playable[0]
            self.press(node)
            if name.endswith("のJ"):
                self.wait_for(lambda: self.told(r"変えたい色を選んでください", since), "the suit choice")
                # The suit of the first card left in the hand.
                rest = [c for c in self.hand() if c[0] != slot]
                suit = next((w for w in SUIT_WORDS if rest and rest[0][1].startswith(w)), SUIT_WORDS[0])
                button = self.wait_for(lambda: next((n for n in self.controls(self.app, "push button")
                                                     if (n.name or "").startswith(suit + "（") and self.usable(n)),
                                                    None), "the suit buttons")
                self.press(button)
        else:
            self.press(self.wait_for(lambda: self.button("カード"), "the draw button"))

    def run(self):
        self.start()
        turns = 0
        since = 0
        while True:
            # Wait until the player may act: a turn, the chance to call Dobon, or the round's end.
            def next_moment():
                for line in self.log[since:]:
                    if line == "notification: ドボンできます。":
                        return "dobon"
                    if line.startswith("notification: 通算は、"):
                        return "end"
                if any(self.usable(c[2]) for c in self.hand()):
                    return "turn"
                return None

            moment = self.wait_for(next_moment, "the player's turn")
            since = len(self.log)
            if moment == "dobon":
                self.press(self.wait_for(lambda: self.button("ドボン"), "the Dobon button"))
                self.wait_for(lambda: self.told(r"^notification: 通算は、", since), "the round's end")
                break
            if moment == "end":
                break
            turns += 1
            if turns > 20:
                self.fail("the round did not end")
            self.play_turn(refuse_first=turns == 1)
            # The turn is over once the hand is off again.
            self.wait_for(lambda: not any(self.usable(c[2]) for c in self.hand()) or self.told("ドボンできます", since),
                          "the turn to end")

        # The score sheet: "通算", then "閉じる" once it is on; the next round is dealt.
        self.press(self.wait_for(lambda: self.button("通算"), "the score sheet"))
        since = len(self.log)
        self.press(self.wait_for(lambda: self.button("閉じる"), "閉じる"))
        self.wait_for(lambda: self.told(r"^notification: 新しいラウンドです。場のカードは", since), "the next round")

    def check(self):
        # Each line is told once: the same line twice in a row is one event told twice (two
        # channels, or a notification shown again).
        told = [line for line in self.log if line.startswith("notification: ")]
        for before, after in zip(told, told[1:]):
            if before == after:
                self.fail("told twice: " + after)
        at = 0
        for what, pattern in EXPECTED:
            while at < len(self.log) and not re.search(pattern, self.log[at]):
                at += 1
            if at == len(self.log):
                self.fail("not told in order: " + what)
            at += 1
        print("every kind of event was told, in order")

    def close(self):
        self.app_process.terminate()
        try:
            self.app_process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.app_process.kill()
        for process in self.sent:
            if process.poll() is None:
                process.kill()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: play_round.py PELMORA A11Y_ROUND_TABLE")
    folder = tempfile.mkdtemp(prefix="pelmora-a11y-round.")
    try:
        subprocess.run([sys.argv[2], folder], check=True)
        program = os.path.join(folder, "Pelmora")
        shutil.copy2(sys.argv[1], program)  # a program folder of its own: the data lie beside it
        player = Player(program)
        player.run()
        player.check()
        player.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
