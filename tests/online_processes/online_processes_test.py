"""Multi-process checks of the online game: tarmac-server and headless `tarmac online` players,
each its own process, as a room of players on one machine meets.

    python3 online_processes_test.py --build BUILD_DIR --content CONTENT_DIR CASE

Cases: harness_load_clients, harness_kill_on_cue, unreachable_server, championship,
client_killed, master_killed, lossy_link.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from online_harness import Deadline, HarnessError, Session, free_udp_port  # noqa: E402

# Two tracks on which a lap takes every car about a minute (the shortest, with the closest fields).
TRACKS = ["Speedway", "Duskport"]
RACE_ARGS = ["--laps", "1"]
# Real-time races: a one-race case takes about 75 s (the room's 5 s countdown, the race's 4 s
# countdown, a lap of about a minute for the last car); the two-race championship twice that.
ONE_RACE_SECONDS = 110
CHAMPIONSHIP_SECONDS = 200


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def score_table(content):
    """The roster template's points table (its "//" comment lines left out)."""
    with open(os.path.join(content, "templates", "online", "OnlineRoster.json")) as f:
        roster = json.loads("".join(line for line in f if not line.lstrip().startswith("//")))

    def find(node):
        if isinstance(node, dict):
            if "scoreTable" in node:
                return node["scoreTable"]
            for v in node.values():
                found = find(v)
                if found is not None:
                    return found
        elif isinstance(node, list):
            for v in node:
                found = find(v)
                if found is not None:
                    return found
        return None

    table = find(roster)
    check(table is not None, "the roster template has no scoreTable")
    return table


def key(row):
    return (row["rank"], row["name"], row["time"], row["points"])


def wait_all(players, deadline):
    return {p.name: p.wait(deadline) for p in players}


def start_room(s, master, joiners, master_args, joiner_args, deadline):
    """The master creates room "R" and is in it before the others look for it."""
    a = s.start_player(master, ["--create", "R", *master_args])
    a.wait_for_line(r"in room R", deadline)
    return [a] + [s.start_player(name, ["--join", "R", *joiner_args]) for name in joiners]


# ---- The harness itself, with the processes that exist without the online game ----------

def harness_load_clients(build, content):
    """A server on a free port and a load client of two rooms, waited for with a deadline; the
    server's own lines show both rooms met on it."""
    with Session(build) as s:
        deadline = Deadline(60)
        s.start_server(deadline)
        bots = s.start("bots", [s.server_bin, "--bots", "--server", s.address(), "--rooms", "2", "--players", "2",
                                "--seconds", "2"])
        code = bots.wait(deadline)
        check(code == 0, f"the load client failed:\n{bots.output()}")
        check(any("4 of 4 players in rooms" in line for line in bots.lines("out")), bots.output())
        check(sum("created by" in line for line in s.server.lines()) == 2, s.server.output())


def harness_kill_on_cue(build, content):
    """A client killed on a cue from the server's output: the server sees it go."""
    with Session(build) as s:
        deadline = Deadline(60)
        s.start_server(deadline)
        bots = s.start("bots", [s.server_bin, "--bots", "--server", s.address(), "--rooms", "1", "--players", "2",
                                "--seconds", "120"])
        s.server.wait_for_line(r"entered room 'bots 0' as actor 2", deadline)
        bots.kill()
        check(bots.proc.returncode == -9, f"the load client ended by itself ({bots.proc.returncode})")
        s.server.wait_for_line(r"room 'bots 0' removed", deadline)


# ---- The online game ----------------------------------------------------------------------

def unreachable_server(build, content):
    """Nobody at the address: the login fails at the client's 5 s connection timeout (well
    before the player's own), the player says so and ends with status 1."""
    with Session(build) as s:
        s.port = free_udp_port()  # no server started on it
        p = s.start_player("A", ["--create", "R"], ["--timeout", "60"])
        code = p.wait(Deadline(25))
        check(code == 1, f"status {code}:\n{p.output()}")
        check(any(f"tarmac online: A: could not reach the room server at {s.address()}" in line
                  for line in p.lines("err")), p.output())
        check(s.results("A")["session"]["ended"] == "failed", json.dumps(s.results("A")))


def championship(build, content):
    """Three players, two races on two tracks with a CPU car in the free slot: every player saw
    the same rows and the same totals, the totals are the sums of the points table's points,
    and every car finished."""
    table = score_table(content)
    with Session(build) as s:
        deadline = Deadline(CHAMPIONSHIP_SECONDS)
        s.start_server(deadline)
        players = start_room(s, "A", ["B", "C"],
                             ["--players", "3", "--races", "2", "--tracks", ",".join(TRACKS), *RACE_ARGS],
                             ["--races", "2", *RACE_ARGS], deadline)
        codes = wait_all(players, deadline)
        for p in players:
            check(codes[p.name] == 0, f"{p.name}: status {codes[p.name]}:\n{p.output()}")
        reports = {p.name: s.results(p.name) for p in players}
        master = reports["A"]
        check([r["track"] for r in master["races"]] == TRACKS, json.dumps(master["races"]))
        for name, report in reports.items():
            check([r["track"] for r in report["races"]] == TRACKS, f"{name}: {json.dumps(report['races'])}")
            for i, race in enumerate(report["races"]):
                check([key(r) for r in race["rows"]] == [key(r) for r in master["races"][i]["rows"]],
                      f"{name} saw other rows than A in race {i + 1}:\n{json.dumps(race)}\n{json.dumps(master['races'][i])}")
            check(report["totals"] == master["totals"], f"{name}: totals {report['totals']} against A's {master['totals']}")
        sums = {}
        for race in master["races"]:
            rows = race["rows"]
            # Every car finished: the three players and the CPU car, ranked 1 to 4.
            check([r["rank"] for r in rows] == [1, 2, 3, 4], json.dumps(rows))
            check(sorted(r["name"] for r in rows) == ["A", "B", "C", "CPU"], json.dumps(rows))
            for k, r in enumerate(rows):
                expected = " " if r["name"] == "CPU" else str(table[k] if k < len(table) else 0)
                check(r["points"] == expected, f"row {k + 1} of {race['track']}: {r}")
                if r["name"] != "CPU":
                    sums[r["name"]] = sums.get(r["name"], 0) + int(r["points"])
        totals = {t["name"]: int(t["points"]) for t in master["totals"]}
        check(totals == sums, f"totals {totals}, sums of the rows {sums}")
        points = [int(t["points"]) for t in master["totals"]]
        check(points == sorted(points, reverse=True), f"totals not leader first: {master['totals']}")


def client_killed(build, content):
    """A player killed during the race: the others finish, and the master's result page goes on
    without waiting for him."""
    with Session(build) as s:
        deadline = Deadline(ONE_RACE_SECONDS)
        s.start_server(deadline)
        a, b, c = start_room(s, "A", ["B", "C"], ["--players", "3", "--tracks", TRACKS[0], *RACE_ARGS], RACE_ARGS,
                             deadline)
        c.wait_for_line(r"race 1 started", deadline)
        c.kill()
        codes = wait_all([a, b], deadline)
        for p in (a, b):
            check(codes[p.name] == 0, f"{p.name}: status {codes[p.name]}:\n{p.output()}")
        ra, rb = s.results("A"), s.results("B")
        rows = ra["races"][0]["rows"]
        check(sorted(r["name"] for r in rows) == ["A", "B", "CPU"], json.dumps(rows))
        check([key(r) for r in rb["races"][0]["rows"]] == [key(r) for r in rows], f"{json.dumps(rb)}\n{json.dumps(ra)}")
        check(ra["totals"] == rb["totals"] and ra["totals"], f"{ra['totals']} {rb['totals']}")


def master_killed(build, content):
    """The master killed during the race: every other player is back in the lobby scene with its
    ready flag cleared."""
    with Session(build) as s:
        deadline = Deadline(ONE_RACE_SECONDS)
        s.start_server(deadline)
        a, b, c = start_room(s, "A", ["B", "C"], ["--players", "3", "--tracks", TRACKS[0], *RACE_ARGS], RACE_ARGS,
                             deadline)
        b.wait_for_line(r"race 1 started", deadline)
        c.wait_for_line(r"race 1 started", deadline)
        a.kill()
        codes = wait_all([b, c], deadline)
        for p in (b, c):
            check(codes[p.name] == 4, f"{p.name}: status {codes[p.name]}:\n{p.output()}")
            session = s.results(p.name)["session"]
            check(session["ended"] == "back in lobby", json.dumps(session))
            check(session["scene"] == "KVR_Lobby", json.dumps(session))
            check(session["IsPlayerReady"] is False, json.dumps(session))


def lossy_link(build, content):
    """A race under 10 % loss and 150 ms delay on every player's link finishes with the same
    finish order on every player."""
    faults = ["--loss", "10", "--delay", "150"]
    with Session(build) as s:
        deadline = Deadline(ONE_RACE_SECONDS)
        s.start_server(deadline)
        players = start_room(s, "A", ["B"], ["--players", "2", "--tracks", TRACKS[0], *RACE_ARGS, *faults],
                             [*RACE_ARGS, *faults], deadline)
        codes = wait_all(players, deadline)
        for p in players:
            check(codes[p.name] == 0, f"{p.name}: status {codes[p.name]}:\n{p.output()}")
        orders = {p.name: [r["name"] for r in s.results(p.name)["races"][0]["rows"]] for p in players}
        check(orders["A"] == orders["B"], f"finish orders differ: {orders}")
        check(sorted(orders["A"]) == ["A", "B", "CPU", "CPU"], f"not every car finished: {orders}")


CASES = {f.__name__: f for f in (harness_load_clients, harness_kill_on_cue, unreachable_server, championship,
                                 client_killed, master_killed, lossy_link)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    try:
        CASES[args.case](args.build, args.content)
    except (AssertionError, HarnessError) as e:
        print(f"{args.case}: FAILED\n{e}", file=sys.stderr)
        return 1
    print(f"{args.case}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
