"""The libFuzzer harnesses (scripts/fuzz.sh): each replays the committed corpus and
regression inputs without a fault, then fuzzes its time (--fuzz-seconds) and finds nothing.
A crashing input is kept in build-fuzz/artifacts/."""
import re
import subprocess

from harness.builds import REPO

SEEDS = ["fuzz/corpus/bmp", "fuzz/corpus/jpeg", "fuzz/regressions"]
NOTES = "fuzzing (reported; a fault is judged)"


def run_step(fuzz, scratch, name, *args):
    """One step of scripts/fuzz.sh; its whole output in scratch/NAME.log. Returns
    (status, output)."""
    log = scratch / f"{name}.log"
    with open(log, "wb") as out:
        status = subprocess.run([str(fuzz), *args], stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.STDOUT, check=False).returncode
    return status, log.read_text(errors="replace")


def fault_report(output):
    """What a failure shows: libFuzzer's error lines, then the end of its output."""
    errors = [line for line in output.splitlines()
              if re.search(r"ERROR|SUMMARY|runtime error|Test unit written", line)][:10]
    return "\n".join(errors + ["..."] + output.splitlines()[-40:])


def committed_inputs():
    return sum(1 for folder in SEEDS for path in (REPO / folder).rglob("*") if path.is_file())


def test_replays_the_committed_inputs(fuzz_built, fuzz_harness, scratch):
    status, output = run_step(fuzz_built, scratch, "replay", "replay", fuzz_harness)
    assert status == 0, (f"{fuzz_harness} on one of {committed_inputs()} committed inputs: "
                         f"status {status}\n{fault_report(output)}")


def test_fuzzes_its_time_and_finds_nothing(fuzz_built, fuzz_harness, scratch, pytestconfig,
                                          note):
    seconds = pytestconfig.getoption("--fuzz-seconds")
    new_inputs = scratch / "new"
    status, output = run_step(fuzz_built, scratch, "fuzz", "fuzz", fuzz_harness, str(seconds),
                              str(new_inputs))
    assert status == 0, (f"{fuzz_harness} found a fault (its input is in "
                         f"build-fuzz/artifacts/): status {status}\n{fault_report(output)}")
    runs = re.search(r"^stat::number_of_executed_units: *(\d+)", output, re.M)
    took = re.search(r"^Done \d+ runs in (\d+) second", output, re.M)
    note(NOTES, f"{fuzz_harness}: {runs[1] if runs else '?'} inputs in "
                f"{took[1] if took else '?'} s, {len(list(new_inputs.iterdir()))} new corpus entries")
