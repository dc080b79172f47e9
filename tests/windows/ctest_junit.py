"""Sums up ctest's JUnit file for scripts/test-windows: python3 ctest_junit.py FILE.

Prints "skipped NAME: REASON" for each skipped test (the reason from the test's own
output: GoogleTest's line after "Skipped", or a case's "SKIP: " line), "FAILED NAME" with
the output for each test that failed or did not run, and last "P F S": the passed,
failed and skipped counts.
"""
import sys
import xml.etree.ElementTree as ElementTree


def skip_reason(output):
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if line.startswith("SKIP: "):
            return line[len("SKIP: "):]
        if line.endswith(": Skipped") and i + 1 < len(lines):
            return lines[i + 1].strip()
    return "no reason given"


def main(path):
    passed = failed = skipped = 0
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        name, status = case.get("name"), case.get("status")
        output = case.findtext("system-out") or ""
        skip = case.find("skipped")
        # A test that did not run for another reason (a failed fixture, a missing program) failed.
        if skip is not None and skip.get("message", "").startswith(("SKIP_RETURN_CODE", "SKIP_REGULAR_EXPRESSION")):
            skipped += 1
            print(f"skipped {name}: {skip_reason(output)}")
        elif status == "run":
            passed += 1
        else:
            failed += 1
            print(f"FAILED {name} ({status}):")
            print("".join("  " + line + "\n" for line in output.splitlines()), end="")
    print(passed, failed, skipped)


if __name__ == "__main__":
    main(sys.argv[1])
