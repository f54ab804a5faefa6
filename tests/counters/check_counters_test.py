"""check_counters.py on small pieces of code: the loops it must refuse and those it lets be."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_counters  # noqa: E402


class SixteenBitLoops(unittest.TestCase):
    CASES = [
        # (what, code, refused)
        ("up to the index's count", "for (int16_t k = 1; k <= card_count; ++k)", True),
        ("up to a field of a record", "for (WORD i = 0; i <= t.last; i++)", True),
        ("behind another condition", "for (short k = 1; ok && k <= n; ++k)", True),
        ("up to a sum of variables", "for (uint16_t k = 0; k <= n + 1; ++k)", True),
        ("over two lines", "for (int16_t k = 1;\n     k <= card_count;\n     ++k)", True),
        ("up to a number", "for (int16_t i = 1; i <= 7; ++i)", False),
        ("up to a constant", "for (int16_t i = 0; i <= CARD_LINES - 1; ++i)", False),
        ("up to a kName", "for (int16_t i = 0; i <= kLast; ++i)", False),
        ("below a variable of its own width", "for (int16_t i = 0; i < kept; ++i)", False),
        ("downwards", "for (int16_t i = n; i >= 0; --i)", False),
        ("along a chain", "for (int16_t c = head; c != NIL; c = next(c))", False),
        ("in 32 bits", "for (int32_t k = 1; k <= card_count; ++k)", False),
    ]

    def test_cases(self):
        for what, code, refused in self.CASES:
            with self.subTest(what):
                problems = check_counters.loop_problems(code)
                self.assertEqual(bool(problems), refused, problems)

    def test_the_line_of_the_loop_is_named(self):
        problems = check_counters.loop_problems("int a;\n\nfor (int16_t k = 1; k <= n; ++k)\n")
        self.assertEqual([line for line, _ in problems], [3])


if __name__ == "__main__":
    unittest.main()
