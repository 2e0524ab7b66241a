#!/usr/bin/env python3
"""scripts/format-scenes: the compact layout, what it keeps, and --check."""
import pathlib
import sys
import tempfile
import unittest
from importlib.machinery import SourceFileLoader

ROOT = pathlib.Path(__file__).resolve().parents[3]
fmt = SourceFileLoader("format_scenes", str(ROOT / "scripts" / "format-scenes")).load_module()


class Layout(unittest.TestCase):
    # The fields of a component share lines only when all of them are short.
    def test_short_values_stay_on_one_line_and_objects_flow(self):
        text = '{"objects": [{"name": "Wheel", "position": [0.2, -0.005, 0.33], "components": [' \
               '{"type": "MeshRenderer", "fields": {"mesh": {"asset": "Cylinder"}, "tint": "#FFC233FF"}}, ' \
               '{"type": "Counter", "fields": {"lapNumber": 3, "partner": {"ref": "Car_1/Body/Wheel_FL"}, ' \
               '"response": {"keys": [[0, 0.25, 0.75, 0.75], [1, 1, 0.75, 0.75]]}}}], "children": [' \
               '{"name": "Hub"}, {"name": "Rim", "scale": [1, 1, 1]}]}]}'
        self.assertEqual(fmt.format_checked(text, "case"), """{
  "objects": [
    {"name": "Wheel", "position": [0.2, -0.005, 0.33], "components": [
      {"type": "MeshRenderer", "fields": {"mesh": {"asset": "Cylinder"}, "tint": "#FFC233FF"}},
      {"type": "Counter", "fields": {
        "lapNumber": 3,
        "partner": {"ref": "Car_1/Body/Wheel_FL"},
        "response": {"keys": [[0, 0.25, 0.75, 0.75], [1, 1, 0.75, 0.75]]}
      }}
    ], "children": [{"name": "Hub"}, {"name": "Rim", "scale": [1, 1, 1]}]}
  ]
}
""")

    def test_a_vector_or_a_reference_is_never_broken(self):
        ref = "Canvas_MainMenu/Page9/Panel_TimeTrial/Panel_Leaderboard/Txt_TrackTitle/Some/Deeper/Child/Than/The/Line"
        text = '{"objects": [{"name": "A", "components": [{"type": "Gauge", "fields": {"marker": {"ref": "%s"}, ' \
               '"target": [1000000.5, 2000000.5, 3000000.5]}}]}]}' % ref
        out = fmt.format_checked(text, "case")
        self.assertIn('"marker": {"ref": "%s"}' % ref, out)
        self.assertIn('"target": [1000000.5, 2000000.5, 3000000.5]', out)

    def test_overrides_share_lines_and_long_ones_have_their_own(self):
        text = '{"objects": [{"instance": "MenuButton", "name": "btn_A", "set": {' \
               '"RectTransform.anchoredPosition": [-390, 120], "Label/Text.text": "Speedway", ' \
               '"Button.navigation": {"selectOnUp": {"ref": "../btn_Showroom"}, "selectOnDown": {"ref": "../btn_B"}}, ' \
               '"Image.color": "#FFFFFFFF"}}]}'
        self.assertEqual(fmt.format_checked(text, "case"), """{
  "objects": [
    {"instance": "MenuButton", "name": "btn_A", "set": {
      "RectTransform.anchoredPosition": [-390, 120], "Label/Text.text": "Speedway",
      "Button.navigation": {"selectOnUp": {"ref": "../btn_Showroom"}, "selectOnDown": {"ref": "../btn_B"}},
      "Image.color": "#FFFFFFFF"
    }}
  ]
}
""")


class Keeps(unittest.TestCase):
    def test_comments_blank_lines_numbers_and_texts(self):
        text = """// The file's own comment
// in two lines.
{"objects": [
  {"name": "A", "position": [1.0, 0.50, -0], "components": [{"type": "Text", "fields": {"text": "\\u25c0 \\"x\\""}}]},

  // Above B, after a blank line.
  {"name": "B", "components": [
    /* a block */
    {"type": "Counter", "fields": {"lapNumber": 1e1}}
  ]}
]}
"""
        out = fmt.format_checked(text, "case")
        self.assertTrue(out.startswith("// The file's own comment\n// in two lines.\n{"))
        self.assertIn('"position": [1.0, 0.50, -0]', out)
        self.assertIn('"text": "\\u25c0 \\"x\\""', out)
        self.assertIn('"lapNumber": 1e1', out)
        self.assertIn("\n\n    // Above B, after a blank line.\n    {\"name\": \"B\"", out)
        self.assertIn("      /* a block */\n      {\"type\": \"Counter\"", out)

    def test_a_comment_above_an_objects_first_member_goes_above_the_object(self):
        text = '{"objects": [{\n// About A.\n"name": "A", "components": []}]}'
        out = fmt.format_checked(text, "case")
        self.assertIn('    // About A.\n    {"name": "A", "components": []}', out)

    def test_broken_json_is_reported_with_its_line(self):
        for text, message in [('{"objects": [\n  {"name": "A",}\n]}', "line 2"),
                              ('{"objects": [1, 2,]}', "a comma before ']'"),
                              ('{"objects": [1] "x"}', "line 1"),
                              ('{"objects": [1]} 2', "text after the end")]:
            with self.subTest(text=text):
                with self.assertRaises(fmt.FormatError) as caught:
                    fmt.format_checked(text, "case")
                self.assertIn(message, str(caught.exception))


class Check(unittest.TestCase):
    def test_check_lists_unformatted_files_and_changes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            loose = pathlib.Path(folder) / "loose.json"
            neat = pathlib.Path(folder) / "neat.json"
            loose.write_text('{"objects": [\n{"name": "A"}\n]}\n')
            neat.write_text(fmt.format_text(loose.read_text()))
            self.assertEqual(fmt.main(["--check", str(neat)]), 0)
            self.assertEqual(fmt.main(["--check", str(loose), str(neat)]), 1)
            self.assertEqual(loose.read_text(), '{"objects": [\n{"name": "A"}\n]}\n')
            self.assertEqual(fmt.main([str(loose)]), 0)
            self.assertEqual(loose.read_text(), neat.read_text())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
