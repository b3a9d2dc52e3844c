# SPDX-License-Identifier: MIT
# Every test of a build folder carries at least one of the labels that
# tests/README.md explains, and nothing labelled slow is in the fast loop
# (-L unit). ctest lists the tests with their properties.
# Usage: test_labels_test.py CTEST BUILD_DIR
import json
import subprocess
import sys

KNOWN = {"unit", "window", "web", "package", "slow"}

ctest, build = sys.argv[1], sys.argv[2]
listing = subprocess.run([ctest, "--show-only=json-v1", "--test-dir", build],
                         capture_output=True, text=True, check=False)
if listing.returncode != 0:
    sys.exit(f"FAIL: ctest could not list the tests: {listing.stderr.strip()}")
tests = json.loads(listing.stdout)["tests"]
problems = []
for test in tests:
    labels = set()
    for prop in test.get("properties", []):
        if prop["name"] == "LABELS":
            labels.update(prop["value"])
    name = test["name"]
    if not labels:
        problems.append(f"{name}: no label")
    if labels - KNOWN:
        problems.append(f"{name}: unknown label {sorted(labels - KNOWN)}")
    if {"unit", "slow"} <= labels:
        problems.append(f"{name}: labelled both unit and slow")
if not tests:
    problems.append("ctest lists no tests")
if problems:
    print("FAIL: the labels of tests/README.md:", *problems, sep="\n  ")
    sys.exit(1)
print(f"{len(tests)} tests, each labelled {' or '.join(sorted(KNOWN))}")
