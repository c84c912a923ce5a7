#!/usr/bin/env python3
"""A plan with a mistake is refused with its file, the line of the field and what is wrong; the
shipped plans are read whole. Run by the suite: python3 tools/levels/test_plans.py"""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plans import PlanError, read_plans  # noqa: E402

GOOD = {"name": "Level1", "seed": 11, "time": 240, "width": 10, "cruise": 45, "coins": 24,
        "nodes": [[0, -25], [0, 170], [130, 170], [130, 320]], "gates": [90, "corner 1", "corner 2"],
        "pickups": [[135, 2]], "bridge": False, "title": "Market Square"}


def text_of(plan):
    return "{\n" + ",\n".join("  %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in plan.items()) + "\n}\n"


class PlanRefusals(unittest.TestCase):
    def refused(self, text, *extra):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "level01.json"), "w") as f:
                f.write(text)
            for n, other in enumerate(extra, 2):
                with open(os.path.join(folder, "level%02d.json" % n), "w") as f:
                    f.write(other)
            with self.assertRaises(PlanError) as caught:
                read_plans(folder, folder)
            return str(caught.exception)

    def test_each_mistake_names_the_file_and_line(self):
        cases = [
            (dict(GOOD, time="fast"), 'level01.json:4: "time" should be the time limit in seconds, above 0, got "fast"'),
            ({**GOOD, "gate": []}, 'level01.json:13: unknown field "gate" (did you mean "gates"?)'),
            ({k: v for k, v in GOOD.items() if k != "coins"}, 'level01.json:1: the plan has no "coins"'),
            (dict(GOOD, nodes=[[0, -25], [0, 170], [130, 180]]),
             'level01.json:8: "nodes": the stretch from [0, 170] to [130, 180] is not along X or Z'),
            (dict(GOOD, gates=["corner 3"]), 'level01.json:9: "gates": "corner 3" should be "corner N", N from 1 to 2'),
            (dict(GOOD, pickups=[[135, -1]]), 'level01.json:10: "pickups" should be a list of [distance, passengers]'),
            (dict(GOOD, bridge="no"), 'level01.json:11: "bridge" should be true or false, got "no"'),
            (dict(GOOD, name="Levels/Level1"), 'level01.json:2: "name" should be the level object\'s name'),
            (dict(GOOD, title=""), 'level01.json:12: "title" should be the level\'s name as the player reads it'),
            (dict(GOOD, title=" Market Square"), 'level01.json:12: "title" should be'),
            (dict(GOOD, title="A Very Long Name For A Stop"), 'level01.json:12: "title" should be'),
            (dict(GOOD, title="Line\nBreak"), 'level01.json:12: "title" should be'),
            (dict(GOOD, nodes=[[0, -25], [0, 170], [40, 170], [40, 320]]),
             'level01.json:8: "nodes": the stretch from [0, 170] to [40, 170] is 40 m; between two corners a stretch '
             'is at least 60 m'),
            (dict(GOOD, bridge_from=40), 'level01.json:13: "bridge_from" is 40 m into a last stretch of 150 m; it '
             'needs "bridge": true'),
            (dict(GOOD, bridge=True, bridge_from=100), 'level01.json:13: "bridge_from" is 100 m into a last stretch '
             'of 150 m; it needs "bridge": true and at least 60 m of bridge after it'),
        ]
        for plan, message in cases:
            with self.subTest(message=message):
                self.assertTrue(self.refused(text_of(plan)).startswith(message), self.refused(text_of(plan)))

    def test_bad_json_names_its_line(self):
        self.assertTrue(self.refused('{\n  "name": "Level1",\n  "seed": ,\n}\n').startswith("level01.json:3: bad JSON"))

    def test_two_plans_of_one_name_are_refused(self):
        self.assertIn('"name": "Level1" is the name of level01.json too', self.refused(text_of(GOOD), text_of(GOOD)))


class ShippedPlans(unittest.TestCase):
    def test_are_read_in_play_order(self):
        here = os.path.dirname(os.path.abspath(__file__))
        repo = os.path.normpath(os.path.join(here, "..", ".."))
        plans = read_plans(os.path.join(repo, "content", "levels", "plans"), repo)
        self.assertEqual([p["name"] for _, p in plans], ["Level%d" % n for n in range(1, 13)])

    def test_every_level_has_a_title_of_its_own(self):
        here = os.path.dirname(os.path.abspath(__file__))
        repo = os.path.normpath(os.path.join(here, "..", ".."))
        titles = [p["title"] for _, p in read_plans(os.path.join(repo, "content", "levels", "plans"), repo)]
        self.assertEqual(len(set(titles)), len(titles), titles)


if __name__ == "__main__":
    unittest.main()
